#pragma once
// The collider of a terrain: one height-field shape over its asset's heightmap, at the game
// object's world position (the transform's rotation and scale do not apply), rebuilt whenever the
// heightmap's height field is, and released when the asset is about to go. While the world plays,
// every tree whose prefab carries a capsule collider also gets a static upright capsule actor.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Terrain/Heightmap.h"

class TerrainData;

class TerrainCollider : public Collider, private HeightmapCollider
{
    CORVA_OBJECT_CLASS(TerrainCollider, Collider, 154)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    TerrainCollider(int memoryLabel, ObjectCreationMode mode);
    ~TerrainCollider() override;

    // "OnTerrainChanged" (TerrainChangedFlags).
    static void InitClass();

    void ResetToDefaults() override;
    bool SupportsMaterial() const override { return false; }
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override {}
    void Cleanup() override;
    void TransformChanged(int changeMask) override;
    void SetPoseFromTransform() override { UpdateShapePose(); }
    // (x − position.x) / width, (z − position.z) / length of the point over the terrain.
    Vector2f GetRaycastTexCoord(const Vector2f& barycentric, const Vector3f& point, int triangleIndex,
                                int uvSet) override;

    void UpdateShapePose();
    void OnTerrainChanged(int flags);
    void CreateTreeColliders();

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(PPtr<TerrainData> terrainData) { m_TerrainData = terrainData; }
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    const dynamic_array<PhysicsKit::Shape*>& GetTreeShapes() const { return m_TreeShapes; }
    bool IsInHeightmapList() const { return m_Node.IsInList(); }

private:
    void RebuildHeightmapShape() override { Create(nullptr); }
    void ReleaseTreeColliders();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders = true;
    HeightmapColliderNode m_Node;
    dynamic_array<PhysicsKit::Shape*> m_TreeShapes{kMemTerrain};
    // Of the terrain's world width and length, kept when the shape is built.
    float m_InverseWidth = 0.0f;
    float m_InverseLength = 0.0f;
};
