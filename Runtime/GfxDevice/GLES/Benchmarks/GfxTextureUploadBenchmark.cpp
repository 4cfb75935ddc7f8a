// Texture uploads through the back end against the same pixels sent with raw GL in the same run: a
// 512 x 512 RGBA texture updated every frame, the emulated 256 x 224 RGB frame, a converted upload
// (format 5 to 4) against memcpy, and a 1024 x 1024 PVRTC 4 bpp decode against memcpy of its 4 MB.
// Every GL iteration ends in glFinish so that the driver's copy is inside the figure.
// The back end is the context's: run with MESA_GLES_VERSION_OVERRIDE=2.0 (and argument --es=2) or
// 3.0 (--es=3).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES2.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES3.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
// Set in main before a benchmark runs and only read afterwards. It picks the context version as
// well as the upload functions, so the two agree.
int g_Api = 2;

// Each byte is the low 8 bits of one generator draw. A fixed seed gives the same data on every
// run, so timings from two runs are comparable.
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// Console hook that drops the message unformatted. BM_ConvertedUpload installs it around its timed
// loop.
int Quiet(int, const char*, va_list)
{
    return 1;
}

// Allocates storage without contents, since the null pointer uploads nothing, and leaves the new
// texture bound on unit 0. The raw glTexSubImage2D path depends on that binding, because it never
// binds a texture itself.
GLuint MakeTexture(int w, int h, GLenum format)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

// Sends a whole level through the back end that matches the context. g_Api has to be the context's
// version here, or the other back end's GL calls would be measured.
void SubData(int id, const std::vector<uint8_t>& pixels, int w, int h, int format)
{
    if (g_Api == 3)
        UploadTextureSubData2DGLES3(id, pixels.data(), pixels.size(), 0, 0, 0, w, h, format);
    else
        UploadTextureSubData2DGLES2(id, pixels.data(), pixels.size(), 0, 0, 0, w, h, format, 0);
}

// Times one full-level update per iteration, either with direct GL calls or through the back end.
// Both variants use seed 5, so a raw and a device run of the same size send identical bytes and
// differ just in the code path.
void BM_SubData(benchmark::State& state, int w, int h, int format, bool raw)
{
    // Formats other than RGB24 are treated as four-channel RGBA, so registering a further format
    // means extending this choice first.
    const GLenum glFormat = format == kTexFormatRGB24 ? GL_RGB : GL_RGBA;
    const std::vector<uint8_t> pixels = RandomBytes(static_cast<size_t>(CalculateImageSize(w, h, format)), 5);
    GLuint texture = MakeTexture(w, h, glFormat);
    for (auto _ : state)
    {
        if (raw)
        {
            // Rows are tightly packed. With GL's default alignment of 4, a row of 255 RGB texels
            // (765 bytes) would be read as 768 and the image would shear; the registered widths
            // give 768 and 2048 bytes, which are multiples of 4 already.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, glFormat, GL_UNSIGNED_BYTE, pixels.data());
        }
        else
        {
            SubData(1, pixels, w, h, format);
        }
        glFinish();
    }
    // Turns the time into a throughput: a 512 x 512 RGBA level counts 1,048,576 bytes per
    // iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pixels.size());
    // Deleting the bound texture puts the binding back to 0, so the next benchmark has to make its
    // own before uploading.
    glDeleteTextures(1, &texture);
}
BENCHMARK_CAPTURE(BM_SubData, raw_512x512_rgba, 512, 512, kTexFormatRGBA32, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SubData, device_512x512_rgba, 512, 512, kTexFormatRGBA32, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SubData, raw_256x224_rgb, 256, 224, kTexFormatRGB24, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SubData, device_256x224_rgb, 256, 224, kTexFormatRGB24, false)->Unit(benchmark::kMillisecond);

