/*
 * Turns the video's palette-indexed frame into packed 24-bit RGB rows. BuildPaletteRgb fetches the
 * colours, and CopyMirroredFrame packs them into words once per frame, then has ConvertPaletteRow
 * look up each row's pixels.
 */
#include "Assets/Editor/EmulationCode/Code/Z80TileBoard/Z80TileBoard.h"

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/TileSpriteVideo.h"

#include <bit>
#include <cstring>

// Writes only the entries the video has, so the caller must clear rgb first for the rest to be
// black.
void BuildPaletteRgb(const TileSpriteVideo& video, uint8_t rgb[256][3])
{
    for (int n = 0; n < video.PaletteSize(); ++n)
    {
        int r, g, b;
        video.GetPaletteEntry(n, &r, &g, &b);
        rgb[n][0] = uint8_t(r);
        rgb[n][1] = uint8_t(g);
        rgb[n][2] = uint8_t(b);
    }
}

// The top byte of each word stays 0; ConvertPaletteRow relies on this when it ORs neighbouring
// pixels together.
void BuildPaletteWords(const uint8_t rgb[256][3], uint32_t words[256])
{
    for (int i = 0; i < 256; ++i)
        words[i] = uint32_t(rgb[i][0]) | uint32_t(rgb[i][1]) << 8 | uint32_t(rgb[i][2]) << 16;
}

void ConvertPaletteRow(const uint32_t words[256], const uint8_t* source, int step, int count, uint8_t* out)
{
    // The words are stored as they lie in memory: the first byte of each is red.
    static_assert(std::endian::native == std::endian::little);
    int x = 0;
    // Four pixels in three word stores: a 4-byte store per 3-byte pixel cost more than running the
    // processor's frame.
    for (; x + 4 <= count; x += 4, out += 12)
    {
        const uint32_t a = words[source[x * step]], b = words[source[(x + 1) * step]];
        const uint32_t c = words[source[(x + 2) * step]], d = words[source[(x + 3) * step]];
        // In memory order, first holds a's three bytes and b's red, second b's green and blue and
        // c's red and green, third c's blue and all of d.
        const uint32_t first = a | b << 24, second = b >> 8 | c << 16, third = c >> 16 | d << 8;
        memcpy(out, &first, 4);
        memcpy(out + 4, &second, 4);
        memcpy(out + 8, &third, 4);
    }
    // The last one to three pixels are written three bytes at a time, so nothing is stored past
    // the end of the row.
    for (; x < count; ++x, out += 3)
        memcpy(out, &words[source[x * step]], 3);
}

void CopyMirroredFrame(const TileSpriteVideo& video, const uint8_t rgb[256][3], int rows, int columns,
                       const RenderTarget& target)
{
    if (columns <= 0)
        return;
    uint32_t words[256];
    BuildPaletteWords(rgb, words);
    const uint8_t* frame = video.FrameBuffer();
    // Each row is read backwards from column 511, so columns may be at most 512 before the reads
    // leave the row.
    for (int y = 0; y < rows; ++y)
        ConvertPaletteRow(words, frame + y * TileSpriteVideo::kFrameWidth + 511, -1, columns,
                          target.pixels + size_t(y) * target.rowBytes);
}
