/*
 * Implements the component container: loading and repairing it, switching it on and off through
 * the hierarchy, and passing messages to its components. Activation hinges on a cached state in
 * which 255 means not yet computed. The activation walk recomputes that cache from parent to
 * child, deactivates components on the spot and queues the others to be awoken after the walk.
 * Active objects are linked into one of two global circular lists, chosen by whether they have a
 * tag. The union of the components' message masks is kept beside the array and recomputed when
 * AddComponentInternal or RemoveComponentAtIndex changes it.
 */
#include "Runtime/Core/GameObjects/GameObject.h"

#include <cstring>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(GameObject, false)
template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(4);
    // An in-memory copy leaves the component array out, so such a transfer does not touch the
    // target's own list.
    if (!(transfer.GetFlags() & kTransferInMemoryCopy))
        transfer.Transfer(m_Component, "m_Component", 0x10041);
    transfer.Transfer(m_Layer, "m_Layer");
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        std::string name;
        transfer.BeginField("m_Name", "string", &m_Name, 0);
        SerializeTraits<std::string>::Transfer(name, transfer);
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsReading())
    {
        std::string name;
        transfer.Transfer(name, "m_Name");
        m_Name.Assign(name.c_str(), GetMemoryLabel());
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        std::string name = m_Name.c_str();
        transfer.Transfer(name, "m_Name");
    }
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(GameObject)

namespace
{
SceneGameObjectLists* g_SceneLists = nullptr;

void InitList(GameObjectListNode& head)
{
    head.previous = &head;
    head.next = &head;
    head.owner = nullptr;
}

void LogError(const std::string& message, const Object* context)
{
    LogEngineMessage(message, 0, "", __LINE__, kLogModeError, context ? context->GetInstanceID() : 0, 0);
}

// A game object made from code: a runtime ID, reset, and the after-load step of objects created by
// scripts or instantiated.
GameObject* CreateGameObjectFromCode(const char* name)
{
    GameObject* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (!gameObject)
        return nullptr;
    gameObject->ResetToDefaults();
    gameObject->SetName(name);
    gameObject->OnAfterLoad(4);
    return gameObject;
}
} // namespace

// A self-linked node counts as being in no list, so a second call returns at once. Pointing the
// node back at itself at the end is what keeps IsLinked correct.
void GameObjectListNode::Unlink()
{
    if (next == this)
        return;
    previous->next = next;
    next->previous = previous;
    previous = this;
    next = this;
}

// Passing a list head appends at the tail: with A in the list, inserting B before the head gives
// head, A, B. The node leaves its old list first, and position.previous must be used before the
// last line overwrites it.
void GameObjectListNode::InsertBefore(GameObjectListNode& position)
{
    Unlink();
    previous = position.previous;
    next = &position;
    position.previous->next = this;
    position.previous = this;
}

SceneGameObjectLists& GetSceneGameObjectLists()
{
    if (!g_SceneLists)
        GameObject::InitializeClass();
    return *g_SceneLists;
}

void GameObject::InitializeClass()
{
    if (g_SceneLists)
        return;
    g_SceneLists = new SceneGameObjectLists();
    InitList(g_SceneLists->tagged);
    InitList(g_SceneLists->untagged);
}

void GameObject::CleanupClass()
{
    if (!g_SceneLists)
        return;
    for (GameObjectListNode* head : {&g_SceneLists->tagged, &g_SceneLists->untagged})
    {
        // Each node returns to the self-linked state before the heads are freed, so a game object
        // destroyed later unlinks without touching deleted memory.
        while (head->next != head)
            head->next->Unlink();
    }
    delete g_SceneLists;
    g_SceneLists = nullptr;
    MessageHandler::StaticDestroy();
}

GameObject::GameObject(int memoryLabel, ObjectCreationMode mode)
    : EditorExtension(memoryLabel, mode), m_Component(kMemBaseObject)
{
    m_ActiveNode.previous = &m_ActiveNode;
    m_ActiveNode.next = &m_ActiveNode;
    m_ActiveNode.owner = this;
}

GameObject::~GameObject()
{
    m_ActiveNode.Unlink();
    m_Name.Release();
}

void GameObject::SetName(const char* name)
{
    m_Name.Assign(name ? name : "", GetMemoryLabel());
}

void GameObject::ResetToDefaults()
{
    m_Layer = 0;
    m_Tag = 0;
}

// Loading writes the fields without going through the setters, so the message mask and the list
// membership derived from them are computed here.
void GameObject::OnAfterLoad(int)
{
    UpdateSupportedMessages();
    UpdateActiveListMembership();
}

void GameObject::SetHideFlags(int flags)
{
    Object::SetHideFlags(flags);
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        if (Component* component = m_Component[(size_t)i].component.Get())
            component->SetHideFlags(flags);
    }
}

