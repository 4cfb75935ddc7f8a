#pragma once
// Rich-text tags as the text layout and the glyph cache meet them: one record per tag in text
// order, and the stack of formats that the tags open and close.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"

enum FormatChangeFlags
{
    kFormatBold = 0x1,
    kFormatItalic = 0x2,
    kFormatColor = 0x4,
    kFormatSize = 0x8,
    kFormatMaterial = 0x10,
    kFormatQuad = 0x20,
    kFormatClosing = 0x8000,
};

struct FormatChange
{
    // Index of the tag's '<' in the text.
    int32_t start = 0;
    // Text characters the tag covers; 0 for the closing record behind a quad.
    int32_t length = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    // Pixels; 0 is the font's own size.
    int32_t size = 0;
    int32_t material = 0;
    Rectf uvRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    int32_t flags = 0;
};

// One element of the format stack.
struct TextFormat
{
    // Bit 0 bold, bit 1 italic.
    int32_t style = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t size = 0;
    int32_t material = 0;
    Rectf uvRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
};

// A closing change pops; any other pushes a copy of the top with bold and italic set and the
// colour, size and material taken from the change where its flags say so. The stack's first
// element is the text's own format: a closing change with nothing open above it leaves it, so a
// caller's unbalanced list cannot empty the stack under the walk. An empty stack is left empty.
void ApplyFormatChange(std::vector<TextFormat>& stack, const FormatChange& change);
