#include "Runtime/Camera/Culling/CullingScene.h"

#include <algorithm>

#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
CullingSceneRendererAccess g_RendererAccess;

void RewriteRendererSceneHandle(BaseRenderer& renderer, SceneHandle handle)
{
    if (g_RendererAccess.setRendererSceneHandle)
        g_RendererAccess.setRendererSceneHandle(renderer, handle);
}

BaseRenderer* FindLiveSceneRenderer(int32_t instanceID, SceneHandle& outHandle)
{
    return g_RendererAccess.findSceneRenderer ? g_RendererAccess.findSceneRenderer(instanceID, outHandle) : nullptr;
}

void ReadSceneOcclusionData(SceneOcclusionData& out)
{
    out = SceneOcclusionData();
    if (g_RendererAccess.getSceneOcclusionData)
        g_RendererAccess.getSceneOcclusionData(out);
}
} // namespace

void SetCullingSceneRendererAccess(const CullingSceneRendererAccess& access)
{
    g_RendererAccess = access;
}

CullingScene::CullingScene()
    : m_PendingRemovals(kMemDynamicArray),
      m_Nodes(kMemDynamicArray),
      m_Bounds(kMemDynamicArray),
      m_Visibility(kMemDynamicArray),
      m_DirtyNodes(kMemDynamicArray)
{
}

CullingScene::~CullingScene()
{
    ClearIntermediateRenderers();
    ReleaseOcclusionData();
}

SceneHandle CullingScene::AddRenderer(BaseRenderer* renderer)
{
    if (m_LockCount != 0)
        return kInvalidSceneHandle;
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    return AddNode(renderer, renderer->GetLayer(), bounds);
}

void CullingScene::UpdateDirtyNodes()
{
    for (int32_t handle : m_DirtyNodes)
    {
        if (handle < 0 || handle >= (int32_t)m_Nodes.size())
            continue;
        SceneNode& node = m_Nodes[handle];
        // A node whose removal waits may hold a renderer that is already destroyed.
        if (!node.dirty || node.renderer == nullptr || node.pendingRemoval)
            continue;
        node.renderer->GetWorldAABB(m_Bounds[handle]);
        node.dirty = false;
    }
    m_DirtyNodes.clear();
}

SceneHandle CullingScene::AddNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return (SceneHandle)m_Nodes.size() - 1;
}

BaseRenderer* CullingScene::RemoveNode(SceneHandle handle)
{
    if (handle < 0 || handle >= (SceneHandle)m_Nodes.size())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* removed = m_Nodes[handle].renderer;

    if (m_LockCount != 0)
    {
        // A handle already pending stays queued once, so that it is removed once.
        if (!m_Nodes[handle].pendingRemoval)
        {
            m_PendingRemovals.push_back(handle);
            m_Nodes[handle].pendingRemoval = true;
        }
        return removed;
    }

    if (handle < m_StaticNodeCount)
    {
        // Static slots stand for occlusion objects by index: keep the slot, empty.
        SceneNode& node = m_Nodes[handle];
        node.renderer = nullptr;
        node.dirty = false;
        node.pendingRemoval = false;
        m_Visibility[handle] = 0;
        return removed;
    }

    SceneHandle last = (SceneHandle)m_Nodes.size() - 1;
    if (handle != last && m_Nodes[last].renderer != nullptr)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        // The moved node keeps every visibility bit: reducing it to "seen" would repeat its
        // became-visible between two cameras, or delay its became-invisible by a frame.
        m_Visibility[handle] = m_Visibility[last];
        if (m_Nodes[handle].dirty)
            m_DirtyNodes.push_back(handle);
        if (m_Nodes[handle].pendingRemoval)
        {
            // Its removal still waits (queued under a lock that has gone): the queued handle moves with
            // the node, and its renderer, which may be destroyed already, is told nothing.
            for (int32_t& pending : m_PendingRemovals)
                if (pending == last)
                    pending = handle;
        }
        else
            RewriteRendererSceneHandle(*m_Nodes[handle].renderer, handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
    return removed;
}

void CullingScene::ProcessPendingRemovals()
{
    if (m_PendingRemovals.empty() || m_LockCount != 0)
        return;
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // Highest first: each removal swaps in the last node, which is then never a pending one.
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
    {
        SceneHandle handle = m_PendingRemovals[i];
        if (handle < (SceneHandle)m_Nodes.size())
            m_Nodes[handle].pendingRemoval = false;
        RemoveNode(handle);
    }
    m_PendingRemovals.clear();
}

void CullingScene::MarkNodeDirty(SceneHandle handle)
{
    SceneNode& node = m_Nodes[handle];
    if (node.dirty)
        return;
    node.dirty = true;
    m_DirtyNodes.push_back(handle);
}

bool CullingScene::MarkVisible(const CullingOutput& output)
{
    const IndexList& statics = output.visible[kStaticSceneNodes];
    for (int32_t i = 0; i < statics.size; ++i)
        m_Visibility[statics.indices[i]] |= kSeenThisFrame;
    const IndexList& dynamics = output.visible[kDynamicSceneNodes];
    for (int32_t i = 0; i < dynamics.size; ++i)
        m_Visibility[dynamics.indices[i] + m_StaticNodeCount] |= kSeenThisFrame;

    // Handlers may disable or destroy renderers: locked, their removals wait, and the walk skips
    // nodes whose removal became pending (their renderer may already be gone).
    SetLocked(true);
    bool notified = false;
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        if (m_Visibility[i] != kSeenThisFrame || m_Nodes[i].pendingRemoval || m_Nodes[i].renderer == nullptr)
            continue;
        m_Visibility[i] |= kBecameVisibleSent;
        m_Nodes[i].renderer->BecameVisible();
        notified = true;
    }
    SetLocked(false);
    return notified;
}

