#pragma once
// A sprite text font drawn with FreeType from a font file: the characters' glyphs packed into a
// square RGBA atlas (rows from the top left, two pixels apart), each glyph in its character's ink
// (one colour for all, or one a character) over clear paper by its coverage, and the font's
// definition in the plain text form the sprite kit reads ("info", "common", "page", "chars" and a
// "char" line a character: its atlas box, its offsets from the pen on the top line and its
// advance).

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

struct BitmapFontRequest
{
    std::string fontFile;
    std::string face;        // the definition's face name
    std::string characters;  // printable ASCII, each once
    std::string pageFile;    // the atlas's file name the definition names
    int pixelSize = 0;
    int atlasSize = 0;
    // One colour for every glyph, or one a character.
    std::vector<std::vector<UInt8>> inks;
};

// False with why (the font file, a character the font lacks, an atlas too small) when it cannot be made.
bool DrawBitmapFont(const BitmapFontRequest& request, std::vector<UInt8>& rgba, std::string& definition, std::string& error);
