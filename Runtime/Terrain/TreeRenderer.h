#pragma once
// The trees of one terrain as one camera draws them: a spatial tree over the instances, one
// renderer per sub mesh of every tree made once per tree set (near trees are handed to the
// camera's own culling as mesh trees), and the cull that sorts each tree into mesh tree,
// billboard or nothing by its horizontal distance from the camera.

#include <cstdint>

#include "Runtime/Camera/Culling/SceneNode.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/LinearBlockAllocator.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

class Camera;
class ImposterRenderTexture;
class Light;
namespace Corva
{
class Material;
}
struct Quaternionf;
struct Vector4f;
class Mesh;
class TreeDatabase;
class TreeNode;
class TreeMeshIntermediateRenderer;
struct Plane;

class TreeRenderer
{
public:
    static constexpr int kLeafLimit = 500;
    // Four vertices a tree under 16-bit indices: a billboard mesh holds at most this many trees.
    static constexpr size_t kMaxBillboardsPerMesh = 16384;

    TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // One camera's frame: the distances, the cull, the light slots, the billboard draws and the
    // properties of every mesh tree's renderers (the camera collects those afterwards).
    void Render(Camera& camera, const dynamic_array<Light*>& lights, float billboardStart, float treeDistance,
                float crossFadeLength, int layer);
    // Up to four directional lights' directions and colours on the global sheet for the tree shaders.
    static void PublishLights(const dynamic_array<Light*>& lights);
    // The five camera vectors every billboard draw shares (left as they were without imposters).
    void UpdateBillboardCameraProperties(Camera& camera);
    // Queues a billboard mesh for the camera, reading the shared block itself.
    static void DrawBillboardMesh(Mesh& mesh, Corva::Material* material, int layer, Camera& camera,
                                  ShaderPropertyBlock& block);
    // The frame's layer, shadows, lightmap index and a copy of block on one mesh-tree renderer.
    static void SubmitMeshTreeRenderer(SceneNode& entry, int layer, bool shadows, int lightmapIndex,
                                       const ShaderPropertyBlock& block);
    Corva::Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    // Trees drawn as billboards in the last frame: those of the visible nodes and the loose ones.
    size_t GetBillboardCount() const;
    const ShaderPropertyBlock& GetBillboardProperties() const { return m_BillboardProperties; }

    // After the tree set or the prototypes changed: a fresh spatial tree and fresh renderers.
    void ReloadTrees();
    // This frame's mesh trees' renderers and their world bounds, appended to the camera's lists.
    void CollectTreeRenderers(dynamic_array<SceneNode>& entries, dynamic_array<AABB>& bounds) const;
    // Sorts the trees under node: near ones into the mesh trees, far single ones into billboards,
    // whole far leaves into the visible billboard nodes.
    void CullNode(TreeNode* node, const Plane* frustumPlanes, dynamic_array<int32_t>& billboards,
                  const Vector3f& cameraPosition);
    // A visible whole-leaf billboard node: its meshes made on first activation, kept visible.
    void ActivateBillboardNode(TreeNode& node);
    // Writes the billboard vertices of count trees (at most kMaxBillboardsPerMesh) into mesh, and
    // their triangles in list order when withIndices.
    void GenerateBillboardMesh(Mesh& mesh, const int32_t* trees, size_t count, bool withIndices);
    // The node's triangles back to front for its sortCode (list order for code 4).
    void SortBillboardNode(TreeNode& node);
    // The single far trees of the cull, farthest first, into the loose billboard meshes; returns
    // how many meshes hold them this frame.
    size_t GenerateLooseBillboards(dynamic_array<int32_t>& billboards);
    const dynamic_array<Mesh*>& GetLooseBillboardMeshes() const { return m_LooseBillboardMeshes; }
    ImposterRenderTexture* GetImposter() const { return m_Imposter; }

