// PVRTC blocks built by hand from the format's bit layout; expected texels follow its decoding
// rules step by step in each test.

#include "Runtime/GfxDevice/PVRTCDecompression.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using RGBA = std::array<int, 4>;

constexpr int kW0[4] = {0, 3, 5, 8};
constexpr int kW1[4] = {0, 4, 4, 8};

// 16-bit colour halves: opaque 5:5:5, translucent 3:4:4:4 (colour A keeps 3 blue bits above bit 0).
constexpr uint32_t Opaque(int r, int g, int b)
{
    return 0x8000u | static_cast<uint32_t>(r << 10 | g << 5 | b);
}
constexpr uint32_t TranslucentA(int a3, int r4, int g4, int b3)
{
    return static_cast<uint32_t>(a3 << 12 | r4 << 8 | g4 << 4 | b3 << 1);
}
constexpr uint32_t TranslucentB(int a3, int r4, int g4, int b4)
{
    return static_cast<uint32_t>(a3 << 12 | r4 << 8 | g4 << 4 | b4);
}

void PutBlock(std::vector<uint8_t>& level, size_t index, uint32_t modulation, uint32_t colour)
{
    level.resize(std::max(level.size(), (index + 1) * 8));
    for (int i = 0; i < 4; ++i)
    {
        level[index * 8 + i] = static_cast<uint8_t>(modulation >> (8 * i));
        level[index * 8 + 4 + i] = static_cast<uint8_t>(colour >> (8 * i));
    }
}

// In a 2 x 2 grid the row's bit is index bit 0 and the column's bit index bit 1.
size_t GridIndex(int column, int row)
{
    return static_cast<size_t>(row + 2 * column);
}

RGBA Pixel(const std::vector<uint8_t>& rgba, int pitch, int x, int y)
{
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * pitch + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int Mix(int a, int b, int weight)
{
    return (8 * a + weight * (b - a)) >> 3;
}

// 5-bit and 4-bit channels at 8 bits, as a block whose neighbours share its colours gives them.
int Widen5(int c)
{
    return (c << 3) | (c >> 2);
}
int Widen4(int a)
{
    return a * 17;
}

std::vector<uint8_t> Decode(int format, int width, int height, const std::vector<uint8_t>& level)
{
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0xCD);
    EXPECT_EQ(1, DecompressNativeTextureFormat(format, width, height, level.data(), level.size(), width, height,
                                               out.data()));
    return out;
}

TEST(PVRTCDecompressionTests, TwiddleInterleavesRowAndColumnBitsThenAppendsTheLongerSide)
{
    struct Case
    {
        int blocksHigh, blocksWide, column, row;
        uint64_t index;
    };
    const Case cases[] = {
        {2, 2, 1, 0, 2},  {2, 2, 0, 1, 1},  {2, 2, 1, 1, 3},
        {4, 4, 3, 3, 15}, {4, 4, 2, 1, 9},  // column bit 1 -> index bit 3, row bit 0 -> bit 0
        {2, 8, 5, 1, 11}, // one interleaved bit; column's high bits (2) from index bit 2: 1 + 2 + 8
        {4, 2, 1, 3, 7},  // row's high bit (1) from index bit 2: 1 + 2 + 4
        {8, 4, 3, 6, 30}, // row 110, column 11: bits 1, 3 from the column, 2 from row bit 1, 4 from row bit 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, PVRTCTwiddleRow(c.blocksHigh, c.blocksWide, c.row) +
                               PVRTCTwiddleColumn(c.blocksHigh, c.blocksWide, c.column))
            << c.blocksHigh << " x " << c.blocksWide << " block " << c.column << ", " << c.row;
}

