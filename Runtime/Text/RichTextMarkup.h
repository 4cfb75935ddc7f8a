#pragma once
// The rich-text scanner's steps: tag and attribute names, attribute values, colours and the
// nesting check. TextLayoutContext::ParseRichTextTags drives them over a whole text.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Text/FormatChange.h"

// The ten names, by kind: tags 0-5, and 2-4 and 6-9 as the quad's attributes.
enum RichTextNameKind
{
    kRichTextBold = 0,
    kRichTextItalic = 1,
    kRichTextColor = 2,
    kRichTextSize = 3,
    kRichTextMaterial = 4,
    kRichTextQuad = 5,
    kRichTextX = 6,
    kRichTextY = 7,
    kRichTextWidth = 8,
    kRichTextHeight = 9,
    kRichTextNameCount = 10,
};

extern const char* const kRichTextNames[kRichTextNameCount];

struct RichTextColorName
{
    const char* name;
    ColorRGBA32 color;
};
constexpr int kRichTextColorNameCount = 22;
// Searched in this order; the first match wins.
extern const RichTextColorName kRichTextColorNames[kRichTextColorNameCount];

// At '<': the kind of the tag, or -1 (position unchanged). On a match position is left on the
// character after the name ('=', ' ' or '>') and closing tells whether it was "</...".
int ParseTagName(const uint16_t* text, int length, int& position, bool& closing);
// A name followed directly by '='; on a match position moves to the '='.
int ParseAttributeName(const uint16_t* text, int length, int& position);
// At '=': the value up to '>' (or a space when stopAtSpace, or the end), the low 8 bits of each
// unit; matching ' or " around a value of 3 or more characters go. Position is left on the
// character that ended the value. Not at '=': empty, position unchanged.
std::string ParseAttributeValue(const uint16_t* text, int length, int& position, bool stopAtSpace);
// Two hex digits a byte, high digit first, into count bytes.
void HexToBytes(const char* digits, int count, uint8_t* bytes);
// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or one of the 22 names (any case); opaque white else.
ColorRGBA32 ParseRichTextColor(const std::string& value);
// Every closing record closes the innermost open one of its kind, and nothing stays open.
bool ValidateFormatNesting(const std::vector<FormatChange>& changes);

// The standard library's number rules, saturating instead of overflowing: atol's (blanks, a
// sign, digits; nothing gives 0) clamped to int, and sscanf "%f"'s (false when nothing converts).
int ParseRichTextInteger(const std::string& value);
bool ParseRichTextFloat(const std::string& value, float& out);
