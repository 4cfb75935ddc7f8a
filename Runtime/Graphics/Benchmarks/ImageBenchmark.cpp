// Mip-chain generation and a format conversion of a 1024 x 1024 level, against memcpy of the same
// level's bytes measured in the same run. Goals: the chain at 300 Mpixel/s of level 0 or more, the
// conversion within 4 x memcpy.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Graphics/ImageMipMap.h"
#include "Runtime/Graphics/ImageReference.h"

namespace
{
constexpr int kSize = 1024;
constexpr int kLevelBytes = kSize * kSize * 4;

std::vector<uint8_t> RandomBytes(size_t count)
{
    std::mt19937 random(42);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

void Report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLevelBytes));
}

void BM_MemcpyLevel0(benchmark::State& state)
{
    const std::vector<uint8_t> src = RandomBytes(kLevelBytes);
    std::vector<uint8_t> dst(kLevelBytes);
    for (auto _ : state)
    {
        std::memcpy(dst.data(), src.data(), kLevelBytes);
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_CreateMipMapRGBA32(benchmark::State& state)
{
    std::vector<uint8_t> chain = RandomBytes(CalculateFullMipChainSize(kSize, kSize, kTexFormatRGBA32));
    for (auto _ : state)
    {
        CreateMipMap(chain.data(), kSize, kSize, 1, kTexFormatRGBA32);
        benchmark::ClobberMemory();
    }
    // Items are level-0 pixels: the goal counts the chain's rate over its first level.
    Report(state);
}

void BM_ConvertARGB32ToRGBA32(benchmark::State& state)
{
    std::vector<uint8_t> src = RandomBytes(kLevelBytes);
    std::vector<uint8_t> dst(kLevelBytes);
    const ImageReference source(kSize, kSize, kSize * 4, kTexFormatARGB32, src.data());
    const ImageReference target(kSize, kSize, kSize * 4, kTexFormatRGBA32, dst.data());
    for (auto _ : state)
    {
        target.BlitImage(source, ImageReference::kBlitModeCopy);
        benchmark::ClobberMemory();
    }
    Report(state);
}
} // namespace

BENCHMARK(BM_MemcpyLevel0);
BENCHMARK(BM_CreateMipMapRGBA32);
BENCHMARK(BM_ConvertARGB32ToRGBA32);
BENCHMARK_MAIN();