TEST(PVRTCDecompressionTests, UnpackColorsWidensOpaqueAndTranslucentHalves)
{
    struct Case
    {
        uint32_t colourWord;
        RGBA a, b;
    };
    const Case cases[] = {
        // Opaque A with the mode bit set: blue 19 loses bit 0 (18), then takes its top bit back (19).
        // Translucent B: 4-bit channels gain their top bit below (0xA -> 21), alpha 5 -> 10.
        {TranslucentB(5, 0xA, 0x3, 0x6) << 16 | Opaque(21, 10, 19), {21, 10, 19, 15}, {21, 6, 12, 10}},
        // Translucent A: 3 blue bits gain their top two bits below (5 -> 22). Opaque B keeps blue 16.
        {Opaque(0, 31, 16) << 16 | TranslucentA(3, 0x9, 0xF, 0x5), {19, 31, 22, 6}, {0, 31, 16, 15}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> block;
        PutBlock(block, 0, 0, c.colourWord);
        int colours[2][4] = {};
        PVRTCUnpackColors(block.data(), colours);
        EXPECT_EQ(c.a, (RGBA{colours[0][0], colours[0][1], colours[0][2], colours[0][3]})) << std::hex << c.colourWord;
        EXPECT_EQ(c.b, (RGBA{colours[1][0], colours[1][1], colours[1][2], colours[1][3]})) << std::hex << c.colourWord;
    }
}

TEST(PVRTCDecompressionTests, SaturatedAndZeroColourWordsDecodeToTheirExtremes)
{
    struct Case
    {
        uint32_t modulation, colour;
        RGBA expected;
    };
    const Case cases[] = {
        {0xAAAAAAAA, 0xFFFFFFFF, {255, 255, 255, 0}}, // every value 2 in punch-through mode
        {0x00000000, 0x00000000, {0, 0, 0, 0}},
        {0xFFFFFFFF, 0x00000000, {0, 0, 0, 0}},
        {0x1B1B1B1B, 0x00000001, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> level;
        for (size_t i = 0; i < 4; ++i)
            PutBlock(level, i, c.modulation, c.colour);
        const std::vector<uint8_t> out = Decode(kTexFormatPVRTC_RGBA4, 8, 8, level);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(c.expected, Pixel(out, 8, x, y)) << std::hex << c.colour << " at " << x << ", " << y;
    }
}

// Colours shared by every block of the modulation tests, so that interpolation returns them as they are.
// A: opaque (31, 0, 8); B: translucent alpha 2 (4), red 0, green 0xF (31), blue 0x8 (17).
constexpr uint32_t kSharedColours = TranslucentB(2, 0x0, 0xF, 0x8) << 16 | Opaque(31, 0, 8);
const RGBA kSharedA = {Widen5(31), Widen5(0), Widen5(8), Widen4(15)};
const RGBA kSharedB = {Widen5(0), Widen5(31), Widen5(17), Widen4(4)};

RGBA Modulate(int weight)
{
    RGBA out;
    for (int c = 0; c < 4; ++c)
        out[c] = Mix(kSharedA[c], kSharedB[c], weight);
    return out;
}

TEST(PVRTCDecompressionTests, FourBitModulationUsesEachBlocksValuesAndMode)
{
    // 8 x 8 pixels, four 4 x 4 blocks; block (1, 0) and (0, 1) in punch-through mode.
    const int mode[2][2] = {{0, 1}, {1, 0}}; // [row][column]
    int value[8][8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            value[y][x] = (3 * x + 5 * y + x / 4) & 3;
    std::vector<uint8_t> level;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
        {
            uint32_t modulation = 0;
            for (int i = 0; i < 16; ++i)
                modulation |= static_cast<uint32_t>(value[row * 4 + i / 4][column * 4 + i % 4]) << (2 * i);
            PutBlock(level, GridIndex(column, row), modulation, kSharedColours | static_cast<uint32_t>(mode[row][column]));
        }
    const std::vector<uint8_t> out = Decode(kTexFormatPVRTC_RGBA4, 8, 8, level);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const int v = value[y][x];
            RGBA expected = Modulate(mode[y / 4][x / 4] ? kW1[v] : kW0[v]);
            if (mode[y / 4][x / 4] && v == 2)
                expected[3] = 0;
            EXPECT_EQ(expected, Pixel(out, 8, x, y)) << x << ", " << y;
        }
}

TEST(PVRTCDecompressionTests, TwoBitModulationDirectAndInterpolatedModes)
{
    // 16 x 8 pixels, four 8 x 4 blocks; blocks (0, 0) and (1, 1) interpolate their odd cells.
    const int mode[2][2] = {{1, 0}, {0, 1}};
    int value[8][16];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int pattern = (x * 7 + y * 3 + (x * y) / 5) & 3;
            value[y][x] = mode[y / 4][x / 8] ? pattern : (pattern & 1) * 3;
        }
    std::vector<uint8_t> level;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
        {
            uint32_t modulation = 0;
            int bit = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    const int v = value[row * 4 + y][column * 8 + x];
                    if (!mode[row][column])
                        modulation |= static_cast<uint32_t>(v == 3) << bit++;
                    else if ((x + y) % 2 == 0)
                    {
                        modulation |= static_cast<uint32_t>(v) << bit;
                        bit += 2;
                    }
                }
            ASSERT_EQ(32, bit);
            PutBlock(level, GridIndex(column, row), modulation, kSharedColours | static_cast<uint32_t>(mode[row][column]));
        }
    const std::vector<uint8_t> out = Decode(kTexFormatPVRTC_RGBA2, 16, 8, level);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            int weight = kW0[value[y][x]];
            if (mode[y / 4][x / 8] && (x + y) % 2 == 1)
            {
                // Neighbours wrap around the texture's edges, into whichever block holds them.
                const int sum = kW0[value[(y + 7) % 8][x]] + kW0[value[(y + 1) % 8][x]] +
                                kW0[value[y][(x + 15) % 16]] + kW0[value[y][(x + 1) % 16]];
                weight = (sum + 2) / 4;
            }
            EXPECT_EQ(Modulate(weight), Pixel(out, 16, x, y)) << x << ", " << y;
        }
}

