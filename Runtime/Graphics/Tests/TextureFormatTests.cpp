/*
 * Checks the texture format helpers against hand-worked values: which class a format belongs to,
 * its byte width and granularity, and the size of single images and whole mip chains. The first
 * two tests walk tables of cases and name the failing row through SCOPED_TRACE, while the third
 * calls the mip functions directly. Everything runs on plain numbers, so no device or texture
 * object is set up. Out-of-range input is part of the contract: empty or negative image sizes give
 * 0, and sizes too large for an int give INT_MAX.
 */
#include "Runtime/GfxDevice/TextureFormat.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Expected answers for one format value. The flags are independent: kTexFormatLumAlpha16 is valid
// yet neither plain nor compressed, and still has 2 bytes per pixel.
struct FormatClassCase
{
    TextureFormat format;
    bool valid, plain, compressed;
    // bytes is 0 for compressed and invalid values, but blockSize and minMip go no lower than 1.
    // The last two can differ: the PVRTC rows have block size 1 with a minimum mip of 8 or 16.
    int bytes, blockSize, minMip;
};

// Written from the format table: which values exist, which carry pixels, their byte widths and
// their block and mip granularity.
const FormatClassCase kFormatClasses[] = {
    {0, false, false, false, 0, 1, 1},
    {kTexFormatAlpha8, true, true, false, 1, 1, 1},
    {kTexFormatARGB4444, true, true, false, 2, 1, 1},
    {kTexFormatRGB24, true, true, false, 3, 1, 1},
    {kTexFormatRGBA32, true, true, false, 4, 1, 1},
    {kTexFormatARGB32, true, true, false, 4, 1, 1},
    {kTexFormatARGBFloat, true, true, false, 16, 1, 1},
    {kTexFormatRGB565, true, true, false, 2, 1, 1},
    {kTexFormatBGR24, true, true, false, 3, 1, 1},
    {kTexFormatLumAlpha16, true, false, false, 2, 1, 1},
    {kTexFormatDXT1, true, false, true, 0, 4, 4},
    {kTexFormatDXT3, true, false, true, 0, 4, 4},
    {kTexFormatDXT5, true, false, true, 0, 4, 4},
    {kTexFormatRGBA4444, true, true, false, 2, 1, 1},
    {kTexFormatBGRA32, true, true, false, 4, 1, 1},
    {15, false, false, false, 0, 1, 1},
    {29, false, false, false, 0, 1, 1},
    {kTexFormatPVRTC_RGB2, true, false, true, 0, 1, 16},
    {kTexFormatPVRTC_RGBA2, true, false, true, 0, 1, 16},
    {kTexFormatPVRTC_RGB4, true, false, true, 0, 1, 8},
    {kTexFormatPVRTC_RGBA4, true, false, true, 0, 1, 8},
    {kTexFormatETC_RGB4, true, false, true, 0, 4, 4},
    {kTexFormatATC_RGB4, true, false, true, 0, 4, 4},
    {kTexFormatATC_RGBA8, true, false, true, 0, 4, 4},
    {37, false, false, false, 0, 1, 1},
    {38, true, false, true, 0, 1, 1},
    {40, true, false, true, 0, 1, 1},
    {kTexFormatEAC_R, true, false, true, 0, 4, 4},
    {kTexFormatEAC_RG_SIGNED, true, false, true, 0, 4, 4},
    {kTexFormatETC2_RGB, true, false, true, 0, 4, 4},
    {kTexFormatETC2_RGBA8, true, false, true, 0, 4, 4},
    {kTexFormatASTC_RGB_4x4, true, false, true, 0, 1, 1},
    {kTexFormatASTC_RGBA_12x12, true, false, true, 0, 1, 1},
    {60, false, false, false, 0, 1, 1},
    {-1, false, false, false, 0, 1, 1},
    {INT_MAX, false, false, false, 0, 1, 1},
};

TEST(TextureFormatTests, ClassesAndTablesFollowTheFormatNumbering)
{
    for (const FormatClassCase& c : kFormatClasses)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.valid, IsValidTextureFormat(c.format));
        EXPECT_EQ(c.plain, IsPlainTextureFormat(c.format));
        EXPECT_EQ(c.compressed, IsCompressedTextureFormat(c.format));
        EXPECT_EQ(c.bytes, GetBytesFromTextureFormat(c.format));
        EXPECT_EQ(c.blockSize, GetTextureFormatBlockSize(c.format));
        EXPECT_EQ(c.minMip, GetTextureFormatMinMipSize(c.format));
        // Rows are tightly packed, without alignment: 7 pixels of RGB24 give 21 bytes, not 24.
        // Formats with a byte width of 0 give 0 here too.
        EXPECT_EQ(7 * c.bytes, GetRowBytesFromWidthAndFormat(7, c.format));
    }
}

struct ImageSizeCase
{
    int width, height;
    TextureFormat format;
    // INT_MAX marks a size that does not fit. 2^30 x 1 in ARGBFloat needs 2^34 bytes, which would
    // wrap to 0 in 32 bits and look like an empty image.
    int bytes;
};

