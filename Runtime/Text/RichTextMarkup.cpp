/*
 * Scans UTF-16 text for tags and records each as a FormatChange that says where the tag stands and
 * what it switches. ParseRichTextTags walks the text once, and the helpers move one position from
 * the tag's name over its value to the closing bracket. Whatever is not a tag is stepped over one
 * unit at a time and leaves no record. Nesting is checked at the end, and a single unbalanced tag
 * discards all records. The helpers compare the position with the length before reading, so the
 * text needs no terminator.
 */
#include "Runtime/Text/RichTextMarkup.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayoutContext.h"

// The index is the RichTextNameKind, and for the six tags also the bit number of the flag, so the
// order must match the enum. The names must be lower case, because only the text is folded.
const char* const kRichTextNames[kRichTextNameCount] = {"b", "i", "color", "size", "material",
                                                         "quad", "x", "y", "width", "height"};

// Lower case for the same reason: EqualsIgnoringCase folds the value and not the name.
const RichTextColorName kRichTextColorNames[kRichTextColorNameCount] = {
    {"red", ColorRGBA32(0xFF, 0x00, 0x00, 0xFF)},       {"cyan", ColorRGBA32(0x00, 0xFF, 0xFF, 0xFF)},
    {"blue", ColorRGBA32(0x00, 0x00, 0xFF, 0xFF)},      {"darkblue", ColorRGBA32(0x00, 0x00, 0xA0, 0xFF)},
    {"lightblue", ColorRGBA32(0xAD, 0xD8, 0xE6, 0xFF)}, {"purple", ColorRGBA32(0x80, 0x00, 0x80, 0xFF)},
    {"yellow", ColorRGBA32(0xFF, 0xFF, 0x00, 0xFF)},    {"lime", ColorRGBA32(0x00, 0xFF, 0x00, 0xFF)},
    {"fuchsia", ColorRGBA32(0xFF, 0x00, 0xFF, 0xFF)},   {"white", ColorRGBA32(0xFF, 0xFF, 0xFF, 0xFF)},
    {"silver", ColorRGBA32(0xC0, 0xC0, 0xC0, 0xFF)},    {"grey", ColorRGBA32(0x80, 0x80, 0x80, 0xFF)},
    {"black", ColorRGBA32(0x00, 0x00, 0x00, 0xFF)},     {"orange", ColorRGBA32(0xFF, 0xA5, 0x00, 0xFF)},
    {"brown", ColorRGBA32(0xA5, 0x2A, 0x2A, 0xFF)},     {"maroon", ColorRGBA32(0x80, 0x00, 0x00, 0xFF)},
    {"green", ColorRGBA32(0x00, 0x80, 0x00, 0xFF)},     {"olive", ColorRGBA32(0x80, 0x80, 0x00, 0xFF)},
    {"navy", ColorRGBA32(0x00, 0x00, 0x80, 0xFF)},      {"teal", ColorRGBA32(0x00, 0x80, 0x80, 0xFF)},
    {"aqua", ColorRGBA32(0x00, 0xFF, 0xFF, 0xFF)},      {"magenta", ColorRGBA32(0xFF, 0x00, 0xFF, 0xFF)},
};

namespace
{
constexpr ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

uint16_t FoldUpperCase(uint16_t c)
{
    return (c >= 'A' && c <= 'Z') ? (uint16_t)(c + ('a' - 'A')) : c;
}

char FoldUpperCaseByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c + ('a' - 'A')) : c;
}

// Whether the name stands at start (folded text), not running past the end; end is where it stops.
bool MatchName(const uint16_t* text, int length, int start, const char* name, int& end)
{
    int p = start;
    for (const char* n = name; *n != 0; ++n, ++p)
    {
        // The length is tested first, so a name cut off by the end of the text fails without a
        // read past it.
        if (p >= length || FoldUpperCase(text[p]) != (uint16_t)(unsigned char)*n)
            return false;
    }
    end = p;
    return true;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Not a digit: the value is left open; its low four bits keep the decode defined.
    return (unsigned char)c & 0xF;
}

bool EqualsIgnoringCase(const std::string& value, const char* name)
{
    size_t i = 0;
    for (; name[i] != 0; ++i)
    {
        if (i >= value.size() || FoldUpperCaseByte(value[i]) != name[i])
            return false;
    }
    // The value must end with the name, so "reddish" does not match "red".
    return i == value.size();
}
} // namespace