// Baseline without GL: the cost of moving the same number of bytes once in CPU memory. It is
// registered at the size of the RGBA level and again at the size of the decoded PVRTC image.
void BM_MemcpyLevel(benchmark::State& state, size_t bytes)
{
    const std::vector<uint8_t> src = RandomBytes(bytes, 7);
    std::vector<uint8_t> dst(bytes);
    for (auto _ : state)
    {
        std::memcpy(dst.data(), src.data(), bytes);
        // Nothing reads dst, so without these two barriers the compiler could remove the copy and
        // the loop would time nothing.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK_CAPTURE(BM_MemcpyLevel, memcpy_512x512_rgba, size_t(512) * 512 * 4)->Unit(benchmark::kMillisecond);

// A 512 x 512 level of format 5 (A, R, G, B), converted to 4 on both back ends; glFinish included.
void BM_ConvertedUpload(benchmark::State& state)
{
    const std::vector<uint8_t> pixels = RandomBytes(size_t(512) * 512 * 4, 9);
    GLuint texture = MakeTexture(512, 512, GL_RGBA);
    // Whatever the upload prints would otherwise add console output to the timed loop. The hook is
    // cleared again after the loop so that later messages are not swallowed.
    SetConsoleOutputHook(&Quiet);
    for (auto _ : state)
    {
        if (g_Api == 3)
            UploadTexture2DGLES3(2, 2, pixels.data(), pixels.size(), 512, 512, kTexFormatARGB32, 1, 0, 0);
        else
            UploadTexture2DGLES2(2, 2, pixels.data(), pixels.size(), 512, 512, kTexFormatARGB32, 1, 0, 0);
        glFinish();
    }
    SetConsoleOutputHook(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pixels.size());
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_ConvertedUpload)->Unit(benchmark::kMillisecond);

// The same level already in format 4, sent unchanged: what the conversion adds shows against it.
void BM_PlainUpload(benchmark::State& state)
{
    // Same seed and size as in BM_ConvertedUpload, so the data itself cannot explain a difference
    // between the two figures.
    const std::vector<uint8_t> pixels = RandomBytes(size_t(512) * 512 * 4, 9);
    GLuint texture = MakeTexture(512, 512, GL_RGBA);
    for (auto _ : state)
    {
        if (g_Api == 3)
            UploadTexture2DGLES3(3, 2, pixels.data(), pixels.size(), 512, 512, kTexFormatRGBA32, 1, 0, 0);
        else
            UploadTexture2DGLES2(3, 2, pixels.data(), pixels.size(), 512, 512, kTexFormatRGBA32, 1, 0, 0);
        glFinish();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pixels.size());
    glDeleteTextures(1, &texture);
}
BENCHMARK(BM_PlainUpload)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_MemcpyLevel, memcpy_1024x1024_decoded, size_t(1024) * 1024 * 4)->Unit(benchmark::kMillisecond);

// Pure CPU work from one memory buffer to another, so no glFinish is needed and the context
// version does not matter.
void BM_DecodePVRTC4(benchmark::State& state)
{
    // At 4 bits per texel the level takes half a byte each: 1024 * 1024 / 2 = 524,288 bytes.
    const std::vector<uint8_t> blocks = RandomBytes(size_t(1024) * 1024 / 2, 11);
    std::vector<uint8_t> out(size_t(1024) * 1024 * 4);
    for (auto _ : state)
    {
        DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA4, 1024, 1024, blocks.data(), blocks.size(), 1024, 1024,
                                      out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the 4,194,304 decoded bytes rather than the compressed input, which makes the rate
    // directly comparable with memcpy_1024x1024_decoded.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * out.size());
}
BENCHMARK(BM_DecodePVRTC4)->Unit(benchmark::kMillisecond);
} // namespace

// The order matters: the version argument is read first, the context is made from it, GL functions
// are loaded with that context in place, and the texture limit is set before the benchmarks run.
// The context is a local, so it outlives them all.
int main(int argc, char** argv)
{
    // Read ahead of benchmark::Initialize because the context needs the version. An argument other
    // than exactly --es=3 leaves the default of 2.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--es=3")
            g_Api = 3;
    HeadlessGLContext context(g_Api);
    if (!context.Valid())
    {
        fprintf(stderr, "GfxTextureUploadBenchmark: no GL context: %s\n", context.Error().c_str());
        return 1;
    }
    if (const char* missing = LoadGLFunctions())
    {
        fprintf(stderr, "GfxTextureUploadBenchmark: %s is missing\n", missing);
        return 1;
    }
    LoadGLExtensionEntryPoints();
    // The caps record's start-up maximum (256) would drop the 512 x 512 levels on ES 2.0: take the context's.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    GetGraphicsCaps().maxTextureSize = maxSize;
    printf("GfxTextureUploadBenchmark: ES %d back end on %s\n", g_Api,
           reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::vector<char*> args;
    // rfind from position 0 is a prefix test, so --es=2 and --es=3 are both dropped, while the
    // program name and the library's own flags stay. The benchmark library does not know --es.
    for (int i = 0; i < argc; ++i)
        if (std::string(argv[i]).rfind("--es=", 0) != 0)
            args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
