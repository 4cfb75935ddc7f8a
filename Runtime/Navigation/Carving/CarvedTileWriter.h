#pragma once
// Writes a working mesh back out as Detour tile data, in the layout Detour's addTile and the
// asset loader read: the restored tile's header with new counts, vertices, polygons (ground
// first, then the off-mesh connections), room for the links Detour makes, detail meshes, detail
// vertices and triangles, no bounding-volume tree, and the off-mesh connection records. The
// restored tile's own off-mesh connections are kept; further (run-time) connections may follow.

#include <recastnavigation/DetourNavMesh.h>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/Vector3.h"

class CarveMesh;

struct ExtraOffMeshConnection
{
    float start[3];
    float end[3];
    float radius;
    UInt8 area;
    UInt16 flags;
    bool bidirectional;
    UInt32 userId;
};

// Portal values of open edges on the tile border, by the border they lie on.
enum CarvePortal : UInt16
{
    kPortalPositiveX = 0x8000,
    kPortalPositiveZ = 0x8002,
    kPortalNegativeX = 0x8004,
    kPortalNegativeZ = 0x8006,
};

// How many polygons a tile of the mesh may hold: its references have room for no more (Detour
// does not check that a tile it adds stays within them).
int MaxPolygonsPerTile(const dtNavMesh& mesh);

// The side Detour files a connection's far end under: 0xFF inside the tile's x-z box, else the
// neighbour direction (0 +x, 1 +x+z, 2 +z, ... 7 +x-z).
UInt8 ClassifyOffMeshEnd(const float* point, const float* bmin, const float* bmax);

// The first `kept` of the restored tile's off-mesh connections (all when negative) follow the
// ground polygons, then the extra ones. Null (and size 0) when the heap refuses; the data comes
// from NavigationAllocate.
UInt8* BuildCarvedTileData(const CarveMesh& mesh, const dtMeshTile& restored, const Vector3f& centre, int kept,
                           const ExtraOffMeshConnection* extra, int extraCount, int& outSize);
