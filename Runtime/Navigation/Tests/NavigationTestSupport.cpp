/*
 * Sets up the engine for navigation tests, builds simple floor geometry in code, and turns it into
 * loaded assets. A test passes one of the geometry inputs to Bake, writes the result out as a mesh
 * set, and hands those bytes to MakeLoadedAsset. Bake starts the engine itself, while
 * MakeLoadedAsset relies on that having happened. The only shared state is the flag that keeps the
 * engine from being set up twice.
 */
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshModule.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

namespace NavigationTesting
{
void EnsureNavigationEngine()
{
    static bool done = false;
    // Runs on every call, ahead of the early return, because it concerns the calling thread and
    // not the process.
    GetMemoryManager().ThreadInitialize();
    if (done)
        return;
    done = true;
    // Must precede the terrain engine, which runs the initialisers of the classes registered by
    // then.
    RegisterNavMeshClasses();
    // The terrain test engine registers the terrain and rendering classes, numbers the messages,
    // runs every class initialiser (the navigation ones included) and builds the handler table.
    TerrainTesting::EnsureTerrainEngine();
}

namespace
{
// The corners go round the rectangle in order, as AddQuad's four points.
void Floor(NavMeshBakeInput& input, float x0, float z0, float x1, float z1, float y, UInt8 area = 0)
{
    const float a[3] = {x0, y, z0}, b[3] = {x1, y, z0}, c[3] = {x1, y, z1}, d[3] = {x0, y, z1};
    input.AddQuad(a, b, c, d, area);
}
} // namespace

NavMeshBakeInput FloorWithBoxHole()
{
    NavMeshBakeInput input;
    Floor(input, 0, 0, 10, 10, 0);
    const float mn[3] = {4, 0, 4}, mx[3] = {6, 3, 6};
    input.AddBox(mn, mx);
    return input;
}

NavMeshBakeInput TwoFloorsAndRamp()
{
    NavMeshBakeInput input;
    Floor(input, 0, 0, 6, 4, 0);
    Floor(input, 10, 0, 16, 4, 1.5f);
    // The ramp shares its end edges with both floors and climbs 1.5 over a length of 4.
    const float a[3] = {6, 0, 0}, b[3] = {10, 1.5f, 0}, c[3] = {10, 1.5f, 4}, d[3] = {6, 0, 4};
    input.AddQuad(a, b, c, d);
    return input;
}

NavMeshBakeInput LargeFloor()
{
    NavMeshBakeInput input;
    Floor(input, 0, 0, 20, 20, 0);
    return input;
}

NavMeshBakeSettings FourTileSettings()
{
    NavMeshBakeSettings settings;
    settings.cellSize = 0.2f;
    // 50 cells of 0.2 make tiles 10 wide, so a 20 x 20 floor splits into 2 x 2.
    settings.tileSize = 50;
    return settings;
}

NavMeshBakeInput FloorWithBand(UInt8 area)
{
    NavMeshBakeInput input;
    Floor(input, 0, 0, 4, 4, 0);
    Floor(input, 4, 0, 8, 4, 0, area);
    Floor(input, 8, 0, 12, 4, 0);
    return input;
}

NavMeshBakeInput FloorWithPatch(UInt8 area)
{
    NavMeshBakeInput input;
    // Five rectangles that meet edge to edge without overlapping.
    Floor(input, 0, 0, 12, 4, 0);
    Floor(input, 0, 8, 12, 12, 0);
    Floor(input, 0, 4, 2, 8, 0);
    Floor(input, 2, 4, 10, 8, 0, area);
    Floor(input, 10, 4, 12, 8, 0);
    return input;
}

BakedNavMesh Bake(const NavMeshBakeInput& input, const NavMeshBakeSettings& settings)
{
    EnsureNavigationEngine();
    BakedNavMesh baked;
    // EXPECT is used because ASSERT cannot return from a function with a result; after a failure
    // the caller still gets `baked`.
    EXPECT_TRUE(BakeNavMesh(input, settings, baked));
    return baked;
}

NavMesh* MakeLoadedAsset(const std::vector<UInt8>& meshSet, const char* name)
{
    auto* asset = static_cast<NavMesh*>(Object::Produce(NavMesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    asset->SetName(name);
    // The bytes must be in place before LoadData makes the mesh from them.
    asset->SetMeshData(meshSet.data(), meshSet.size());
    asset->LoadData();
    return asset;
}
} // namespace NavigationTesting
