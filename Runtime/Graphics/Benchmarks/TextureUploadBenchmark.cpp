// Texture2D::UploadTexture of a 1024 x 1024 RGBA32 texture against a bare glTexImage2D of the same
// bytes and a memcpy of them, and RebuildMipMap against a memcpy of level 0, in one run.
// The ES devices are not built yet: the upload goes through a device that only binds and calls
// glTexImage2D, so the figure is the texture code's own cost on top of the driver's.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
const int kSize = 1024;

class GLUploadDevice : public NullGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, int, const uint8_t* data, int width, int height, int, int mipCount,
                         uint32_t, int skip, int, int) override
    {
        GLuint& name = names[texture.m_ID];
        if (!name)
            glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        size_t offset = 0;
        for (int level = 0; level < mipCount; ++level)
        {
            const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
            if (level >= skip)
                glTexImage2D(GL_TEXTURE_2D, level - skip, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data + offset);
            offset += (size_t)w * h * 4;
        }
    }
    std::vector<GLuint> names = std::vector<GLuint>(4096, 0);
};

HeadlessGLContext& Context()
{
    static HeadlessGLContext context(2);
    return context;
}

GLUploadDevice& Device()
{
    static GLUploadDevice device;
    static const bool installed = [] {
        RegisterTextureClasses();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        GetGraphicsCaps().npotSupport = 2;
        SetGfxDevice(&device);
        return true;
    }();
    (void)installed;
    return device;
}

void BM_Texture2DUploadTexture(benchmark::State& state)
{
    if (!Context().Valid())
    {
        state.SkipWithError("no GL context");
        return;
    }
    Device();
    Texture2D* texture = CreateTexture2D(kMemTexture);
    texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1);
    for (auto _ : state)
    {
        texture->UploadTexture(false);
        glFinish();
    }
    state.SetBytesProcessed(state.iterations() * kSize * kSize * 4);
    DestroySingleObject(texture);
}

void BM_BareGLTexImage2D(benchmark::State& state)
{
    if (!Context().Valid())
    {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<uint8_t> pixels((size_t)kSize * kSize * 4, 0xCD);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    for (auto _ : state)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glFinish();
    }
    state.SetBytesProcessed(state.iterations() * kSize * kSize * 4);
    glDeleteTextures(1, &name);
}

void BM_MemcpyTextureBytes(benchmark::State& state)
{
    std::vector<uint8_t> from((size_t)kSize * kSize * 4, 0xCD), to(from.size());
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)from.size());
}

void BM_RebuildMipMap(benchmark::State& state)
{
    Device();
    Texture2D* texture = CreateTexture2D(kMemTexture);
    texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 1, 1);
    for (auto _ : state)
    {
        texture->RebuildMipMap();
        benchmark::DoNotOptimize(texture->GetRawImageData());
    }
    // Mpixel/s over level 0, the pixels the rebuild reads.
    state.counters["Mpixel/s"] = benchmark::Counter((double)state.iterations() * kSize * kSize / 1e6,
                                                    benchmark::Counter::kIsRate);
    DestroySingleObject(texture);
}

void BM_MemcpyLevel0(benchmark::State& state)
{
    std::vector<uint8_t> from((size_t)kSize * kSize * 4, 0xCD), to(from.size());
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.counters["Mpixel/s"] = benchmark::Counter((double)state.iterations() * kSize * kSize / 1e6,
                                                    benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_Texture2DUploadTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGLTexImage2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyTextureBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildMipMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyLevel0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
