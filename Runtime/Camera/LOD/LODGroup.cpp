/*
 * Ties a LOD group's renderers to its record in the LOD group manager. Register obtains a record
 * index, then claims the listed renderers and writes index and level mask into their culling-scene
 * nodes; Unregister undoes this. The index doubles as state: -1 is unregistered, 0 is registered
 * without a record, above 0 names a record, which transform changes then update. The manager calls
 * back into SetLODGroupIndex when a record is added, moved or removed. The code at the end owns
 * the single manager and installs the hooks by which renderers and quality settings reach groups
 * and manager.
 */
#include "Runtime/Camera/LOD/LODGroup.h"

#include <algorithm>

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/LOD/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/SettingsHooks.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Strings/StringUtilities.h"

CORVA_IMPLEMENT_OBJECT_CLASS(LODGroup, false)

namespace
{
// Null when the renderer has no scene handle, there is no culling scene or the handle is past its
// nodes. Callers then skip the node but still do their own bookkeeping.
SceneNode* NodeOf(const Renderer& renderer)
{
    const SceneHandle handle = renderer.GetSceneHandle();
    CullingScene* scene = GetCullingScenePtr();
    if (handle == kInvalidSceneHandle || scene == nullptr || handle >= scene->GetNodeCount())
        return nullptr;
    return &scene->GetNodes()[handle];
}
} // namespace

LODGroup::LODGroup(int memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

LODGroup::~LODGroup()
{
    // Claimed renderers point at the group: a group destroyed without its deactivation must not
    // leave them a dangling group.
    Unregister();
}

void LODGroup::ResetToDefaults()
{
    Component::ResetToDefaults();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

void LODGroup::ResetWithContext()
{
    Component::ResetWithContext();
    // Levels are appended, so the list has to be empty beforehand, as ResetToDefaults leaves it,
    // to end up with exactly these three.
    for (float height : {0.6f, 0.3f, 0.1f})
    {
        LOD level;
        level.screenRelativeHeight = height;
        m_LODs.push_back(level);
    }
}

void LODGroup::CutToMaximumLevels()
{
    if (m_LODs.size() > (size_t)kMaximumLODLevels)
        m_LODs.resize(kMaximumLODLevels);
}

void LODGroup::CheckConsistency()
{
    Component::CheckConsistency();
    CutToMaximumLevels();
}

void LODGroup::OnAfterLoad(int mode)
{
    Component::OnAfterLoad(mode);
    // Loading can replace the level list, so claims made under the old one are dropped first. That
    // works because Unregister walks the claimed renderers, not the levels.
    Unregister();
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject && gameObject->IsActiveInHierarchy())
        Register();
}

void LODGroup::Deactivate(int operation)
{
    Component::Deactivate(operation);
    Unregister();
}

Vector3f LODGroup::GetWorldReferencePoint()
{
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    return transform ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

float LODGroup::GetWorldSize()
{
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    if (!transform)
        return m_Size;
    // The largest axis counts, sign ignored: size 2 under scale (1, -3, 2) gives 6.
    const Vector3f scale = Abs(transform->GetLossyScale());
    return m_Size * std::max(scale.x, std::max(scale.y, scale.z));
}

void LODGroup::Register()
{
    // Read data may hold more levels than a mask has bits: they are cut before any bit is formed.
    CutToMaximumLevels();
    LODGroupManager* manager = GetLODGroupManager();
    // AddLODGroup sets m_LODGroupIndex through SetLODGroupIndex, so the index is known before
    // RegisterRenderers copies it into the nodes. Without a record it becomes 0, not -1: renderers
    // are still claimed, and Unregister must not return early.
    if (m_Enabled && manager)
        manager->AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSize());
    else
        m_LODGroupIndex = 0;
    RegisterRenderers();
}

// The first group to register a renderer keeps it; a later one only logs a warning. A renderer
// listed in levels 0 and 1 gets mask 1 at its first entry and 3 at the second, and joins the
// claimed list once.
void LODGroup::RegisterRenderers()
{
    for (size_t level = 0; level < m_LODs.size(); ++level)
    {
        const UInt32 bit = 1u << level;
        const dynamic_array<LODRenderer>& renderers = m_LODs[level].renderers;
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            Renderer* renderer = renderers[i].renderer.Resolve();
            if (!renderer)
                continue;
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                if (SceneNode* node = NodeOf(*renderer))
                {
                    node->lodGroupIndex = m_LODGroupIndex;
                    node->lodMask = bit;
                }
                m_RegisteredRenderers.push_back(renderer);
            }
            else if (owner != this)
            {
                LogEngineMessage(FormatString("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                                              renderer->GetName(), GetName(), owner->GetName()),
                                 0, "", __LINE__, kLogModeWarning, renderer->GetInstanceID(), 0);
            }
            else if (SceneNode* node = NodeOf(*renderer))
                node->lodMask |= bit;
        }
    }
}

