#pragma once
// The one registry of every renderer a camera can draw: packed node, bounds and visibility arrays
// that culling walks, split into static nodes (in the occlusion data's object order) and dynamic
// ones; and the once-per-frame became-visible / became-invisible notifications.

#include <cstdint>

#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Camera/Culling/SceneNode.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"

struct CullingOutput;
struct OcclusionQuery;
struct OcclusionTome;

// Implemented by the renderer component (the scene reaches it through CullingSceneRendererAccess):
// the scene rewrites the handle a renderer keeps whenever it moves the renderer's node.
void SetRendererSceneHandle(BaseRenderer& renderer, SceneHandle handle);
// Implemented by the renderer component: the live renderer (no loading) with this instance ID and
// the handle it holds; null when the object is gone or is no renderer.
BaseRenderer* FindSceneRenderer(int32_t instanceID, SceneHandle& outHandle);

// The occlusion data of the current scene as its settings hold it: the tome (owned there), the
// renderer of each object user ID and the portal of each gate user ID, as instance IDs.
struct SceneOcclusionData
{
    OcclusionTome* tome = nullptr;
    const int32_t* objectInstanceIDs = nullptr;
    int32_t objectCount = 0;
    const int32_t* portalInstanceIDs = nullptr;
    int32_t portalCount = 0;
};

// Implemented by the scene settings: the current scene's occlusion data; false (and empty data)
// when the scene has no tome.
bool GetSceneOcclusionData(SceneOcclusionData& out);

// What the scene needs of the renderer components and scene settings, which stand above it: the
// renderer layer installs the three calls above when it is linked in (Renderer.cpp). Until then no
// renderer component can exist, so no node needs its handle rewritten and there is no tome.
struct CullingSceneRendererAccess
{
    void (*setRendererSceneHandle)(BaseRenderer& renderer, SceneHandle handle) = nullptr;
    BaseRenderer* (*findSceneRenderer)(int32_t instanceID, SceneHandle& outHandle) = nullptr;
    bool (*getSceneOcclusionData)(SceneOcclusionData& out) = nullptr;
};
void SetCullingSceneRendererAccess(const CullingSceneRendererAccess& access);

class CullingScene
{
public:
    CullingScene();
    ~CullingScene();
    CullingScene(const CullingScene&) = delete;
    CullingScene& operator=(const CullingScene&) = delete;

    // -1 while the scene is locked: the renderer retries on its next update.
    SceneHandle AddRenderer(BaseRenderer* renderer);
    SceneHandle AddNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds);
    // The removed node's renderer; null for an invalid handle. Deferred while locked.
    BaseRenderer* RemoveNode(SceneHandle handle);
    void ProcessPendingRemovals();
    void UpdateDirtyNodes();
    void SetLocked(bool locked) { m_LockCount += locked ? 1 : -1; }
    bool IsLocked() const { return m_LockCount != 0; }

    // One-frame renderers queued for every camera; emptied after the frame is presented.
    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void ClearIntermediateRenderers() { m_IntermediateRenderers.Resize(0); }

    // True when a renderer was told it became visible (its handlers may have changed the scene).
    bool MarkVisible(const CullingOutput& output);
    void NotifyInvisible();

    void RequestRebuild();
    void RebuildIfNeeded();
    void Rebuild();
    // Rebuild over the given data: node i then stands for occlusion object i.
    void Rebuild(const SceneOcclusionData& data);
    int GetGateCount() const { return m_GateCount; }
    const uint32_t* GetGateStates() const { return m_GateStates; }
    void ReleaseOcclusionData();

    int GetStaticNodeCount() const { return m_StaticNodeCount; }
    int GetDynamicNodeCount() const { return (int)m_Nodes.size() - m_StaticNodeCount; }
    int GetNodeCount() const { return (int)m_Nodes.size(); }
    SceneNode* GetNodes() { return m_Nodes.data(); }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const SceneNode* GetDynamicNodes() const { return m_Nodes.data() + m_StaticNodeCount; }
    const AABB* GetNodeBounds() const { return m_Bounds.data(); }
    void SetNodeBounds(SceneHandle handle, const AABB& bounds) { m_Bounds[handle] = bounds; }
    const AABB* GetDynamicNodeBounds() const { return m_Bounds.data() + m_StaticNodeCount; }
    uint8_t GetVisibility(SceneHandle handle) const { return m_Visibility[handle]; }
    // Flags the node for a bounds refresh before the next cull; the handle is queued once.
    void MarkNodeDirty(SceneHandle handle);
    int GetPendingRemovalCount() const { return (int)m_PendingRemovals.size(); }
    OcclusionTome* GetTome() const { return m_Tome; }
    OcclusionQuery* GetOcclusionQuery() const { return m_Query; }

private:
    // Swaps two nodes with their bounds and visibility bytes and tells both renderers.
    void SwapNodes(int a, int b);

    IntermediateRendererList m_IntermediateRenderers;
    dynamic_array<int32_t> m_PendingRemovals;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int32_t> m_DirtyNodes;
    OcclusionQuery* m_Query = nullptr;
    void* m_QueryMemory = nullptr;
    uint32_t* m_GateStates = nullptr;
    OcclusionTome* m_Tome = nullptr;
    int32_t m_LockCount = 0;
    int32_t m_StaticNodeCount = 0;
    int32_t m_GateCount = 0;
    bool m_RebuildRequested = false;
};

CullingScene& GetCullingScene();
// Null while no scene settings created the scene.
CullingScene* GetCullingScenePtr();
bool HasCullingScene();
void CreateCullingScene();
void DestroyCullingScene();
