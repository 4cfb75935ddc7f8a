// Software decoding of a 1024 x 1024 PVRTC level (4 and 2 bits a pixel) and of an ETC2 level,
// against memcpy of the 4 MB of decoded pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/TextureDecompression.h"

namespace
{
constexpr int kSize = 1024;
// The cast comes first, so the whole product is computed as size_t: 4,194,304 bytes.
constexpr size_t kDecodedBytes = static_cast<size_t>(kSize) * kSize * 4;

std::vector<uint8_t> RandomBytes(size_t count)
{
    // The fixed seed gives each run the same input, so decoding times stay comparable.
    std::mt19937 random(11);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

void BM_MemcpyDecodedLevel(benchmark::State& state)
{
    const std::vector<uint8_t> src = RandomBytes(kDecodedBytes);
    std::vector<uint8_t> dst(kDecodedBytes);
    for (auto _ : state)
    {
        std::memcpy(dst.data(), src.data(), kDecodedBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDecodedBytes);
}
BENCHMARK(BM_MemcpyDecodedLevel)->Unit(benchmark::kMillisecond);

// The rate counts decoded bytes, not the compressed input, so each format can be set directly
// against the memcpy figure.
void BM_Decode(benchmark::State& state, int format, size_t sourceBytes)
{
    const std::vector<uint8_t> src = RandomBytes(sourceBytes);
    std::vector<uint8_t> dst(kDecodedBytes);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            DecompressNativeTextureFormat(format, kSize, kSize, src.data(), src.size(), kSize, kSize, dst.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDecodedBytes);
}
// The divisors follow from 32 bits per decoded pixel: 4 bits a pixel is an eighth, 524,288 bytes.
BENCHMARK_CAPTURE(BM_Decode, PVRTC4, 33, kDecodedBytes / 8)->Unit(benchmark::kMillisecond);
// 2 bits a pixel is a sixteenth, 262,144 bytes.
BENCHMARK_CAPTURE(BM_Decode, PVRTC2, 31, kDecodedBytes / 16)->Unit(benchmark::kMillisecond);
// 8 bits a pixel is a quarter, 1,048,576 bytes.
BENCHMARK_CAPTURE(BM_Decode, ETC2RGBA8, 47, kDecodedBytes / 4)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
