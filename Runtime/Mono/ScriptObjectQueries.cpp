/*
 * Answers type and name queries by testing native objects against a managed type and returning
 * their managed wrappers. The component queries resolve the type once into a TypeMatch and test it
 * against each component entry, on one object or along the hierarchy in either direction. The name
 * query tries engine classes first and script classes after that. The global query starts from the
 * native class, filters by mode, and then checks the managed class where the native class is too
 * coarse.
 */
#include "Runtime/Mono/ScriptObjectQueries.h"

#include <mono/metadata/object.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
constexpr int kComponentClassID = 2;
constexpr int kTransformClassID = 4;
constexpr int kCameraClassID = 20;
constexpr int kAnimationClassID = 111;
constexpr int kCubemapClassID = 89;
constexpr int kHideFlagDontSave = 4;

// A requested type: an exact engine class, or a script class.
struct TypeMatch
{
    MonoClass* klass = nullptr;
    bool isScript = false;
    int classID = -1;

    // Tests the component entry at index. An engine type compares native class IDs; a script type
    // needs the behaviour's managed class, because script components share the class ID of
    // MonoBehaviour.
    bool Matches(Corva::GameObject& gameObject, int index) const
    {
        const int entryClassID = gameObject.GetComponentClassIDAtIndex(index);
        if (!isScript)
        {
            if (entryClassID == classID)
                return true;
            // These three match by equal ID only, which saves the inheritance test. Other engine
            // types accept derived classes: a request for class 2 meets an entry of class 4, fails
            // the equality test, passes this line and is decided by IsDerivedFrom.
            if (classID == kTransformClassID || classID == kCameraClassID || classID == kAnimationClassID)
                return false;
            return Object::IsDerivedFrom(entryClassID, classID);
        }
        if (entryClassID != MonoBehaviour::ClassID)
            return false;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
        // A behaviour whose script class is null does not match, since the subclass test answers
        // false for null.
        return behaviour && ScriptingClassIsSubclassOf(behaviour->GetScriptClass(), klass);
    }
};

// Fills match and answers true only when the managed type leads to a class. A null type or an
// absent scripting manager answers false, and the other fields of match then keep their defaults.
bool ResolveType(MonoObject* systemType, TypeMatch& match)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    match.klass = manager && systemType ? ClassFromSystemType(manager->GetTypeRegistry(), systemType) : nullptr;
    if (!match.klass)
        return false;
    int isScript = 0;
    MonoClass* scriptClass = nullptr;
    ClassIDOrScriptingClass(match.klass, isScript, match.classID, scriptClass);
    match.isScript = isScript != 0;
    return true;
}

// Appends to out, so one vector can gather the results of several game objects. The activity test
// looks at the whole hierarchy above the object, not just at its own flag.
void CollectOn(Corva::GameObject& gameObject, const TypeMatch& match, bool includeInactive,
               std::vector<Corva::Component*>& out)
{
    if (!includeInactive && !gameObject.IsActiveInHierarchy())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (match.Matches(gameObject, i))
        {
            if (Corva::Component* component = gameObject.GetComponentPtrAtIndex(i))
                out.push_back(component);
        }
    }
}

// Collects depth first, with a parent's components ahead of its children's. An inactive object
// adds nothing when includeInactive is false, but the walk still goes on to its children.
void CollectDown(Corva::GameObject& gameObject, const TypeMatch& match, bool includeInactive,
                 std::vector<Corva::Component*>& out)
{
    CollectOn(gameObject, match, includeInactive, out);
    Transform* transform = gameObject.GetTransform();
    if (!transform)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (Corva::GameObject* childObject = child ? child->GetGameObject() : nullptr)
            CollectDown(*childObject, match, includeInactive, out);
    }
}

void LogQueryError(const std::string& message)
{
    LogEngineMessage(message, 0, "Runtime/Mono/ScriptObjectQueries", 0, kLogModeError, 0, 0);
}
} // namespace

MonoObject* GetComponentOfType(Corva::GameObject& gameObject, MonoObject* systemType)
{
    // A null type has to be caught here: ResolveType would answer false for it, and the caller
    // would get the same null as for a component that is not there.
    if (!systemType)
        RaiseArgumentException("Type cannot be null.");
    TypeMatch match;
    if (!ResolveType(systemType, match))
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (match.Matches(gameObject, i))
            return ScriptingWrapperFor(gameObject.GetComponentPtrAtIndex(i));
    }
    return nullptr;
}

// Gathers native components first and makes the managed array once the count is known. An
// unresolved type, null included, gives an empty array here instead of an exception.
MonoArray* GetComponentsOfType(Corva::GameObject& gameObject, MonoObject* systemType, bool arrayOfSearchType,
                               bool recursive, bool includeInactive, bool upward)
{
    TypeMatch match;
    std::vector<Corva::Component*> found;
    const bool resolved = ResolveType(systemType, match);
    if (resolved)
    {
        if (!recursive)
            CollectOn(gameObject, match, includeInactive, found);
        else if (!upward)
            CollectDown(gameObject, match, includeInactive, found);
        else
        {
            // Starts with the object itself and ends at the root, whose transform has no parent.
            // An inactive object is passed over without ending the walk, as the activity test is
            // made for each object separately.
            for (Corva::GameObject* walk = &gameObject; walk;)
            {
                CollectOn(*walk, match, includeInactive, found);
                Transform* transform = walk->GetTransform();
                Transform* parent = transform ? transform->GetParent() : nullptr;
                walk = parent ? parent->GetGameObject() : nullptr;
            }
        }
    }
    // Without a requested class the empty result is typed as components.
    MonoClass* elementClass =
        arrayOfSearchType && resolved ? match.klass : ScriptingClassForClassID(kComponentClassID);
    MonoArray* array = ScriptingArrayNew(elementClass, (int)found.size());
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetObject(array, (int)i, ScriptingWrapperFor(found[i]));
    return array;
}

