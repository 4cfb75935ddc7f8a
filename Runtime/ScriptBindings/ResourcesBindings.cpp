// CorvaEngine.Resources: loading by resource path and unloading unused assets.
#include <mono/metadata/object.h>

#include <string>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/ResourceManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptObjectQueries.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Player/Preload/UnloadUnusedAssetsOperation.h"
#include "Runtime/ScriptBindings/AsyncOperationWrapper.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Objects already in memory are found first, and a load is tried only when that fails. The result
// can still be null, so callers have to check it.
Object* ResolveInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = FindInstanceID(instanceID);
    return object ? object : LoadObjectByInstanceID(instanceID);
}

// The first component of the game object whose managed class is klass or derives from it.
MonoObject* ComponentOfClass(Corva::GameObject& gameObject, MonoClass* klass)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Corva::Component* component = gameObject.GetComponentPtrAtIndex(i);
        // Empty component slots are passed over, and the order of the components decides which
        // match wins.
        if (component && IsComponentOfScriptClass(component, (ScriptingClass*)klass))
            return ScriptingWrapperFor(component);
    }
    return nullptr;
}

// Walks the entries stored under the path and returns the first that fits the requested type,
// either the object itself or, for a game object, one of its components. An entry that cannot be
// resolved, has no wrapper or does not fit is skipped, so null comes back only after all have been
// tried.
MonoObject* Resources_Load(MonoString* path, MonoObject* systemType)
{
    // Raising does not return and would skip destructors, so this has to come before the strings
    // below exist.
    RaiseNullIfNull(systemType);
    ScriptingComponentHost* host = GetScriptingComponentHost();
    MonoClass* klass = host ? (MonoClass*)host->ClassFromSystemType((ScriptingObject*)systemType) : nullptr;
    ResourceManager* resources = GetResourceManager();
    if (!klass || !resources)
        return nullptr;
    // The path is lowered before the lookup, so "UI/Icon" and "ui/icon" reach the same entries.
    const ResourceManager::Range range = resources->FindResources(ToLower(ScriptingStringToStd(path)));
    for (auto it = range.first; it != range.second; ++it)
    {
        const int instanceID = it->second.GetInstanceID();
        Object* object = ResolveInstanceID(instanceID);
        if (!object)
            continue;
        // This runs before the type is checked, so an entry that is then rejected has had its
        // dependencies preloaded too.
        resources->PreloadDependencies(instanceID);
        MonoObject* wrapper = ScriptingWrapperFor(object);
        if (!wrapper)
            continue;
        if (ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            return wrapper;
        // Lets a script ask for a component type and get it from the game object stored at the
        // path. The exact class ID match is what makes the static_cast below valid.
        if (object->GetClassID() == Corva::GameObject::ClassID)
        {
            if (MonoObject* component = ComponentOfClass(*static_cast<Corva::GameObject*>(object), klass))
                return component;
        }
    }
    return nullptr;
}

MonoObject* Resources_UnloadUnusedAssets()
{
    return CreateScriptingAsyncOperation(UnloadUnusedAssetsAsync());
}

// Every live object of the type, assets and inactive objects included.
MonoArray* Resources_FindObjectsOfTypeAll(MonoObject* type)
{
    return FindAllObjectsOfType(type, 2);
}

const InternalCallEntry kResourcesCalls[] = {
    {"CorvaEngine.Resources::Load", (const void*)&Resources_Load},
    {"CorvaEngine.Resources::FindObjectsOfTypeAll", (const void*)&Resources_FindObjectsOfTypeAll},
    {"CorvaEngine.Resources::UnloadUnusedAssets", (const void*)&Resources_UnloadUnusedAssets},
};
} // namespace

// The functions above have internal linkage and are reached only through their table, so scripts
// cannot call them until this has run.
void AddResourcesBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kResourcesCalls));
}
