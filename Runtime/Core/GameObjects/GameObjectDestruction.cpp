/*
 * Destroys objects at once, behind checks that refuse with a log entry. DestroyObjectChecked picks
 * the route by class: game objects go on to DestroyGameObjectHierarchy, components must pass
 * CanRemoveComponent and then run their callbacks, and other objects are destroyed directly. A
 * hierarchy is walked twice: callbacks run in the first walk, while all of it is still alive, and
 * the second walk collects the pointers that DestroyBatch frees. The walks stay apart because
 * script code run by a callback may still add or look up objects.
 */
#include "Runtime/Core/GameObjects/GameObjectDestruction.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/ComponentRequirements.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/DenseHashMapInt.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PersistentObjectSource.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Core/Strings/StringUtilities.h"

using Corva::Component;
using Corva::GameObject;

namespace
{
const char kMultipleTimes[] = "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectBeingActivated[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// Borrowed pointers in the order they will be freed. A list built from instance IDs may hold
// nulls, which DestroyBatch passes over.
typedef dynamic_array<Object*> DestroyList;

// First walk, parent before children. Each prepared object adds its components plus one for
// itself, so an object with 3 components and a child with 1 gives 4 + 2 = 6. An object in the
// middle of activation ends its branch and adds nothing.
void PrepareHierarchy(GameObject& gameObject, int& count)
{
    if (gameObject.IsBeingActivated())
    {
        ErrorStringObject(kGameObjectBeingActivated, gameObject.GetInstanceID());
        return;
    }
    gameObject.PrepareForDestruction();
    count += gameObject.GetComponentCount() + 1;
    if (Transform* transform = gameObject.GetTransform())
    {
        // The child count is read again on each pass, so children added by a callback during the
        // walk are still reached.
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            GameObject* childObject = child ? child->GetGameObject() : nullptr;
            // A hierarchy read from a damaged file may hold a cycle: an object already prepared
            // is not entered again.
            if (childObject && !childObject->IsBeingDestroyed())
                PrepareHierarchy(*childObject, count);
        }
    }
}

// Persistence is undone here, before the batch takes the registry lock and while the object can
// still be asked for its ID. Without a source only the flag is cleared.
void Append(DestroyList& list, Object& object)
{
    if (object.IsPersistent())
    {
        if (PersistentObjectSource* source = GetPersistentObjectSource())
            source->MakeObjectUnpersistent(object.GetInstanceID());
        object.SetIsPersistent(false);
    }
    list.push_back(&object);
}

// collected holds the game objects already taken, so that a cycle never frees one twice.
void CollectHierarchy(GameObject& gameObject, DestroyList& list, DenseHashMapInt& collected)
{
    // Insert answers false for an ID already in the map, which ends the walk at the second visit.
    if (!collected.Insert(gameObject.GetInstanceID(), &gameObject))
        return;
    Transform* transform = gameObject.GetTransform();
    if (gameObject.IsBeingActivated())
    {
        if (transform)
            transform->RemoveFromParent();
        ErrorStringObject(kGameObjectBeingActivated, gameObject.GetInstanceID());
        return;
    }
    if (transform)
    {
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            if (GameObject* childObject = child ? child->GetGameObject() : nullptr)
                CollectHierarchy(*childObject, list, collected);
        }
    }
    // Components precede their game object, and children were listed above. P with components T
    // and C and a child Q with T gives: T of Q, Q, T of P, C of P, P.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        Append(list, gameObject.GetComponentAtIndex(i));
    Append(list, gameObject);
}

// Nothing may resolve an instance ID of a half-destroyed batch: all of it under one lock.
void DestroyBatch(DestroyList& list)
{
    // No path may leave between lock and unlock, which is why null entries are skipped with
    // continue.
    LockObjectRegistry();
    for (Object* object : list)
    {
        if (!object)
            continue;
        // The ID goes first, so that it never leads to freed memory.
        UnregisterInstanceID(*object);
        DestroyObjectMemory(object);
    }
    UnlockObjectRegistry();
}

bool IsScriptComponent(Component& component)
{
    return component.GetClassID() == kMonoBehaviourClassID;
}

