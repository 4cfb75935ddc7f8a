/*
 * Finds the ground height under a position by searching two kinds of surface and keeping the
 * result with the smaller vertical distance. GetHeight raises the position once and gives the same
 * raised point to the detail and the terrain search, so their distances can be compared. Each
 * search goes through its candidates, remembers the closest height and writes its output only when
 * it found one. Queries change no member, so they can come in any order.
 */
#include "Runtime/Navigation/HeightMeshQuery.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
// Rounding can put a point on a shared edge just outside both triangles; the slack lets at least
// one of them accept it. It is relative to the triangle: along an edge of 10 units it is about
// 0.001 units.
constexpr float kBarycentricTolerance = 1e-4f;
}

// Solves p = a + u(c - a) + v(b - a) in x/z and applies u and v to the heights; p[1] is not read.
// With a = (0,0,0), b = (0,1,4), c = (4,2,0) and p at x = 1, z = 1, both weights are 0.25 and the
// height is 2 × 0.25 + 1 × 0.25 = 0.75. outHeight stays untouched on failure.
bool ClosestHeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& outHeight)
{
    // e0 leads to c and e1 to b, so u weighs c and v weighs b; the height formula below depends on
    // this pairing.
    const float e0x = c[0] - a[0], e0z = c[2] - a[2];
    const float e1x = b[0] - a[0], e1z = b[2] - a[2];
    const float px = p[0] - a[0], pz = p[2] - a[2];
    const float d00 = e0x * e0x + e0z * e0z;
    const float d01 = e0x * e1x + e0z * e1z;
    const float d02 = e0x * px + e0z * pz;
    const float d11 = e1x * e1x + e1z * e1z;
    const float d12 = e1x * px + e1z * pz;
    // This is the square of twice the area in x/z, so the winding doesn't matter. The negated
    // comparison below also turns away a NaN.
    const float denominator = d00 * d11 - d01 * d01;
    // A triangle without area in x/z has no point inside it.
    if (!(std::fabs(denominator) > 0.0f))
        return false;
    const float u = (d11 * d02 - d01 * d12) / denominator;
    const float v = (d00 * d12 - d01 * d02) / denominator;
    if (u >= -kBarycentricTolerance && v >= -kBarycentricTolerance && u + v <= 1.0f + kBarycentricTolerance)
    {
        outHeight = a[1] + (c[1] - a[1]) * u + (b[1] - a[1]) * v;
        return true;
    }
    return false;
}

HeightMeshQuery::HeightMeshQuery(const dynamic_array<HeightmapData>* heightmaps, float verticalOffset)
    : m_Heightmaps(heightmaps), m_VerticalOffset(verticalOffset)
{
}

bool HeightMeshQuery::GetDetailHeight(const dtMeshTile* tile, const dtPoly* poly, const float* point,
                                      float& outHeight) const
{
    if (!tile || !tile->header || !poly)
        return false;
    // The index comes from pointer distance, so poly must point into this tile's own array.
    // Polygons at or past detailMeshCount have no detail triangles to search.
    const long polyIndex = poly - tile->polys;
    if (polyIndex < 0 || polyIndex >= tile->header->detailMeshCount)
        return false;
    const dtPolyDetail& detail = tile->detailMeshes[polyIndex];
    const int detailVertCount = tile->header->detailVertCount;
    const int detailTriCount = tile->header->detailTriCount;
    float bestDistance = std::numeric_limits<float>::infinity();
    bool found = false;
    for (int t = 0; t < detail.triCount; ++t)
    {
        const long triIndex = (long)detail.triBase + t;
        // Indices only grow from here, so the remaining triangles would be outside too.
        if (triIndex >= detailTriCount)
            break;
        // Four bytes per triangle: three corner indices, then edge flags that aren't needed here.
        const unsigned char* tri = &tile->detailTris[triIndex * 4];
        const float* corners[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k)
        {
            if (tri[k] < poly->vertCount)
            {
                corners[k] = &tile->verts[poly->verts[tri[k]] * 3];
                continue;
            }
            // Indices past the polygon's own vertices name detail vertices; one that points
            // outside the tile's detail vertices makes the triangle unusable.
            const long vertex = (long)detail.vertBase + tri[k] - poly->vertCount;
            if (vertex >= detailVertCount)
            {
                inside = false;
                break;
            }
            corners[k] = &tile->detailVerts[vertex * 3];
        }
        if (!inside)
            continue;
        float height = 0.0f;
        if (!ClosestHeightOnTriangle(point, corners[0], corners[1], corners[2], height))
            continue;
        const float distance = std::fabs(point[1] - height);
        // The strict comparison keeps the first of two equally near surfaces, and a NaN distance
        // never wins.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            outHeight = height;
            found = true;
        }
    }
    return found;
}

bool HeightMeshQuery::GetTerrainHeight(const float* point, float& outHeight) const
{
    ITerrainManager* terrains = GetITerrainManager();
    if (!m_Heightmaps || !terrains || m_Heightmaps->empty())
        return false;
    const Vector3f query(point[0], point[1], point[2]);
    float bestDistance = std::numeric_limits<float>::infinity();
    bool found = false;
    for (const HeightmapData& entry : *m_Heightmaps)
    {
        Object* terrainData = InstanceIDToObjectThreadSafe(entry.terrainData.GetInstanceID());
        float height = 0.0f;
        // An entry whose terrain can't be resolved or gives no sample is passed over, and the
        // others still count.
        if (!terrainData || !terrains->SampleHeight(terrainData, entry.position, query, height))
            continue;
        const float distance = std::fabs(height - query.y);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            outHeight = height;
            found = true;
        }
    }
    return found;
}

dtStatus HeightMeshQuery::GetHeight(const dtMeshTile* tile, const dtPoly* poly, const float* position,
                                    float* outHeight) const
{
    const float point[3] = {position[0], position[1] + m_VerticalOffset, position[2]};
    float detailHeight = 0.0f;
    float terrainHeight = 0.0f;
    const bool haveDetail = GetDetailHeight(tile, poly, point, detailHeight);
    const bool haveTerrain = GetTerrainHeight(point, terrainHeight);
    if (haveDetail && haveTerrain)
    {
        // A tie goes to the terrain, the finer surface.
        *outHeight = std::fabs(detailHeight - point[1]) < std::fabs(terrainHeight - point[1]) ? detailHeight
                                                                                            : terrainHeight;
        return DT_SUCCESS;
    }
    if (haveDetail || haveTerrain)
    {
        *outHeight = haveDetail ? detailHeight : terrainHeight;
        return DT_SUCCESS;
    }
    *outHeight = position[1];
    return DT_FAILURE;
}