void CullingScene::NotifyInvisible()
{
    SetLocked(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        if (m_Visibility[i] != kSeenLastFrame || m_Nodes[i].pendingRemoval || m_Nodes[i].renderer == nullptr)
            continue;
        m_Nodes[i].renderer->BecameInvisible();
    }
    for (uint8_t& v : m_Visibility)
        v = (uint8_t)((v << 1) & kSeenLastFrame);
    SetLocked(false);
    ProcessPendingRemovals();
}

void CullingScene::ReleaseOcclusionData()
{
    OcclusionKit& kit = GetOcclusionKit();
    m_Tome = nullptr;
    if (m_Query)
    {
        kit.DestroyQuery(m_Query);
        m_Query = nullptr;
    }
    if (m_QueryMemory)
    {
        FreeWithLabel(m_QueryMemory, kMemCulling);
        m_QueryMemory = nullptr;
    }
    if (m_GateStates)
    {
        FreeWithLabel(m_GateStates, kMemCulling);
        m_GateStates = nullptr;
    }
    m_GateCount = 0;
    m_StaticNodeCount = 0;
    for (SceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    for (size_t i = 0; i < m_Nodes.size();)
    {
        size_t count = m_Nodes.size();
        if (m_Nodes[i].renderer == nullptr && !m_Nodes[i].pendingRemoval)
            RemoveNode((SceneHandle)i);
        // Re-examine the slot after a removal; while locked the removal waits and the walk moves on.
        if (m_Nodes.size() == count)
            ++i;
    }
}

void CullingScene::RequestRebuild()
{
    ReleaseOcclusionData();
    m_RebuildRequested = true;
}

void CullingScene::RebuildIfNeeded()
{
    if (!m_RebuildRequested)
        return;
    m_RebuildRequested = false;
    Rebuild();
}

void CullingScene::Rebuild()
{
    // The scene's settings hold the tome; without one every node stays dynamic and cameras cull
    // by frustum.
    SceneOcclusionData data;
    ReadSceneOcclusionData(data);
    Rebuild(data);
}

void CullingScene::Rebuild(const SceneOcclusionData& data)
{
    UpdateDirtyNodes();
    ReleaseOcclusionData();
    if (data.tome == nullptr)
        return;
    OcclusionKit& kit = GetOcclusionKit();
    const int objectCount = kit.GetObjectCount(data.tome);

    for (int i = 0; i < objectCount; ++i)
    {
        int userID = kit.GetObjectUserID(data.tome, i);
        int node = -1;
        // A user ID outside the object array is treated like a missing renderer: it still gets a
        // slot, so that every object index below the count has its node after the reorder.
        if (userID >= 0 && userID < data.objectCount)
        {
            SceneHandle handle = kInvalidSceneHandle;
            BaseRenderer* renderer = FindLiveSceneRenderer(data.objectInstanceIDs[userID], handle);
            if (renderer && handle >= 0 && handle < (SceneHandle)m_Nodes.size() && m_Nodes[handle].renderer == renderer &&
                m_Nodes[handle].occlusionIndex == -1)
                node = handle;
        }
        if (node == -1)
            node = AddNode(nullptr, 0, AABB::zero);
        m_Nodes[node].occlusionIndex = i;
    }

    for (int i = 0; i < (int)m_Nodes.size(); ++i)
    {
        for (;;)
        {
            int p = m_Nodes[i].occlusionIndex;
            if (p == -1 || p == i)
                break;
            SwapNodes(i, p);
        }
    }
    m_StaticNodeCount = objectCount;
    m_Tome = data.tome;

    m_QueryMemory = MallocWithLabel(OcclusionKit::kQueryBytes, 16, kMemCulling, 0, __FILE__, __LINE__);
    if (m_QueryMemory)
        m_Query = kit.CreateQuery(m_QueryMemory, OcclusionKit::kQueryBytes, data.tome);

    const int gateCount = kit.GetGateCount(data.tome);
    if (m_Query && gateCount > 0 && data.portalCount > 0)
    {
        size_t words = ((size_t)gateCount + 31) / 32;
        m_GateStates = (uint32_t*)MallocWithLabel(words * sizeof(uint32_t), 16, kMemCulling, 0, __FILE__, __LINE__);
        if (m_GateStates)
        {
            // All closed: a gate opens only through an occlusion portal component, and no such
            // class is registered here, so no portal entry resolves to one.
            for (size_t w = 0; w < words; ++w)
                m_GateStates[w] = 0;
            m_GateCount = gateCount;
            kit.SetGateStates(m_Query, m_GateStates);
        }
    }
}

void CullingScene::SwapNodes(int a, int b)
{
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    if (m_Nodes[a].renderer)
        RewriteRendererSceneHandle(*m_Nodes[a].renderer, a);
    if (m_Nodes[b].renderer)
        RewriteRendererSceneHandle(*m_Nodes[b].renderer, b);
}

namespace
{
CullingScene* s_CullingScene = nullptr;
}

CullingScene& GetCullingScene()
{
    return *s_CullingScene;
}

CullingScene* GetCullingScenePtr()
{
    return s_CullingScene;
}

bool HasCullingScene()
{
    return s_CullingScene != nullptr;
}

void CreateCullingScene()
{
    if (!s_CullingScene)
        s_CullingScene = NewObjectWithLabel<CullingScene>(kMemCulling);
}

void DestroyCullingScene()
{
    DeleteObjectWithLabel(s_CullingScene, kMemCulling);
    s_CullingScene = nullptr;
}