// DXT, ATC, EAC and ASTC count whole blocks, rounded up: 5 x 9 in DXT5 is 2 x 3 blocks of 16
// bytes, so 96. PVRTC and ETC multiply bits per pixel after raising small sides to a minimum,
// which is why 1 x 1 in ETC_RGB4 still takes (4 * 4 * 4 + 7) / 8 = 8 bytes.
TEST(TextureFormatTests, ImageSizesFollowEachFamilysRule)
{
    const ImageSizeCase cases[] = {
        {1, 1, kTexFormatPVRTC_RGB4, 32},   // (8 * 4 * 8 + 7) / 8
        {1, 1, kTexFormatPVRTC_RGB2, 32},   // (16 * 2 * 8 + 7) / 8
        {32, 16, kTexFormatPVRTC_RGBA2, 128},
        {1, 1, kTexFormatDXT1, 8},
        {5, 5, kTexFormatDXT1, 4 * 8},
        {5, 9, kTexFormatDXT5, 2 * 3 * 16},
        {8, 4, kTexFormatATC_RGBA8, 2 * 16},
        {1, 1, kTexFormatETC_RGB4, 8},
        {5, 5, kTexFormatETC_RGB4, 13},     // (5 * 4 * 5 + 7) / 8, not rounded to blocks
        {5, 5, kTexFormatETC2_RGBA8, 25},   // (5 * 8 * 5 + 7) / 8
        {2, 2, kTexFormatEAC_RG, 16},
        {5, 5, kTexFormatASTC_RGBA_4x4, 64},
        {13, 13, kTexFormatASTC_RGB_12x12, 4 * 16},
        {10, 11, kTexFormatASTC_RGB_10x10, 1 * 2 * 16},
        {4, 4, 38, 0},
        {3, 2, kTexFormatRGB24, 18},
        {2, 2, kTexFormatBGRA32, 16},
        {3, 3, kTexFormatARGBFloat, 144},
        {4, 4, kTexFormatLumAlpha16, 32},
        {4, 4, 20, 0},
        // Outside input: empty, negative and overflowing sizes.
        {0, 7, kTexFormatRGBA32, 0},
        {-4, 4, kTexFormatRGBA32, 0},
        {4, -4, kTexFormatRGBA32, 0},
        {-4, -4, kTexFormatDXT1, 0},
        {1 << 30, 1 << 30, kTexFormatRGBA32, INT_MAX},
        {1 << 30, 1, kTexFormatARGBFloat, INT_MAX},
        {1 << 30, 1 << 30, kTexFormatDXT5, INT_MAX},
        {1 << 30, 1 << 30, kTexFormatPVRTC_RGB2, INT_MAX},
        {INT_MAX, INT_MAX, kTexFormatETC2_RGB, INT_MAX},
        {INT_MAX, INT_MAX, kTexFormatASTC_RGBA_4x4, INT_MAX},
    };
    for (const ImageSizeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " format " << c.format);
        EXPECT_EQ(c.bytes, CalculateImageSize(c.width, c.height, c.format));
    }
}

TEST(TextureFormatTests, MipCountsAndChainSizes)
{
    // The largest side alone decides the count, halved until it reaches 1: 2 x 3 x 16 runs 16, 8,
    // 4, 2, 1 and has 5 levels. Sides of 0 are tolerated while another is positive; with no
    // positive side the count is 0.
    EXPECT_EQ(9, CalculateMipMapCount3D(256, 1, 1));
    EXPECT_EQ(0, CalculateMipMapCount3D(0, 0, 0));
    EXPECT_EQ(3, CalculateMipMapCount3D(5, 3, 1));
    EXPECT_EQ(1, CalculateMipMapCount3D(1, 0, 0));
    EXPECT_EQ(5, CalculateMipMapCount3D(2, 3, 16));
    EXPECT_EQ(11, CalculateMipMapCount3D(1024, 1023, 1));
    EXPECT_EQ(31, CalculateMipMapCount3D(INT_MAX, 1, 1));
    EXPECT_EQ(0, CalculateMipMapCount3D(-5, -1, 0));

    EXPECT_EQ(0, CalculateMipChainSize(4, 0, kTexFormatRGBA32, 3));
    EXPECT_EQ(0, CalculateMipChainSize(4, 4, kTexFormatRGBA32, 0));
    EXPECT_EQ(0, CalculateMipChainSize(4, 4, kTexFormatRGBA32, -2));
    // 8x4, 4x2, 2x1, 1x1 of four bytes.
    EXPECT_EQ((32 + 8 + 2 + 1) * 4, CalculateFullMipChainSize(8, 4, kTexFormatRGBA32));
    // DXT1 levels 16, 8, 4, 2, 1 wide: 16, 4, 1, 1, 1 blocks.
    EXPECT_EQ((16 + 4 + 1 + 1 + 1) * 8, CalculateFullMipChainSize(16, 16, kTexFormatDXT1));
    // Levels past the last 1 x 1 keep counting 1 x 1, even for a level count from data.
    EXPECT_EQ(6 + 3 * 4, CalculateMipChainSize(2, 1, kTexFormatRGB24, 5));
    // The real levels take 64 + 16 + 4 bytes and each further one adds 4, so INT_MAX levels pass
    // the int range and the sum saturates.
    EXPECT_EQ(INT_MAX, CalculateMipChainSize(4, 4, kTexFormatRGBA32, INT_MAX));
    // Here level 0 alone overflows, at 2^62 bytes.
    EXPECT_EQ(INT_MAX, CalculateFullMipChainSize(1 << 30, 1 << 30, kTexFormatRGBA32));
}
} // namespace