    // Squared distances of the frame's cull: trees nearer than sqrMeshDistance are meshes, none
    // at or beyond sqrMaxDistance is drawn.
    void SetCullDistances(float sqrMeshDistance, float sqrMaxDistance);
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    // The frame's distances from the terrain's settings. Without imposters no tree is a
    // billboard: meshes are drawn up to the billboard start and nothing beyond.
    void SetDistances(float billboardStart, float treeDistance, float crossFadeLength, bool imposterEnabled);
    float GetSqrMeshDistance() const { return m_SqrMeshDistance; }
    float GetSqrMaxDistance() const { return m_SqrMaxDistance; }
    float GetBillboardStart() const { return m_BillboardStart; }
    float GetCrossFadeLength() const { return m_CrossFadeLength; }

    // 1 nearer than the billboard start, easing to 0 across the cross-fade band.
    static float ComputeTreeAlpha(float start, float fade, float sqrDistance);
    // How far a fading mesh tree is squashed towards its billboard plane.
    static float ComputeSquashAmount(float alpha) { return alpha + 0.04f * (1.0f - alpha); }
    // Per channel ((color * (lightmapColor + 1)) >> 8) / 255.
    static void ComputeTreeTint(const uint8_t color[4], const uint8_t lightmapColor[4], float out[4]);
    // The bend of one tree: a wobble from noise over time and position, then a lean of 7 degrees
    // per unit of horizontal wind about the horizontal axis across the wind.
    static Quaternionf ComputeBendRotation(const Vector4f& wind, float alpha, float bendFactor,
                                           const Vector3f& position, float time);

    bool IsActive() const { return m_Database != nullptr; }
    TreeNode* GetRoot() const { return m_Root; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    const dynamic_array<int32_t>& GetMeshTrees() const { return m_MeshTrees; }
    dynamic_array<int32_t>& GetMeshTrees() { return m_MeshTrees; }
    const dynamic_array<TreeNode*>& GetVisibleNodes() const { return m_VisibleNodes; }
    const dynamic_array<SceneNode>& GetRenderers() const { return m_Renderers; }
    const dynamic_array<AABB>& GetRendererBounds() const { return m_RendererBounds; }
    struct InstanceRenderers
    {
        int32_t first;
        int32_t count;
    };
    const dynamic_array<InstanceRenderers>& GetInstanceRenderers() const { return m_InstanceRenderers; }
    size_t GetRendererBlockCount() const { return m_RendererAllocator.GetBlockCount(); }

private:
    void CreateInstanceRenderers(int treeIndex);
    void ClearInstanceRenderers();
    void BuildTree();
    Vector3f GetTreeWorldPosition(int treeIndex) const;
    void SetBillboardIndices(Mesh& mesh, const int32_t* order, size_t count);
    void BindImposterTexture();

    TreeDatabase* m_Database = nullptr;
    Corva::Material* m_BillboardMaterial = nullptr;
    int m_BillboardMaterialID = 0;
    ShaderPropertyBlock m_BillboardProperties;
    Vector3f m_TerrainSize{0, 0, 0};
    Vector3f m_TerrainPosition{0, 0, 0};
    TreeNode* m_Root = nullptr;
    float m_SqrMaxDistance = 0.0f;
    float m_CrossFadeLength = 0.0f;
    float m_SqrMeshDistance = 0.0f;
    float m_BillboardStart = 0.0f;
    int m_LightmapIndex = -1;
    size_t m_LooseBillboardCount = 0;
    dynamic_array<Mesh*> m_LooseBillboardMeshes{kMemTerrain};
    ImposterRenderTexture* m_Imposter = nullptr;
    dynamic_array<int32_t> m_MeshTrees{kMemTerrain};
    dynamic_array<TreeNode*> m_VisibleNodes{kMemTerrain};
    LinearBlockAllocator m_RendererAllocator{8192, kMemTerrain};
    dynamic_array<SceneNode> m_Renderers{kMemTerrain};
    dynamic_array<AABB> m_RendererBounds{kMemTerrain};
    dynamic_array<InstanceRenderers> m_InstanceRenderers{kMemTerrain};
};
