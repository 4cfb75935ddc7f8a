/*
 * Finds game objects and components by walking the live structures: the registry for broadcasts,
 * the tagged list for tags, and the transform tree for children and parents. The functions that
 * fill a vector append to it and never clear it. Returned pointers are borrowed and hold only
 * while their objects live. Script components are matched through the scripting host, because they
 * share one class ID.
 */
#include "Runtime/Core/GameObjects/GameObjectQueries.h"

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Core/Strings/StringUtilities.h"

using Corva::Component;
using Corva::GameObject;

namespace
{
constexpr int kCameraClassID = 20;
constexpr int kMainCameraTag = 5;

// Visits direct children only; callers recurse for deeper levels. An object without a transform
// has no children, and a missing child is skipped.
template <class Visit>
void ForEachChild(GameObject& gameObject, Visit&& visit)
{
    Transform* transform = gameObject.GetTransform();
    if (!transform)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (GameObject* childObject = child ? child->GetGameObject() : nullptr)
            visit(*childObject);
    }
}

// Tests the class ID stored at the index, and fetches the component only on a match. Results keep
// component order.
void AppendDerived(GameObject& gameObject, int classID, std::vector<Component*>& out)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Object::IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), classID))
            out.push_back(&gameObject.GetComponentAtIndex(i));
    }
}

// Starts with the object itself and climbs, so the nearest match wins. Inactive ancestors are
// searched like active ones.
template <class Find>
Component* FindInParents(GameObject& gameObject, Find&& find)
{
    for (GameObject* walk = &gameObject; walk;)
    {
        if (Component* found = find(*walk))
            return found;
        Transform* transform = walk->GetTransform();
        Transform* parent = transform ? transform->GetParent() : nullptr;
        walk = parent ? parent->GetGameObject() : nullptr;
    }
    return nullptr;
}
} // namespace

// Takes a snapshot of the active objects first. An object that a receiver creates or activates
// during the broadcast is therefore not called.
void BroadcastMessageToAll(const MessageIdentifier& message, MessageData& data)
{
    std::vector<int> ids;
    FindAllDerivedObjectIDs(GameObject::ClassID, &ids, 1);
    std::vector<int> active;
    active.reserve(ids.size());
    for (int id : ids)
    {
        GameObject* gameObject = static_cast<GameObject*>(FindInstanceID(id));
        // In an ascending list repeats are neighbours, so comparing with the last entry drops
        // them: 4, 4, 9 becomes 4, 9.
        if (gameObject && gameObject->IsActiveInHierarchy() && (active.empty() || active.back() != id))
            active.push_back(id);
    }
    // A receiver may destroy or deactivate others: each one is looked up again at its turn.
    for (int id : active)
    {
        GameObject* gameObject = static_cast<GameObject*>(FindInstanceID(id));
        if (gameObject && gameObject->IsActiveInHierarchy())
            gameObject->SendMessage(message, data);
    }
}

void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out)
{
    Corva::GameObjectListNode& head = Corva::GetSceneGameObjectLists().tagged;
    // The list is a ring whose head is only a marker: reaching the head again ends the walk, and
    // an empty ring ends it at once.
    for (Corva::GameObjectListNode* node = head.next; node != &head; node = node->next)
    {
        if (node->owner && node->owner->GetTag() == tag)
            out.push_back(node->owner);
    }
}

// Same walk, but it stops at the first match in list order and needs no vector.
GameObject* FindGameObjectWithTag(int tag)
{
    Corva::GameObjectListNode& head = Corva::GetSceneGameObjectLists().tagged;
    for (Corva::GameObjectListNode* node = head.next; node != &head; node = node->next)
    {
        if (node->owner && node->owner->GetTag() == tag)
            return node->owner;
    }
    return nullptr;
}

Component* FindMainCamera()
{
    // A main-camera object whose camera is switched off does not count: the next one may.
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(kMainCameraTag, tagged);
    for (GameObject* gameObject : tagged)
    {
        Component* camera = gameObject->GetComponentExactClass(kCameraClassID);
        // GetEnabled belongs to Behaviour, so the class is tested before the cast.
        if (camera && Object::IsDerivedFrom(camera->GetClassID(), Behaviour::ClassID) &&
            static_cast<Behaviour*>(camera)->GetEnabled())
            return camera;
    }
    return nullptr;
}

