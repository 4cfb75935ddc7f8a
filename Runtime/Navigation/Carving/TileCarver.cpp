/*
 * Turns the obstacle records into hulls, copies the tile's polygons into a CarveMesh around the
 * tile's centre, and cuts each hull in turn out of what the earlier ones left. A polygon that a
 * hull overlaps is replaced by the merged pieces lying outside the overlap. New tile data is built
 * and swapped in only when something was cut, so the exits before the swap leave the mesh as it
 * was.
 */
#include "Runtime/Navigation/Carving/TileCarver.h"

#include <recastnavigation/DetourStatus.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/Carving/CarveGeometry.h"
#include "Runtime/Navigation/Carving/CarveMesh.h"
#include "Runtime/Navigation/Carving/CarvePieces.h"
#include "Runtime/Navigation/Carving/CarvedTileWriter.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/NavigationAllocator.h"

TileCarveResult CarveTile(dtNavMesh& mesh, int slot, const CarveRecord* const* records, int count)
{
    const dtNavMesh& constMesh = mesh;
    const dtMeshTile* tile = constMesh.getTile(slot);
    if (!tile || !tile->header)
        return TileCarveResult::kFailed;
    const dtMeshHeader& header = *tile->header;
    const Vector3f centre((header.bmin[0] + header.bmax[0]) * 0.5f, (header.bmin[1] + header.bmax[1]) * 0.5f,
                          (header.bmin[2] + header.bmax[2]) * 0.5f);
    const float r = header.walkableRadius;
    const float h = header.walkableHeight;

    dynamic_array<CarveHull> hulls(kMemTempAlloc);
    hulls.reserve((size_t)count);
    for (int i = 0; i < count; ++i)
    {
        CarveHull hull;
        if (BuildCarveHull(records[i]->matrix, records[i]->extents, records[i]->boundsMin, records[i]->boundsMax,
                           centre, r, h, hull))
            hulls.push_back(hull);
    }

    CarveMesh carve;
    carve.CopyTile(*tile, centre, true);
    bool cut = false;
    dynamic_array<CarvePiece> pieces(kMemTempAlloc);
    for (const CarveHull& hull : hulls)
    {
        const int existing = carve.GetPolygonCount();
        int j = 0;
        // The polygon count is read before pieces are added, which limits the pass to as many
        // steps as there were polygons; j moves on only when nothing was removed.
        for (int processed = 0; processed < existing; ++processed)
        {
            Vector3f polygon[6];
            const int m = carve.GatherVertices(j, polygon);
            Vector3f inside[kCarveClipCapacity];
            const int k = ClipPolygonByHull(polygon, m, hull, inside);
            if (k == 0)
            {
                ++j;
                continue;
            }
            pieces.clear();
            SubtractConvex(polygon, m, inside, k, pieces);
            MergePieces(pieces);
            const int source = carve.GetSource(j);
            carve.RemovePolygon(j);
            for (const CarvePiece& piece : pieces)
                carve.AddCarvedPolygon(piece.vertices, piece.count, source, 1);
            cut = true;
        }
    }
    if (!cut)
        return TileCarveResult::kUncut;
    carve.Finish();
    // More pieces than the tile's references can name: the tile stays as restored.
    if (carve.GetPolygonCount() + header.offMeshConCount > MaxPolygonsPerTile(mesh))
        return TileCarveResult::kUncut;

    int size = 0;
    // Built while the old tile is still in place, because the writer reads from it; the reference
    // is taken before the removal too, so that addTile can give it to the new tile.
    UInt8* data = BuildCarvedTileData(carve, *tile, centre, -1, nullptr, 0, size);
    const dtTileRef ref = constMesh.getTileRef(tile);
    mesh.removeTile(ref, nullptr, nullptr);
    if (!data)
        return TileCarveResult::kFailed;
    if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, ref, nullptr)))
    {
        // With DT_TILE_FREE_DATA the mesh owns the data only once addTile succeeds; after a
        // failure it has to be freed here.
        NavigationFree(data);
        return TileCarveResult::kFailed;
    }
    return TileCarveResult::kCarved;
}
