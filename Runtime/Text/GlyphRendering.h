#pragma once
// One character of a font rendered by FreeType into 8-bit coverage, with bold and italic made
// synthetically when the face lacks them.

#include "Runtime/Core/Math/Rect.h"

class FontFaceOwner;

// FreeType's load flags of a rendering mode: 0 and 3 no hinting, 1 hinted, 2 hinted monochrome.
// Another mode logs "Unknown font rendering mode." and loads without hinting.
int GetFreeTypeLoadFlags(int renderingMode);

// Size 0 is the font's own. On success the outputs hold the bitmap's width, rows and pitch, the
// quad relative to the pen and the line's top, and the advance in whole pixels; the result is the
// bitmap (valid until the next rendering), or null for an empty one. When no face draws the
// character, null with every output untouched.
const unsigned char* RenderGlyphBitmap(FontFaceOwner& font, int& width, int& height, int& pitch, Rectf& vert,
                                       float& advance, int code, int size, int style);
