#pragma once
// A FreeType library and one face of a font file, released together: what the tool's text and font
// pictures draw their glyphs with.

#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

struct FreeTypeFace
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    // The file's first face at the pixel size; false when either cannot be had.
    bool Open(const std::string& file, int pixelSize)
    {
        return FT_Init_FreeType(&library) == 0 && FT_New_Face(library, file.c_str(), 0, &face) == 0 &&
               FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) == 0;
    }
};