int ParseTagName(const uint16_t* text, int length, int& position, bool& closing)
{
    const int p = position;
    closing = false;
    if (p < 0 || p >= length || text[p] != '<' || p + 1 >= length)
        return -1;
    int nameStart = p + 1;
    if (text[p + 1] == '/')
    {
        closing = true;
        nameStart = p + 2;
    }
    for (int kind = 0; kind < kRichTextNameCount; ++kind)
    {
        int end = 0;
        // A name needs a unit after it to be accepted, so text ending in "<b" holds no tag there.
        if (!MatchName(text, length, nameStart, kRichTextNames[kind], end) || end >= length)
            continue;
        const uint16_t next = text[end];
        // The following unit decides whether the whole name was read: in "<bold>" the "b" matches,
        // but 'o' follows and the search goes on. A space is accepted only after "quad", whose
        // attributes follow it, and a closing tag takes no '='.
        const bool accept = (next == '=' && !closing) || (next == ' ' && kind == kRichTextQuad) || next == '>';
        if (accept)
        {
            position = end;
            return kind;
        }
    }
    // A "</" before an unknown name has already set this.
    closing = false;
    return -1;
}

int ParseAttributeName(const uint16_t* text, int length, int& position)
{
    for (int kind = 0; kind < kRichTextNameCount; ++kind)
    {
        int end = 0;
        if (MatchName(text, length, position, kRichTextNames[kind], end) && end < length && text[end] == '=')
        {
            position = end;
            return kind;
        }
    }
    return -1;
}