// Looks the name up as an engine class, then among the manager's scripts, then among the
// behaviours on this object. Null stands for a name that none of them knows as well as for a class
// with no instance here.
MonoObject* GetComponentByName(Corva::GameObject& gameObject, const char* className)
{
    const std::string name = className ? className : "";
    const int classID = Object::ClassNameToID(name.c_str());
    // A name that belongs to an engine component class is settled here, found or not; the script
    // lookup is not tried afterwards.
    if (classID >= 0 && Object::IsDerivedFrom(classID, kComponentClassID))
        return ScriptingWrapperFor(gameObject.GetComponentDerivedFrom(classID));

    MonoClass* scriptClass = nullptr;
    if (ScriptingManager* manager = GetScriptingManagerIfExists())
    {
        for (const MonoScriptReference& reference : manager->GetScripts())
        {
            auto* script = static_cast<MonoScript*>(ResolvePPtr(reference.GetInstanceID(), MonoScript::ClassID));
            if (script && script->GetScriptClassName() == name)
            {
                scriptClass = script->GetClass();
                // The first script with this class name decides, even if its class is null; the
                // search over the object's own behaviours below then gets its turn.
                break;
            }
        }
    }
    // The fallback covers a class that the manager's script list did not provide but that a
    // behaviour on this object uses. An empty name is kept out so that it cannot match a behaviour
    // with an empty class name.
    if (!scriptClass && !name.empty())
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (!Object::IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), MonoBehaviour::ClassID))
                continue;
            auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
            if (behaviour && behaviour->GetObjectScriptingClassName() == name)
                scriptClass = behaviour->GetScriptClass();
        }
    }
    if (!scriptClass)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), MonoBehaviour::ClassID))
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        MonoObject* instance = behaviour ? behaviour->GetInstance() : nullptr;
        // Subclasses count: asking for a base script class also returns an instance of a class
        // derived from it. Behaviours without a managed instance are passed over.
        if (instance && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), scriptClass))
            return instance;
    }
    return nullptr;
}

// Answers null, with a logged error, for a type that cannot be resolved or has no native class; a
// valid type with no objects gives an empty array. A mode other than 1 or 2 applies only the
// hide-flag filter.
MonoArray* FindAllObjectsOfType(MonoObject* systemType, int mode)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* klass = manager && systemType ? ClassFromSystemType(manager->GetTypeRegistry(), systemType) : nullptr;
    if (!klass)
    {
        LogQueryError("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = ScriptingClassToClassID(klass);
    if (classID < 0 || !Object::FindClassRecord(classID))
    {
        const char* name = ScriptingClassGetName(klass);
        LogQueryError(std::string("FindAllObjectsOfType: The type has to be derived from CorvaEngine.Object. Type is ") +
                      (name ? name : "") + ".");
        return nullptr;
    }
    std::vector<Object*> objects;
    FindAllDerivedObjects(classID, &objects, 1);
    std::vector<MonoObject*> kept;
    kept.reserve(objects.size());
    for (Object* object : objects)
    {
        // Tests one bit of the flags: a value of 5 (4 + 1) is skipped, while 3 (2 + 1) is kept.
        // Mode 2 ignores the flag.
        if (mode != 2 && (object->GetHideFlags() & kHideFlagDontSave))
            continue;
        if (mode == 1)
        {
            // Mode 1 leaves out persistent objects first, then game objects and components that
            // are not active in the hierarchy.
            if (object->IsPersistent())
                continue;
            const int objectClassID = object->GetClassID();
            if (Object::IsDerivedFrom(objectClassID, Corva::GameObject::ClassID))
            {
                if (!static_cast<Corva::GameObject*>(object)->IsActiveInHierarchy())
                    continue;
            }
            else if (Object::IsDerivedFrom(objectClassID, kComponentClassID))
            {
                auto* component = static_cast<Corva::Component*>(object);
                Corva::GameObject* gameObject = component->GetGameObject();
                // A MonoBehaviour of script type 1 is exempt from the game object test, which
                // would otherwise drop it for having no active game object.
                const bool scriptableObject = Object::IsDerivedFrom(objectClassID, MonoBehaviour::ClassID) &&
                                              static_cast<MonoBehaviour*>(object)->GetScriptType() == 1;
                if (!scriptableObject && (!gameObject || !gameObject->IsActiveInHierarchy()))
                    continue;
            }
        }
        MonoObject* wrapper = ScriptingWrapperFor(object);
        if (!wrapper)
            continue;
        const int objectClassID = object->GetClassID();
        // The native search by class ID returns behaviours of every script class, because they
        // share one ID, so the wrapper's managed class has to make the final choice. Cubemaps get
        // the same managed check.
        if ((Object::IsDerivedFrom(objectClassID, MonoBehaviour::ClassID) ||
             Object::IsDerivedFrom(objectClassID, kCubemapClassID)) &&
            !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            continue;
        kept.push_back(wrapper);
    }
    MonoArray* array = ScriptingArrayNew(klass, (int)kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        ScriptingArraySetObject(array, (int)i, kept[i]);
    return array;
}
