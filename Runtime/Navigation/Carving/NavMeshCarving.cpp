#include "Runtime/Navigation/Carving/NavMeshCarving.h"

#include <cstring>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"

void NavMeshCarving::AddObstacle(NavMeshObstacle& obstacle, int& slot)
{
    CarveRecord record;
    std::memset(&record, 0, sizeof(record));
    record.obstacle = &obstacle;
    slot = (int)m_Obstacles.size();
    m_Obstacles.push_back(record);
}

void NavMeshCarving::RemoveObstacle(int& slot)
{
    if (slot < 0 || slot >= (int)m_Obstacles.size())
    {
        slot = -1;
        return;
    }
    const CarveRecord& removed = m_Obstacles[(size_t)slot];
    m_DirtyBounds.push_back(CarveBounds{removed.boundsMin, removed.boundsMax});
    const size_t last = m_Obstacles.size() - 1;
    if ((size_t)slot != last)
    {
        m_Obstacles[(size_t)slot] = m_Obstacles[last];
        m_Obstacles[(size_t)slot].obstacle->GetCarvingSlot() = slot;
    }
    m_Obstacles.pop_back();
    slot = -1;
}

bool NavMeshCarving::Update()
{
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    NavMesh* asset = settings ? settings->GetNavMesh().Resolve() : nullptr;
    return UpdateWithAsset(asset);
}

bool NavMeshCarving::CollectChanges()
{
    bool changed = false;
    for (CarveRecord& record : m_Obstacles)
    {
        if (!record.obstacle->NeedsCarving())
            continue;
        m_DirtyBounds.push_back(CarveBounds{record.boundsMin, record.boundsMax});
        record.obstacle->SnapshotForCarving(record.matrix, record.extents);
        AABB world;
        TransformMinMaxAABB(AABB(Vector3f(0, 0, 0), record.extents), record.matrix, world);
        record.boundsMin = world.GetMin();
        record.boundsMax = world.GetMax();
        changed = true;
    }
    return changed;
}

bool NavMeshCarving::UpdateWithAsset(NavMesh* asset)
{
    if (!asset || !asset->GetDetourMesh())
        return false;
    const bool changed = CollectChanges();
    if (!changed && m_DirtyBounds.empty())
        return false;
    const bool touched = Rebuild(*asset);
    m_DirtyBounds.clear();
    return touched;
}

bool NavMeshCarving::Rebuild(NavMesh&)
{
    // Tiles are restored and cut by the carving pass.
    return false;
}
