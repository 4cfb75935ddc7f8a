/*
 * Holds the out-of-line half of the conversions: resolving a managed wrapper to its native object,
 * filling managed arrays and finishing objects that a script constructs. Resolving goes from the
 * wrapper's cached pointer to the registry and then to a load, with the class checked whichever
 * way the object was found.
 */
#include "Runtime/ScriptBindings/ScriptingConversions.h"

#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
constexpr int kAwakeFromScript = 4;

bool IsOfClass(Object* object, int classID)
{
    return classID == Object::ClassID || Object::IsDerivedFrom(object->GetClassID(), classID);
}
} // namespace

Object* ScriptingObjectToObjectOfClassChecked(MonoObject* object, int classID)
{
    if (!object)
        return nullptr;
    const int instanceID = ScriptingObjectGetInstanceID(object);
    if (instanceID == 0)
        return nullptr;
    // A cached object of the wrong class ends the search with null; the registry is not asked as
    // well.
    if (Object* cached = ScriptingObjectGetCachedPtr(object))
        return IsOfClass(cached, classID) ? cached : nullptr;
    Object* resolved = FindInstanceID(instanceID);
    if (!resolved)
        resolved = LoadObjectByInstanceID(instanceID);
    return resolved && IsOfClass(resolved, classID) ? resolved : nullptr;
}

int InstanceIDFromScriptingObject(MonoObject* object)
{
    return ScriptingObjectGetInstanceID(object);
}

MonoArray* CreateScriptingArrayFromData(MonoClass* elementClass, const void* data, int count, size_t elementSize)
{
    MonoArray* array = ScriptingArrayNew(elementClass, count);
    // A raw copy bypasses the collector's write barrier, so the elements must be plain data
    // without managed references.
    if (array && count > 0 && data)
        std::memcpy(ScriptingArrayElementPtr(array, 0, elementSize), data, (size_t)count * elementSize);
    return array;
}

MonoArray* CreateScriptingArrayOfObjects(MonoClass* elementClass, Object* const* objects, int count)
{
    MonoArray* array = ScriptingArrayNew(elementClass, count);
    for (int i = 0; array && i < count; ++i)
        ScriptingArraySetObject(array, i, ScriptingWrapperFor(objects[i]));
    return array;
}

Object* FinishObjectCreatedForScript(Object* object, MonoObject* managed)
{
    if (!object)
        return nullptr;
    AssignRuntimeInstanceID(*object);
    object->ResetToDefaults();
    ConnectScriptingWrapper(managed, object);
    // Comes last so that the object already has its ID, its defaults and its wrapper when it is
    // called.
    object->OnAfterLoad(kAwakeFromScript);
    return object;
}