// Per-block colours for the interpolation tests, indexed [row][column]: colour A opaque red and
// green, colour B translucent with alpha and blue.
constexpr int kRed[2][2] = {{0, 31}, {10, 20}};
constexpr int kGreen[2][2] = {{31, 0}, {5, 25}};
constexpr int kAlpha3[2][2] = {{7, 0}, {3, 5}};
constexpr int kBlue4[2][2] = {{0xF, 0x2}, {0x8, 0x0}};

std::vector<uint8_t> InterpolationLevel(uint32_t modulation)
{
    std::vector<uint8_t> level;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            PutBlock(level, GridIndex(column, row), modulation,
                     TranslucentB(kAlpha3[row][column], 0, 0, kBlue4[row][column]) << 16 |
                         Opaque(kRed[row][column], kGreen[row][column], 0));
    return level;
}

// Bilinear weights of blocks (0, 0), (1, 0), (0, 1), (1, 1); they add up to 16 at 4 bpp, 32 at 2 bpp.
using Weights = std::array<int, 4>;

int Weighted(const Weights& w, const int channel[2][2])
{
    return w[0] * channel[0][0] + w[1] * channel[0][1] + w[2] * channel[1][0] + w[3] * channel[1][1];
}

int Blue5(int row, int column)
{
    return kBlue4[row][column] << 1 | kBlue4[row][column] >> 3;
}

// A blend of 5-bit colour channels at weights adding to `total`, at 8 bits: 8ths of the sum, plus its top bits.
int Colour8(int sum, int total)
{
    const int r = sum * 8 / total;
    return r + (r >> 5);
}
int Alpha8(int sum, int total)
{
    const int r = sum * 16 / total;
    return r + (r >> 4);
}

