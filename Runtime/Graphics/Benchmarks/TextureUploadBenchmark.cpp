// Texture2D::UploadTexture of a 1024 x 1024 RGBA32 texture through the real ES device against a bare
// glTexImage2D of the same bytes and a memcpy of them, and RebuildMipMap against a memcpy of level 0,
// in one run. Every GL iteration ends in glFinish so that the driver's copy is inside the figure.
// The device is the ES 2.0 one; run with MESA_GLES_VERSION_OVERRIDE=3.0 and --es=3 for the ES 3.0 one.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
// At four bytes a pixel one level is 1024 x 1024 x 4 = 4,194,304 bytes, the amount each byte-rate
// benchmark here counts per iteration.
const int kSize = 1024;

void BM_Texture2DUploadTexture(benchmark::State& state)
{
    Texture2D* texture = CreateTexture2D(kMemTexture);
    // The 0 asks for no mip chain, where BM_RebuildMipMap passes 1, so the upload carries the same
    // single level as the bare GL call.
    texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1);
    for (auto _ : state)
    {
        texture->UploadTexture(false);
        glFinish();
    }
    // iterations() is a 64-bit count and comes first, so the product is formed in 64 bits; 600
    // iterations already pass 2.5e9 bytes, more than an int holds.
    state.SetBytesProcessed(state.iterations() * kSize * kSize * 4);
    DestroySingleObject(texture);
}

void BM_BareGLTexImage2D(benchmark::State& state)
{
    std::vector<uint8_t> pixels((size_t)kSize * kSize * 4, 0xCD);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    for (auto _ : state)
    {
        // Passing the size again respecifies the whole level on each iteration. Rows are 4096
        // bytes, a multiple of every unpack alignment GL allows, so no row padding is expected in
        // the source.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glFinish();
    }
    state.SetBytesProcessed(state.iterations() * kSize * kSize * 4);
    glDeleteTextures(1, &name);
}

void BM_MemcpyTextureBytes(benchmark::State& state)
{
    // Filling both vectors touches their pages before timing starts, which keeps first-use page
    // faults out of the loop.
    std::vector<uint8_t> from((size_t)kSize * kSize * 4, 0xCD), to(from.size());
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), from.size());
        // Makes the destination observable; otherwise the compiler could drop a copy whose result
        // nobody reads.
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)from.size());
}

void BM_RebuildMipMap(benchmark::State& state)
{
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

// Does the same copy as BM_MemcpyTextureBytes but reports pixels under the counter name of
// BM_RebuildMipMap, so those two rows compare directly.
void BM_MemcpyLevel0(benchmark::State& state)
{
    std::vector<uint8_t> from((size_t)kSize * kSize * 4, 0xCD), to(from.size());
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    // kIsRate divides the total by the elapsed time. One iteration counts 1.048576 Mpixel, so a 1
    // ms copy shows as about 1049 Mpixel/s.
    state.counters["Mpixel/s"] = benchmark::Counter((double)state.iterations() * kSize * kSize / 1e6,
                                                    benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_Texture2DUploadTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGLTexImage2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyTextureBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildMipMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyLevel0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    int api = 2;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--es=3")
            api = 3;
        // Anything starting with --es= is kept from the benchmark library, which would not know
        // it. A value other than 3 is dropped too and leaves the ES 2 default.
        if (std::string(argv[i]).rfind("--es=", 0) != 0)
            args.push_back(argv[i]);
    }
    // Declared in main's own scope so that the context outlives every benchmark run; the GL
    // loading and device creation below depend on it.
    HeadlessGLContext context(api);
    if (!context.Valid())
    {
        fprintf(stderr, "TextureUploadBenchmark: no GL context: %s\n", context.Error().c_str());
        return 1;
    }
    // Returns the name of the first entry point it could not find, or null on success.
    if (const char* missing = LoadGLFunctions())
    {
        fprintf(stderr, "TextureUploadBenchmark: %s is missing\n", missing);
        return 1;
    }
    LoadGLExtensionEntryPoints();
    // The cast gives both branches of the conditional one common pointer type.
    GfxDevice* device = api == 3 ? static_cast<GfxDevice*>(CreateGfxDeviceGLES30()) : CreateGfxDeviceGLES20();
    SetGfxDevice(device);
    RegisterTextureClasses();
    RegisterEngineClassCallbacks();
    // Registration comes first, then class initialisation, and the benchmarks last, because they
    // create Texture2D objects.
    Object::InitializeAllClasses();
    printf("TextureUploadBenchmark: ES %d device on %s\n", api, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    int count = static_cast<int>(args.size());
    // Initialize removes the flags it recognises and lowers the count to match, hence the separate
    // variable and the filtered copy of argv.
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
