// The line strip of 10,000 points against its baseline measured in the same run: a plain loop
// taking the same points through the same view matrix. The strip must stay within 2x of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Renderers/LineStrip.h"

namespace
{
constexpr size_t kPoints = 10000;

// A winding curve: x swings within 5 units, z within 1, and y climbs from 0 to just under 10. Both
// benchmarks call this, so they work on the same points.
std::vector<Vector3f> Points()
{
    std::vector<Vector3f> points;
    for (size_t i = 0; i < kPoints; ++i)
        points.push_back(Vector3f(std::sin(0.01f * (float)i) * 5.0f, 0.001f * (float)i, std::cos(0.013f * (float)i)));
    return points;
}

Matrix4x4f View()
{
    // The matrix is column-major. Its 0.8 and 0.6 terms are a rotation about y (0.64 + 0.36 = 1),
    // and element 14 moves everything 20 units down z. A point's z becomes -0.6x + 0.8z - 20,
    // which stays between about -24 and -16 for these points.
    Matrix4x4f m;
    m.SetIdentity();
    m[0] = 0.8f;
    m[2] = -0.6f;
    m[8] = 0.6f;
    m[10] = 0.8f;
    m[14] = -20.0f;
    return m;
}

void BM_PlainMatrixTimesPoint(benchmark::State& state)
{
    const std::vector<Vector3f> points = Points();
    const Matrix4x4f view = View();
    std::vector<Vector3f> out(kPoints);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kPoints; ++i)
            out[i] = view.MultiplyPoint3(points[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kPoints);
}
BENCHMARK(BM_PlainMatrixTimesPoint);

void BM_BuildLineStrip(benchmark::State& state)
{
    const std::vector<Vector3f> points = Points();
    // The strip has two vertices a point, so 20,000 here.
    std::vector<LineStripVertex> out(2 * kPoints);
    LineParameters parameters;
    parameters.viewMatrix = View();
    parameters.startColor = ColorRGBA32(255, 0, 0, 255);
    parameters.endColor = ColorRGBA32(0, 0, 255, 255);
    parameters.startWidth = 0.2f;
    parameters.endWidth = 0.6f;
    parameters.outVertices = out.data();
    for (auto _ : state)
    {
        BuildLineStrip(parameters, points.data(), points.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Items are points, not vertices, so the rate compares directly with the plain loop's.
    state.SetItemsProcessed(state.iterations() * (int64_t)kPoints);
}
BENCHMARK(BM_BuildLineStrip);
} // namespace

BENCHMARK_MAIN();