TEST(PVRTCDecompressionTests, FourBitColoursBlendTheFourNearestBlocksAcrossTheEdges)
{
    struct Case
    {
        int x, y;
        Weights w;
    };
    // Block centres lie at pixels 2 and 6; pixels in the first row or column blend with the far edge.
    const Case cases[] = {
        {2, 2, {16, 0, 0, 0}}, {6, 2, {0, 16, 0, 0}}, {0, 0, {4, 4, 4, 4}},  {3, 2, {12, 4, 0, 0}},
        {7, 5, {1, 3, 3, 9}},  {5, 0, {2, 6, 2, 6}},  {1, 6, {0, 0, 12, 4}}, {0, 7, {2, 2, 6, 6}},
    };
    int blue[2][2], alpha[2][2];
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
        {
            blue[row][column] = Blue5(row, column);
            alpha[row][column] = kAlpha3[row][column] << 1;
        }
    const std::vector<uint8_t> colourA = Decode(kTexFormatPVRTC_RGB4, 8, 8, InterpolationLevel(0x00000000));
    const std::vector<uint8_t> colourB = Decode(kTexFormatPVRTC_RGB4, 8, 8, InterpolationLevel(0xFFFFFFFF));
    for (const Case& c : cases)
    {
        EXPECT_EQ((RGBA{Colour8(Weighted(c.w, kRed), 16), Colour8(Weighted(c.w, kGreen), 16), 0, 255}),
                  Pixel(colourA, 8, c.x, c.y))
            << c.x << ", " << c.y;
        EXPECT_EQ((RGBA{0, 0, Colour8(Weighted(c.w, blue), 16), Alpha8(Weighted(c.w, alpha), 16)}),
                  Pixel(colourB, 8, c.x, c.y))
            << c.x << ", " << c.y;
    }
}

TEST(PVRTCDecompressionTests, TwoBitColoursBlendOverEightPixelWideBlocks)
{
    struct Case
    {
        int x, y;
        Weights w;
    };
    const Case cases[] = {
        {4, 2, {32, 0, 0, 0}}, {12, 6, {0, 0, 0, 32}}, {0, 0, {8, 8, 8, 8}},
        {9, 3, {9, 15, 3, 5}}, {15, 1, {9, 15, 3, 5}}, {2, 5, {6, 2, 18, 6}},
    };
    int alpha[2][2];
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            alpha[row][column] = kAlpha3[row][column] << 1;
    // Mode 0 with every bit set: modulation value 3 everywhere, colour B alone.
    const std::vector<uint8_t> colourA = Decode(kTexFormatPVRTC_RGB2, 16, 8, InterpolationLevel(0x00000000));
    const std::vector<uint8_t> colourB = Decode(kTexFormatPVRTC_RGBA2, 16, 8, InterpolationLevel(0xFFFFFFFF));
    for (const Case& c : cases)
    {
        EXPECT_EQ((RGBA{Colour8(Weighted(c.w, kRed), 32), Colour8(Weighted(c.w, kGreen), 32), 0, 255}),
                  Pixel(colourA, 16, c.x, c.y))
            << c.x << ", " << c.y;
        EXPECT_EQ(Alpha8(Weighted(c.w, alpha), 32), Pixel(colourB, 16, c.x, c.y)[3]) << c.x << ", " << c.y;
    }
}

