// Video frames into GL textures on Mesa's surfaceless EGL: BGRA frames read back as RGBA, the two
// textures alternating, padded decoder rows, and the GL error check after each call.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/StdoutCapture.h"
#include "Classes/Movie/CMVideoSampling.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/Media/VideoSampleBuffer.h"

namespace
{
class MemorySample final : public VideoSampleBuffer
{
public:
    MemorySample(int width, int height, int bytesPerRow) : m_Width(width), m_Height(height), m_Stride(bytesPerRow)
    {
        m_Pixels.assign((size_t)bytesPerRow * (size_t)height, 0);
    }
    const uint8_t* LockPixels() override
    {
        ++locks;
        return m_Pixels.data();
    }
    void UnlockPixels() override { ++unlocks; }
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    int GetBytesPerRow() const override { return m_Stride; }

    // Pixel (x, y) as blue, green, red, alpha bytes.
    void Set(int x, int y, uint8_t b, uint8_t g, uint8_t r, uint8_t a)
    {
        uint8_t* p = &m_Pixels[(size_t)y * (size_t)m_Stride + (size_t)x * 4];
        p[0] = b, p[1] = g, p[2] = r, p[3] = a;
    }
    // Each pixel a different colour, derived from its place and a seed.
    void Fill(int seed)
    {
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x)
                Set(x, y, (uint8_t)(x * 7 + seed), (uint8_t)(y * 13 + seed), (uint8_t)(x + y + 3 * seed), 255);
    }
    // The RGBA bytes the frame should read back as: each BGRA pixel's bytes reordered.
    std::vector<uint8_t> ExpectedRGBA() const
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x)
            {
                const uint8_t* p = &m_Pixels[(size_t)y * (size_t)m_Stride + (size_t)x * 4];
                rgba.insert(rgba.end(), {p[2], p[1], p[0], p[3]});
            }
        return rgba;
    }
    int locks = 0;
    int unlocks = 0;

private:
    int m_Width, m_Height, m_Stride;
    std::vector<uint8_t> m_Pixels;
};

// What the code under test prints to standard output meanwhile.
using CoreTesting::StdoutCapture;
} // namespace

TEST(VideoSamplingGLTest, ABGRAFrameReadsBackAsItsRGBABytes)
{
    HeadlessGLContext gl(2);
    CORVA_REQUIRE_GL(gl);
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    ASSERT_NE(sampling.glTex[0], 0u);
    ASSERT_NE(sampling.glTex[1], 0u);

    MemorySample frame(3, 2, 12);
    frame.Set(0, 0, 0x10, 0x20, 0x30, 0xFF);
    frame.Set(1, 0, 0xFF, 0x00, 0x00, 0x80); // pure blue, half transparent
    frame.Set(2, 0, 0x00, 0x00, 0xFF, 0xFF); // pure red
    frame.Set(0, 1, 0x01, 0x02, 0x03, 0x04);
    frame.Set(1, 1, 0xAA, 0xBB, 0xCC, 0xDD);
    frame.Set(2, 1, 0x00, 0xFF, 0x00, 0xFF);
    StdoutCapture output;
    const unsigned texture = VideoSamplingUploadFrame(&sampling, &frame, 3, 2);
    EXPECT_EQ(output.Take(), "");
    EXPECT_EQ(frame.locks, 1);
    EXPECT_EQ(frame.unlocks, 1);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(VideoSamplingCurrentTexture(&sampling), texture);
    const std::vector<uint8_t> expected = {0x30, 0x20, 0x10, 0xFF, 0x00, 0x00, 0xFF, 0x80, 0xFF, 0x00, 0x00, 0xFF,
                                           0x03, 0x02, 0x01, 0x04, 0xCC, 0xBB, 0xAA, 0xDD, 0x00, 0xFF, 0x00, 0xFF};
    EXPECT_EQ(gl.ReadTextureRGBA(texture, 3, 2), expected);

    // Linear filtering and edge clamping, and no texture left bound.
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    VideoSamplingRelease(&sampling);
    EXPECT_EQ(sampling.glTex[0], 0u);
}

TEST(VideoSamplingGLTest, ConsecutiveFramesAlternateBetweenTheTwoTextures)
{
    HeadlessGLContext gl(2);
    CORVA_REQUIRE_GL(gl);
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    const unsigned first = sampling.glTex[1];
    const unsigned second = sampling.glTex[0];

    MemorySample a(8, 4, 32), b(8, 4, 32), c(8, 4, 32);
    a.Fill(1);
    b.Fill(50);
    c.Fill(100);
    EXPECT_EQ(VideoSamplingUploadFrame(&sampling, &a, 8, 4), first);
    EXPECT_EQ(VideoSamplingUploadFrame(&sampling, &b, 8, 4), second);
    // The earlier frame is still whole in the texture that is not being written.
    EXPECT_EQ(gl.ReadTextureRGBA(first, 8, 4), a.ExpectedRGBA());
    EXPECT_EQ(VideoSamplingUploadFrame(&sampling, &c, 8, 4), first);
    EXPECT_EQ(VideoSamplingCurrentTexture(&sampling), first);
    EXPECT_EQ(gl.ReadTextureRGBA(first, 8, 4), c.ExpectedRGBA());
    EXPECT_EQ(gl.ReadTextureRGBA(second, 8, 4), b.ExpectedRGBA());
    VideoSamplingRelease(&sampling);
}

TEST(VideoSamplingGLTest, PaddedDecoderRowsAndShortFramesAreReadWithinTheirBuffer)
{
    HeadlessGLContext gl(2);
    CORVA_REQUIRE_GL(gl);
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    MemorySample padded(5, 3, 5 * 4 + 12);
    padded.Fill(7);
    const unsigned texture = VideoSamplingUploadFrame(&sampling, &padded, 5, 3);
    EXPECT_EQ(gl.ReadTextureRGBA(texture, 5, 3), padded.ExpectedRGBA());

    // A buffer smaller than the size asked for is not read: the front texture stays.
    MemorySample small(2, 2, 8);
    EXPECT_EQ(VideoSamplingUploadFrame(&sampling, &small, 5, 3), texture);
    EXPECT_EQ(small.locks, small.unlocks);
    EXPECT_EQ(VideoSamplingUploadFrame(&sampling, nullptr, 5, 3), texture);
    EXPECT_EQ(gl.ReadTextureRGBA(texture, 5, 3), padded.ExpectedRGBA());
    VideoSamplingRelease(&sampling);
}

TEST(VideoSamplingGLTest, AFailingGLCallIsReportedWithTheSourceAndLine)
{
    HeadlessGLContext gl(2);
    CORVA_REQUIRE_GL(gl);
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    ASSERT_GT(maximum, 0);
    // Wider than any texture may be: the texture storage call fails with GL_INVALID_VALUE.
    MemorySample wide(maximum + 1, 1, (maximum + 1) * 4);
    StdoutCapture output;
    VideoSamplingUploadFrame(&sampling, &wide, maximum + 1, 1);
    const std::string printed = output.Take();
    EXPECT_EQ(printed.rfind("OpenGLES error 0x0501 in Classes/Corva/CMVideoSampling:", 0), 0u) << printed;
    // Only that call failed: one line, and the error was taken from GL right after it.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    VideoSamplingRelease(&sampling);
}
