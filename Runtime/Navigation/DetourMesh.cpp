/*
 * Creates and destroys the mesh in navigation memory, counts its tiles and owns the small query
 * used for snapping, which is made on first use.
 */
#include "Runtime/Navigation/DetourMesh.h"

#include <new>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Navigation/NavigationAllocator.h"

namespace
{
// The snapping searches look at a few polygons only.
constexpr int kSnapQueryNodes = 64;
} // namespace

DetourMesh* DetourMesh::Create()
{
    void* memory = NavigationAllocate(sizeof(DetourMesh));
    return memory ? new (memory) DetourMesh() : nullptr;
}

// Undoes the placement new in Create by hand: destructor first, then the memory.
void DetourMesh::Destroy(DetourMesh* mesh)
{
    if (!mesh)
        return;
    mesh->~DetourMesh();
    NavigationFree(mesh);
}

int DetourMesh::CountLoadedTiles() const
{
    int count = 0;
    const dtNavMesh& self = *this;
    for (int i = 0; i < self.getMaxTiles(); ++i)
    {
        const dtMeshTile* tile = self.getTile(i);
        if (tile && tile->header)
            ++count;
    }
    return count;
}

DetourMesh::~DetourMesh()
{
    // Null when no search was ever made, which Detour accepts.
    dtFreeNavMeshQuery(m_Query);
}

dtNavMeshQuery* DetourMesh::Query()
{
    if (!m_Query)
    {
        m_Query = dtAllocNavMeshQuery();
        // A query that fails to initialise is dropped, so the next call tries again.
        if (m_Query && dtStatusFailed(m_Query->init(this, kSnapQueryNodes)))
        {
            dtFreeNavMeshQuery(m_Query);
            m_Query = nullptr;
        }
    }
    return m_Query;
}
