// Curve evaluation with its caches against a plain loop over the same keys (a binary search and
// the Hermite formula for every sample), in the same run: 1,000 float curves of 64 keys sampled at
// 60 Hz frame times over 10 s, every curve once a frame as an animation would.
// Run build/Runtime/Core/Math/AnimationCurveBenchmark (not part of the test suite).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"

namespace
{
const int kCurves = 1000;
const int kKeys = 64;
const int kFrames = 600;

uint32_t g_Seed = 7;
// Drops the low 8 bits and divides the other 24 by 2^24, which a float holds exactly, so the
// result is at least 0 and below 1. The fixed seed makes the curves repeat from run to run.
float Random01()
{
    g_Seed = g_Seed * 1664525u + 1013904223u;
    return float(g_Seed >> 8) / float(1 << 24);
}

struct Curves
{
    std::vector<AnimationCurve> curves;
    Curves()
    {
        curves.resize(kCurves);
        for (AnimationCurve& curve : curves)
        {
            dynamic_array<Keyframe>& keys = curve.GetKeys();
            float time = 0.0f;
            for (int k = 0; k < kKeys; ++k)
            {
                Keyframe key(time, Random01() * 2.0f - 1.0f);
                key.inSlope = Random01() * 4.0f - 2.0f;
                key.outSlope = Random01() * 4.0f - 2.0f;
                keys.push_back(key);
                // Gaps run from about 0.08 to 0.24 s and average 10/63 s, so times strictly
                // increase and the 64 keys span about 10 s.
                time += 10.0f / (kKeys - 1) * (0.5f + Random01());
            }
            // The keys were written directly into the curve's array, so anything cached for it
            // must be dropped.
            curve.InvalidateCache();
        }
    }
};

// Built on first use and shared, so both benchmarks sample identical curves. Each calls this
// before its loop, which keeps construction out of the timing.
Curves& Data()
{
    static Curves data;
    return data;
}

// Needs at least one key, and times in ascending order for the search.
float PlainEvaluate(const dynamic_array<Keyframe>& keys, float t)
{
    if (t <= keys[0].time)
        return keys[0].value;
    if (t >= keys.back().time)
        return keys.back().value;
    const Keyframe* right =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    // The end checks leave t strictly between the first and last times, so right is neither the
    // first key nor the end, and right - 1 is valid.
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    const float dx = k1.time - k0.time;
    const float s = (t - k0.time) / dx;
    const float s2 = s * s, s3 = s2 * s;
    // Slopes are per second, so dx scales them to the segment. At s = 0.5 the values weigh 0.5
    // each and the scaled slopes 0.125 and -0.125.
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * dx * k0.outSlope + (3 * s2 - 2 * s3) * k1.value +
           (s3 - s2) * dx * k1.inSlope;
}

void BM_CurveEvaluateCached(benchmark::State& state)
{
    std::vector<AnimationCurve>& curves = Data().curves;
    for (auto _ : state)
    {
        // Each iteration starts with cold caches instead of ones left at the last frame.
        for (AnimationCurve& curve : curves)
            curve.InvalidateCache();
        float sum = 0.0f;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const float t = frame / 60.0f;
            for (const AnimationCurve& curve : curves)
                sum += curve.Evaluate(t);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kFrames);
}
BENCHMARK(BM_CurveEvaluateCached)->Unit(benchmark::kMillisecond);

void BM_CurvePlainSearchAndHermite(benchmark::State& state)
{
    std::vector<AnimationCurve>& curves = Data().curves;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const float t = frame / 60.0f;
            for (AnimationCurve& curve : curves)
                sum += PlainEvaluate(curve.GetKeys(), t);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts 600,000 samples per iteration, as in the cached benchmark, so the item rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kCurves * kFrames);
}
BENCHMARK(BM_CurvePlainSearchAndHermite)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
