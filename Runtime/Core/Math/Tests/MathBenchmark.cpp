// Hot math kernels against plain scalar loops over the same data, in the same run.
// Run build/Runtime/Core/Math/Tests/CoreMathBenchmark (not part of the test suite).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"

namespace
{
const int kCount = 10000;

// Starts from a fixed value, so a given build gets the same data on each run. Adding a call to
// Random01 shifts the values that come after it.
uint32_t g_Seed = 1;
// Steps the seed with 32-bit wraparound and keeps its top 24 bits. A float holds 24 bits exactly,
// so the result stays below 1: the largest is 16777215 / 16777216.
float Random01()
{
    g_Seed = g_Seed * 1664525u + 1013904223u;
    return float(g_Seed >> 8) / float(1 << 24);
}

// Scales lie in [0.5, 1.5), so no axis collapses to zero. C++ leaves the evaluation order of
// function arguments open, so which component gets which random number can differ between
// compilers.
Matrix4x4f RandomTRS()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(Random01() * 10, Random01() * 10, Random01() * 10),
             EulerToQuaternion(Vector3f(Random01() * 6, Random01() * 6, Random01() * 6)),
             Vector3f(0.5f + Random01(), 0.5f + Random01(), 0.5f + Random01()));
    return m;
}

// Inputs and output buffers shared by the benchmarks. The kernel and scalar version of a pair read
// the same inputs and write the same output array, so their times can be compared directly.
struct Data
{
    std::vector<Matrix4x4f> a, b, out;
    std::vector<Vector3f> points, transformed;
    std::vector<AABB> boxes, transformedBoxes;
    // Bytes rather than vector<bool>, which packs bits and has no data() to hand to DoNotOptimize.
    std::vector<unsigned char> visible;
    Matrix4x4f transform;
    Plane planes[6];

    Data()
    {
        for (int i = 0; i < 1000; ++i)
        {
            a.push_back(RandomTRS());
            b.push_back(RandomTRS());
        }
        // The benchmarks write by index, so the outputs get their full size here and no allocation
        // falls inside a timed loop.
        out.resize(1000);
        for (int i = 0; i < kCount; ++i)
        {
            points.push_back(Vector3f(Random01() * 100 - 50, Random01() * 100 - 50, Random01() * 100 - 50));
            // Uses the point just pushed, so the boxes spread through the same cube from -50 to 50
            // as the points.
            boxes.push_back(AABB(points.back(), Vector3f(Random01() * 3, Random01() * 3, Random01() * 3)));
        }
        transformed.resize(kCount);
        transformedBoxes.resize(kCount);
        visible.resize(kCount);
        transform = RandomTRS();
        Matrix4x4f proj, view, viewProj;
        proj.SetPerspective(60.0f, 1.5f, 0.3f, 60.0f);
        view.SetTRInverse(Vector3f(0, 0, 20), EulerToQuaternion(Vector3f(0.1f, 0.3f, 0.0f)));
        // Projection times view applies the view first. The planes taken from the product can then
        // be tested directly against boxes in world space.
        MultiplyMatrices4x4(&proj, &view, &viewProj);
        ExtractFrustumPlanes(viewProj, planes);
    }
};

// The data is built on the first call and kept for later ones. Each benchmark calls this before
// its state loop, where timing starts, so setup is not measured.
Data& GetData()
{
    static Data data;
    return data;
}

void BM_MatrixMultiply_Kernel(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        for (size_t i = 0; i < d.a.size(); ++i)
            MultiplyMatrices4x4(&d.a[i], &d.b[i], &d.out[i]);
        // Passing the pointer out and clobbering memory makes the compiler assume the results are
        // read. Without the pair it could drop the stores, or the whole loop.
        benchmark::DoNotOptimize(d.out.data());
        benchmark::ClobberMemory();
    }
    // One iteration multiplies all 1000 pairs, so the reported rate is per matrix and not per
    // pass.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(d.a.size()));
}

void BM_MatrixMultiply_Scalar(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        for (size_t i = 0; i < d.a.size(); ++i)
        {
            const Matrix4x4f& a = d.a[i];
            const Matrix4x4f& b = d.b[i];
            Matrix4x4f& r = d.out[i];
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col)
                {
                    // Sums in a local and stores once per element, so the inner loop does not
                    // write through r.
                    float s = 0.0f;
                    for (int k = 0; k < 4; ++k)
                        s += a.Get(row, k) * b.Get(k, col);
                    r.Get(row, col) = s;
                }
        }
        benchmark::DoNotOptimize(d.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(d.a.size()));
}

