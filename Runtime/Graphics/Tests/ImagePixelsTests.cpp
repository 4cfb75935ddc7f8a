/*
 * Checks single-pixel writes, block writes and edge padding on tiny images whose memory is a plain
 * byte buffer. The write tests build the complete expected buffer by hand and compare it with the
 * real one, so a stray write to a neighbouring byte fails just as a wrong value does. A log
 * capture lives as long as each test, which lets the cases tell a refusal that logs a message from
 * one that stays silent.
 */
#include "Runtime/Graphics/ImagePixels.h"

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Graphics/ImageReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Both the single-pixel and the block call are expected to log this text, so a change of wording
// must be made here too.
const char kUnsupported[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

class ImagePixelsTest : public testing::Test
{
protected:
    CoreTesting::LogCapture m_Log;
};

TEST_F(ImagePixelsTest, EachWritableFormatStoresItsChannels)
{
    const ColorRGBAf color(1.0f, 0.5f, 0.0f, 0.2f); // 255, 128, 0, 51 in bytes
    struct Case
    {
        TextureFormat format;
        std::vector<uint8_t> bytes;
    };
    // RGB565: red 31, green (0.5 * 63 + 0.5) = 32, blue 0 -> 0xFC00 little-endian.
    const Case cases[] = {
        {kTexFormatAlpha8, {51}},
        {kTexFormatRGB24, {255, 128, 0}},
        {kTexFormatRGBA32, {255, 128, 0, 51}},
        {kTexFormatARGB32, {51, 255, 128, 0}},
        {kTexFormatRGB565, {0x00, 0xFC}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        const int bpp = GetBytesFromTextureFormat(c.format);
        // The filler 0xEE is none of the expected channel bytes, so a channel that was never
        // written shows up as a difference.
        std::vector<uint8_t> pixels(2 * 2 * bpp, 0xEE);
        ImageReference image(2, 2, 2 * bpp, c.format, pixels.data());
        SetImagePixel(image, 1, 1, false, color);
        std::vector<uint8_t> expected(2 * 2 * bpp, 0xEE);
        // Pixel (1, 1) of a 2 x 2 image is number 1 * 2 + 1 = 3. For RGB24 it therefore starts at
        // byte 9 of 12.
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + 3 * bpp);
        EXPECT_EQ(expected, pixels);
    }
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(ImagePixelsTest, OutsideCoordinatesWrapOrClampAndChannelsRound)
{
    struct Case
    {
        int x, y;
        bool clamp;
        int expectedX, expectedY;
    };
    // On a 4 x 4 image x = -1 wraps to 3 and y = 5 to 1, while clamping gives 0 and 3. A bare %
    // would leave -1 negative. INT32_MIN is a multiple of 4 and INT32_MAX is one below such a
    // multiple, so the extremes land on (0, 3) in both modes.
    const Case cases[] = {
        {-1, 5, false, 3, 1}, {-1, 5, true, 0, 3},   {-9, -4, false, 3, 0}, {4, 0, false, 0, 0},
        {2, 1, false, 2, 1},  {INT32_MIN, INT32_MAX, false, 0, 3}, {INT32_MIN, INT32_MAX, true, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.clamp ? " clamped" : " wrapped"));
        std::vector<uint8_t> pixels(4 * 4, 0);
        ImageReference image(4, 4, 4, kTexFormatAlpha8, pixels.data());
        SetImagePixel(image, c.x, c.y, c.clamp, ColorRGBAf(0, 0, 0, 1.0f));
        std::vector<uint8_t> expected(16, 0);
        expected[c.expectedY * 4 + c.expectedX] = 255;
        EXPECT_EQ(expected, pixels);
    }

    const float channels[] = {1.5f, -0.2f, 0.5f, 0.0f, 1.0f, NAN, 0.25f};
    // Channels are limited to 0..1 and then rounded to the nearest byte: 0.25 * 255 = 63.75 gives
    // 64, and 0.5 gives 127.5, which rounds up to 128. NaN must come out as 0.
    const int bytes[] = {255, 0, 128, 0, 255, 0, 64};
    for (size_t i = 0; i < sizeof(channels) / sizeof(channels[0]); ++i)
    {
        uint8_t pixel = 0xEE;
        ImageReference image(1, 1, 1, kTexFormatAlpha8, &pixel);
        SetImagePixel(image, 0, 0, false, ColorRGBAf(0, 0, 0, channels[i]));
        EXPECT_EQ(bytes[i], pixel) << channels[i];
    }
}

TEST_F(ImagePixelsTest, OtherFormatsAndImagesWithoutDataWriteNothing)
{
    std::vector<uint8_t> pixels(16, 0xEE);
    ImageReference bgr(2, 2, 6, kTexFormatBGR24, pixels.data());
    SetImagePixel(bgr, 0, 0, false, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(m_Log.Contains(kUnsupported));
    EXPECT_EQ(std::vector<uint8_t>(16, 0xEE), pixels);

    m_Log.Clear();
    // A compressed format counts as having no image data. That case is silent, unlike BGR24 above,
    // which has data but cannot be written.
    ImageReference none(2, 2, 8, kTexFormatDXT1, pixels.data());
    SetImagePixel(none, 0, 0, false, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(m_Log.Lines().empty());
    EXPECT_EQ(std::vector<uint8_t>(16, 0xEE), pixels);
}

TEST_F(ImagePixelsTest, BlocksAreCheckedInOrderAndWrittenRowByRow)
{
    // Channels are only 0 or 1, so the expected bytes further down are just 0 or 255.
    const ColorRGBAf colors[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 0, 1}};
    struct Refusal
    {
        TextureFormat format;
        int x, y, blockWidth, blockHeight, colorCount;
        const char* message;
    };
    // Several rows break more than one rule, and the expected message fixes the order of the
    // checks: compressed format, positive size, colour count, bounds, writable format. 65536 *
    // 65536 is 2^32, which becomes 0 in 32 bits and would wrongly accept six colours, so the
    // product needs a wider type.
    const Refusal refusals[] = {
        {kTexFormatDXT1, 0, 0, 0, 0, 0, kUnsupported},  // compressed comes first
        {kTexFormatRGBA32, 0, 0, 0, 2, 6, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 2, -1, 6, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 0, 0, 65536, 65536, 6, "Array size must be at least width*height"},
        {kTexFormatBGR24, 0, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatRGBA32, -1, 0, 1, 1, 6, "Texture rectangle is out of bounds"},
        {kTexFormatRGBA32, 3, 0, 2, 1, 6, "Texture rectangle is out of bounds"},
        {kTexFormatRGBA32, 0, 2, 1, 2, 6, "Texture rectangle is out of bounds"},
        {kTexFormatBGR24, 3, 0, 2, 1, 6, "Texture rectangle is out of bounds"},
        {kTexFormatBGR24, 0, 0, 2, 2, 6, kUnsupported}, // after the bounds check
        {kTexFormatRGBA4444, 0, 0, 1, 1, 6, kUnsupported},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.message);
        m_Log.Clear();
        std::vector<uint8_t> pixels(4 * 3 * 4, 0xEE);
        EXPECT_FALSE(SetImagePixelBlock(pixels.data(), 4, 3, r.format, r.x, r.y, r.blockWidth, r.blockHeight,
                                        r.colorCount, colors));
        // Exactly one message is allowed: the first failed check has to end the call.
        ASSERT_EQ(1u, m_Log.Lines().size());
        EXPECT_TRUE(m_Log.Contains(r.message)) << m_Log.Lines()[0];
        EXPECT_EQ(std::vector<uint8_t>(4 * 3 * 4, 0xEE), pixels);
    }

    // A 3 x 2 block at (1, 1) of a 4 x 3 RGB24 level: colour k at (1 + k % 3, 1 + k / 3).
    m_Log.Clear();
    std::vector<uint8_t> pixels(4 * 3 * 3, 0xEE);
    ASSERT_TRUE(SetImagePixelBlock(pixels.data(), 4, 3, kTexFormatRGB24, 1, 1, 3, 2, 6, colors));
    std::vector<uint8_t> expected(4 * 3 * 3, 0xEE);
    for (int k = 0; k < 6; ++k)
    {
        // For k = 4 the column is 1 + 1 = 2 and the row 1 + 1 = 2, so the pixel is 2 * 4 + 2 = 10
        // and its bytes start at 30.
        uint8_t* p = &expected[((1 + k / 3) * 4 + 1 + k % 3) * 3];
        p[0] = colors[k].r > 0 ? 255 : 0;
        p[1] = colors[k].g > 0 ? 255 : 0;
        p[2] = colors[k].b > 0 ? 255 : 0;
    }
    EXPECT_EQ(expected, pixels);
    EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(ImagePixelsTest, PaddingReplicatesTheLastUsedColumnAndRow)
{
    // A 4 x 3 Alpha8 image with 2 x 2 used: pixel value 10 * (y + 1) + x.
    std::vector<uint8_t> pixels(12, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            pixels[y * 4 + x] = static_cast<uint8_t>(10 * (y + 1) + x);
    ImageReference image(4, 3, 4, kTexFormatAlpha8, pixels.data());
    PadImageEdges(image, 2, 2);
    // Rows 0 and 1 repeat their second value to the right, and the unused row 2 is a copy of the
    // finished row 1, so the corner holds 21 as well.
    const std::vector<uint8_t> expected = {10, 11, 11, 11, 20, 21, 21, 21, 20, 21, 21, 21};
    EXPECT_EQ(expected, pixels);

    // Used sizes of nothing leave the image alone; larger ones are the whole image.
    PadImageEdges(image, 0, 2);
    PadImageEdges(image, 9, 9);
    EXPECT_EQ(expected, pixels);
}
} // namespace
