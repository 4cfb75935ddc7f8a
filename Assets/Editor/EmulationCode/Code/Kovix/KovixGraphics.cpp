/*
 * Turns colour words and packed ROM graphics into tables that drawing code can index directly. The
 * decoders expand two-plane nibbles to one byte per pixel; characters and playfield tiles are also
 * turned to match the rotated frame, while sprites keep their native order. The colour table is
 * built once and shared by later callers.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixGraphics.h"

#include <cstring>

namespace
{
uint8_t s_ColorTable[65536 * 4];
bool s_ColorTableBuilt = false;

// Pixel x (0-3) of a two-plane byte: the leftmost pixel uses the highest bit of each nibble.
inline uint8_t TwoPlanePixel(uint8_t byte, int x)
{
    // Bit 3 - x is the low bit and bit 7 - x the high one: for x = 0, 0x08 gives 1, 0x80 gives 2
    // and 0x88 gives 3.
    return static_cast<uint8_t>(((byte >> (3 - x)) & 1) | (((byte >> (7 - x)) & 1) << 1));
}

// Decoded 8 x 8 tiles are stored a quarter turn rotated: stored (y, x) = pixel (row x, column 7 - y).
inline void StoreRotated(const uint8_t pixels[8][8], uint8_t* out)
{
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            out[y * 8 + x] = pixels[x][7 - y];
}

// Output block for each ROM block: ROM block 0 lands in block 4. Each of 0-15 occurs once, so no
// output block is skipped or written twice.
const int kSpriteBlockOrder[16] = {4, 0, 5, 1, 6, 2, 7, 3, 12, 8, 13, 9, 14, 10, 15, 11};
} // namespace

namespace KovixGraphics
{
void BuildColorTable()
{
    if (s_ColorTableBuilt)
        return;
    for (uint32_t word = 0; word < 65536; ++word)
    {
        // Intensity scales from 11/26 to 26/26: a component of 15 gives 101 at intensity 0 and 240
        // at 15.
        const uint32_t intensity = word & 0xF;
        const uint32_t components[3] = {(word >> 12) & 0xF, (word >> 8) & 0xF, (word >> 4) & 0xF};
        for (int i = 0; i < 3; ++i)
            s_ColorTable[word * 4 + i] = static_cast<uint8_t>((components[i] * 16) * (11 + intensity) / 26);
        s_ColorTable[word * 4 + 3] = 0;
    }
    s_ColorTableBuilt = true;
}

const uint8_t* ColorConversionTable()
{
    BuildColorTable();
    return s_ColorTable;
}

void DecodeAlphaRom(const uint8_t* rom, uint8_t* out)
{
    for (int c = 0; c < 1024; ++c)
    {
        uint8_t pixels[8][8];
        const uint8_t* ch = rom + c * 16;
        for (int r = 0; r < 8; ++r)
            for (int x = 0; x < 4; ++x)
            {
                pixels[r][x] = TwoPlanePixel(ch[2 * r], x);
                pixels[r][x + 4] = TwoPlanePixel(ch[2 * r + 1], x);
            }
        StoreRotated(pixels, out + c * 64);
    }
}

void DecodePlayfieldRom(const uint8_t* rom, uint8_t* out)
{
    for (int t = 0; t < 16384; ++t)
    {
        uint8_t pixels[8][8];
        const uint8_t* tile = rom + t * 32;
        for (int r = 0; r < 8; ++r)
            for (int x = 0; x < 4; ++x)
            {
                // Two bytes supply four pixels: the first gives bits 0-1, the second bits 2-3.
                pixels[r][x] = static_cast<uint8_t>(TwoPlanePixel(tile[4 * r], x) | TwoPlanePixel(tile[4 * r + 1], x) << 2);
                pixels[r][x + 4] =
                    static_cast<uint8_t>(TwoPlanePixel(tile[4 * r + 2], x) | TwoPlanePixel(tile[4 * r + 3], x) << 2);
            }
        StoreRotated(pixels, out + t * 64);
    }
}

void DecodeSpriteRom(const uint8_t* rom, uint8_t* out)
{
    const uint8_t* low = rom;                       // planes 0-1
    const uint8_t* high = rom + kSpriteRomSize / 2;  // planes 2-3
    for (int block = 0; block < 16; ++block)
    {
        for (int unit = 0; unit < 2048; ++unit)
        {
            const uint32_t in = (block * 2048u + unit) * 16u;
            // The 64 bytes of a unit are four 16-pixel sprite rows, so four units make one
            // 256-byte sprite.
            uint8_t* o = out + (kSpriteBlockOrder[block] * 2048u + unit) * 64u;
            for (int r = 0; r < 8; ++r)
                for (int half = 0; half < 2; ++half)
                {
                    const uint8_t a = low[in + 2 * r + half];
                    const uint8_t b = high[in + 2 * r + half];
                    for (int x = 0; x < 4; ++x)
                        o[r * 8 + half * 4 + x] = static_cast<uint8_t>(TwoPlanePixel(a, x) | TwoPlanePixel(b, x) << 2);
                }
        }
    }
}
} // namespace KovixGraphics
