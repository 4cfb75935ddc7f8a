#pragma once
// The carving state of the navigation manager: one record per carving obstacle and the world
// boxes to restore at the next rebuild. A rebuild restores every tile that touches a carving
// obstacle (or the old place of a changed one) from the asset's baked data and cuts the
// obstacles out of it again, so the baked data is never changed and every carve starts clean.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

class NavMesh;
class NavMeshObstacle;
class DetourMesh;

struct CarveRecord
{
    Matrix4x4f matrix;
    Vector3f extents;
    Vector3f boundsMin;
    Vector3f boundsMax;
    NavMeshObstacle* obstacle;
};

struct CarveBounds
{
    Vector3f min;
    Vector3f max;
};

// The order a tile's obstacles are cut in: by translation x, then z, then y, the larger local
// extents first where the translations are equal.
void SortCarveRecords(dynamic_array<const CarveRecord*>& records);

class NavMeshCarving
{
public:
    NavMeshCarving() = default;
    NavMeshCarving(const NavMeshCarving&) = delete;
    NavMeshCarving& operator=(const NavMeshCarving&) = delete;

    // Appends a zeroed record naming the obstacle; slot = its index.
    void AddObstacle(NavMeshObstacle& obstacle, int& slot);
    // Marks the record's world bounds for restoring, swap-removes it (the moved obstacle's slot
    // follows) and sets slot to -1.
    void RemoveObstacle(int& slot);

    // A freshly loaded mesh is as baked: nothing of an earlier mesh is left to restore.
    void ClearDirtyBounds() { m_DirtyBounds.clear(); }

    // The frame's step on the scene's navigation mesh: true when a tile was restored or carved.
    bool Update();
    // The same step on the given asset (the tests and the benchmark name theirs).
    bool UpdateWithAsset(NavMesh* asset);

    int GetObstacleCount() const { return (int)m_Obstacles.size(); }
    const CarveRecord& GetRecord(int slot) const { return m_Obstacles[(size_t)slot]; }
    int GetDirtyBoundsCount() const { return (int)m_DirtyBounds.size(); }

private:
    bool CollectChanges();
    bool Rebuild(NavMesh& asset);

    dynamic_array<CarveRecord> m_Obstacles{kMemDynamicArray};
    dynamic_array<CarveBounds> m_DirtyBounds{kMemDynamicArray};
};
