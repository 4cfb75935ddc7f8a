// Framebuffer pixels read back into engine images: a known pattern drawn into an RGBA8 target comes
// back in each readable image format, at a destination offset, through GL's own read format where it
// matches the image and through an RGBA read and the blitter where it does not.

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/ImageReadbackGLES2.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr int kTargetSize = 8;

// Pixel (x, y) of the pattern; channels 0 and 255 only where 16-bit images read it (5- and 6-bit
// channels hold those exactly whatever the rounding).
Bytes PatternPixel(int x, int y, bool extremes)
{
    if (extremes)
        return {uint8_t((x & 1) ? 255 : 0), uint8_t((y & 1) ? 255 : 0), uint8_t(((x + y) & 2) ? 255 : 0), 255};
    return {uint8_t(x * 30 + 1), uint8_t(y * 29 + 2), uint8_t((x ^ y) * 17), uint8_t(255 - x * y)};
}

class ImageReadback : public GLTestContext
{
protected:
    // An 8 x 8 RGBA8 render target holding the pattern, bound as the framebuffer.
    void BindPattern(bool extremes)
    {
        Bytes pixels;
        for (int y = 0; y < kTargetSize; ++y)
            for (int x = 0; x < kTargetSize; ++x)
            {
                const Bytes p = PatternPixel(x, y, extremes);
                pixels.insert(pixels.end(), p.begin(), p.end());
            }
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTargetSize, kTargetSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    void TearDownPattern()
    {
        if (framebuffer != 0)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &colour);
        }
        framebuffer = colour = 0;
    }
    void TearDown() override
    {
        TearDownPattern();
        GLTestContext::TearDown();
    }
    GLuint colour = 0;
    GLuint framebuffer = 0;
};

// The image bytes of one pattern pixel in `format`.
Bytes Encode(int format, const Bytes& p)
{
    switch (format)
    {
    case kTexFormatAlpha8: return {p[3]};
    case kTexFormatRGB24: return {p[0], p[1], p[2]};
    case kTexFormatRGBA32: return p;
    case kTexFormatARGB32: return {p[3], p[0], p[1], p[2]};
    case kTexFormatRGB565:
    {
        const int value = (p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3);
        return {uint8_t(value & 0xFF), uint8_t(value >> 8)};
    }
    default: return {};
    }
}

TEST_F(ImageReadback, EachReadableFormatGetsThePatternAtTheDestinationAndNothingElse)
{
    CORVA_GL_TEST_READY();
    struct Case
    {
        int format;
        int bpp;
    };
    const Case cases[] = {{1, 1}, {3, 3}, {4, 4}, {5, 4}, {7, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("format " + std::to_string(c.format));
        const bool extremes = c.format == kTexFormatRGB565;
        BindPattern(extremes);
        // A 4 x 3 rectangle from (2, 1) of the target into a 10 x 6 image at (5, 2); the image's rows
        // have 3 bytes of padding so that a reader using the width as the row size shows.
        const int iw = 10, ih = 6, rowBytes = iw * c.bpp + 3;
        Bytes memory(static_cast<size_t>(rowBytes) * ih, 0xC3);
        ImageReference image(iw, ih, rowBytes, c.format, memory.data());
        ASSERT_TRUE(ReadbackImageGLES2(image, 2, 1, 4, 3, 5, 2));
        Bytes expected(memory.size(), 0xC3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const Bytes bytes = Encode(c.format, PatternPixel(2 + x, 1 + y, extremes));
                std::copy(bytes.begin(), bytes.end(), expected.begin() + (2 + y) * rowBytes + (5 + x) * c.bpp);
            }
        EXPECT_EQ(memory, expected);

        // The whole target into an image of its width: GL's own read format where it matches.
        Bytes whole(static_cast<size_t>(kTargetSize) * kTargetSize * c.bpp, 0);
        ImageReference wholeImage(kTargetSize, kTargetSize, kTargetSize * c.bpp, c.format, whole.data());
        ASSERT_TRUE(ReadbackImageGLES2(wholeImage, 0, 0, kTargetSize, kTargetSize, 0, 0));
        Bytes expectedWhole;
        for (int y = 0; y < kTargetSize; ++y)
            for (int x = 0; x < kTargetSize; ++x)
            {
                const Bytes bytes = Encode(c.format, PatternPixel(x, y, extremes));
                expectedWhole.insert(expectedWhole.end(), bytes.begin(), bytes.end());
            }
        EXPECT_EQ(whole, expectedWhole);
        TearDownPattern();
    }
}

TEST_F(ImageReadback, UnreadableFormatsAndRectanglesOutsideTheImageReadNothing)
{
    CORVA_GL_TEST_READY();
    BindPattern(false);
    Bytes memory(64 * 4, 0x11);
    GLCallRecorder recorder;
    ImageReference argb4444(8, 8, 16, kTexFormatARGB4444, memory.data());
    EXPECT_FALSE(ReadbackImageGLES2(argb4444, 0, 0, 8, 8, 0, 0));
    ImageReference rgba(8, 8, 32, kTexFormatRGBA32, memory.data());
    CoreTesting::LogCapture log;
    EXPECT_FALSE(ReadbackImageGLES2(rgba, 0, 0, 8, 8, 1, 0));
    EXPECT_FALSE(ReadbackImageGLES2(rgba, 0, 0, 4, 4, 0, -1));
    EXPECT_FALSE(ReadbackImageGLES2(rgba, 0, 0, 0x40000000, 0x40000000, 0, 0));
    EXPECT_EQ(recorder.Count("glReadPixels"), 0);
    EXPECT_EQ(memory, Bytes(64 * 4, 0x11));
    EXPECT_TRUE(log.Contains("ReadbackImage: a 8 x 8 rectangle at (1, 0) does not fit a 8 x 8 image"));
}
} // namespace
