#pragma once
// Ground heights for agents standing on a navigation polygon: the polygon's detail triangles and
// the terrains the asset names, whichever lies nearer to the query point. The crowd asks it from
// its job threads, so it only reads Detour data and the asset's heightmap list and resolves
// terrains through the thread-safe instance lookup.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourStatus.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/HeightmapData.h"

class HeightMeshQuery
{
public:
    // heightmaps is the asset's own array, read at every query; verticalOffset raises the query
    // point (the tile's walkable climb × 1.05).
    HeightMeshQuery(const dynamic_array<HeightmapData>* heightmaps, float verticalOffset);
    virtual ~HeightMeshQuery() = default;

    // Success with the height, or failure with position[1] unchanged in outHeight.
    virtual dtStatus GetHeight(const dtMeshTile* tile, const dtPoly* poly, const float* position,
                               float* outHeight) const;

    bool GetDetailHeight(const dtMeshTile* tile, const dtPoly* poly, const float* point, float& outHeight) const;
    bool GetTerrainHeight(const float* point, float& outHeight) const;
    float GetVerticalOffset() const { return m_VerticalOffset; }

private:
    const dynamic_array<HeightmapData>* m_Heightmaps;
    float m_VerticalOffset;
};

// The height of triangle (a, b, c) below or above p in x/z, when p lies inside it within 1e-4 in
// barycentric terms.
bool ClosestHeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& outHeight);
