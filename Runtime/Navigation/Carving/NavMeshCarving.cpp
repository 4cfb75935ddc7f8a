/*
 * Keeps a navigation mesh cut out around its obstacles, a whole tile at a time. UpdateWithAsset
 * first has CollectChanges refresh the records of changed obstacles and queue their old boxes,
 * then Rebuild walks the tiles and re-cuts or merely restores those that a record or a queued box
 * overlaps. Removal queues a box too, so an obstacle that is gone gets its ground back at the next
 * update. A record's index is also stored in its obstacle, and both must change together.
 */
#include "Runtime/Navigation/Carving/NavMeshCarving.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Navigation/Carving/TileCarver.h"
#include "Runtime/Navigation/MeshSet.h"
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
    // With four records and slot 1, record 3 is copied into place 1, its obstacle is told 1, and
    // the last place is dropped.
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
        // The old box has to be queued before the snapshot overwrites it; the new one needs no
        // queueing, since Rebuild tests the records themselves.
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
    // Leaving before CollectChanges keeps the queued boxes for an update that has a mesh.
    if (!asset || !asset->GetDetourMesh())
        return false;
    const bool changed = CollectChanges();
    if (!changed && m_DirtyBounds.empty())
        return false;
    const bool touched = Rebuild(*asset);
    // Cleared only after Rebuild, which reads them.
    m_DirtyBounds.clear();
    return touched;
}

namespace
{
AABB BoxOf(const Vector3f& min, const Vector3f& max)
{
    return AABB((min + max) * 0.5f, (max - min) * 0.5f);
}

// By translation x, z, y, then the larger obstacle first.
bool CarvesBefore(const CarveRecord* a, const CarveRecord* b)
{
    const Vector3f ta = a->matrix.GetPosition(), tb = b->matrix.GetPosition();
    if (ta.x != tb.x)
        return ta.x < tb.x;
    if (ta.z != tb.z)
        return ta.z < tb.z;
    if (ta.y != tb.y)
        return ta.y < tb.y;
    return SqrMagnitude(a->extents) > SqrMagnitude(b->extents);
}
} // namespace

void SortCarveRecords(dynamic_array<const CarveRecord*>& records)
{
    std::sort(records.begin(), records.end(), &CarvesBefore);
}

bool NavMeshCarving::Rebuild(NavMesh& asset)
{
    DetourMesh* mesh = asset.GetDetourMesh();
    const dtNavMesh& constMesh = *mesh;
    const dynamic_array<UInt8>& baked = asset.GetMeshData();
    dynamic_array<const CarveRecord*> touching(kMemTempAlloc);
    bool touched = false;
    for (int s = 0; s < constMesh.getMaxTiles(); ++s)
    {
        const dtMeshTile* tile = constMesh.getTile(s);
        if (!tile || !tile->header)
            continue;
        const dtMeshHeader& header = *tile->header;
        const float r = header.walkableRadius;
        // The walkable radius widens the tile: with x from 0 to 10 and a radius of 0.5, an
        // obstacle ending at -0.3 still counts as touching.
        const AABB tileBox = BoxOf(Vector3f(header.bmin[0] - r, header.bmin[1], header.bmin[2] - r),
                                   Vector3f(header.bmax[0] + r, header.bmax[1] + r, header.bmax[2] + r));
        touching.clear();
        for (const CarveRecord& record : m_Obstacles)
            if (IntersectAABBAABB(BoxOf(record.boundsMin, record.boundsMax), tileBox))
                touching.push_back(&record);
        if (!touching.empty())
        {
            // Swap-removal shuffles the records, so sorting gives the cuts an order that does not
            // depend on it.
            SortCarveRecords(touching);
            LoadTileFromMeshSet(mesh, baked.data(), baked.size(), s);
            CarveTile(*mesh, s, touching.data(), (int)touching.size());
            mesh->ReapplyBakedState(s);
            touched = true;
            continue;
        }
        for (const CarveBounds& bounds : m_DirtyBounds)
        {
            if (!IntersectAABBAABB(BoxOf(bounds.min, bounds.max), tileBox))
                continue;
            LoadTileFromMeshSet(mesh, baked.data(), baked.size(), s);
            mesh->ReapplyBakedState(s);
            touched = true;
            // One overlapping box is enough, since the whole tile is restored.
            break;
        }
    }
    if (touched)
        mesh->IncrementChangeCounter();
    return touched;
}