// Without a host the name cannot be converted: an empty text is looked up instead, and no
// exception is raised.
int TagFromScriptingString(ScriptingString* name)
{
    ScriptingComponentHost* host = GetScriptingComponentHost();
    const std::string text = host ? host->ScriptingStringToUTF8(name) : std::string();
    const int tag = TagManager::StringToTag(text);
    if (tag == -1 && host)
        host->RaiseCorvaException(FormatString("Tag: %s is not defined!", text.c_str()).c_str());
    return tag;
}

// The order matters: OnAfterLoad comes last, so it sees the values that both resets have left.
void FinishObjectCreation(Object& object)
{
    object.ResetToDefaults();
    object.ResetWithContext();
    object.OnAfterLoad(0);
}

// For an engine class monoScript is ignored and a derived component also matches. For the script
// class ID it picks the wanted class, and without it or a host the answer is null.
Component* GameObject::QueryComponentOrScript(int classID, Object* monoScript)
{
    if (classID != kMonoBehaviourClassID)
        return GetComponentDerivedFrom(classID);
    ScriptingComponentHost* host = GetScriptingComponentHost();
    ScriptingClass* klass = (host && monoScript) ? host->GetScriptClass(*monoScript) : nullptr;
    if (!klass)
        return nullptr;
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFrom(GetComponentClassIDAtIndex(i), kMonoBehaviourClassID))
            continue;
        Component& component = GetComponentAtIndex(i);
        // A component without a managed instance is passed over before its class is asked for.
        ScriptingClass* managed = host->HasManagedInstance(component) ? host->GetBehaviourClass(component) : nullptr;
        // A subclass counts: asking with the script of Base finds a component of Derived.
        if (managed && host->IsSubclassOf(managed, klass))
            return &component;
    }
    return nullptr;
}

// Lists the object before its children, depth first. An inactive object is left out, but its
// children are still visited and each is tested for itself.
void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID, std::vector<Component*>& out)
{
    if (includeInactive || gameObject.IsActiveInHierarchy())
        AppendDerived(gameObject, classID, out);
    ForEachChild(gameObject, [&](GameObject& child) { GetComponentsInChildren(child, includeInactive, classID, out); });
}

// Has no activity test, so it gives what GetComponentsInChildren gives with includeInactive set.
void GetComponentsInChildrenB(GameObject& gameObject, int classID, std::vector<Component*>& out)
{
    AppendDerived(gameObject, classID, out);
    ForEachChild(gameObject, [&](GameObject& child) { GetComponentsInChildrenB(child, classID, out); });
}

// Accepts derived classes: asking for Behaviour finds a Camera here, while the exact search below
// passes it by.
Component* GetComponentInParents(GameObject& gameObject, int classID)
{
    return FindInParents(gameObject, [classID](GameObject& walk) { return walk.GetComponentDerivedFrom(classID); });
}

Component* GetComponentInParentsB(GameObject& gameObject, int classID)
{
    return FindInParents(gameObject, [classID](GameObject& walk) { return walk.GetComponentExactClass(classID); });
}

// Replaces whatever out held. Without a host a script component falls back to its engine class
// name.
void ObjectToString(std::string& out, Object* object)
{
    if (!object)
    {
        out = "null";
        return;
    }
    std::string label;
    ScriptingComponentHost* host = GetScriptingComponentHost();
    if (object->GetClassID() == kMonoBehaviourClassID && host)
        label = host->GetObjectScriptingClassName(*object);
    else
        label = "CorvaEngine." + Object::ClassIDToName(object->GetClassID());
    out = FormatString("%s (%s)", object->GetName(), label.c_str());
}

void GetComponentDisplayName(std::string& out, Component& component)
{
    ScriptingComponentHost* host = GetScriptingComponentHost();
    if (component.GetClassID() == kMonoBehaviourClassID && host)
    {
        ScriptingClass* klass = host->GetBehaviourClass(component);
        // A script component whose class cannot be found still gets the suffix, with nothing
        // before it.
        out = (klass ? host->GetClassName(klass) : std::string()) + " (Script)";
        return;
    }
    out = Object::ClassIDToName(component.GetClassID());
}
