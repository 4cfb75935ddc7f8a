/*
 * Turns a UTF-8 string into one centred row of glyphs on an RGBA picture. The text is decoded to
 * code points, a first pass loads each glyph to record its pen position and grow a box around the
 * ink, and a second pass copies the glyph bitmaps into a coverage map the size of the picture. The
 * box must be complete before anything is drawn, since the centring offsets come from it. Only
 * then is coverage blended into colours.
 */
#include "Tools/bundle-assemble/TextPicture.h"

#include <algorithm>
#include <climits>

#include "Tools/bundle-assemble/FreeTypeFace.h"

namespace
{

// The UTF-8 text as code points; a broken sequence stands for U+FFFD.
std::vector<FT_ULong> CodePoints(const std::string& text)
{
    std::vector<FT_ULong> points;
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char lead = (unsigned char)text[i];
        // Count of continuation bytes the lead announces, -1 when it cannot start a sequence.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        FT_ULong point = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        // A sequence cut off by the end of the text is broken too, so the loop below never reads
        // past it.
        bool broken = extra < 0 || i + size_t(extra) >= text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; !broken && k <= extra; ++k)
        {
            const unsigned char next = (unsigned char)text[i + k];
            broken = (next >> 6) != 2;
            // Six bits per continuation byte: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(broken ? 0xFFFD : point);
        // After a broken sequence only the lead is skipped, so a valid character right behind it
        // is still read; E2 82 at the end gives two U+FFFD.
        i += broken ? 1 : size_t(extra) + 1;
    }
    return points;
}

struct Placed
{
    FT_ULong point;
    long penX;
};

// Each pixel the paper moved towards the ink by its coverage (0-255), rounded to the nearest.
void Paint(const TextPictureRequest& request, const std::vector<UInt8>& coverage, std::vector<UInt8>& rgba)
{
    rgba.resize(coverage.size() * 4);
    for (size_t p = 0; p < coverage.size(); ++p)
        for (int c = 0; c < 4; ++c)
        {
            const int paper = request.paper[c], ink = request.ink[c];
            // Coverage 0 gives exactly the paper and 255 exactly the ink; alpha is blended like
            // the colours.
            rgba[p * 4 + size_t(c)] = UInt8((paper * (255 - coverage[p]) + ink * coverage[p] + 127) / 255);
        }
}
} // namespace

// `rgba` is written only on success and `error` only on failure.
bool DrawTextPicture(const TextPictureRequest& request, std::vector<UInt8>& rgba, std::string& error)
{
    if (request.width <= 0 || request.height <= 0 || request.pixelSize <= 0)
    {
        error = "the picture needs a width, a height and a font size above 0";
        return false;
    }
    FreeTypeFace font;
    if (!font.Open(request.fontFile, request.pixelSize))
    {
        error = "the font " + request.fontFile + " cannot be opened at " + std::to_string(request.pixelSize) + " pixels";
        return false;
    }
    // One pass to measure the inked box on the pen line, one to draw it centred.
    std::vector<Placed> placed;
    // Heights are measured upwards from the pen line, so `top` grows and `bottom` shrinks; the
    // extreme start values let the first inked glyph set all four.
    long pen = 0, left = LONG_MAX, right = LONG_MIN, top = LONG_MIN, bottom = LONG_MAX;
    for (FT_ULong point : CodePoints(request.text))
    {
        if (FT_Load_Char(font.face, point, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = font.face->glyph;
        placed.push_back({point, pen});
        // A space has no bitmap and leaves the box alone, yet still moves the pen.
        if (glyph->bitmap.width > 0 && glyph->bitmap.rows > 0)
        {
            left = std::min(left, pen + glyph->bitmap_left);
            right = std::max(right, pen + glyph->bitmap_left + long(glyph->bitmap.width));
            top = std::max(top, long(glyph->bitmap_top));
            bottom = std::min(bottom, long(glyph->bitmap_top) - long(glyph->bitmap.rows));
        }
        // The advance is in 1/64 pixel: 640 moves the pen by 10.
        pen += glyph->advance.x >> 6;
    }
    // Still the start value, so nothing had ink: empty or blank text succeeds as plain paper.
    if (left == LONG_MAX)
    {
        Paint(request, std::vector<UInt8>(size_t(request.width) * size_t(request.height), 0), rgba);
        return true;
    }
    const long inkWidth = right - left, inkHeight = top - bottom;
    if (inkWidth > request.width || inkHeight > request.height)
    {
        error = "the text '" + request.text + "' is " + std::to_string(inkWidth) + " x " + std::to_string(inkHeight) +
                " pixels at size " + std::to_string(request.pixelSize) + " and does not fit " +
                std::to_string(request.width) + " x " + std::to_string(request.height);
        return false;
    }
    // Picture x of pen 0, and picture row of the pen line (rows count down from the top).
    const long originX = (request.width - inkWidth) / 2 - left;
    // With height 32, top 10 and bottom -3, the ink is 13 high and the pen line is row 9 + 10 =
    // 19, so ink fills rows 9 to 21.
    const long baseline = (request.height - inkHeight) / 2 + top;
    // Where glyphs overlap the stronger coverage counts.
    std::vector<UInt8> coverage(size_t(request.width) * size_t(request.height), 0);
    for (const Placed& glyphAt : placed)
    {
        // The face has one glyph slot, overwritten by each load, so the bitmap must be rendered
        // again here.
        if (FT_Load_Char(font.face, glyphAt.point, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = font.face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // Rows may be padded, so they are stepped by pitch, not by width.
        const unsigned pitch = unsigned(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch);
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column)
            {
                const long x = originX + glyphAt.penX + glyph->bitmap_left + long(column);
                const long y = baseline - glyph->bitmap_top + long(row);
                if (x < 0 || y < 0 || x >= request.width || y >= request.height)
                    continue;
                UInt8& at = coverage[size_t(y) * size_t(request.width) + size_t(x)];
                at = std::max(at, bitmap.buffer[row * pitch + column]);
            }
    }
    Paint(request, coverage, rgba);
    return true;
}
