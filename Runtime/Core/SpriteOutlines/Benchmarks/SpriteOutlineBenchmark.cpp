// Outlines and mesh of a 512 x 512 sprite with several shapes and holes, against one plain pass
// over its pixels counting alpha above the tolerance (the floor any outline generation pays).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/SpriteOutlines/SpriteOutline.h"

namespace
{
constexpr int kSize = 512;
constexpr unsigned kTolerance = 200;

const std::vector<UInt8>& SpritePixels()
{
    static const std::vector<UInt8> pixels = [] {
        std::vector<UInt8> bytes((size_t)kSize * kSize * 4, 0);
        auto alpha = [&](int x, int y) -> UInt8& { return bytes[((size_t)y * kSize + x) * 4 + 3]; };
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x)
            {
                // A ring, a disc with two holes, a rectangle frame and a diagonal bar.
                const double dx = x - 140.0, dy = y - 140.0, r = std::sqrt(dx * dx + dy * dy);
                const double ex = x - 370.0, ey = y - 150.0, e = std::sqrt(ex * ex + ey * ey);
                const double h1 = std::hypot(x - 340.0, y - 130.0), h2 = std::hypot(x - 400.0, y - 175.0);
                bool solid = (r < 110 && r > 55) || (e < 115 && h1 > 25 && h2 > 20);
                solid = solid || (x > 60 && x < 460 && y > 300 && y < 480 && !(x > 100 && x < 420 && y > 340 && y < 440));
                solid = solid || (std::abs(x - y + 150) < 12 && y > 280 && y < 500 && x < 330);
                alpha(x, y) = solid ? 255 : 0;
            }
        }
        return bytes;
    }();
    return pixels;
}

void PlainAlphaPass(benchmark::State& state)
{
    const std::vector<UInt8>& pixels = SpritePixels();
    for (auto _ : state)
    {
        size_t opaque = 0;
        for (size_t i = 3; i < pixels.size(); i += 4)
            opaque += pixels[i] > kTolerance;
        benchmark::DoNotOptimize(opaque);
    }
}
BENCHMARK(PlainAlphaPass)->Unit(benchmark::kMillisecond);

void OutlinesAndMesh(benchmark::State& state)
{
    const std::vector<UInt8>& pixels = SpritePixels();
    size_t outlines = 0, triangles = 0;
    for (auto _ : state)
    {
        SpriteOutlineSet set;
        // As a collider reset asks: detail 0.25 (passed as 0.75), extrude 1, mode 1.
        GenerateSpriteOutlines(set, pixels.data(), kSize, kSize, 0.75f, kTolerance, true, 1, 1.0f, 1);
        std::vector<Vector2f> vertices;
        std::vector<int> indices;
        TessellateOutlines(set, vertices, indices);
        outlines = set.outlines.size();
        triangles = indices.size() / 3;
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["outlines"] = (double)outlines;
    state.counters["triangles"] = (double)triangles;
}
BENCHMARK(OutlinesAndMesh)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
