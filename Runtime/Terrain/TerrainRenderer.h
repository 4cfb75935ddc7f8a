#pragma once
// Draws the heightmap of one terrain for one camera as a quadtree of 17 x 17 vertex patches:
// each frame the patches are chosen from the camera position and a screen-space error bound,
// adjacent drawn patches are kept within one level of each other (across neighbouring terrains
// too), and one one-frame renderer per drawn patch and material is queued on the camera. Patch
// buffers are made when first drawn, refilled only when needed and reused last in, first out.

#include <set>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainPatchNode.h"

class Camera;
class SplatMaterials;
class TerrainData;
class VBO;
namespace Corva
{
class Material;
}

class TerrainRenderer : public HeightmapNeighbors
{
public:
    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    // Null for a missing side. A neighbour with another number of levels is treated as missing
    // (its patch coordinates do not line up with ours), with one warning per pair.
    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);
    void ComputeLODParameters(Camera* camera, int lodLimit, float pixelError, float basemapDistance);
    // The same from plain values (the camera's position, field of view, near distance and
    // viewport height), for callers without a camera.
    void ComputeLODParameters(const Vector3f& cameraPosition, float fieldOfView, float nearClip,
                              float viewportHeight, int lodLimit, float pixelError, float basemapDistance);
    void EnforceNeighborLOD();
    void Render(Camera* camera, int layer, bool castShadows, Corva::Material* templateMaterial);
    void ReloadPrecomputedError();
    void ReloadAll();
    void UnloadVBOs();
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    int GetLightmapIndex() const { return m_LightmapIndex; }

    TerrainPatchNode* FindNode(int x, int y, int level);
    // Also answers the renderer that holds the node (this one or a neighbour).
    TerrainPatchNode* FindNode(int x, int y, int level, TerrainRenderer*& holder);
    // Bit i set: the same-level neighbour in direction i (left, right, top, bottom) is missing or
    // split or drawn; clear: it is hidden, so that side meets a coarser patch.
    int GetEdgeMask(const TerrainPatchNode& node);

    VBO* AcquireMesh();
    void ReleaseNodeMesh(TerrainPatchNode& node);

    // Called by the queued patch renderer when the render loop draws it.
    void RenderPatch(TerrainPatchNode& node, const class ShaderChannelBindings& channels);

    const HeightmapNeighbors* GetNeighbor(Side side) const override;
    const Heightmap* GetNeighborHeightmap() const override;

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    const Vector3f& GetPosition() const { return m_Position; }
    int GetLevels() const { return m_Levels; }
    dynamic_array<TerrainPatchNode>& GetNodes() { return m_Nodes; }
    TerrainPatchNode& GetRoot() { return m_Nodes[m_Nodes.size() - 1]; }
    int GetFreeBufferCount() const { return (int)m_FreeBuffers.size(); }
    VBO* GetFreeBuffer(int index) const { return m_FreeBuffers[(size_t)index]; }
    float GetErrorScale() const { return m_ErrorScale; }
    float GetBasemapDistanceSquared() const { return m_BasemapDistanceSquared; }
    int GetLODLimit() const { return m_LODLimit; }

private:
    void InitializeNodes();
    int NodeIndex(int x, int y, int level) const;
    TerrainPatchNode* Child(const TerrainPatchNode& node, int child);
    TerrainPatchNode* Parent(const TerrainPatchNode& node);
    void SelectLOD(TerrainPatchNode& node);
    void SetSubtreeMode(TerrainPatchNode& node, int mode);
    void EnforceNeighborLOD(TerrainPatchNode& node);
    void ForceSplit(TerrainPatchNode& node);
    void RenderNode(TerrainPatchNode& node);
    void ReleaseSubtree(TerrainPatchNode& node);
    void DrawNode(TerrainPatchNode& node);
    float DistanceSquared(const TerrainPatchNode& node) const;
    TerrainRenderer* Checked(TerrainRenderer* neighbor);
    Heightmap* GetHeightmap() const;

    TerrainRenderer* m_Top = nullptr;
    TerrainRenderer* m_Right = nullptr;
    TerrainRenderer* m_Bottom = nullptr;
    TerrainRenderer* m_Left = nullptr;
    dynamic_array<TerrainPatchNode> m_Nodes;
    int m_Levels = 0;
    SplatMaterials* m_SplatMaterials = nullptr;
    Vector3f m_Position;
    UInt8 m_CastShadows = 0;
    Vector3f m_CameraPosition{0, 0, 0};
    int m_LODLimit = 0;
    float m_ErrorScale = 1.0f;
    float m_BasemapDistanceSquared = 0.0f;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Corva::Material* m_BasemapMaterial = nullptr;
    int m_SplatMaterialCount = 0;
    Corva::Material** m_SplatMaterialArray = nullptr;
    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex = -1;
    dynamic_array<VBO*> m_FreeBuffers;
    std::set<const TerrainRenderer*> m_WarnedNeighbors;
};
