/*
 * Rasterises the requested characters one after another into a square RGBA sheet and records where
 * each landed as text. The request is checked first, then the font is opened and its line metrics
 * read, then a pen moves left to right and down in rows. The same pen position places a glyph's
 * pixels and fills its "char" line, so the two must stay in step. The definition is assigned only
 * at the end; a failure at a glyph leaves it untouched, though the pixels may be partly drawn.
 */
#include "Tools/bundle-assemble/BitmapFontPicture.h"

#include <algorithm>
#include <set>

#include "Tools/bundle-assemble/FreeTypeFace.h"

namespace
{
constexpr int kPadding = 2;
} // namespace

bool DrawBitmapFont(const BitmapFontRequest& request, std::vector<UInt8>& rgba, std::string& definition, std::string& error)
{
    if (request.pixelSize <= 0 || request.atlasSize <= 0 || request.characters.empty())
    {
        error = "the font needs characters, a pixel size and an atlas size above 0";
        return false;
    }
    if (request.inks.size() != 1 && request.inks.size() != request.characters.size())
    {
        error = "the font needs one ink or one for each of its " + std::to_string(request.characters.size()) + " characters";
        return false;
    }
    std::set<char> seen;
    for (char c : request.characters)
        if ((unsigned char)c < 32 || (unsigned char)c > 126 || !seen.insert(c).second)
        {
            error = std::string("the characters must be printable ASCII, each once; '") + c + "' is not";
            return false;
        }
    FreeTypeFace font;
    if (!font.Open(request.fontFile, request.pixelSize))
    {
        error = "the font " + request.fontFile + " cannot be opened at " + std::to_string(request.pixelSize) + " pixels";
        return false;
    }
    // FreeType gives these metrics in 26.6 fixed point, so the shift by 6 leaves whole pixels:
    // 1856 becomes 29.
    const int ascender = int(font.face->size->metrics.ascender >> 6);
    const int lineHeight = int(font.face->size->metrics.height >> 6);
    const int size = request.atlasSize;
    rgba.assign(size_t(size) * size_t(size) * 4, 0);
    std::string chars;
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    for (size_t i = 0; i < request.characters.size(); ++i)
    {
        const char c = request.characters[i];
        // Index 0 is tested first because FreeType would otherwise load the font's missing-glyph
        // shape and report success.
        if (FT_Get_Char_Index(font.face, FT_ULong((unsigned char)c)) == 0 ||
            FT_Load_Char(font.face, FT_ULong((unsigned char)c), FT_LOAD_RENDER) != 0)
        {
            error = std::string("the font ") + request.fontFile + " has no glyph for '" + c + "'";
            return false;
        }
        const FT_GlyphSlot glyph = font.face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int w = int(bitmap.width), h = int(bitmap.rows);
        // With a 64 pixel atlas and glyphs 20 wide, the pen goes 2, 24, 46; the third would need
        // 46 + 20 + 2 = 68, so it starts a new row below the tallest glyph of this one.
        if (penX + w + kPadding > size)
        {
            penX = kPadding;
            penY += rowHeight + kPadding;
            rowHeight = 0;
        }
        // Tested after the wrap, since a new row helps neither a glyph wider than the atlas nor
        // one past its bottom.
        if (w + 2 * kPadding > size || penY + h + kPadding > size)
        {
            error = "the glyphs at " + std::to_string(request.pixelSize) + " pixels do not fit an atlas of " +
                    std::to_string(size) + " x " + std::to_string(size);
            return false;
        }
        const std::vector<UInt8>& ink = request.inks.size() == 1 ? request.inks[0] : request.inks[i];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Rows are stepped by the pitch, which may differ from the width.
                const int coverage = bitmap.buffer[y * bitmap.pitch + x];
                UInt8* pixel = &rgba[(size_t(penY + y) * size_t(size) + size_t(penX + x)) * 4];
                for (int k = 0; k < 3; ++k)
                    pixel[k] = coverage == 0 ? 0 : ink[size_t(k)];
                // Adding 127 rounds to nearest: ink alpha 128 at coverage 128 gives 16511 / 255 =
                // 64.
                pixel[3] = UInt8((ink[3] * coverage + 127) / 255);
            }
        // A blank glyph such as the space draws nothing but still needs its line for the advance.
        chars += "char id=" + std::to_string(int((unsigned char)c)) + " x=" + std::to_string(penX) + " y=" +
                 std::to_string(penY) + " width=" + std::to_string(w) + " height=" + std::to_string(h) +
                 " xoffset=" + std::to_string(glyph->bitmap_left) + " yoffset=" + std::to_string(ascender - glyph->bitmap_top) +
                 " xadvance=" + std::to_string(int(glyph->advance.x >> 6)) + " page=0 chnl=15\n";
        penX += w + kPadding;
        rowHeight = std::max(rowHeight, h);
    }
    definition = "info face=\"" + request.face + "\" size=" + std::to_string(request.pixelSize) +
                 " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" +
                 std::to_string(kPadding) + "," + std::to_string(kPadding) + "\n" + "common lineHeight=" +
                 std::to_string(lineHeight) + " base=" + std::to_string(ascender) + " scaleW=" + std::to_string(size) +
                 " scaleH=" + std::to_string(size) + " pages=1 packed=0\n" + "page id=0 file=\"" + request.pageFile + "\"\n" +
                 "chars count=" + std::to_string(request.characters.size()) + "\n" + chars;
    return true;
}
