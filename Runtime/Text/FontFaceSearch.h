#pragma once
// Finding the face that draws a character: a font's own opened faces, the faces its fallback
// fonts have opened, then the operating system's faces, for each of its family names, then the
// fallback family names. Each key is opened at most once per font, failures included.

#include <string>
#include <vector>

#include "Runtime/Text/FontFaceCache.h"

class FallbackFontList;
class FontFaceOwner;

FT_Face FindFontFace(FontFaceCache& cache, const FontFaceKey& key, const FallbackFontList& fallbackFonts);
// The key's face when it has the character, else the regular face of the name when it has it.
FT_Face FindFontFaceWithChar(FontFaceCache& cache, const FontFaceKey& key, const FallbackFontList& fallbackFonts,
                             int code);
FT_Face FindFontFaceByNameAndStyle(FontFaceCache& cache, const std::vector<std::string>& names,
                                   const FallbackFontList& fallbackFonts, int style, int code);

// Opens face 0 of the font's embedded file into its face cache under its family and style (and,
// for a bold or italic face, a second time under the regular style), putting the family name first
// in the font's names. Logs "Failed to load font from memory" when the bytes do not open.
void LoadFontFromMemory(FontFaceOwner& font);