// The index must be in range and the entry must resolve, because the result is dereferenced;
// GetComponentPtrAtIndex is the variant that can return null.
Component& GameObject::GetComponentAtIndex(int index)
{
    return *m_Component[(size_t)index].component.Get();
}

Component* GameObject::GetComponentExactClass(int classID)
{
    for (ComponentPair& entry : m_Component)
    {
        if (entry.classID == classID)
            return entry.component.Get();
    }
    return nullptr;
}

Component* GameObject::GetComponentDerivedFrom(int classID)
{
    for (ComponentPair& entry : m_Component)
    {
        if (Object::IsDerivedFrom(entry.classID, classID))
            return entry.component.Get();
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID)
{
    int count = 0;
    for (const ComponentPair& entry : m_Component)
        count += Object::IsDerivedFrom(entry.classID, classID) ? 1 : 0;
    return count;
}

int GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component.Get() == component)
            return (int)i;
    }
    return -1;
}

Transform* GameObject::GetTransform()
{
    return static_cast<Transform*>(GetComponentExactClass(Transform::ClassID));
}

// Only links the two sides. Unlike AddComponentInternal it runs no after-load step, sends no
// message and leaves the supported-message mask as it was.
void GameObject::AddComponentRaw(Component& component)
{
    m_Component.push_back(ComponentPair{component.GetClassID(), CachedRef<Component>(&component)});
    component.SetGameObjectInternal(this);
}

void GameObject::AddComponentInternal(Component& component)
{
    m_Component.push_back(ComponentPair{component.GetClassID(), CachedRef<Component>(&component)});
    component.SetHideFlags(GetHideFlags());
    // The back link comes before OnAfterLoad so that the component can reach its game object
    // there, and the message goes out only after that step has run.
    component.SetGameObjectInternal(this);
    component.OnAfterLoad(IsActiveInHierarchy() ? 8 : 0);
    MessageData data;
    data.type = Component::ClassID;
    data.value = reinterpret_cast<intptr_t>(&component);
    SendMessage(kOnDidAddComponent, data);
    UpdateSupportedMessages();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || (size_t)index >= m_Component.size())
        return;
    // Resolved before the erase, since the entry holding the reference goes away. The component is
    // detached here, not destroyed.
    Component* component = m_Component[(size_t)index].component.Get();
    m_Component.erase(m_Component.begin() + index);
    if (component)
        component->SetGameObjectInternal(nullptr);
    UpdateSupportedMessages();
}

// Computed on demand, then answered from the cache until an activation walk resets it to 255. A
// persistent object is inactive whatever its flag says. Otherwise its own flag and its ancestors'
// states must be on: with the flag set and an inactive parent, the cache is first written as 1 and
// then overwritten with 0.
bool GameObject::IsActiveInHierarchy()
{
    if (m_ActiveInHierarchyCache != 255)
        return m_ActiveInHierarchyCache != 0;
    const bool value = m_IsActive && !IsPersistent();
    m_ActiveInHierarchyCache = value ? 1 : 0;
    if (value)
    {
        Transform* transform = GetTransform();
        Transform* parent = transform ? transform->GetParent() : nullptr;
        GameObject* parentObject = parent ? parent->GetGameObject() : nullptr;
        if (parentObject)
            m_ActiveInHierarchyCache = parentObject->IsActiveInHierarchy() ? 1 : 0;
    }
    return m_ActiveInHierarchyCache != 0;
}

// Recomputes this object's state, then walks the children, and only then handles its own
// components, so a child's components are deactivated or queued before its parent's. The parent's
// cache must be renewed first because each child derives its state from it.
void GameObject::ActivateAwakeRecursively(int operation, LoadedObjectQueue& queue)
{
    // Catches re-entry, for example from a component's Deactivate that toggles the same object
    // while the walk is still on it.
    if (m_ActivationInProgress)
    {
        LogError("GameObject is already being activated or deactivated.", this);
        return;
    }
    m_ActivationInProgress = 1;

    bool changed;
    bool active;
    if (m_ActiveInHierarchyCache == 255)
    {
        // A state never computed has no old value to compare with, so it counts as changed and the
        // components are handled even if the result is inactive.
        active = IsActiveInHierarchy();
        changed = true;
    }
    else
    {
        const UInt8 old = m_ActiveInHierarchyCache;
        m_ActiveInHierarchyCache = 255;
        active = IsActiveInHierarchy();
        // An object cached as 1 whose parent has just become 0 recomputes to 0 and counts as
        // changed. One whose own flag was already off stays 0, and its components are skipped.
        changed = (old != 0) != active;
    }

    if (Transform* transform = GetTransform())
    {
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            GameObject* childObject = child ? child->GetGameObject() : nullptr;
            if (childObject)
                childObject->ActivateAwakeRecursively(operation, queue);
        }
    }

    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].component.Get();
            if (!component)
                continue;
            if (active)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(operation);
        }
        if (active)
            UpdateActiveListMembership();
        else
            m_ActiveNode.Unlink();
    }
    m_ActivationInProgress = 0;
}

