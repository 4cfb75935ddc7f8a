// Blocks worked out by hand from the ETC2 and EAC decoding rules.

#include "Runtime/Graphics/ETC2Decompression.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
std::vector<uint8_t> BigEndian(std::initializer_list<uint64_t> blocks)
{
    std::vector<uint8_t> bytes;
    for (uint64_t block : blocks)
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(block >> shift));
    return bytes;
}

std::array<int, 4> Pixel(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

using RGBA = std::array<int, 4>;

TEST(ETC2DecompressionTests, IndividualModeShiftsEachSubBlocksBaseColour)
{
    // Base colours 0x88 and 0x44 (4-bit 8 and 4 repeated), tables 0 {2, 8} and 1 {5, 17}, side by side.
    // Pixel (0, 0) has index 3 (-8), pixel (2, 0) index 2 (-5), every other index 0 (+small).
    const std::vector<uint8_t> block = BigEndian({0x8484840401010001ull});
    std::vector<uint8_t> out(4 * 4 * 4);
    DecompressETC2RGB(out.data(), block.data(), 4, 4, 4, 4, block.size());
    EXPECT_EQ((RGBA{128, 128, 128, 255}), Pixel(out, 4, 0, 0));
    EXPECT_EQ((RGBA{138, 138, 138, 255}), Pixel(out, 4, 1, 3));
    EXPECT_EQ((RGBA{63, 63, 63, 255}), Pixel(out, 4, 2, 0));
    EXPECT_EQ((RGBA{73, 73, 73, 255}), Pixel(out, 4, 3, 3));
}

TEST(ETC2DecompressionTests, PlanarModeInterpolatesFromTheOrigin)
{
    // Blue overflows (0 + -4): planar, origin black, horizontal red 63 and vertical green 127 (both 255).
    const uint64_t block = (1ull << 42) | (0x1Full << 34) | (1ull << 33) | (1ull << 32) | (0x7Full << 6);
    const std::vector<uint8_t> bytes = BigEndian({block});
    std::vector<uint8_t> out(4 * 4 * 4);
    DecompressETC2RGB(out.data(), bytes.data(), 4, 4, 4, 4, bytes.size());
    const int ramp[4] = {0, 64, 128, 191}; // (255 * i + 2) >> 2
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ((RGBA{ramp[x], ramp[y], 0, 255}), Pixel(out, 4, x, y)) << x << ", " << y;
}

TEST(ETC2DecompressionTests, PunchThroughIndexTwoIsTransparentOnlyWithoutTheOpaqueBit)
{
    // Differential base 16 (132 in 8 bits), table 0 {2, 8}; indices: pixel 0 -> 2, 2 -> 1, 3 -> 3.
    const uint64_t translucent = 0x808080000009000Cull;
    const uint64_t opaque = translucent | (1ull << 33);
    const std::vector<uint8_t> bytes = BigEndian({translucent, opaque});
    std::vector<uint8_t> out(8 * 4 * 4);
    DecompressETC2RGBA1(out.data(), bytes.data(), 8, 4, 8, 4, bytes.size());
    EXPECT_EQ((RGBA{0, 0, 0, 0}), Pixel(out, 8, 0, 0));
    EXPECT_EQ((RGBA{132, 132, 132, 255}), Pixel(out, 8, 0, 1)); // small modifiers are zero
    EXPECT_EQ((RGBA{140, 140, 140, 255}), Pixel(out, 8, 0, 2));
    EXPECT_EQ((RGBA{124, 124, 124, 255}), Pixel(out, 8, 0, 3));
    EXPECT_EQ((RGBA{130, 130, 130, 255}), Pixel(out, 8, 4, 0)); // opaque: index 2 is -2
    EXPECT_EQ((RGBA{134, 134, 134, 255}), Pixel(out, 8, 4, 1));
}

TEST(ETC2DecompressionTests, EACAlphaIsBasePlusMultipliedModifier)
{
    // Base 100, multiplier 2, table 13 {-1, -2, -3, -10, 0, 1, 2, 9}; pixel 0 index 3, pixel 1 index 7,
    // the rest index 4 (modifier 0). The colour half is the individual-mode block of the first test.
    uint64_t alpha = (100ull << 56) | (2ull << 52) | (13ull << 48) | (3ull << 45) | (7ull << 42);
    for (int pixel = 2; pixel < 16; ++pixel)
        alpha |= 4ull << (45 - 3 * pixel);
    const std::vector<uint8_t> bytes = BigEndian({alpha, 0x8484840401010001ull});
    std::vector<uint8_t> out(4 * 4 * 4);
    DecompressETC2RGBA8(out.data(), bytes.data(), 4, 4, 4, 4, bytes.size());
    EXPECT_EQ((RGBA{128, 128, 128, 80}), Pixel(out, 4, 0, 0));
    EXPECT_EQ((RGBA{138, 138, 138, 118}), Pixel(out, 4, 0, 1));
    EXPECT_EQ((RGBA{73, 73, 73, 100}), Pixel(out, 4, 3, 3));
}

TEST(ETC2DecompressionTests, ShortDataDecodesOnlyTheWholeBlocksPresent)
{
    // A 5 x 5 level is counted as 13 bytes but spans four 8-byte blocks: only the first is there.
    const std::vector<uint8_t> full = BigEndian({0x8484840401010001ull, 0, 0, 0});
    const std::vector<uint8_t> stored(full.begin(), full.begin() + 13);
    std::vector<uint8_t> out(5 * 5 * 4, 0xCD);
    DecompressETC2RGB(out.data(), stored.data(), 5, 5, 5, 5, stored.size());
    EXPECT_EQ((RGBA{128, 128, 128, 255}), Pixel(out, 5, 0, 0));
    EXPECT_EQ((RGBA{0xCD, 0xCD, 0xCD, 0xCD}), Pixel(out, 5, 4, 0));
    EXPECT_EQ((RGBA{0xCD, 0xCD, 0xCD, 0xCD}), Pixel(out, 5, 0, 4));

    // A level size no data could fill decodes the blocks that are there and stops.
    std::vector<uint8_t> wide(4 * 4 * 4, 0xCD);
    DecompressETC2RGB(wide.data(), full.data(), INT32_MAX, INT32_MAX, 4, 4, 8);
    EXPECT_EQ((RGBA{128, 128, 128, 255}), Pixel(wide, 4, 0, 0));

    // Nothing at all is decoded from null data or into an empty destination.
    DecompressETC2RGBA8(out.data(), nullptr, 5, 5, 5, 5, 64);
    DecompressETC2RGBA8(out.data(), full.data(), 4, 4, 0, 4, full.size());
    EXPECT_EQ((RGBA{0xCD, 0xCD, 0xCD, 0xCD}), Pixel(out, 5, 4, 0));
}
} // namespace
