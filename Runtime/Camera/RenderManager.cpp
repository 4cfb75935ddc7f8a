#include "Runtime/Camera/RenderManager.h"

#include <utility>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderManagerCamera.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/RenderObjectCallbacks.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace
{
RenderManager* s_RenderManager = nullptr;
ParticleSystemsUpdateHook s_UpdateParticleSystems = nullptr;

// Render flags of a camera rendered by the manager's walk.
constexpr int kRenderFlagsFromManager = 2;

Object* ResolveCameraObject(int32_t instanceID)
{
    return PPtr<Object>(instanceID).Resolve();
}

RenderManagerCamera* ResolveCamera(int32_t instanceID)
{
    return GetRenderManagerCamera(ResolveCameraObject(instanceID));
}

void EraseAll(dynamic_array<int32_t>& list, int32_t id)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (list[i] != id)
            list[kept++] = list[i];
    }
    list.resize_uninitialized(kept);
}
} // namespace

RenderManagerCamera* GetRenderManagerCamera(Object* object)
{
    return dynamic_cast<RenderManagerCamera*>(object);
}

RenderManager::RenderManager()
    : m_Cameras(kMemRenderer), m_OffscreenCameras(kMemRenderer), m_PendingAdd(kMemRenderer),
      m_PendingRemove(kMemRenderer), m_CustomRenderers(kMemRenderer)
{
}

RenderManager::~RenderManager()
{
    // The behaviours outlive the manager: each only loses its link.
    m_OnRenderObjectList.ClearLinksOfAll();
}

void RenderManager::AddCamera(Object* camera)
{
    const int32_t id = camera ? camera->GetInstanceID() : 0;
    if (m_InsideRendering)
    {
        EraseAll(m_PendingRemove, id);
        m_PendingAdd.push_back(id);
        return;
    }
    EraseAll(m_PendingAdd, id);
    EraseAll(m_PendingRemove, id);
    EraseAll(m_Cameras, id);
    EraseAll(m_OffscreenCameras, id);

    RenderManagerCamera* added = GetRenderManagerCamera(camera);
    dynamic_array<int32_t>& list = added && added->HasRenderTextureTarget() ? m_OffscreenCameras : m_Cameras;
    size_t position = list.size();
    if (added)
    {
        const float depth = added->GetCameraDepth();
        for (size_t i = 0; i < list.size(); ++i)
        {
            RenderManagerCamera* other = ResolveCamera(list[i]);
            if (other && other->GetCameraDepth() > depth)
            {
                position = i;
                break;
            }
        }
    }
    list.insert(list.begin() + position, id);
}

void RenderManager::RemoveCamera(Object* camera)
{
    RemoveCameraID(camera ? camera->GetInstanceID() : 0);
}

void RenderManager::RemoveCameraID(int32_t id)
{
    EraseAll(m_PendingAdd, id);
    EraseAll(m_PendingRemove, id);
    if (m_InsideRendering)
        m_PendingRemove.push_back(id);
    else
    {
        EraseAll(m_Cameras, id);
        EraseAll(m_OffscreenCameras, id);
    }
    if (id != 0 && m_CurrentCamera == id)
        m_CurrentCamera = m_Cameras.empty() ? 0 : m_Cameras[0];
}

void RenderManager::ProcessPendingCameras()
{
    // Removals first. A removal goes by instance ID, so that a camera destroyed while its request
    // waited leaves no entry behind; an addition needs the live camera for its list and depth.
    dynamic_array<int32_t> removals(std::move(m_PendingRemove));
    for (int32_t id : removals)
        RemoveCameraID(id);
    dynamic_array<int32_t> additions(std::move(m_PendingAdd));
    for (int32_t id : additions)
    {
        if (Object* camera = ResolveCameraObject(id))
            AddCamera(camera);
    }
}

