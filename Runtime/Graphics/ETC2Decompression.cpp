/*
 * Turns ETC2 colour and alpha blocks into four-byte RGBA pixels on the CPU. The three public entry
 * points differ only in the kind they pass to one level walker, which reads the blocks as
 * big-endian 64-bit words, decodes each into a 16-pixel scratch block and copies the part that
 * lies inside the destination. The colour decoder picks a mode from the flag bit and from base
 * colours that run out of range, then hands over to the decoder of that mode. Nothing is kept
 * between calls.
 */
#include "Runtime/Graphics/ETC2Decompression.h"

#include <algorithm>

namespace
{
// Intensity modifier pairs (small, large) by table codeword.
const int kIntensityModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// Paint-colour distances of the T and H modes.
const int kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// Alpha modifiers by table index and 3-bit pixel index.
const int kAlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

// One decoded block; pixel i is column i / 4, row i % 4 (indices run down the columns).
struct DecodedBlock
{
    // Starts uninitialised: every colour mode writes colour and alpha of all 16 pixels, so one
    // DecodedBlock can be reused from block to block.
    uint8_t rgb[16][3];
    uint8_t alpha[16];
};

// Bit 0 is the lowest bit of the block's last byte. count must stay below 32 for the mask to work;
// Bits(block, 52, 4) yields bits 52 to 55 as 0 to 15.
inline uint32_t Bits(uint64_t block, int low, int count)
{
    return static_cast<uint32_t>(block >> low) & ((1u << count) - 1u);
}

inline uint8_t Clamp255(int v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The Extend functions widen a value to 8 bits by repeating its top bits at the bottom, so 0 stays
// 0 and the largest value becomes 255. Extend4(10) is 160 | 10 = 170 and Extend5(16) is 128 | 4 =
// 132.
inline int Extend4(uint32_t v) { return static_cast<int>((v << 4) | v); }
inline int Extend5(uint32_t v) { return static_cast<int>((v << 3) | (v >> 2)); }
inline int Extend6(uint32_t v) { return static_cast<int>((v << 2) | (v >> 4)); }
inline int Extend7(uint32_t v) { return static_cast<int>((v << 1) | (v >> 6)); }

// Three-bit two's complement: 0 to 3 stay as they are and 4 to 7 become -4 to -1, so 5 gives -3.
inline int SignExtend3(uint32_t v) { return (v & 4u) ? static_cast<int>(v) - 8 : static_cast<int>(v); }

inline uint32_t PixelIndex(uint64_t block, int pixel)
{
    // The two bits of an index lie in separate 16-bit planes. Pixel 5 takes its high bit from bit
    // 21 and its low bit from bit 5.
    return (Bits(block, 16 + pixel, 1) << 1) | Bits(block, pixel, 1);
}

inline void SetPixel(DecodedBlock& out, int pixel, const int color[3], int offset)
{
    for (int c = 0; c < 3; ++c)
        out.rgb[pixel][c] = Clamp255(color[c] + offset);
    out.alpha[pixel] = 255;
}

inline void SetTransparent(DecodedBlock& out, int pixel)
{
    out.rgb[pixel][0] = out.rgb[pixel][1] = out.rgb[pixel][2] = 0;
    out.alpha[pixel] = 0;
}

// Individual and differential modes: two sub-blocks, each a base colour shifted by a modifier.
void DecodeSubBlocks(uint64_t block, const int base[2][3], bool punchThrough, bool opaque, DecodedBlock& out)
{
    const bool flip = Bits(block, 32, 1) != 0;
    const uint32_t tables[2] = {Bits(block, 37, 3), Bits(block, 34, 3)};
    for (int pixel = 0; pixel < 16; ++pixel)
    {
        const int x = pixel / 4, y = pixel % 4;
        // With flip the sub-blocks are the top and bottom halves, otherwise the left and right
        // ones. Pixel 6 is x 1, y 2: sub-block 1 when flipped, 0 when not.
        const int sub = flip ? (y >= 2) : (x >= 2);
        const uint32_t index = PixelIndex(block, pixel);
        const int* pair = kIntensityModifiers[tables[sub]];
        if (punchThrough && !opaque)
        {
            // Without the opaque bit index 2 is transparent and the small modifiers are zero.
            if (index == 2)
            {
                SetTransparent(out, pixel);
                continue;
            }
            // Indices 0, 1 and 3 get here. With codeword 2 they shift the base colour by 0, +29
            // and -29.
            SetPixel(out, pixel, base[sub], index == 1 ? pair[1] : (index == 3 ? -pair[1] : 0));
            continue;
        }
        // The low index bit picks the large modifier and the high bit negates it: with codeword 2,
        // indices 0 to 3 give +9, +29, -9 and -29.
        const int modifier = (index & 1) ? pair[1] : pair[0];
        SetPixel(out, pixel, base[sub], (index & 2) ? -modifier : modifier);
    }
}

// T and H modes: four paint colours picked directly by the pixel index.
void DecodePaintColors(uint64_t block, const int paint[4][3], bool punchThrough, bool opaque, DecodedBlock& out)
{
    for (int pixel = 0; pixel < 16; ++pixel)
    {
        const uint32_t index = PixelIndex(block, pixel);
        // Index 2 is given up for transparency only while the opaque bit is clear; otherwise
        // paint[2] is used like the rest. The distances are already in the paint colours, hence
        // the zero offset.
        if (punchThrough && !opaque && index == 2)
            SetTransparent(out, pixel);
        else
            SetPixel(out, pixel, paint[index], 0);
    }
}

void DecodeTMode(uint64_t block, bool punchThrough, bool opaque, DecodedBlock& out)
{
    // Bits 61 to 63 and bit 58 are left out of the colour: they serve to push the red sum in
    // DecodeColorBlock out of range, which is what selects this mode.
    const int c1[3] = {Extend4((Bits(block, 59, 2) << 2) | Bits(block, 56, 2)), Extend4(Bits(block, 52, 4)),
                       Extend4(Bits(block, 48, 4))};
    const int c2[3] = {Extend4(Bits(block, 44, 4)), Extend4(Bits(block, 40, 4)), Extend4(Bits(block, 36, 4))};
    // Bit 33 is skipped because it is the flag. Bits 35, 34 and 32 set to 1, 0 and 1 give index 5,
    // so d is 32.
    const int d = kDistances[(Bits(block, 34, 2) << 1) | Bits(block, 32, 1)];
    int paint[4][3];
    for (int c = 0; c < 3; ++c)
    {
        paint[0][c] = c1[c];
        paint[1][c] = Clamp255(c2[c] + d);
        paint[2][c] = c2[c];
        paint[3][c] = Clamp255(c2[c] - d);
    }
    DecodePaintColors(block, paint, punchThrough, opaque, out);
}

void DecodeHMode(uint64_t block, bool punchThrough, bool opaque, DecodedBlock& out)
{
    const uint32_t r1 = Bits(block, 59, 4), g1 = (Bits(block, 56, 3) << 1) | Bits(block, 52, 1);
    const uint32_t b1 = (Bits(block, 51, 1) << 3) | Bits(block, 47, 3);
    const uint32_t r2 = Bits(block, 43, 4), g2 = Bits(block, 39, 4), b2 = Bits(block, 35, 4);
    // The order of the two base colours carries the distance's lowest bit.
    const uint32_t order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1u : 0u;
    // Only two distance bits are stored. With bit 34 set and bit 32 clear, a first colour not
    // below the second gives index 5 and d = 32; a smaller first colour gives index 4 and d = 23.
    const int d = kDistances[(Bits(block, 34, 1) << 2) | (Bits(block, 32, 1) << 1) | order];
    const int c1[3] = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const int c2[3] = {Extend4(r2), Extend4(g2), Extend4(b2)};
    int paint[4][3];
    for (int c = 0; c < 3; ++c)
    {
        paint[0][c] = Clamp255(c1[c] + d);
        paint[1][c] = Clamp255(c1[c] - d);
        paint[2][c] = Clamp255(c2[c] + d);
        paint[3][c] = Clamp255(c2[c] - d);
    }
    DecodePaintColors(block, paint, punchThrough, opaque, out);
}

// Planar mode: a colour gradient through an origin and horizontal and vertical end colours.
void DecodePlanarMode(uint64_t block, DecodedBlock& out)
{
    // The origin's fields leave out bits 63, 55, 45 to 47 and 42, which let the red and green sums
    // stay in range while the blue one overflows.
    const int o[3] = {Extend6(Bits(block, 57, 6)), Extend7((Bits(block, 56, 1) << 6) | Bits(block, 49, 6)),
                      Extend6((Bits(block, 48, 1) << 5) | (Bits(block, 43, 2) << 3) | Bits(block, 39, 3))};
    const int h[3] = {Extend6((Bits(block, 34, 5) << 1) | Bits(block, 32, 1)), Extend7(Bits(block, 25, 7)),
                      Extend6(Bits(block, 19, 6))};
    const int v[3] = {Extend6(Bits(block, 13, 6)), Extend7(Bits(block, 6, 7)), Extend6(Bits(block, 0, 6))};
    for (int pixel = 0; pixel < 16; ++pixel)
    {
        const int x = pixel / 4, y = pixel % 4;
        // The end colours belong to x = 4 and y = 4, just outside the block, so the weights are
        // quarters and + 2 rounds to nearest. With o 100, h 140 and v 100, x = 3 gives (120 + 400
        // + 2) >> 2 = 130.
        for (int c = 0; c < 3; ++c)
            out.rgb[pixel][c] = Clamp255((x * (h[c] - o[c]) + y * (v[c] - o[c]) + 4 * o[c] + 2) >> 2);
        out.alpha[pixel] = 255;
    }
}

// Decodes one colour block; with punchThrough set, bit 33 is the opaque flag rather than the
// differential flag and the individual mode does not exist.
void DecodeColorBlock(uint64_t block, bool punchThrough, DecodedBlock& out)
{
    const bool flag = Bits(block, 33, 1) != 0;
    if (!punchThrough && !flag)
    {
        const int base[2][3] = {{Extend4(Bits(block, 60, 4)), Extend4(Bits(block, 52, 4)), Extend4(Bits(block, 44, 4))},
                                {Extend4(Bits(block, 56, 4)), Extend4(Bits(block, 48, 4)), Extend4(Bits(block, 40, 4))}};
        DecodeSubBlocks(block, base, false, true, out);
        return;
    }
    const bool opaque = punchThrough ? flag : true;
    const int r = static_cast<int>(Bits(block, 59, 5)), g = static_cast<int>(Bits(block, 51, 5));
    const int b = static_cast<int>(Bits(block, 43, 5));
    // The second base colour is the first plus a signed step. A sum outside 0 to 31 is no 5-bit
    // colour and signals another mode: r = 2 with step bits 5 gives 2 - 3 = -1, hence T mode.
    const int r2 = r + SignExtend3(Bits(block, 56, 3)), g2 = g + SignExtend3(Bits(block, 48, 3));
    const int b2 = b + SignExtend3(Bits(block, 40, 3));
    // The order of these tests is part of the format: a red overflow decides the mode whatever
    // green and blue do, and green goes before blue.
    if (r2 < 0 || r2 > 31)
        DecodeTMode(block, punchThrough, opaque, out);
    else if (g2 < 0 || g2 > 31)
        DecodeHMode(block, punchThrough, opaque, out);
    else if (b2 < 0 || b2 > 31)
        DecodePlanarMode(block, out);
    else
    {
        const int base[2][3] = {{Extend5(r), Extend5(g), Extend5(b)}, {Extend5(r2), Extend5(g2), Extend5(b2)}};
        DecodeSubBlocks(block, base, punchThrough, opaque, out);
    }
}

void DecodeAlphaBlock(uint64_t block, DecodedBlock& out)
{
    const int base = static_cast<int>(Bits(block, 56, 8));
    const int multiplier = static_cast<int>(Bits(block, 52, 4));
    const int* modifiers = kAlphaModifiers[Bits(block, 48, 4)];
    // Pixel 0 has its index in bits 45 to 47 and pixel 15 in bits 0 to 2. Base 100, multiplier 3
    // and index 3 of the first table row give 100 - 45 = 55.
    for (int pixel = 0; pixel < 16; ++pixel)
        out.alpha[pixel] = Clamp255(base + multiplier * modifiers[Bits(block, 45 - 3 * pixel, 3)]);
}

// Built byte by byte, so neither the host's byte order nor the alignment of p matters; 8 bytes
// must be readable.
uint64_t ReadBigEndian64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

enum class ETC2Kind
{
    RGB,
    RGBA1,
    RGBA8
};

void DecompressETC2Level(ETC2Kind kind, uint8_t* destination, const uint8_t* source, int width, int height,
                         int destinationWidth, int destinationHeight, size_t sourceSize)
{
    if (destination == nullptr || source == nullptr || width <= 0 || height <= 0 || destinationWidth <= 0 ||
        destinationHeight <= 0)
        return;
    const size_t blockBytes = kind == ETC2Kind::RGBA8 ? 16 : 8;
    // Level sizes come from asset files: count blocks in 64 bits.
    const int64_t blocksX = (static_cast<int64_t>(width) + 3) / 4;
    const int64_t blocksY = (static_cast<int64_t>(height) + 3) / 4;
    DecodedBlock decoded;
    for (int64_t by = 0; by < blocksY; ++by)
    {
        // Zero or less once the block row lies below the destination: a height of 6 takes 4 rows
        // at by 0, 2 at by 1 and -2 at by 2.
        const int rows = static_cast<int>(std::min<int64_t>(4, destinationHeight - 4 * by));
        for (int64_t bx = 0; bx < blocksX; ++bx)
        {
            // Counted in blocks of the source level, not of the destination, so blocks that are
            // clipped away still take up their place.
            const uint64_t offset = (static_cast<uint64_t>(by) * blocksX + bx) * blockBytes;
            // Offsets only grow in this walk, so after one block that does not fit no later one
            // can.
            if (offset + blockBytes > sourceSize)
                return;
            const int columns = static_cast<int>(std::min<int64_t>(4, destinationWidth - 4 * bx));
            if (rows <= 0 || columns <= 0)
                continue;
            const uint8_t* block = source + offset;
            if (kind == ETC2Kind::RGBA8)
            {
                DecodeColorBlock(ReadBigEndian64(block + 8), false, decoded);
                // Must follow the colour decoding, which sets every alpha to 255. The alpha word
                // comes first in the 16 bytes, the colour word second.
                DecodeAlphaBlock(ReadBigEndian64(block), decoded);
            }
            else
                DecodeColorBlock(ReadBigEndian64(block), kind == ETC2Kind::RGBA1, decoded);
            for (int py = 0; py < rows; ++py)
            {
                // destinationWidth is also the row pitch: rows are packed, four bytes a pixel.
                uint8_t* row = destination + (static_cast<size_t>(4 * by + py) * destinationWidth + 4 * bx) * 4;
                for (int px = 0; px < columns; ++px)
                {
                    // Turns the column order of the block into row order: px 2, py 1 is pixel 9.
                    const int pixel = px * 4 + py;
                    row[px * 4 + 0] = decoded.rgb[pixel][0];
                    row[px * 4 + 1] = decoded.rgb[pixel][1];
                    row[px * 4 + 2] = decoded.rgb[pixel][2];
                    row[px * 4 + 3] = decoded.alpha[pixel];
                }
            }
        }
    }
}
} // namespace

void DecompressETC2RGB(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                       int destinationHeight, size_t sourceSize)
{
    DecompressETC2Level(ETC2Kind::RGB, destination, source, width, height, destinationWidth, destinationHeight,
                        sourceSize);
}

// Uses 8-byte blocks like the RGB form; what differs is the meaning of bit 33 and the transparent
// index.
void DecompressETC2RGBA1(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight, size_t sourceSize)
{
    DecompressETC2Level(ETC2Kind::RGBA1, destination, source, width, height, destinationWidth, destinationHeight,
                        sourceSize);
}

void DecompressETC2RGBA8(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight, size_t sourceSize)
{
    DecompressETC2Level(ETC2Kind::RGBA8, destination, source, width, height, destinationWidth, destinationHeight,
                        sourceSize);
}
