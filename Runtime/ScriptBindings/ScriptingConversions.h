#pragma once
// The conversions every internal call uses between managed arguments and native values.
// Raising helpers never return; convert and raise before anything with a destructor exists.

#include <cstring>
#include <string>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/ScriptingWrappers.h"

// The native object of class classID (or derived) behind a managed engine object; null for a
// null reference, instance ID 0, a destroyed object or an object of another class. The cached
// pointer is class-checked too: field data can put a wrapper of another class in a typed field.
// The common case, a live wrapper whose cached object is of exactly that class, is read inline;
// everything else (a derived class, an uncached wrapper, null, ID 0) goes through the full check.
Object* ScriptingObjectToObjectOfClassChecked(MonoObject* object, int classID);
inline Object* ScriptingObjectToObjectOfClass(MonoObject* object, int classID)
{
    if (object && ScriptingObjectGetInstanceID(object) != 0)
        if (Object* cached = ScriptingObjectGetCachedPtr(object); cached && cached->GetClassID() == classID)
            return cached;
    return ScriptingObjectToObjectOfClassChecked(object, classID);
}

template <class T>
T* ScriptingObjectToObject(MonoObject* object)
{
    return static_cast<T*>(ScriptingObjectToObjectOfClass(object, T::ClassID));
}

template <class T>
T* ScriptingObjectToObjectOrRaise(MonoObject* object)
{
    T* native = ScriptingObjectToObject<T>(object);
    if (!native)
        RaiseNullExceptionForObject(object);
    return native;
}

// The wrapper's instance ID, unresolved and unchecked (0 for null).
int InstanceIDFromScriptingObject(MonoObject* object);
template <class T>
PPtr<T> PPtrFromScriptingObject(MonoObject* object)
{
    return PPtr<T>(InstanceIDFromScriptingObject(object));
}

// Managed bools arrive as integers of which the low 16 bits count.
inline bool ScriptingBoolToBool(int value)
{
    return (value & 0xFFFF) != 0;
}
inline int BoolToScriptingBool(bool value)
{
    return value ? 1 : 0;
}
template <class Enum>
inline Enum ScriptingEnumToEnum(int value)
{
    return static_cast<Enum>(value);
}
template <class Enum>
inline int EnumToScriptingEnum(Enum value)
{
    return static_cast<int>(value);
}

inline MonoObject* ObjectToScriptingObject(Object* object)
{
    return ScriptingWrapperFor(object);
}

// An array of count elements of the element class, filled with one copy.
MonoArray* CreateScriptingArrayFromData(MonoClass* elementClass, const void* data, int count, size_t elementSize);
template <class T>
MonoArray* CreateScriptingArray(MonoClass* elementClass, const T* data, int count)
{
    return CreateScriptingArrayFromData(elementClass, data, count, sizeof(T));
}
// Engine objects as their wrappers, element by element.
MonoArray* CreateScriptingArrayOfObjects(MonoClass* elementClass, Object* const* objects, int count);
inline MonoArray* CreateEmptyScriptingArray(MonoClass* elementClass)
{
    return ScriptingArrayNew(elementClass, 0);
}

// The record in a handle object's first field; a null reference or record raises a
// NullReferenceException with the given message ("GetRef").
template <class Record>
Record* GetHandleRecordOrRaise(MonoObject* object, const char* message)
{
    Record* record = static_cast<Record*>(GetHandleObjectRecord(object));
    if (!record)
        RaiseNullReferenceException("%s", message);
    return record;
}

// The native side of an Internal_Create call: the object made with its memory label, given a
// runtime instance ID, reset, connected to the managed object and after-loaded as made by a script.
Object* FinishObjectCreatedForScript(Object* object, MonoObject* managed);
template <class T>
T* CreateObjectForScript(MonoObject* managed, MemoryLabel label)
{
    return static_cast<T*>(FinishObjectCreatedForScript(CorvaProduceObject<T, false>(label, kCreateAndRegister), managed));
}
