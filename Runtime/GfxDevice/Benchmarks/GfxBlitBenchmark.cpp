// Blitter throughput on 1024 x 1024 images in destination bytes per second, against memcpy of
// the same bytes; and PrepareValues of a typical program against copying its bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/Blitter.h"
#include "Runtime/GfxDevice/PixelFormatLayout.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
// Side of the destination image in every blit below; the scaling benchmarks change only the source
// size.
constexpr int kSize = 1024;

// Bits per pixel, then the masks of red, green, blue and alpha; a mask of 0 means the format has
// no such channel.
const BlitPixelFormat kRGB565(16, 0xF800, 0x07E0, 0x001F, 0);
const BlitPixelFormat kRGB888(24, 0xFF0000, 0xFF00, 0xFF, 0);
const BlitPixelFormat kARGB4444(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
const BlitPixelFormat kARGB8888(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
// The single 8-bit value occupies the third colour mask, and the flag marks it as luminance.
const BlitPixelFormat kLum8(8, 0, 0, 0xFF, 0, kBlitLuminance);

// The descriptor points into the pixel vector of the same object, so an Image is built in place; a
// copy's descriptor would still point at the original pixels.
struct Image
{
    std::vector<uint8_t> pixels;
    BlitImageDesc desc;
    Image(int w, int h, const BlitPixelFormat& f) : pixels((size_t)w * h * f.GetBytesPerPixel())
    {
        // The fixed seed gives every run the same pixels, so figures from different runs compare.
        // Filling the destination too means its memory has been touched before timing starts.
        std::mt19937 random(5);
        for (uint8_t& b : pixels)
            b = (uint8_t)random();
        // Rows are tightly packed: 1024 pixels of 16 bits give a pitch of 2048 bytes.
        desc = BlitImageDesc(w, h, w * f.GetBytesPerPixel(), f, pixels.data());
    }
};

// Times one blit per iteration. Turning allowSpecialised off gives the Generic variants, which
// convert the same formats and so show what the specialised path gains.
void Run(benchmark::State& state, const BlitPixelFormat& dstFormat, const BlitPixelFormat& srcFormat, int dstSize,
         int srcSize, int mode, bool allowSpecialised)
{
    Image src(srcSize, srcSize, srcFormat), dst(dstSize, dstSize, dstFormat);
    for (auto _ : state)
    {
        BlitImage(dst.desc, src.desc, mode, allowSpecialised);
        // Together with the clobber below this makes the written pixels count as used, so the
        // compiler cannot drop the work.
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
    // Only destination bytes count. Conversion to a 16-bit format therefore reports 2 MB per
    // iteration and to a 32-bit one 4 MB for the same pixels; across formats the pixel rate below
    // is the one to compare.
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)dst.pixels.size());
    // The value is per iteration, about 1.05 for 1024 x 1024; the flag makes the library multiply
    // it by the iterations and divide by the time.
    state.counters["Mpixel/s"] =
        benchmark::Counter((double)dstSize * dstSize / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Memcpy4(benchmark::State& state)
{
    // 4 MB, the size of a 32-bit destination, so this is the baseline for blits that write
    // ARGB8888.
    std::vector<uint8_t> a((size_t)kSize * kSize * 4, 1), b(a.size());
    for (auto _ : state)
    {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)a.size());
}
void BM_CopyARGB8888(benchmark::State& s) { Run(s, kARGB8888, kARGB8888, kSize, kSize, 0, true); }
void BM_RGB565ToARGB8888(benchmark::State& s) { Run(s, kARGB8888, kRGB565, kSize, kSize, 0, true); }
void BM_RGB565ToARGB8888Generic(benchmark::State& s) { Run(s, kARGB8888, kRGB565, kSize, kSize, 0, false); }
void BM_ARGB8888ToRGB565(benchmark::State& s) { Run(s, kRGB565, kARGB8888, kSize, kSize, 0, true); }
void BM_ARGB8888ToRGB565Generic(benchmark::State& s) { Run(s, kRGB565, kARGB8888, kSize, kSize, 0, false); }
void BM_ARGB4444ToARGB8888(benchmark::State& s) { Run(s, kARGB8888, kARGB4444, kSize, kSize, 0, true); }
void BM_ARGB4444ToARGB8888Generic(benchmark::State& s) { Run(s, kARGB8888, kARGB4444, kSize, kSize, 0, false); }
void BM_RGB888ToARGB8888(benchmark::State& s) { Run(s, kARGB8888, kRGB888, kSize, kSize, 0, true); }
void BM_RGB888ToARGB8888Generic(benchmark::State& s) { Run(s, kARGB8888, kRGB888, kSize, kSize, 0, false); }
void BM_GenericFormat5To4(benchmark::State& s)
{
    Run(s, GetBlitPixelFormatForTextureFormat(4), GetBlitPixelFormatForTextureFormat(5), kSize, kSize, 0, true);
}
void BM_RGB888ToLuminance(benchmark::State& s) { Run(s, kLum8, kRGB888, kSize, kSize, 0, true); }
// Enlarges a 512 x 512 source.
void BM_BilinearARGB8888Up2x(benchmark::State& s) { Run(s, kARGB8888, kARGB8888, kSize, kSize / 2, 2, true); }
// Shrinks a 2048 x 2048 source of 16 MB; the reported rate still covers only the 4 MB written.
void BM_BilinearARGB8888Down2x(benchmark::State& s) { Run(s, kARGB8888, kARGB8888, kSize, kSize * 2, 2, true); }

// A table of values that answers every lookup at once.
class FixedSource : public GpuProgramPropertySource
{
public:
    float values[64] = {};
    // The comma expression sets kind first and then returns the table.
    const float* GetFloatValue(int, int& kind) override { return kind = 0, values; }
    const float* GetVectorValue(int, int& kind) override { return kind = 0, values; }
    const float* GetMatrixValue(int, int requested, int& count, int& kind) override
    {
        // Never reports more than the 64 floats that the table holds.
        count = requested < 64 ? requested : 64;
        kind = 0;
        return values;
    }
    const void* GetTextureBinding(int, int, uint8_t* out, int& kind) override
    {
        std::memset(out, 1, kTextureBindingBytes);
        kind = 0;
        return nullptr;
    }
    uint32_t GetBufferValue(int, const void*& from, int& kind) override { return from = nullptr, kind = 0, 0; }
};

// Built on the first call and then shared by both benchmarks, so the copy baseline moves exactly
// as many bytes as PrepareValues has to fill.
GpuProgramParameters& TypicalProgram()
{
    static GpuProgramParameters params;
    static bool built = false;
    if (!built)
    {
        char name[32];
        // Vectors take indices 0 to 7, matrices 8 to 11 and the two textures 12 and 13, so none
        // overlap.
        for (int i = 0; i < 8; ++i)
            std::snprintf(name, sizeof(name), "_BenchVec%d", i), params.AddVectorParam(i, 0, 4, name, -1, nullptr);
        for (int i = 0; i < 4; ++i)
            std::snprintf(name, sizeof(name), "_BenchMat%d", i), params.AddMatrixParam(8 + i, name, 4, 4, -1, nullptr);
        params.AddTextureParam(12, 0, "_BenchTexA", 2, nullptr);
        params.AddTextureParam(13, 1, "_BenchTexB", 2, nullptr);
        // Called after the last parameter is added and before any caller asks for the size of the
        // values.
        params.MakeReady();
        built = true;
    }
    return params;
}

void BM_PrepareValues(benchmark::State& state)
{
    GpuProgramParameters& params = TypicalProgram();
    FixedSource source;
    std::vector<uint8_t> buffer((size_t)params.GetValuesSize());
    for (auto _ : state)
    {
        // Each iteration fills the same buffer again from its start.
        benchmark::DoNotOptimize(params.PrepareValues(source, buffer.data(), buffer.data(), nullptr, nullptr));
        benchmark::ClobberMemory();
    }
}

void BM_PrepareValuesCopyBaseline(benchmark::State& state)
{
    const size_t bytes = (size_t)TypicalProgram().GetValuesSize();
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    for (auto _ : state)
    {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
}

BENCHMARK(BM_Memcpy4);
BENCHMARK(BM_CopyARGB8888);
BENCHMARK(BM_RGB565ToARGB8888);
BENCHMARK(BM_RGB565ToARGB8888Generic);
BENCHMARK(BM_ARGB8888ToRGB565);
BENCHMARK(BM_ARGB8888ToRGB565Generic);
BENCHMARK(BM_ARGB4444ToARGB8888);
BENCHMARK(BM_ARGB4444ToARGB8888Generic);
BENCHMARK(BM_RGB888ToARGB8888);
BENCHMARK(BM_RGB888ToARGB8888Generic);
BENCHMARK(BM_GenericFormat5To4);
BENCHMARK(BM_RGB888ToLuminance);
BENCHMARK(BM_BilinearARGB8888Up2x);
BENCHMARK(BM_BilinearARGB8888Down2x);
BENCHMARK(BM_PrepareValues);
BENCHMARK(BM_PrepareValuesCopyBaseline);
BENCHMARK_MAIN();