// Awaking waits until the whole subtree has its new state, so an awoken component does not find
// stale caches there. The in-progress marks are cleared by then, so awoken code can switch these
// objects again.
void GameObject::ActivateHierarchy(int operation)
{
    LoadedObjectQueue queue(kMemTempAlloc);
    ActivateAwakeRecursively(operation, queue);
    queue.AwakeAll(8);
}

void GameObject::Activate()
{
    // Its components see a transform that has caught up with what it missed while dormant.
    if (Transform* transform = GetTransform())
        transform->LeaveDormancy();
    // When an ancestor is off this test fails, the flag is still set below, and the walk leaves
    // the object inactive until that ancestor is switched on.
    if (IsActiveInHierarchy())
        return;
    m_IsActive = true;
    ActivateHierarchy(kNormalDeactivate);
}

void GameObject::Deactivate(int operation)
{
    // An object already inactive in the hierarchy needs no walk; clearing the flag is enough to
    // keep it off when its parent comes back.
    if (!IsActiveInHierarchy())
    {
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateHierarchy(operation);
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
    {
        Deactivate(kNormalDeactivate);
        // Hidden, it need not be walked when its parent moves (a scrolled list's hidden items).
        Transform* transform = GetTransform();
        // The flag is read again because component code ran inside Deactivate and may have set it.
        if (transform && !m_IsActive)
            transform->EnterDormancy();
    }
}

namespace
{
// Sets flags only, on the descendants and not on the object passed in. The caller then runs a
// single activation walk over the finished flags.
void SetActiveFlagBelow(GameObject& gameObject, bool active, int depth)
{
    // Loaded hierarchies are repaired to have no cycles; the depth bound keeps a bad one finite.
    if (depth > 100000)
        return;
    if (Transform* transform = gameObject.GetTransform())
    {
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            if (GameObject* childObject = child ? child->GetGameObject() : nullptr)
            {
                SetActiveFlagBelow(*childObject, active, depth + 1);
                if (active)
                    child->LeaveDormancy();
                childObject->SetActiveFlag(active);
            }
        }
    }
}
} // namespace

void GameObject::SetActiveRecursively(bool active)
{
    if (Transform* transform = active ? GetTransform() : nullptr)
        transform->LeaveDormancy();
    SetActiveFlagBelow(*this, active, 0);
    m_IsActive = active;
    ActivateHierarchy(kNormalDeactivate);
}

// Recomputes only a state that was computed before; one still at 255 is worked out on first use.
void GameObject::RefreshActivation()
{
    if (m_ActiveInHierarchyCache != 255)
        ActivateHierarchy(kNormalDeactivate);
}

void GameObject::UpdateActiveListMembership()
{
    // Unlinked unconditionally, so the same call drops an inactive object and moves a retagged one
    // to the other list.
    m_ActiveNode.Unlink();
    if (!IsActiveInHierarchy())
        return;
    SceneGameObjectLists& lists = GetSceneGameObjectLists();
    m_ActiveNode.InsertBefore(m_Tag != 0 ? lists.tagged : lists.untagged);
}

void GameObject::SetLayer(unsigned layer)
{
    // Layer 31 passes and 32 is refused, as is a negative argument, which arrives as a large
    // unsigned value. A refusal keeps the old layer and sends no message.
    if (layer > 31)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessage(kOnLayersChanged, data);
}

void GameObject::SetTag(UInt16 tag)
{
    m_Tag = tag;
    UpdateActiveListMembership();
    MessageData data;
    SendMessage(kOnLayersChanged, data);
}

void GameObject::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    MessageHandler* handler = GetMessageHandler();
    if (!handler || message.messageIndex < 0)
        return;
    // A handler may destroy this game object: check it is still alive before each next entry.
    const int selfID = GetInstanceID();
    // Uses an index and reads the size again each round, because a handler may add or remove
    // components, which could invalidate iterators.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!handler->HasMessageCallback(classID, message.messageIndex))
            continue;
        Component* component = m_Component[i].component.Get();
        if (!component)
            continue;
        handler->HandleMessage(component, classID, message.messageIndex, data);
        if (selfID != 0 && FindInstanceID(selfID) != this)
            return;
    }
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    MessageHandler* handler = GetMessageHandler();
    if (!handler || message.messageIndex < 0)
        return false;
    for (ComponentPair& entry : m_Component)
    {
        if (!handler->HasMessageCallback(entry.classID, message.messageIndex))
            continue;
        if (handler->WillHandleMessage(entry.component.Get(), entry.classID, message.messageIndex))
            return true;
    }
    return false;
}

