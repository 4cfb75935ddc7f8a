/*
 * Pairs native objects with managed wrappers: the wrapper stores the native pointer and instance
 * ID, and the native object stores the wrapper. A wrapper is created only when the object has
 * none, and connecting checks that again under the registry lock.
 */
#include "Runtime/Mono/ScriptingWrappers.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Mono/ScriptingObjects.h"

MonoObject* ScriptingWrapperFor(Object* object)
{
    if (!object)
        return nullptr;
    if (ScriptingObject* existing = object->GetCachedScriptingObject())
        return ToMonoObject(existing);
    // A script component's managed instance is the script instance, made by the component.
    if (object->GetClassID() == kMonoBehaviourClassID)
        return nullptr;
    MonoObject* wrapper = NewScriptingObjectForClassID(object->GetClassID());
    return wrapper ? ConnectScriptingWrapper(wrapper, object) : nullptr;
}

MonoObject* ScriptingWrapperForPPtr(int instanceID)
{
    return ScriptingWrapperFor(ResolvePPtr(instanceID, Object::ClassID));
}

MonoObject* ConnectScriptingWrapper(MonoObject* wrapper, Object* object)
{
    LockObjectRegistry();
    // Two threads may each have made a wrapper; the later one gets the first one's back and its
    // own stays unconnected.
    if (ScriptingObject* existing = object->GetCachedScriptingObject())
    {
        UnlockObjectRegistry();
        return ToMonoObject(existing);
    }
    ScriptingObjectSetCachedPtr(wrapper, object);
    ScriptingObjectSetInstanceID(wrapper, object->GetInstanceID());
    object->SetCachedScriptingObject(ToScriptingObject(wrapper));
    UnlockObjectRegistry();
    return wrapper;
}

bool IsScriptingObjectAlive(MonoObject* object)
{
    if (!object)
        return false;
    if (ScriptingObjectGetCachedPtr(object))
        return true;
    Object* resolved = ResolvePPtr(ScriptingObjectGetInstanceID(object), Object::ClassID);
    if (!resolved)
        return false;
    // Without a cached pointer, a script component does not count as alive even when its ID
    // resolves.
    return resolved->GetClassID() != kMonoBehaviourClassID && Object::FindClassRecord(resolved->GetClassID());
}

// Two dead or null references are equal, a dead and a live one are not, and two live ones compare
// by instance ID, not by wrapper address.
bool CompareBaseObjects(MonoObject* lhs, MonoObject* rhs)
{
    const bool lhsNull = !IsScriptingObjectAlive(lhs);
    const bool rhsNull = !IsScriptingObjectAlive(rhs);
    if (lhsNull || rhsNull)
        return lhsNull == rhsNull;
    return ScriptingObjectGetInstanceID(lhs) == ScriptingObjectGetInstanceID(rhs);
}
