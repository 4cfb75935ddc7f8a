/*
 * Turns arbitrary bytes into lines of bounded width and number. The text is first split into valid
 * UTF-8 characters, then gathered into lines that are cut when one character too wide, and finally
 * limited in number and joined with line breaks. Widths are counted in code points, not bytes, so
 * a cut never splits a sequence.
 */
#include "Platform/Alerts/MessageBoxText.h"

#include <vector>

namespace
{
// The length of the well-formed UTF-8 sequence at text[at], or 0.
size_t SequenceLength(const std::string& text, size_t at)
{
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F, minimum = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F, minimum = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07, minimum = 0x10000;
    else
        return 0;
    // Checked before the loop, which would otherwise read past the end for a sequence cut off by
    // the end of the text.
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), values past the Unicode range
    // and UTF-16 surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

const char kReplacement[] = "\xEF\xBF\xBD";
const char kEllipsis[] = "\xE2\x80\xA6";
} // namespace

std::string ShapeForMessageBox(const std::string& text, size_t columns, size_t maxLines)
{
    if (columns == 0)
        columns = 1;
    // The text as characters (each a valid UTF-8 sequence), line breaks kept as '\n'.
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();)
    {
        const size_t length = SequenceLength(text, at);
        if (length == 0)
        {
            characters.emplace_back(kReplacement);
            // Only one byte is skipped, so the next is judged afresh: a text ending in E2 80 gives
            // two replacements.
            ++at;
            continue;
        }
        characters.push_back(text.substr(at, length));
        at += length;
    }
    std::vector<std::string> lines;
    std::vector<std::string> line;
    const auto flush = [&lines](const std::vector<std::string>& characters, size_t count) {
        std::string joined;
        for (size_t i = 0; i < count; ++i)
            joined += characters[i];
        lines.push_back(joined);
    };
    for (const std::string& character : characters)
    {
        if (character == "\n")
        {
            flush(line, line.size());
            line.clear();
            continue;
        }
        line.push_back(character);
        if (line.size() <= columns)
            continue;
        // Too wide: break after the last space of the line, else at the width.
        size_t cut = columns;
        // The search starts before the character just added, so cut is at most columns. For "aaa
        // bbb ccc" at 8 columns, the ninth character triggers it, cut is 8, "aaa bbb " is written
        // and "c" begins the next line.
        for (size_t i = line.size() - 1; i > 0; --i)
            if (line[i - 1] == " ")
            {
                cut = i;
                break;
            }
        flush(line, cut);
        line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // Runs even for an empty line, so an empty text still gives one line and a final line break is
    // kept.
    flush(line, line.size());
    if (maxLines > 0 && lines.size() > maxLines)
    {
        // One place is kept for the ellipsis: four lines with maxLines 3 become two lines and the
        // ellipsis. A maxLines of 0 means no limit.
        lines.resize(maxLines - 1);
        lines.emplace_back(kEllipsis);
    }
    std::string shaped;
    for (size_t i = 0; i < lines.size(); ++i)
        shaped += (i ? "\n" : "") + lines[i];
    return shaped;
}