void GameObject::UpdateSupportedMessages()
{
    const UInt32 old = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_BeingDestroyed)
        return;
    for (ComponentPair& entry : m_Component)
    {
        if (Component* component = entry.component.Get())
            m_SupportedMessages |= (UInt32)component->GetSupportedMessageMask();
    }
    // Each component receives the union, not its own mask: if one supports collision stay (1) and
    // another transform changes (8), both are given 9. An unchanged union is not sent again.
    if (m_SupportedMessages != old)
    {
        for (ComponentPair& entry : m_Component)
        {
            if (Component* component = entry.component.Get())
                component->SetSupportedMessageMask((int)m_SupportedMessages);
        }
    }
}

void GameObject::PrepareForDestruction()
{
    // Raised before the callbacks, so a mask update they trigger yields 0 and notifies no
    // component.
    m_BeingDestroyed = 1;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component.Get())
            component->OnBeforeDestroy();
    }
}

void GameObject::CheckConsistency()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        // This pass works from instance IDs and drops unavailable entries before the next loop
        // resolves the rest. After an erase the index stays put, since the next entry has moved
        // into its place.
        const int id = m_Component[i].component.GetInstanceID();
        if (!IsObjectAvailable(id))
        {
            LogError(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                  Object::ClassIDToName(m_Component[i].classID).c_str()),
                     this);
            m_Component.erase(m_Component.begin() + (ptrdiff_t)i);
            continue;
        }
        ++i;
    }
    for (ComponentPair& entry : m_Component)
        entry.component.Get();

    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component.Get();
        if (!component)
        {
            LogError("Failed to load component (" + Object::ClassIDToName(m_Component[i].classID) + ")! Removing it!",
                     this);
            m_Component.erase(m_Component.begin() + (ptrdiff_t)i);
            continue;
        }
        const int owner = component->GetGameObjectInstanceID();
        if (owner == GetInstanceID())
        {
            component->SetGameObjectInternal(this);
            ++i;
            continue;
        }
        if (owner == 0)
        {
            component->SetGameObjectInternal(this);
            LogError("Component (" + Object::GetClassName(*component) + ") has a broken GameObject reference. Fixing!",
                     this);
            ++i;
            continue;
        }
        // The component names a different game object as its owner, so it is dropped from this
        // array and keeps that link; it is not destroyed here.
        LogError("Failed to load component (" + Object::GetClassName(*component) + ")! Removing it!", this);
        component->SetHideFlags(kHideFlagsInternal);
        m_Component.erase(m_Component.begin() + (ptrdiff_t)i);
    }

    bool foundTransform = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        if (m_Component[i].classID != Transform::ClassID)
        {
            ++i;
            continue;
        }
        if (!foundTransform)
        {
            foundTransform = true;
            ++i;
            continue;
        }
        // A persistent object keeps its extra transforms and only gets the error. Otherwise the
        // first transform stays and each later one moves to a new game object.
        if (IsPersistent())
        {
            LogError("Object has multiple transform components!", this);
            ++i;
            continue;
        }
        Transform* extra = static_cast<Transform*>(m_Component[i].component.Get());
        extra->SetParent(nullptr);
        m_Component.erase(m_Component.begin() + (ptrdiff_t)i);
        if (GameObject* orphan = CreateGameObjectFromCode("!! ORPHAN TRANSFORM !!"))
            orphan->AddComponentInternal(*extra);
        LogError("Object has multiple transform components. Created dummy GameObject and added transform to it!",
                 this);
    }
    if (foundTransform)
    {
        UpdateSupportedMessages();
        return;
    }
    LogError("Transform component could not be found on game object. Adding one!", this);
    if (Transform* transform =
            static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister)))
    {
        transform->ResetToDefaults();
        AddComponentInternal(*transform);
    }
    // Matters when no transform could be produced, as entries may have been removed above;
    // otherwise AddComponentInternal has already updated the mask.
    UpdateSupportedMessages();
}

namespace
{
// A single slot, null until a function is installed; a later installation replaces the earlier
// one.
ObjectLocalBoundsFunction g_ObjectLocalBounds = nullptr;
}

void SetObjectLocalBoundsFunction(ObjectLocalBoundsFunction function)
{
    g_ObjectLocalBounds = function;
}

bool CalculateObjectLocalBounds(GameObject& gameObject, AABB& out)
{
    out = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // Renderers and mesh filters supply the bounds; without their library this object has none.
    return g_ObjectLocalBounds && g_ObjectLocalBounds(gameObject, out);
}
} // namespace Corva
