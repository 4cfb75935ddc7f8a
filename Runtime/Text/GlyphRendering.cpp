/*
 * Turns one character into 8-bit coverage: a face is found, given its transform and size, and then
 * the glyph is loaded and rendered. Transform and size must come before the load, because FreeType
 * applies the face's current ones when it loads. The outputs are written after the last early
 * return. The pixels belong to the face's glyph slot or to the shared conversion bitmap, so they
 * have to be copied before another character is rendered.
 */
#include "Runtime/Text/GlyphRendering.h"

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Text/FontFaceOwner.h"
#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/FreeTypeLibrary.h"

int GetFreeTypeLoadFlags(int renderingMode)
{
    switch (renderingMode)
    {
    case 0:
    case 3:
        return FT_LOAD_NO_HINTING;
    case 1:
        return FT_LOAD_DEFAULT;
    case 2:
        return FT_LOAD_TARGET_MONO;
    default:
        ErrorString("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

const unsigned char* RenderGlyphBitmap(FontFaceOwner& font, int& width, int& height, int& pitch, Rectf& vert,
                                       float& advance, int code, int size, int style)
{
    if (size == 0)
        size = font.GetFontSize();
    FT_Face face = FindFontFaceByNameAndStyle(font.GetFontFaceCache(), font.GetFontNames(), font.GetFallbackFonts(),
                                              style, code);
    if (face == nullptr)
    {
        FontFaceOwner* builtin = GetBuiltinFont();
        if (builtin == nullptr)
            return nullptr;
        face = FindFontFaceByNameAndStyle(builtin->GetFontFaceCache(), font.GetFontNames(),
                                          builtin->GetFallbackFonts(), style, code);
        if (face == nullptr)
            return nullptr;
    }

    // A face that is bold or italic itself is drawn as it is.
    FT_Matrix matrix;
    // These are 16.16 fixed-point factors: 0x14000 widens by 1.25, and 0x4000 shears by 0.25, so a
    // point 20 pixels above the baseline moves 5 to the right.
    matrix.xx = ((style & 1) && !(face->style_flags & FT_STYLE_FLAG_BOLD)) ? 0x14000 : 0x10000;
    matrix.xy = ((style & 2) && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) ? 0x4000 : 0;
    matrix.yx = 0;
    matrix.yy = 0x10000;
    // The transform stays on the face between calls, so the identity has to be set too, or a plain
    // glyph would inherit the last slant.
    FT_Set_Transform(face, &matrix, nullptr);

    // At 72 dots per inch a point is a pixel; the height is 26.6 fixed point.
    FT_Set_Char_Size(face, 0, (FT_F26Dot6)((float)size * 64.0f), 72, 72);
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, (FT_ULong)code);
    // Index 0 is the face's missing-glyph shape, which is not drawn.
    if (glyphIndex == 0)
        return nullptr;
    const int loadFlags = GetFreeTypeLoadFlags(font.GetFontRenderingMode());
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    // Bits 16 to 19 of the load flags carry the render mode, so monochrome loading also renders in
    // monochrome.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, (FT_Render_Mode)((loadFlags >> 16) & 15)) != 0)
        return nullptr;

    FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        FT_Bitmap* converted = GetFreeTypeConversionBitmap();
        FT_Bitmap_Convert(GetFreeTypeLibrary(), bitmap, converted, 4);
        // A monochrome source converts to the values 0 and 1 with 2 grays; the scale is then 1 and
        // 1 becomes 255.
        if (converted->num_grays != 256)
        {
            const float scale = 1.0f / (float)(converted->num_grays - 1);
            const size_t bytes = (size_t)converted->pitch * converted->rows;
            for (size_t i = 0; i < bytes; ++i)
                converted->buffer[i] = (unsigned char)(int)(scale * 255.0f * (float)converted->buffer[i]);
        }
        bitmap = converted;
    }

    width = (int)bitmap->width;
    height = (int)bitmap->rows;
    pitch = bitmap->pitch;
    // The negative height runs the quad downward: top 9, ascent 12 and 10 rows give y -3 and
    // height -10.
    vert = Rectf((float)slot->bitmap_left, (float)slot->bitmap_top - font.GetAscent(), (float)bitmap->width,
                 -(float)bitmap->rows);
    // 26.6 fixed point to whole pixels, halves upward.
    advance = (float)std::floor((double)slot->advance.x * 0.015625 + 0.5);
    return bitmap->width * bitmap->rows != 0 ? bitmap->buffer : nullptr;
}
