/*
 * Tests a view over pixel memory that the caller supplies, and an image that allocates its own
 * block. In both, a null data pointer is the sign that size, format or memory is unusable, so the
 * cases keep asking for it. Clipping a view yields another view into the same memory, and
 * reallocating an image may keep its old block or replace it.
 */
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageReference.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace
{
TEST(ImageReferenceTests, OnlyPositiveSizesOfPlainFormatsOverRealMemoryHaveData)
{
    uint8_t pixels[64] = {};
    struct Case
    {
        int width, height;
        TextureFormat format;
        void* data;
        bool hasData;
    };
    // Real memory alone is not enough: a zero or negative size, a compressed format, LumAlpha16
    // and format 0 all hide the pointer that was passed in.
    const Case cases[] = {
        {4, 4, kTexFormatRGBA32, pixels, true},   {1, 1, kTexFormatBGRA32, pixels, true},
        {4, 4, kTexFormatRGBA4444, pixels, true}, {0, 4, kTexFormatRGBA32, pixels, false},
        {4, -1, kTexFormatRGBA32, pixels, false}, {4, 4, kTexFormatDXT5, pixels, false},
        {4, 4, kTexFormatLumAlpha16, pixels, false}, {4, 4, 0, pixels, false},
        {4, 4, kTexFormatRGBA32, nullptr, false},
    };
    for (const Case& c : cases)
    {
        const ImageReference image(c.width, c.height, c.width * 4, c.format, c.data);
        EXPECT_EQ(c.hasData, image.GetImageData() != nullptr) << c.width << " x " << c.height << " " << c.format;
    }
}

TEST(ImageReferenceTests, ClippingMeasuresTheSizeFromTheClampedCorner)
{
    uint8_t pixels[8 * 8 * 4] = {};
    const ImageReference image(8, 8, 32, kTexFormatRGBA32, pixels);
    struct Case
    {
        int x, y, width, height;
        int expectedX, expectedY, expectedWidth, expectedHeight;
        bool hasData;
    };
    // The corner is clamped to 0..8 first and the size is then cut to what is left, so (-2, -2)
    // with size 4 keeps all 4 pixels instead of 2. For x = 2 and width INT_MAX the result is 8 - 2
    // = 6; adding x and width first would overflow.
    const Case cases[] = {
        {-2, -2, 4, 4, 0, 0, 4, 4, true},
        {6, 6, 4, 4, 6, 6, 2, 2, true},
        {9, 0, 1, 1, 8, 0, 0, 1, false},
        {1, 2, 3, 4, 1, 2, 3, 4, true},
        {0, 0, -3, 2, 0, 0, 0, 2, false},
        {2, 3, INT_MAX, INT_MAX, 2, 3, 6, 5, true},
        {INT_MIN, INT_MIN, INT_MAX, 1, 0, 0, 8, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.width << ", " << c.height);
        const ImageReference clipped = image.ClipImage(c.x, c.y, c.width, c.height);
        EXPECT_EQ(c.hasData, clipped.GetImageData() != nullptr);
        EXPECT_EQ(c.expectedWidth, clipped.GetWidth());
        EXPECT_EQ(c.expectedHeight, clipped.GetHeight());
        // The stride stays that of the parent, because the clipped rows still lie in its memory.
        // Corner (6, 6) is at byte 6 * 4 + 6 * 32 = 216.
        EXPECT_EQ(32, clipped.GetRowBytes());
        EXPECT_EQ(kTexFormatRGBA32, clipped.GetFormat());
        if (c.hasData)
        {
            EXPECT_EQ(pixels + c.expectedX * 4 + c.expectedY * 32, clipped.GetImageData());
        }
    }
    const ImageReference empty = ImageReference(0, 0, 0, kTexFormatRGB24, nullptr).ClipImage(0, 0, 1, 1);
    EXPECT_EQ(nullptr, empty.GetImageData());
    EXPECT_EQ(0, empty.GetWidth());
    EXPECT_EQ(kTexFormatRGB24, empty.GetFormat());
}

TEST(ImageTests, MemoryIsOneAlignedBlockOnlyForValidSizes)
{
    Image image(3, 5, kTexFormatRGB24);
    ASSERT_NE(nullptr, image.GetImageData());
    // Three RGB24 pixels take 9 bytes and the row is not padded; only the start of the block is
    // aligned to 16.
    EXPECT_EQ(9, image.GetRowBytes());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(image.GetImageData()) % 16);
    // All rows and the 16 bytes of slack are writable.
    memset(image.GetImageData(), 0xAB, 9 * 5 + 16);

    EXPECT_EQ(nullptr, Image(0, 5, kTexFormatRGB24).GetImageData());
    EXPECT_EQ(nullptr, Image(4, 4, kTexFormatDXT1).GetImageData());
    // Sizes from asset files that no int can count get no memory rather than a wrapped block.
    EXPECT_EQ(nullptr, Image(1 << 30, 1 << 30, kTexFormatRGBA32).GetImageData());
    // Here the pixel count 2^30 still fits an int, but at 16 bytes each the block would be 2^34
    // bytes. The byte count needs its own check.
    EXPECT_EQ(nullptr, Image(1 << 20, 1 << 10, kTexFormatARGBFloat).GetImageData());
}

TEST(ImageTests, ReallocationKeepsABlockThatIsLargeEnough)
{
    Image image(4, 4, kTexFormatRGBA32);
    uint8_t* const first = image.GetImageData();
    // Without the exact flag the 64-byte block is kept for the 16 bytes now needed, while size and
    // stride follow the new request.
    image.ReallocForSize(2, 2, kTexFormatRGBA32, false);
    EXPECT_EQ(first, image.GetImageData());
    EXPECT_EQ(2, image.GetWidth());
    EXPECT_EQ(8, image.GetRowBytes());

    Image exact(4, 4, kTexFormatRGBA32);
    exact.ReallocForSize(2, 2, kTexFormatRGBA32, true);
    // The address is not compared with the old one, since an allocator may hand out the same
    // address again.
    ASSERT_NE(nullptr, exact.GetImageData());
    memset(exact.GetImageData(), 1, 2 * 8 + 16);
    // Equal sizes keep the block even when exact: 2 x 2 and 4 x 1 RGBA32 count the same bytes.
    uint8_t* const same = exact.GetImageData();
    exact.ReallocForSize(4, 1, kTexFormatRGBA32, true);
    EXPECT_EQ(same, exact.GetImageData());

    Image grown(2, 2, kTexFormatAlpha8);
    grown.ReallocForSize(64, 64, kTexFormatRGBA32, false);
    ASSERT_NE(nullptr, grown.GetImageData());
    memset(grown.GetImageData(), 2, 64 * 64 * 4 + 16);

    // A format without pixels leaves the image without data.
    grown.ReallocForSize(4, 4, kTexFormatDXT5, false);
    EXPECT_EQ(nullptr, grown.GetImageData());
    EXPECT_EQ(kTexFormatDXT5, grown.GetFormat());
}
} // namespace
