// Drawing costs against their floors in the same run: writing 5333 billboard quads (1.1 MB of
// vertices) against copying the same bytes, and sorting 10,000 particles by depth (keys, the
// buffer and the render arrays) against sorting their integer keys alone.
// Run on one core: taskset -c N build/Runtime/Particles/ParticleDrawBenchmark

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/RenderArrays.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
constexpr int kQuads = 5333;
constexpr int kSorted = 10000;

// The fixed seed gives the same particles on each call with the same count, so SortByDepth and
// SortKeysAlone order the same depths. Shifting z by 60 puts it between -110 and -10.
void Fill(ParticleBuffer& buffer, int count)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spread(-50.0f, 50.0f);
    buffer.Resize(count);
    for (int i = 0; i < count; ++i)
    {
        const size_t k = (size_t)i;
        buffer.position[k] = Vector3f(spread(rng), spread(rng), spread(rng) - 60.0f);
        buffer.velocity[k] = buffer.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
        buffer.rotation[k] = spread(rng);
        buffer.size[k] = 1.0f;
        buffer.color[k] = ColorRGBA32(255, 255, 255, 255);
        buffer.randomSeed[k] = (UInt32)i;
        buffer.lifetime[k] = buffer.startLifetime[k] = 1.0f;
    }
}

void BillboardQuads(benchmark::State& state)
{
    ParticleTesting::EnsureParticleClasses();
    ParticleSystem& system = ParticleTesting::MakeSystem("benchmark", true);
    ParticleBuffer buffer;
    Fill(buffer, kQuads);
    std::vector<ColorRGBA32> colors(buffer.color.begin(), buffer.color.end());
    std::vector<float> sizes(buffer.size.begin(), buffer.size.end());
    // Holds plain pointers into the two vectors, which must outlive it and must not reallocate.
    RenderArrays arrays;
    arrays.colors = colors.data();
    arrays.sizes = sizes.data();
    ParticleVertexBuildContext context;
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleSystemRenderer::SetAxesAndNormals(context, 0, 0.5f, identity, identity);
    std::vector<ParticleVertex> vertices((size_t)kQuads * 4);
    for (auto _ : state)
    {
        // Starts again at the first vertex in each iteration, so every pass overwrites the same
        // 21332 vertices.
        ParticleVertex* out = vertices.data();
        ParticleSystemRenderer::WriteQuads(context, *system.GetRenderer(), identity, identity, buffer, arrays, out, 0,
                                           kQuads, 0);
        // Together these two calls make the compiler treat the vertices as used, so the writes
        // cannot be dropped.
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    // 208 bytes are four vertices of 52 bytes, or 1109264 bytes per iteration. CopyQuadBytes uses
    // the same figure, which makes the two rates comparable.
    state.SetBytesProcessed((int64_t)state.iterations() * kQuads * 208);
    ParticleTesting::DestroySystem(system);
}

void CopyQuadBytes(benchmark::State& state)
{
    // Both vectors are written on construction, so the cost of first touching their memory falls
    // outside the timed loop.
    std::vector<unsigned char> from((size_t)kQuads * 208, 1), to((size_t)kQuads * 208);
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)from.size());
}

void SortByDepth(benchmark::State& state)
{
    ParticleBuffer original, buffer;
    Fill(original, kSorted);
    buffer.Resize(kSorted);
    std::vector<ColorRGBA32> colors((size_t)kSorted), colorsFrom(original.color.begin(), original.color.end());
    std::vector<float> sizes((size_t)kSorted), sizesFrom(original.size.begin(), original.size.end());
    RenderArrays arrays;
    arrays.colors = colors.data();
    arrays.sizes = sizes.data();
    Matrix4x4f view;
    view.SetIdentity();
    for (auto _ : state)
    {
        // The sort works in place, so the unsorted data is put back before each pass with the
        // timer stopped; otherwise later passes would sort data already in order.
        state.PauseTiming();
        buffer.AppendFrom(original, 0, false, false);
        // Both vectors hold kSorted elements, so the assignment reuses the existing storage and
        // the pointers in arrays stay valid.
        colors = colorsFrom;
        sizes = sizesFrom;
        state.ResumeTiming();
        ParticleSystem::SortParticles(view, buffer, ParticleSystem::kParticleSortByDistance, arrays, true);
        benchmark::ClobberMemory();
    }
}

void SortKeysAlone(benchmark::State& state)
{
    ParticleBuffer original;
    Fill(original, kSorted);
    std::vector<int> from((size_t)kSorted), keys((size_t)kSorted);
    // Scaling keeps small depth differences in an integer key: z = -60 gives -2400000. The range
    // of z keeps keys between -4400000 and -400000, well inside an int.
    for (int i = 0; i < kSorted; ++i)
        from[(size_t)i] = (int)(original.position[(size_t)i].z * 40000.0f);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Restores the unsorted keys outside the timing, as SortByDepth does for its particles.
        keys = from;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::ClobberMemory();
    }
}
} // namespace

// Each cost is registered just before its floor, so the two results to compare stand next to each
// other in the report.
BENCHMARK(BillboardQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyQuadBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortByDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortKeysAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