void RenderManager::RenderCameraList(dynamic_array<int32_t>& list, bool onscreen)
{
    CullingScene* scene = onscreen ? GetCullingScenePtr() : nullptr;
    // Additions and removals wait in the pending lists, so the list keeps its entries; the size is
    // read each time all the same.
    for (size_t i = 0; i < list.size(); ++i)
    {
        const int32_t id = list[i];
        RenderManagerCamera* camera = ResolveCamera(id);
        if (scene)
            scene->RebuildIfNeeded();
        if (camera == nullptr)
        {
            m_CurrentCamera = 0;
            CullResults empty;
        }
        else
        {
            m_CurrentCamera = id;
            if (onscreen && camera->IsCameraEnabled() && camera->IsStereoEnabled())
                camera->RenderMultiEye(kRenderFlagsFromManager);
            else
            {
                CullResults results;
                if (camera->IsCameraEnabled())
                {
                    camera->CullDefault(results);
                    // Scripts run by the cull may have disabled the camera, or destroyed it.
                    camera = ResolveCamera(id);
                    if (camera && camera->IsCameraEnabled())
                        camera->Render(results, kRenderFlagsFromManager);
                }
            }
        }
        if (scene)
            scene->ProcessPendingRemovals();
    }
}

void RenderManager::RenderCameras()
{
    m_InsideRendering = true;
    RenderCameraList(m_Cameras, true);
    m_InsideRendering = false;
    ProcessPendingCameras();
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRendering = true;
    // Off-screen cameras leave the on-screen viewport as it was.
    const RenderViewport saved = m_CurrentViewport;
    RenderCameraList(m_OffscreenCameras, false);
    m_CurrentViewport = saved;
    m_InsideRendering = false;
    ProcessPendingCameras();
}

Object* RenderManager::GetCurrentCameraObject() const
{
    return ResolveCameraObject(m_CurrentCamera);
}

RenderManagerCamera* RenderManager::GetCurrentCamera() const
{
    return ResolveCamera(m_CurrentCamera);
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    for (size_t i = 0; i < m_Cameras.size(); ++i)
    {
        if (RenderManagerCamera* camera = ResolveCamera(m_Cameras[i]))
            camera->OnWindowResized();
    }
}

void RenderManager::AddCustomRenderer(int queue, Renderable* renderer)
{
    CustomRendererEntry* position = m_CustomRenderers.begin();
    while (position != m_CustomRenderers.end() && position->queue <= queue)
        ++position;
    m_CustomRenderers.insert(position, CustomRendererEntry{queue, renderer});
}

void RenderManager::RemoveCustomRenderer(Renderable* renderer)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_CustomRenderers.size(); ++i)
    {
        if (m_CustomRenderers[i].renderer != renderer)
            m_CustomRenderers[kept++] = m_CustomRenderers[i];
    }
    m_CustomRenderers.resize_uninitialized(kept);
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    // Only the scripting host's behaviours join the list; without the host's call nothing runs.
    const OnRenderObjectCaller call = GetOnRenderObjectCaller();
    if (call == nullptr)
        return;
    // Each node goes home before its call, so a behaviour may leave (or others join) the list
    // from inside the call; the list ends in its previous order.
    RenderObjectList walking;
    walking.splice_back(m_OnRenderObjectList);
    while (!walking.empty())
    {
        RenderObjectList::Node& node = walking.move_front_to_back(m_OnRenderObjectList);
        call(*node.GetData());
    }
}

void RenderManager::UpdateAllRenderers()
{
    if (s_UpdateParticleSystems)
        s_UpdateParticleSystems();
    UpdateRendererList();
}

void SetUpdateParticleSystemsHook(ParticleSystemsUpdateHook hook)
{
    s_UpdateParticleSystems = hook;
}

RenderManager* GetRenderManagerPtr()
{
    return s_RenderManager;
}

RenderManager& GetRenderManager()
{
    return *s_RenderManager;
}

void CreateRenderManager()
{
    if (s_RenderManager)
        return;
    s_RenderManager = new RenderManager();
    SetOnRenderObjectList(&s_RenderManager->GetOnRenderObjectList());
}

void DestroyRenderManager()
{
    if (!s_RenderManager)
        return;
    SetOnRenderObjectList(nullptr);
    delete s_RenderManager;
    s_RenderManager = nullptr;
}
