// One carving rebuild of one tile against the restore it starts from, in the same run: a 20 x 20
// floor baked as a single tile with a grid of pillars (a few hundred polygons), one box obstacle
// in the middle. "Restore" puts the baked tile back from the MSET container; "Carve" does that and
// cuts the obstacle out of it, as a rebuild does for every tile an obstacle touches.
// Run on one processor: taskset -c 13 build/Runtime/Navigation/CarvingBenchmark

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Navigation/Bake/NavMeshBaker.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/Carving/TileCarver.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/MeshSet.h"
#include "Runtime/Navigation/NavigationAllocator.h"

namespace
{
struct Scene
{
    Scene()
    {
        InstallNavigationAllocator();
        NavMeshBakeInput input;
        const float a[3] = {0, 0, 0}, b[3] = {20, 0, 0}, c[3] = {20, 0, 20}, d[3] = {0, 0, 20};
        input.AddQuad(a, b, c, d);
        for (float x = 1.5f; x < 19; x += 1.6f)
            for (float z = 1.5f; z < 19; z += 1.6f)
            {
                const float low[3] = {x, 0, z}, high[3] = {x + 0.3f, 2, z + 0.3f};
                input.AddBox(low, high);
            }
        NavMeshBakeSettings settings;
        settings.cellSize = 0.1f;
        BakedNavMesh baked;
        BakeNavMesh(input, settings, baked);
        set = WriteMeshSet(baked);
        mesh = DetourMesh::Create();
        LoadMeshSet(mesh, set.data(), set.size());
        std::memset(&record, 0, sizeof(record));
        record.matrix.SetIdentity();
        record.matrix.m_Data[12] = 10.2f;
        record.matrix.m_Data[13] = 0.5f;
        record.matrix.m_Data[14] = 9.7f;
        record.extents = Vector3f(1.1f, 1.0f, 0.9f);
        record.boundsMin = Vector3f(10.2f - 1.1f, -0.5f, 9.7f - 0.9f);
        record.boundsMax = Vector3f(10.2f + 1.1f, 1.5f, 9.7f + 0.9f);
    }
    ~Scene() { DetourMesh::Destroy(mesh); }

    int PolygonCount() const
    {
        const dtNavMesh& constMesh = *mesh;
        return constMesh.getTile(0)->header->polyCount;
    }

    std::vector<UInt8> set;
    DetourMesh* mesh = nullptr;
    CarveRecord record;
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void Restore(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
        LoadTileFromMeshSet(scene.mesh, scene.set.data(), scene.set.size(), 0);
    state.counters["polygons"] = scene.PolygonCount();
}

void Carve(benchmark::State& state)
{
    Scene& scene = GetScene();
    const CarveRecord* records[] = {&scene.record};
    int baked = scene.PolygonCount();
    for (auto _ : state)
    {
        LoadTileFromMeshSet(scene.mesh, scene.set.data(), scene.set.size(), 0);
        baked = scene.PolygonCount();
        if (CarveTile(*scene.mesh, 0, records, 1) != TileCarveResult::kCarved)
            state.SkipWithError("the obstacle cut nothing");
    }
    state.counters["polygons"] = baked;
    state.counters["carved polygons"] = scene.PolygonCount();
}
} // namespace

BENCHMARK(Restore)->Unit(benchmark::kMicrosecond);
BENCHMARK(Carve)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
