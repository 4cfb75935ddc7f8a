// A 1280 x 720 BGRA frame through the video sampling upload against a bare glTexSubImage2D of the
// same frame into a texture of the same size, both finished with glFinish so that each iteration
// includes Mesa's texel conversion.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <vector>

#include "Classes/Movie/CMVideoSampling.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Platform/Media/VideoSampleBuffer.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A frame held in memory whose rows have no padding (1280 * 4 = 5120 bytes), so the sampling
// upload sends it whole instead of row by row.
class Frame final : public VideoSampleBuffer
{
public:
    Frame() : m_Pixels((size_t)kWidth * kHeight * 4)
    {
        // The cast wraps at 256, giving varied bytes: index 8 holds 248 and index 9 holds 23 (279
        // - 256).
        for (size_t i = 0; i < m_Pixels.size(); ++i)
            m_Pixels[i] = (uint8_t)(i * 31);
    }
    const uint8_t* LockPixels() override { return m_Pixels.data(); }
    void UnlockPixels() override {}
    int GetWidth() const override { return kWidth; }
    int GetHeight() const override { return kHeight; }
    int GetBytesPerRow() const override { return kWidth * 4; }
    const uint8_t* Data() const { return m_Pixels.data(); }

private:
    std::vector<uint8_t> m_Pixels;
};

// Both benchmarks share this context, which is created on the first call and lives until the
// program exits.
HeadlessGLContext& Context()
{
    static HeadlessGLContext gl(2);
    return gl;
}

void BM_VideoSamplingUploadFrame(benchmark::State& state)
{
    if (!Context().Valid())
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    // The frame and the textures are made before the loop, so their setup is not timed.
    Frame frame;
    CMVideoSampling sampling;
    VideoSamplingInit(&sampling);
    for (auto _ : state)
    {
        // The upload alternates between two textures, so the first two iterations also allocate
        // storage with glTexImage2D; later ones only replace texels.
        benchmark::DoNotOptimize(VideoSamplingUploadFrame(&sampling, &frame, kWidth, kHeight));
        glFinish();
    }
    VideoSamplingRelease(&sampling);
}
BENCHMARK(BM_VideoSamplingUploadFrame)->Unit(benchmark::kMillisecond);

void BM_BareTexSubImage2D(benchmark::State& state)
{
    if (!Context().Valid())
    {
        state.SkipWithError("no headless GL context");
        return;
    }
    Frame frame;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Null pixels reserve the storage before timing starts, so the loop measures only the texel
    // update. The texture stays bound for the whole loop.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, kWidth, kHeight, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    for (auto _ : state)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_BGRA_EXT, GL_UNSIGNED_BYTE, frame.Data());
        glFinish();
    }
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_BareTexSubImage2D)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
