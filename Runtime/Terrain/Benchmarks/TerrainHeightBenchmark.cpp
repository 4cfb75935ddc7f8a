// Height sampling as the navigation crowd's jobs do it: one million SampleHeight calls at random
// points of a 513 x 513 heightmap, against a plain loop that reads the nearest sample of the same
// array at the same points; once on one thread and once on four (no lock is taken, so the
// throughput should grow with the threads).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainModule.h"

namespace
{
constexpr int kSide = 513;
constexpr int kPoints = 1000000;
const Vector3f kScale(2.0f, 300.0f, 2.0f);
const Vector3f kOrigin(-100.0f, 5.0f, 40.0f);

struct Fixture
{
    TerrainData* terrain = nullptr;
    TerrainManager manager;
    std::vector<Vector3f> points;

    Fixture()
    {
        RegisterTerrainClasses();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        terrain = static_cast<TerrainData*>(Object::Produce(TerrainData::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        Heightmap& heightmap = terrain->GetHeightmap();
        heightmap.SetResolution(kSide, kSide, 5, kScale);
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z)
                heightmap.GetHeights()[(size_t)(z + x * kSide)] =
                    (SInt16)(20000.0 * std::sin(x * 0.05) * std::cos(z * 0.037));
        std::mt19937 random(513);
        std::uniform_real_distribution<float> across(0.0f, kScale.x * (kSide - 1));
        points.resize(kPoints);
        for (Vector3f& point : points)
            point = Vector3f(kOrigin.x + across(random), 0.0f, kOrigin.z + across(random));
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_SampleHeight(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Vector3f& point : fixture.points)
        {
            float height = 0.0f;
            fixture.manager.SampleHeight(fixture.terrain, kOrigin, point, height);
            sum += height;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_NearestSampleLoop(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const SInt16* heights = fixture.terrain->GetHeightmap().GetHeights().data();
    const float toSample = 1.0f / kScale.x;
    const float heightScale = kScale.y / 32766.0f;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Vector3f& point : fixture.points)
        {
            // Our own points, always inside the grid: the plain cast is safe here.
            const int x = (int)((point.x - kOrigin.x) * toSample + 0.5f);
            const int z = (int)((point.z - kOrigin.z) * toSample + 0.5f);
            sum += kOrigin.y + heights[z + x * kSide] * heightScale;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
} // namespace

BENCHMARK(BM_NearestSampleLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SampleHeight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NearestSampleLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(4);
BENCHMARK(BM_SampleHeight)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(4);

BENCHMARK_MAIN();