void BM_TransformPoints_Kernel(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        // The whole array goes through one call, so call overhead is spread over all the points.
        TransformPoints3x4(d.transform, d.points.data(), d.transformed.data(), kCount);
        benchmark::DoNotOptimize(d.transformed.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_TransformPoints_Scalar(benchmark::State& state)
{
    Data& d = GetData();
    const Matrix4x4f& m = d.transform;
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
        {
            const Vector3f& p = d.points[size_t(i)];
            Vector3f& o = d.transformed[size_t(i)];
            // Treats the point as having w = 1: the fourth column is added as translation and the
            // bottom row is not read.
            for (int row = 0; row < 3; ++row)
                o[row] = m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3);
        }
        benchmark::DoNotOptimize(d.transformed.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_TransformAABB_Kernel(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        // One call per box, unlike the point kernel, so the cost of the call is part of the
        // measurement.
        for (int i = 0; i < kCount; ++i)
            TransformAABB(d.boxes[size_t(i)], d.transform, d.transformedBoxes[size_t(i)]);
        benchmark::DoNotOptimize(d.transformedBoxes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_TransformAABB_Scalar(benchmark::State& state)
{
    Data& d = GetData();
    const Matrix4x4f& m = d.transform;
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
        {
            const AABB& in = d.boxes[size_t(i)];
            AABB& out = d.transformedBoxes[size_t(i)];
            for (int row = 0; row < 3; ++row)
            {
                // The centre moves as an ordinary point, translation included.
                out.m_Center[row] = m.Get(row, 0) * in.m_Center.x + m.Get(row, 1) * in.m_Center.y +
                                    m.Get(row, 2) * in.m_Center.z + m.Get(row, 3);
                // Absolute values make the new box enclose the rotated one, and translation plays
                // no part. A quarter turn about z takes extents (1, 2, 3) to (2, 1, 3).
                out.m_Extent[row] = std::fabs(m.Get(row, 0) * in.m_Extent.x) + std::fabs(m.Get(row, 1) * in.m_Extent.y) +
                                    std::fabs(m.Get(row, 2) * in.m_Extent.z);
            }
        }
        benchmark::DoNotOptimize(d.transformedBoxes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_FrustumCull_Kernel(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
            d.visible[size_t(i)] = IntersectAABBFrustum(d.boxes[size_t(i)], d.planes);
        benchmark::DoNotOptimize(d.visible.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}

void BM_FrustumCull_Scalar(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        for (int i = 0; i < kCount; ++i)
        {
            const AABB& b = d.boxes[size_t(i)];
            bool inside = true;
            // Stops at the first plane that rejects the box, so the time depends on how many boxes
            // are outside and which plane finds it.
            for (int p = 0; p < 6 && inside; ++p)
            {
                const Plane& pl = d.planes[p];
                float dist = pl.normal.x * b.m_Center.x + pl.normal.y * b.m_Center.y + pl.normal.z * b.m_Center.z +
                             pl.distance;
                // Reach of the box along the normal. With normal (0, 0, 1), distance 0, centre z
                // -2 and extent z 3, dist is -2 and radius 3; the sum of 1 keeps the box.
                float radius = std::fabs(pl.normal.x) * b.m_Extent.x + std::fabs(pl.normal.y) * b.m_Extent.y +
                               std::fabs(pl.normal.z) * b.m_Extent.z;
                // Rejects only when the whole box is behind the plane. A box that just touches it,
                // with a sum of 0, counts as visible.
                inside = !(dist + radius < 0.0f);
            }
            d.visible[size_t(i)] = inside;
        }
        benchmark::DoNotOptimize(d.visible.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}
}  // namespace

// Registered in kernel and scalar pairs so that the two results of a comparison stand next to each
// other in the report.
BENCHMARK(BM_MatrixMultiply_Kernel);
BENCHMARK(BM_MatrixMultiply_Scalar);
BENCHMARK(BM_TransformPoints_Kernel);
BENCHMARK(BM_TransformPoints_Scalar);
BENCHMARK(BM_TransformAABB_Kernel);
BENCHMARK(BM_TransformAABB_Scalar);
BENCHMARK(BM_FrustumCull_Kernel);
BENCHMARK(BM_FrustumCull_Scalar);

BENCHMARK_MAIN();