void LODGroup::Unregister()
{
    if (m_LODGroupIndex == -1)
        return;
    for (Renderer* renderer : m_RegisteredRenderers)
    {
        renderer->SetLODGroup(nullptr);
        if (SceneNode* node = NodeOf(*renderer))
        {
            node->lodGroupIndex = 0;
            node->lodMask = 0;
        }
    }
    // Must be empty before RemoveLODGroup, which ends in SetLODGroupIndex(-1): with the list still
    // filled, that would write -1 over the zeros just put in the nodes.
    m_RegisteredRenderers.clear();
    LODGroupManager* manager = GetLODGroupManager();
    if (m_LODGroupIndex == 0 || manager == nullptr)
        m_LODGroupIndex = -1;
    else
        manager->RemoveLODGroup(m_LODGroupIndex);
}

void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    for (Renderer* renderer : m_RegisteredRenderers)
    {
        if (SceneNode* node = NodeOf(*renderer))
            node->lodGroupIndex = index;
    }
}

// Matches instance IDs in the level lists without resolving or claiming anything, so it also
// answers for a renderer the group has not claimed. A renderer in levels 0 and 2 yields mask 5.
void LODGroup::GetLODInfo(const Renderer& renderer, int& outGroupIndex, UInt32& outLODMask) const
{
    outGroupIndex = m_LODGroupIndex;
    outLODMask = 0;
    const int id = renderer.GetInstanceID();
    // The list may not have been cut by Register yet, so the shift is bounded here as well.
    const size_t levels = std::min(m_LODs.size(), (size_t)kMaximumLODLevels);
    for (size_t level = 0; level < levels; ++level)
    {
        const dynamic_array<LODRenderer>& renderers = m_LODs[level].renderers;
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            if (renderers[i].renderer.GetInstanceID() == id)
            {
                outLODMask |= 1u << level;
                break;
            }
        }
    }
}

// Only the list entry goes; the renderer's group pointer and node are untouched. One match is
// enough, as a renderer is added only while it has no group.
void LODGroup::RemoveRenderer(Renderer& renderer)
{
    for (size_t i = 0; i < m_RegisteredRenderers.size(); ++i)
    {
        if (m_RegisteredRenderers[i] == &renderer)
        {
            m_RegisteredRenderers[i] = m_RegisteredRenderers.back();
            m_RegisteredRenderers.pop_back();
            return;
        }
    }
}

void LODGroup::OnTransformChanged(int changeFlags)
{
    LODGroupManager* manager = GetLODGroupManager();
    // Indices 0 and -1 have no record of their own, and the reserved record 0 must stay zero.
    if (m_LODGroupIndex <= 0 || manager == nullptr)
        return;
    if (changeFlags & kScaleChanged)
        manager->UpdateLODGroup(m_LODGroupIndex, *this, GetWorldReferencePoint(), GetWorldSize());
    else
        manager->UpdateReferencePoint(m_LODGroupIndex, GetWorldReferencePoint());
}

void RegisterLODGroupClass()
{
    if (!Object::HasClassCallbacks(LODGroup::ClassID))
        Object::RegisterClassCallbacks(LODGroup::ClassID, &LODGroup::RegisterClass, &CreateLODGroupManager, nullptr,
                                       &DestroyLODGroupManager);
}

namespace
{
LODGroupManager* s_LODGroupManager = nullptr;

void OnTransformChangedHandler(Object* receiver, int, MessageData& data)
{
    static_cast<LODGroup*>(receiver)->OnTransformChanged((int)data.value);
}

void GetRendererLODInfo(LODGroup& group, const Renderer& renderer, int& outGroupIndex, UInt32& outLODMask)
{
    group.GetLODInfo(renderer, outGroupIndex, outLODMask);
}

void RemoveRendererFromGroup(LODGroup& group, Renderer& renderer)
{
    group.RemoveRenderer(renderer);
}

void SetManagerLODBias(float bias)
{
    if (s_LODGroupManager)
        s_LODGroupManager->SetLODBias(bias);
}

void SetManagerMaximumLODLevel(int level)
{
    if (s_LODGroupManager)
        s_LODGroupManager->SetMaximumLODLevel(level);
}
} // namespace

LODGroupManager* GetLODGroupManager()
{
    return s_LODGroupManager;
}

void CreateLODGroupManager()
{
    // Runs even when the manager exists; the hooks below are installed only together with a new
    // manager.
    RegisterMessageCallback(LODGroup::ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    if (s_LODGroupManager)
        return;
    s_LODGroupManager = NewObjectWithLabel<LODGroupManager>(kMemRenderer);
    SetRendererLODGroupHooks(RendererLODGroupHooks{&GetRendererLODInfo, &RemoveRendererFromGroup});
    SettingsHooks& hooks = GetSettingsHooks();
    hooks.setLODBias = &SetManagerLODBias;
    hooks.setMaximumLODLevel = &SetManagerMaximumLODLevel;
}

void DestroyLODGroupManager()
{
    if (!s_LODGroupManager)
        return;
    // Hooks are taken out before the manager is deleted, so none can reach it afterwards. Groups
    // that unregister later find a null manager and just reset their index to -1.
    SettingsHooks& hooks = GetSettingsHooks();
    hooks.setLODBias = nullptr;
    hooks.setMaximumLODLevel = nullptr;
    SetRendererLODGroupHooks(RendererLODGroupHooks{});
    DeleteObjectWithLabel(s_LODGroupManager, kMemRenderer);
    s_LODGroupManager = nullptr;
}
