#pragma once
// A line of text drawn into a picture with FreeType, for textures a bundle needs that show words (a
// "loading" sign): the line centred in width x height RGBA pixels, top row first, each pixel the
// paper colour blended towards the ink colour by the glyphs' coverage.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

struct TextPictureRequest
{
    std::string fontFile;
    std::string text;
    int width = 0, height = 0;
    // The font's pixel size (em height).
    int pixelSize = 0;
    UInt8 ink[4] = {255, 255, 255, 255};
    UInt8 paper[4] = {0, 0, 0, 255};
};

// False with why (naming the font file, or the text that does not fit) when the picture cannot be made.
bool DrawTextPicture(const TextPictureRequest& request, std::vector<UInt8>& rgba, std::string& error);
