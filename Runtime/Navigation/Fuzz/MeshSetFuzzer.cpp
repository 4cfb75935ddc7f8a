// Feeds arbitrary bytes to the MSET loader as an asset's mesh data would reach it, then queries
// whatever it accepted: nothing may be read outside the bytes or the accepted tiles.

#include <cstdint>
#include <cstring>
#include <memory>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/MeshSet.h"
#include "Runtime/Navigation/NavigationAllocator.h"

// Each input gets its own mesh, and every path that created one destroys it before returning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static's initialiser runs once per process, before the first mesh exists, so no Detour
    // block is allocated by one allocator and freed by another.
    static const bool installed = (InstallNavigationAllocator(), true);
    (void)installed;
    // Exactly the input's bytes, so that a read past them is a read past the heap block.
    std::unique_ptr<UInt8[]> bytes(new UInt8[size ? size : 1]);
    // An empty input may come with a null pointer, which memcpy must not get.
    if (size)
        std::memcpy(bytes.get(), data, size);
    DetourMesh* mesh = DetourMesh::Create();
    if (!mesh)
        return 0;
    // A set with no tiles loads successfully without initialising the mesh, so the tile count has
    // to be checked before a query is built on it.
    if (dtStatusSucceed(LoadMeshSet(mesh, bytes.get(), size)) && mesh->CountLoadedTiles() > 0)
    {
        dtNavMeshQuery* query = dtAllocNavMeshQuery();
        if (query && dtStatusSucceed(query->init(mesh, 256)))
        {
            dtQueryFilter filter;
            const dtNavMesh& constMesh = *mesh;
            dtPolyRef first = 0, last = 0;
            float firstPoint[3] = {0, 0, 0}, lastPoint[3] = {0, 0, 0};
            // The cap of 64 slots bounds the time one input can take.
            for (int i = 0; i < constMesh.getMaxTiles() && i < 64; ++i)
            {
                const dtMeshTile* tile = constMesh.getTile(i);
                if (!tile || !tile->header)
                    continue;
                float centre[3], extents[3];
                for (int k = 0; k < 3; ++k)
                {
                    centre[k] = (tile->header->bmin[k] + tile->header->bmax[k]) * 0.5f;
                    // The extra 1 keeps the search box from being flat: a tile with equal bmin and
                    // bmax heights still gets a half height of 1.
                    extents[k] = (tile->header->bmax[k] - tile->header->bmin[k]) * 0.5f + 1.0f;
                }
                dtPolyRef ref = 0;
                float nearest[3];
                query->findNearestPoly(centre, extents, &filter, &ref, nearest);
                // Without a polygon, nearest holds no usable point.
                if (!ref)
                    continue;
                float height = 0;
                query->getPolyHeight(ref, nearest, &height);
                if (!first)
                {
                    first = ref;
                    std::memcpy(firstPoint, nearest, sizeof(nearest));
                }
                last = ref;
                std::memcpy(lastPoint, nearest, sizeof(nearest));
            }
            // With a single hit, first and last are the same polygon.
            if (first && last)
            {
                dtPolyRef path[64];
                int count = 0;
                query->findPath(first, last, firstPoint, lastPoint, &filter, path, &count, 64);
                float straight[3 * 16];
                int corners = 0;
                if (count > 0)
                    query->findStraightPath(firstPoint, lastPoint, path, count, straight, nullptr, nullptr, &corners, 16);
            }
        }
        dtFreeNavMeshQuery(query);
        // Reloading tile 0 runs the remove and add path on a mesh in use. The query is freed
        // before this because it points into the mesh.
        LoadTileFromMeshSet(mesh, bytes.get(), size, 0);
    }
    DetourMesh::Destroy(mesh);
    return 0;
}
