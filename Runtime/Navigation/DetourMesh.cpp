#include "Runtime/Navigation/DetourMesh.h"

#include <new>

#include "Runtime/Navigation/NavigationAllocator.h"

DetourMesh* DetourMesh::Create()
{
    void* memory = NavigationAllocate(sizeof(DetourMesh));
    return memory ? new (memory) DetourMesh() : nullptr;
}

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