TEST(PVRTCDecompressionTests, LevelsBelowTheBlockGridReadTwoByTwoBlocksAndKeepTheRestOfTheRow)
{
    struct Case
    {
        int width, height, x, y;
        Weights w;
    };
    // With the level narrower than a block, every pixel lies between the four blocks' centres.
    const Case cases[] = {
        {1, 1, 0, 0, {4, 4, 4, 4}}, {2, 2, 0, 0, {4, 4, 4, 4}}, {2, 2, 1, 1, {1, 3, 3, 9}},
        {2, 2, 0, 1, {2, 2, 6, 6}}, {2, 2, 1, 0, {2, 6, 2, 6}},
    };
    const std::vector<uint8_t> level = InterpolationLevel(0x00000000);
    for (const Case& c : cases)
    {
        // A destination wider and higher than the level: only the level's own pixels are written.
        const int dstWidth = 5, dstHeight = 3;
        std::vector<uint8_t> out(dstWidth * dstHeight * 4, 0xAB);
        ASSERT_EQ(1, DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, c.width, c.height, level.data(), level.size(),
                                                   dstWidth, dstHeight, out.data()));
        EXPECT_EQ((RGBA{Colour8(Weighted(c.w, kRed), 16), Colour8(Weighted(c.w, kGreen), 16), 0, 255}),
                  Pixel(out, dstWidth, c.x, c.y))
            << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
        for (int y = 0; y < dstHeight; ++y)
            for (int x = 0; x < dstWidth; ++x)
                if (x >= c.width || y >= c.height)
                {
                    EXPECT_EQ((RGBA{0xAB, 0xAB, 0xAB, 0xAB}), Pixel(out, dstWidth, x, y)) << x << ", " << y;
                }
    }
}
// The decoding rules written out one pixel at a time, with nothing kept between pixels: every pixel
// finds its four blocks, unpacks them and fills the 8 x 16 modulation grid afresh.
namespace Reference
{
uint32_t Word(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

RGBA Colour(uint32_t raw, bool colourA)
{
    if (raw & 0x8000)
    {
        int b = static_cast<int>(raw & 31);
        if (colourA)
            b |= b >> 4;
        return {static_cast<int>((raw >> 10) & 31), static_cast<int>((raw >> 5) & 31), b, 15};
    }
    int r = static_cast<int>((raw >> 7) & 30), g = static_cast<int>((raw >> 3) & 30),
        b = static_cast<int>((raw << 1) & 30);
    r |= r >> 4;
    g |= g >> 4;
    b |= b >> (colourA ? 3 : 4);
    return {r, g, b, static_cast<int>((raw >> 11) & 14)};
}

uint64_t BlockIndex(int blocksWide, int blocksHigh, int column, int row)
{
    int n = 0;
    while ((1 << n) < std::min(blocksWide, blocksHigh))
        ++n;
    uint64_t index = 0;
    for (int i = 0; i < n; ++i)
        index |= static_cast<uint64_t>((row >> i) & 1) << (2 * i) | static_cast<uint64_t>((column >> i) & 1) << (2 * i + 1);
    index |= static_cast<uint64_t>(blocksHigh >= blocksWide ? row >> n : column >> n) << (2 * n);
    return index;
}

void Decode(const uint8_t* src, int width, int height, bool twoBits, int dstWidth, uint8_t* dst)
{
    const int bw = twoBits ? 8 : 4;
    const int blocksWide = std::max(2, width / bw), blocksHigh = std::max(2, height / 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int bx = ((x - bw / 2) & (width - 1)) / bw, by = ((y - 2) & (height - 1)) / 4;
            const int bx1 = (bx + 1) & (blocksWide - 1), by1 = (by + 1) & (blocksHigh - 1);
            const int columns[4] = {bx, bx1, bx, bx1}, rows[4] = {by, by, by1, by1}; // P, Q, R, S
            RGBA colours[4][2];
            int value[8][16] = {}, mode[8][16] = {};
            for (int b = 0; b < 4; ++b)
            {
                const uint8_t* block = src + 8 * BlockIndex(blocksWide, blocksHigh, columns[b], rows[b]);
                const uint32_t colourWord = Word(block + 4);
                colours[b][0] = Colour(colourWord & 0xFFFE, true);
                colours[b][1] = Colour(colourWord >> 16, false);
                const int blockMode = static_cast<int>(colourWord & 1);
                const uint32_t modulation = Word(block);
                const int row0 = (b / 2) * 4, column0 = (b % 2) * bw;
                int bit = 0;
                for (int ly = 0; ly < 4; ++ly)
                    for (int lx = 0; lx < bw; ++lx)
                    {
                        mode[row0 + ly][column0 + lx] = blockMode;
                        if (!twoBits)
                        {
                            value[row0 + ly][column0 + lx] = (modulation >> bit) & 3;
                            bit += 2;
                        }
                        else if (blockMode == 0)
                            value[row0 + ly][column0 + lx] = ((modulation >> bit++) & 1) ? 3 : 0;
                        else if ((lx + ly) % 2 == 0)
                        {
                            value[row0 + ly][column0 + lx] = (modulation >> bit) & 3;
                            bit += 2;
                        }
                    }
            }
            const int u = (x + bw / 2) & (bw - 1), v = (y + 2) & 3;
            RGBA interpolated[2];
            for (int k = 0; k < 2; ++k)
                for (int c = 0; c < 4; ++c)
                {
                    const int p = colours[0][k][c], q = colours[1][k][c] - p;
                    const int r = colours[2][k][c], s = colours[3][k][c] - r;
                    const int t1 = bw * p + u * q, t2 = bw * r + u * s;
                    int out = 4 * t1 + v * (t2 - t1);
                    out >>= twoBits ? (c < 3 ? 2 : 1) : (c < 3 ? 1 : 0);
                    out += out >> (c < 3 ? 5 : 4);
                    interpolated[k][c] = out;
                }
            const int row = v + 2, column = u + bw / 2;
            int weight = kW0[value[row][column]];
            bool punchThrough = false;
            if (mode[row][column] == 1 && !twoBits)
            {
                weight = kW1[value[row][column]];
                punchThrough = value[row][column] == 2;
            }
            else if (mode[row][column] == 1 && (x + y) % 2 == 1)
                weight = (kW0[value[row - 1][column]] + kW0[value[row + 1][column]] + kW0[value[row][column - 1]] +
                          kW0[value[row][column + 1]] + 2) /
                         4;
            uint8_t* out = dst + (static_cast<size_t>(y) * dstWidth + x) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<uint8_t>(Mix(interpolated[0][c], interpolated[1][c], weight));
            if (punchThrough)
                out[3] = 0;
        }
}
} // namespace Reference

TEST(PVRTCDecompressionTests, RandomLevelsDecodeAsTheRulesGivePixelByPixel)
{
    // Random bits reach every colour kind, mode and modulation value; the sizes cover levels below
    // the block grid, single rows and columns, and grids longer either way (the Morton tail bits).
    const int sizes[][2] = {{1, 1},   {2, 2},  {1, 4},  {4, 1},  {2, 8},   {8, 2},   {4, 4},    {8, 8},   {16, 8},
                            {8, 16},  {16, 16}, {32, 8}, {8, 32}, {64, 16}, {16, 64}, {128, 4}, {4, 128}, {128, 128}};
    std::mt19937 random(42);
    for (const bool twoBits : {false, true})
        for (const auto& size : sizes)
            for (int round = 0; round < 3; ++round)
            {
                const int width = size[0], height = size[1];
                const size_t blocks = static_cast<size_t>(PVRTCBlocksWide(width, twoBits)) * PVRTCBlocksHigh(height);
                std::vector<uint8_t> level(blocks * 8);
                for (uint8_t& b : level)
                    b = static_cast<uint8_t>(random());
                // A wider destination: the bytes right of each row stay as they were.
                const int dstWidth = width + 3;
                std::vector<uint8_t> expected(static_cast<size_t>(dstWidth) * height * 4, 0xA5), actual = expected;
                Reference::Decode(level.data(), width, height, twoBits, dstWidth, expected.data());
                ASSERT_EQ(1, DecompressNativeTextureFormat(twoBits ? kTexFormatPVRTC_RGBA2 : kTexFormatPVRTC_RGBA4,
                                                           width, height, level.data(), level.size(), dstWidth, height,
                                                           actual.data()));
                for (size_t i = 0; i < expected.size(); ++i)
                    ASSERT_EQ(expected[i], actual[i])
                        << (twoBits ? "2" : "4") << " bpp " << width << " x " << height << " round " << round
                        << ": pixel " << (i / 4) % dstWidth << ", " << i / 4 / dstWidth << " byte " << i % 4;
            }
}
} // namespace