std::string ParseAttributeValue(const uint16_t* text, int length, int& position, bool stopAtSpace)
{
    std::string value;
    // The end of the text is tested before any character is read: a text ending in "<color="
    // must not be read past.
    if (position >= length || text[position] != '=')
        return value;
    ++position;
    while (position < length && text[position] != '>')
    {
        // The space ends the value even between quotes, since the quotes are looked at only
        // afterwards.
        if (stopAtSpace && text[position] == ' ')
            break;
        value.push_back((char)(text[position] & 0xFF));
        ++position;
    }
    // The size test keeps an empty pair of quotes as it is, as two characters; 'red' in quotes
    // becomes red.
    if (value.size() >= 3 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
        value = value.substr(1, value.size() - 2);
    return value;
}

void HexToBytes(const char* digits, int count, uint8_t* bytes)
{
    // Reads 2 * count characters, which the caller must have checked: "A5" gives 10 * 16 + 5 =
    // 165.
    for (int i = 0; i < count; ++i)
        bytes[i] = (uint8_t)((HexDigitValue(digits[2 * i]) << 4) | HexDigitValue(digits[2 * i + 1]));
}

ColorRGBA32 ParseRichTextColor(const std::string& value)
{
    ColorRGBA32 color = kOpaqueWhite;
    if (!value.empty() && value[0] == '#')
    {
        std::string digits = value;
        // The short forms double each digit: "#f80" becomes "#ff8800", that is 255, 136, 0.
        if (digits.size() == 4 || digits.size() == 5)
        {
            std::string doubled = "#";
            for (size_t i = 1; i < digits.size(); ++i)
            {
                doubled.push_back(digits[i]);
                doubled.push_back(digits[i]);
            }
            digits = doubled;
        }
        // The preset 255 makes a six-digit colour opaque, and leaves opaque white for a '#' value
        // of another length.
        uint8_t bytes[4] = {255, 255, 255, 255};
        if (digits.size() == 7)
            HexToBytes(digits.c_str() + 1, 3, bytes);
        else if (digits.size() == 9)
            HexToBytes(digits.c_str() + 1, 4, bytes);
        color = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
        return color;
    }
    for (const RichTextColorName& entry : kRichTextColorNames)
    {
        if (EqualsIgnoringCase(value, entry.name))
            return entry.color;
    }
    return color;
}

bool ValidateFormatNesting(const std::vector<FormatChange>& changes)
{
    // Works as a stack of the open records' flags. The whole flag word has to match, so a closing
    // record must carry each bit its opening one had.
    std::vector<int32_t> open;
    for (const FormatChange& change : changes)
    {
        if ((change.flags & kFormatClosing) == 0)
        {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || (change.flags & ~kFormatClosing) != open.back())
            return false;
        open.pop_back();
    }
    return open.empty();
}

int ParseRichTextInteger(const std::string& value)
{
    size_t i = 0;
    // atol's blanks: space, \t \n \v \f \r.
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    long long magnitude = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    {
        // Digits stop counting once the magnitude is above 2147483648. It is then already beyond
        // the clamp, and the multiplication stays far inside long long however many digits follow.
        if (magnitude <= (long long)INT_MAX + 1)
            magnitude = magnitude * 10 + (value[i] - '0');
    }
    // A magnitude of 2147483648 takes the INT_MIN branch, so the negation only sees values that
    // fit an int.
    if (negative)
        return magnitude > (long long)INT_MAX ? INT_MIN : (int)-magnitude;
    return magnitude > (long long)INT_MAX ? INT_MAX : (int)magnitude;
}

bool ParseRichTextFloat(const std::string& value, float& out)
{
    const char* begin = value.c_str();
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(begin, &end);
    // Nothing was converted, so out keeps what the caller put there.
    if (end == begin)
        return false;
    // A value beyond float's range saturates at its largest finite value; NaN converts nothing.
    if (std::isnan(parsed))
        return false;
    if (std::isinf(parsed))
        out = parsed > 0.0f ? FLT_MAX : -FLT_MAX;
    else
        out = parsed;
    return true;
}

void TextLayoutContext::ParseTagAttributes(const uint16_t* text, int length, int& position, FormatChange& change)
{
    // Each round moves the position forward: a value is read past its '=', and a unit that starts
    // no attribute is skipped, among them the space that ended the last value. The loop stops on
    // '>' without consuming it, as the caller's length calculation expects.
    while (position < length && text[position] != '>')
    {
        const int kind = ParseAttributeName(text, length, position);
        switch (kind)
        {
        case kRichTextColor:
            change.flags |= kFormatColor;
            change.color = ParseRichTextColor(ParseAttributeValue(text, length, position, true));
            break;
        case kRichTextSize:
            change.flags |= kFormatSize;
            // The number is clamped as written; the scale that ParseRichTextTags applies to a size
            // tag does not reach this function.
            change.size = Font::ClampRequestedFontSize(
                (double)ParseRichTextInteger(ParseAttributeValue(text, length, position, true)));
            break;
        case kRichTextMaterial:
            change.flags |= kFormatMaterial;
            change.material = ParseRichTextInteger(ParseAttributeValue(text, length, position, true));
            break;
        case kRichTextX:
        case kRichTextY:
        case kRichTextWidth:
        case kRichTextHeight:
        {
            float parsed = 0.0f;
            // A value that is no number leaves the field at its default.
            if (ParseRichTextFloat(ParseAttributeValue(text, length, position, true), parsed))
            {
                // Follows the enum's order from kRichTextX: width is kind 8, so index 8 - 6 = 2.
                float* fields[4] = {&change.uvRect.x, &change.uvRect.y, &change.uvRect.width, &change.uvRect.height};
                *fields[kind - kRichTextX] = parsed;
            }
            break;
        }
        case -1:
            ++position;
            break;
        // The next round finds no name at the '=' and steps over it.
        default:
            // "b", "i" and "quad" carry nothing; scanning goes on from the '='.
            break;
        }
    }
}

void TextLayoutContext::ParseRichTextTags(const uint16_t* text, int length, std::vector<FormatChange>& changes,
                                          float scale)
{
    changes.clear();
    if (text == nullptr)
        return;
    int p = 0;
    while (p < length)
    {
        // A copy, so that p still marks the '<' when the tag has been read.
        int position = p;
        bool closing = false;
        const int kind = ParseTagName(text, length, position, closing);
        if (kind < 0)
        {
            ++p;
            continue;
        }
        FormatChange change;
        change.start = p;
        // The names x, y, width and height are no tags of their own. Written as one, they keep
        // only this flag, which matches no open record, so the nesting check fails.
        change.flags = kFormatClosing;
        // Kind 2, color, gives 1 << 2 = 4, and the same bit with kFormatClosing for its closing
        // tag.
        if (kind <= kRichTextQuad)
            change.flags = (1 << kind) | (closing ? kFormatClosing : 0);
        if (!closing)
        {
            switch (kind)
            {
            case kRichTextColor:
                change.color = ParseRichTextColor(ParseAttributeValue(text, length, position, false));
                break;
            case kRichTextSize:
            {
                const int value = ParseRichTextInteger(ParseAttributeValue(text, length, position, false));
                // Rounds halves upward: 13 at scale 1.5 is 19.5 and becomes 20. Working in double
                // lets a huge product reach the clamp without overflowing an int.
                change.size = Font::ClampRequestedFontSize(std::floor((double)value * (double)scale + 0.5));
                break;
            }
            case kRichTextMaterial:
                change.material = ParseRichTextInteger(ParseAttributeValue(text, length, position, false));
                break;
            case kRichTextQuad:
                ParseTagAttributes(text, length, position, change);
                break;
            default:
                break;
            }
        }
        // Counts both brackets: for "<b>" at 4 the position is 6 and the length 3, and scanning
        // goes on at 7.
        change.length = position - p + 1;
        changes.push_back(change);
        // A quad encloses no text, so it is closed at once by a record of length 0. That record
        // copies the opening flags, attribute bits included, because the nesting check compares
        // them all. A written closing quad tag then finds nothing open and fails the check.
        if (kind == kRichTextQuad && !closing)
        {
            FormatChange closingQuad = change;
            closingQuad.flags |= kFormatClosing;
            closingQuad.length = 0;
            changes.push_back(closingQuad);
        }
        p = position + 1;
    }
    // In "<b><i></b></i>" the closing b meets an open i, so no record is kept and the caller gets
    // an empty list.
    if (!ValidateFormatNesting(changes))
        changes.clear();
}