// The checks run before anything is changed, so a refused call leaves the hierarchy as it was.
void DestroyGameObjectChecked(GameObject& gameObject)
{
    if (GetDisallowImmediateDestroy() == 1)
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.",
                          gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsBeingDestroyed())
    {
        ErrorString(kMultipleTimes);
        return;
    }
    Transform* transform = gameObject.GetTransform();
    Transform* parent = transform ? transform->GetParent() : nullptr;
    GameObject* parentObject = parent ? parent->GetGameObject() : nullptr;
    // The parent counts too: destroying this object detaches it, which would alter the child list
    // of a parent in mid-activation.
    if (gameObject.IsBeingActivated() || (parentObject && parentObject->IsBeingActivated()))
    {
        ErrorStringObject(kGameObjectBeingActivated, gameObject.GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}

// Order matters: all refusals come first, then the callbacks, then removal from the game object,
// then the free. A component without a game object has no dependants to protect and goes straight
// to its callback.
void DestroyComponentChecked(Component& component, bool skipDependencyCheck)
{
    ScriptingComponentHost* host = GetScriptingComponentHost();
    // Catches a script that destroys itself again from its own destroy callback, before any state
    // of its game object is consulted.
    if (IsScriptComponent(component) && host && host->IsBehaviourBeingDestroyed(component))
    {
        ErrorString(kMultipleTimes);
        return;
    }
    GameObject* gameObject = component.GetGameObject();
    if (gameObject)
    {
        if (GetDisallowImmediateDestroy() == 1)
        {
            ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.",
                              component.GetInstanceID());
            return;
        }
        if (gameObject->IsBeingDestroyed())
        {
            ErrorString(kMultipleTimes);
            return;
        }
        if (gameObject->IsBeingActivated())
        {
            ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                              gameObject->GetInstanceID());
            return;
        }
        std::string message;
        // The replacement class is -1 because nothing takes the place of the component here.
        if (!skipDependencyCheck && !CanRemoveComponent(component, -1, &message))
        {
            ErrorStringObject(message, component.GetInstanceID());
            return;
        }

        // Script code run by the deactivation or the destroy step may destroy the component
        // itself; then there is nothing left to do.
        const int instanceID = component.GetInstanceID();
        if (gameObject->IsActiveInHierarchy())
        {
            component.Deactivate(kWillDestroySingleComponentDeactivate);
            // The component may be freed by now, so its address is compared but never read. The ID
            // was copied beforehand for the same reason.
            if (FindInstanceID(instanceID) != &component)
                return;
        }
        component.OnBeforeDestroy();
        if (FindInstanceID(instanceID) != &component)
            return;
        // Looked up after the callbacks, since they may have added or removed components and
        // shifted the index.
        const int index = gameObject->GetComponentIndex(&component);
        if (index == -1)
            ErrorString("Component Removing internal failure");
        else
            gameObject->RemoveComponentAtIndex(index);
    }
    else
        component.OnBeforeDestroy();
    DestroySingleObject(&component);
}
} // namespace

// Null is ignored. skipDependencyCheck matters for components alone; the other two routes do not
// look at it.
void DestroyObjectChecked(Object* object, bool skipDependencyCheck)
{
    if (!object)
        return;
    if (Object::IsDerivedFrom(object->GetClassID(), GameObject::ClassID))
        DestroyGameObjectChecked(*static_cast<GameObject*>(object));
    else if (Object::IsDerivedFrom(object->GetClassID(), Component::ClassID))
        DestroyComponentChecked(*static_cast<Component*>(object), skipDependencyCheck);
    else
        DestroySingleObject(object);
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    // Deactivation comes before the preparation, so its callbacks run while the objects are not
    // yet marked as being destroyed.
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    int count = 0;
    PrepareHierarchy(gameObject, count);
    // Detaching the root is enough: the descendants are freed with it, and the surviving parent
    // keeps no pointer to a freed child.
    if (Transform* transform = gameObject.GetTransform())
        transform->RemoveFromParent();
    // Script code run by the preparation may have added components or children: the list grows
    // past the counted capacity rather than losing them.
    DestroyList list(kMemTempAlloc);
    list.reserve((size_t)count);
    DenseHashMapInt collected((size_t)count, INT_MIN, INT_MIN + 1);
    CollectHierarchy(gameObject, list, collected);
    DestroyBatch(list);
}

