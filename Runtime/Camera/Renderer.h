#pragma once
// The component base of every drawable scene object. It carries the material slots, shadow and
// lightmap settings, light-probe use, sorting layer and order and the static-batching data, and
// keeps the renderer's culling-scene node in step with its enabled state, bounds, layer and LOD
// membership. Membership changes are lazy: they queue the renderer in one process-wide update
// list that is emptied once per frame before rendering (UpdateRendererList); bounds changes only
// flag the node dirty.

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culling/SceneNode.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Component.h"

class LODGroup;
class Renderer;
class Transform;
struct Vector3f;

typedef ListNode<Renderer> RendererListNode;

class Renderer : public Corva::Component, public BaseRenderer
{
    CORVA_OBJECT_CLASS(Renderer, Corva::Component, 25)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    Renderer(uint8_t rendererType, int memoryLabel, ObjectCreationMode mode);
    ~Renderer() override;

    // Object / Component operations.
    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetWithContext() override;
    void SetSupportedMessageMask(int mask) override;
    void Deactivate(int operation) override;

    // The renderer's own operations, in the order derived classes see them.
    void BecameVisible() override;
    void BecameInvisible() override;
    int GetLayer() const override;
    void RefreshTransformInfo() override;
    // Nothing here: a mesh renderer computes its local bounds from its mesh.
    virtual void UpdateLocalAABB() {}
    int GetMaterialCount() const override { return (int)m_Materials.size(); }
    PPtr<Corva::Material> GetMaterial(int index) const override { return m_Materials[(size_t)index]; }
    void PrefetchMaterialSlots() const override { __builtin_prefetch(m_Materials.data()); }
    int GetSubsetIndex(int index) const override;
    // Creates the subset array on first use (0, 1, 2, ...); an index outside it is ignored.
    virtual void SetSubsetIndex(int index, UInt32 subset);
    virtual void UpdateRenderer();

    // Scene membership.
    // Enabled, wanted in the scene, and the game object exists and is active in the hierarchy.
    bool ShouldBeInScene() const;
    bool GetEnabled() const { return m_Enabled; }
    // The setter behind the script's enabled property.
    void SetEnabled(bool enabled);
    // The renderer's own wish to be in the scene (a line renderer with too few points clears it).
    bool GetVisibleInSceneRequest() const { return m_RequestedInScene; }
    void SetVisibleInScene(bool visible);
    void SetInRendererList(bool inList);
    bool IsInRendererList() const { return m_UpdateNode.IsInList(); }
    void RemoveFromScene();
    void UpdateSceneNode();
    void UpdateLODInfo();
    void MarkSceneNodeDirty();
    void SetTransformDirty();
    void OnLayersChanged();
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    // The culling scene rewrites the handle when it moves or removes the node.
    void SetSceneHandle(SceneHandle handle) { m_SceneHandle = handle; }
    bool GetIsVisibleFlag() const { return IsVisibleInScene(); }

    // LOD group membership (set by the group that claims the renderer).
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

    // Materials.
    void SetMaterialCount(int count);
    // The caller keeps index in range.
    // A slot past the last one is made first (a new renderer has none); a negative index changes nothing.
    void SetMaterialEntry(PPtr<Corva::Material> material, int index);
    // The per-renderer copy of the material in slot index (stored into the slot when it differs).
    Corva::Material* GetMaterialInstance(int index, bool allowOutsidePlayMode);
    const dynamic_array<PPtr<Corva::Material>>& GetMaterialArray() const { return m_Materials; }

    // Static batching.
    void UpdateSubsetIndices();
    void ClearSubsetIndices();
    const dynamic_array<UInt32>& GetSubsetIndices() const { return m_SubsetIndices; }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }
    // The game object's transform; for statically batched renderers the batch root, or the
    // static-batch dummy's identity transform when the root is gone.
    Transform* GetTransform();

    ShaderPropertyBlock& CreateCustomPropertyBlock();
    void SetLightmapIndex(int index) { BaseRenderer::SetLightmapIndex(index); }

    // Light probes.
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    // The anchor's world position when it resolves, else defaultPoint.
    void GetLightProbePosition(Vector3f& out, const Vector3f& defaultPoint);
    // Where the probe interpolation found the renderer last; outside the tetrahedron range = none.
    int GetLastLightProbeTetIndex() const { return m_LastLightProbeTetIndex; }
    void SetLastLightProbeTetIndex(int index) { m_LastLightProbeTetIndex = index; }

    // Sorting.
    UInt32 GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(UInt32 id);
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order);
    int GetSortingLayerIndex() const { return m_SortingLayerIndex; }
    // Order in the high 16 bits, layer index in the low 16.
    void UpdateSortingKey();

    RendererListNode& GetUpdateListNode() { return m_UpdateNode; }

    // Class callbacks: the message handlers, the static-batch dummy, its release.
    static void RegisterRendererMessages();
    static void CreateStaticBatchDummy();
    static void DestroyRendererClassData();
    // The identity transform statically batched renderers fall back to; null outside start-up.
    static Transform* GetStaticBatchDummyTransform();

protected:
    bool IsGameObjectActiveInHierarchy() const;

private:
    SceneHandle m_SceneHandle = kInvalidSceneHandle;
    RendererListNode m_UpdateNode;
    dynamic_array<PPtr<Corva::Material>> m_Materials;
    dynamic_array<UInt32> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup = nullptr;
    ShaderPropertyBlock* m_CustomPropertyBlock = nullptr;
    bool m_Enabled = true;
    bool m_RequestedInScene = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    int m_LastLightProbeTetIndex = -1;
    UInt32 m_SortingLayerID = 0;
    SInt16 m_SortingOrder = 0;
    SInt16 m_SortingLayerIndex = 0;
};

// What a renderer asks of the LOD group that claimed it; the LOD group manager installs these at
// start-up. Without them a renderer counts as in no group (index 0, mask 0).
struct RendererLODGroupHooks
{
    // The group's index in the LOD group manager and the set of its levels that list renderer.
    void (*getLODInfo)(LODGroup& group, const Renderer& renderer, int& outGroupIndex, UInt32& outLODMask) = nullptr;
    // The renderer is going away: the group forgets it.
    void (*removeRenderer)(LODGroup& group, Renderer& renderer) = nullptr;
};
void SetRendererLODGroupHooks(const RendererLODGroupHooks& hooks);

// The update list's walk: every queued renderer is updated once, the most recently queued first.
// Renderers queued during the walk wait for the next walk.
void UpdateRendererList();
// Classes of the renderer component and the scene settings, registered before the engine table.
void RegisterRendererClasses();
