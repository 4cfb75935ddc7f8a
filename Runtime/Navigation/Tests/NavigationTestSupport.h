#pragma once
// Geometry the navigation tests bake with Recast, and the engine set up the way start-up sets
// the navigation module up.

#include <vector>

#include "Runtime/Navigation/Bake/NavMeshBaker.h"

class NavMesh;

namespace NavigationTesting
{
// Registers the navigation classes and routes Detour's allocator, once.
void EnsureNavigationEngine();

// A 10 x 10 floor at y = 0 from (0, 0) with a 2 x 2 box standing in its middle (x and z 4-6).
NavMeshBakeInput FloorWithBoxHole();
// A low floor (x 0-6, y 0) and a high floor (x 10-16, y 1.5) joined by a ramp (x 6-10), all 4 deep.
NavMeshBakeInput TwoFloorsAndRamp();
// A 20 x 20 floor, baked in 4 tiles by FourTileSettings.
NavMeshBakeInput LargeFloor();
NavMeshBakeSettings FourTileSettings();
// A 12 x 4 floor whose middle band (x 4-8) is area `area`, around the default area 0.
NavMeshBakeInput FloorWithBand(UInt8 area);

// A 12 x 12 floor with a patch of area `area` across its middle (x 2-10, z 4-8), default area 0
// around it, so that the straight way from (6, 1) to (6, 11) crosses the patch and a way round it
// exists on either side.
NavMeshBakeInput FloorWithPatch(UInt8 area);

// Bakes or fails the test.
BakedNavMesh Bake(const NavMeshBakeInput& input, const NavMeshBakeSettings& settings = NavMeshBakeSettings());

// A registered navigation-mesh asset of that name holding the MSET bytes, loaded (its Detour mesh
// made). Destroy it with DestroySingleObject.
NavMesh* MakeLoadedAsset(const std::vector<UInt8>& meshSet, const char* name);
} // namespace NavigationTesting