// Frees the objects without deactivation, callbacks or dependency checks. All IDs are resolved
// before the first free, an unknown ID becomes a null entry, and a negative count acts as 0.
void DestroyObjectsByInstanceIDs(const int* instanceIDs, int count)
{
    DestroyList list(kMemTempAlloc);
    list.reserve((size_t)(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        list.push_back(FindInstanceID(instanceIDs[i]));
    DestroyBatch(list);
}

// Collects the names of components that need this one, and refuses if there are some and no twin
// is left to serve them. Engine classes state their needs as class IDs, scripts as script classes,
// so the two are tested separately.
bool CanRemoveComponent(Component& component, int replacementClassID, std::string* message)
{
    GameObject* gameObject = component.GetGameObject();
    // A component that is not on a game object is refused with message left untouched.
    if (!gameObject || gameObject->GetComponentIndex(&component) == -1)
        return false;
    if (component.GetClassID() == Transform::ClassID)
    {
        if (message)
            *message = FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                                    gameObject->GetName());
        return false;
    }

    ScriptingComponentHost* host = GetScriptingComponentHost();
    const int classID = component.GetClassID();
    // Stays null for an engine component or without a host; twins are then counted by class ID.
    ScriptingClass* scriptClass = (host && IsScriptComponent(component)) ? host->GetBehaviourClass(component) : nullptr;
    ScriptingClass* replacementClass =
        (host && replacementClassID >= 0) ? host->GetClassForNativeClassID(replacementClassID) : nullptr;
    std::string dependants;
    // Counts the component itself as well, so 2 means that one more of its kind remains.
    int twins = 0;
    auto addDependant = [&dependants](const std::string& name) {
        if (!dependants.empty())
            dependants += ", ";
        dependants += name;
    };
    std::vector<ScriptingClass*> required;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& other = gameObject->GetComponentAtIndex(i);
        const int otherClassID = gameObject->GetComponentClassIDAtIndex(i);
        const std::vector<int>& requirements = FindComponentRequirements(otherClassID);
        // The search needs sorted requirements. With {4, 50} for a 2D hinge joint, removing a
        // component of class 50 makes that joint a dependant, while removing one of class 54 does
        // not.
        if (std::binary_search(requirements.begin(), requirements.end(), classID))
            addDependant(Object::ClassIDToName(otherClassID));

        ScriptingClass* otherScript = (host && IsScriptComponent(other)) ? host->GetBehaviourClass(other) : nullptr;
        if (otherScript)
        {
            // The vector is reused for each script, so the needs of the previous one must go.
            required.clear();
            host->GetRequiredComponents(otherScript, required);
            for (ScriptingClass* type : required)
            {
                if (!type || !IsComponentOfScriptClass(&component, type))
                    continue;
                bool metElsewhere = false;
                // A script's need is met elsewhere by a third component, neither the one leaving
                // nor the one asking.
                for (int j = 0; j < gameObject->GetComponentCount() && !metElsewhere; ++j)
                {
                    Component& third = gameObject->GetComponentAtIndex(j);
                    metElsewhere = &third != &component && &third != &other && IsComponentOfScriptClass(&third, type);
                }
                if (metElsewhere || (replacementClass && host->IsSubclassOf(replacementClass, type)))
                    continue;
                addDependant(host->GetClassName(otherScript) + " (Script)");
            }
            // Scripts share one class ID, so they are twins only when their script class is the
            // same.
            if (scriptClass && otherScript == scriptClass)
                ++twins;
        }
        else if (otherClassID == classID)
            ++twins;
    }
    // With two box colliders twins is 2 and either may go, whatever depends on the class. With
    // one, a single dependant is enough to refuse.
    if (twins < 2 && !dependants.empty())
    {
        if (message)
        {
            std::string displayName;
            GetComponentDisplayName(displayName, component);
            *message = FormatString("Can't remove %s because %s depends on it", displayName.c_str(), dependants.c_str());
        }
        return false;
    }
    // Clears text left from an earlier call, so that an empty message goes with success.
    if (message)
        message->clear();
    return true;
}
