#pragma once
// Managed objects: creation, the two engine words of a managed engine object, collector handles,
// default constructors and reference fields.

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

// Where the instance ID and the cached native pointer live in a managed engine object, read
// from the engine assembly's Object class by field name. False (with a logged error naming
// the field) when either is missing; the host then refuses to use the assembly.
bool LookupScriptingObjectFieldOffsets(MonoClass* engineObjectClass);
void ClearScriptingObjectFieldOffsets();
bool HasScriptingObjectFieldOffsets();

// The two offsets (object header included), -1 while the engine assembly is not loaded. The
// readers are inline: every internal call taking an engine object reads both words.
struct ScriptingObjectFieldOffsets
{
    int instanceID = -1;
    int cachedPtr = -1;
};
extern ScriptingObjectFieldOffsets g_ScriptingObjectFieldOffsets;

inline int ScriptingObjectGetInstanceID(MonoObject* object)
{
    const int offset = g_ScriptingObjectFieldOffsets.instanceID;
    if (!object || offset < 0)
        return 0;
    return *(const int*)((const char*)object + offset);
}
void ScriptingObjectSetInstanceID(MonoObject* object, int instanceID);
inline Object* ScriptingObjectGetCachedPtr(MonoObject* object)
{
    const int offset = g_ScriptingObjectFieldOffsets.cachedPtr;
    if (!object || offset < 0)
        return nullptr;
    return *(Object* const*)((const char*)object + offset);
}
void ScriptingObjectSetCachedPtr(MonoObject* object, Object* native);

MonoClass* ScriptingObjectGetClass(MonoObject* object);
inline MonoObject* ScriptingNullObject()
{
    return nullptr;
}
MonoObject* ScriptingObjectNew(MonoClass* klass);
// Through the per-class-ID vtable list the Mono manager publishes; null when the ID has none.
MonoObject* NewScriptingObjectForClassID(int classID);
bool ScriptingObjectIsTrueBoolean(MonoObject* object);

// Runs the class's parameterless ".ctor"; the exception it throws goes to the slot.
void RunDefaultConstructor(MonoObject* object, MonoObject** exception);
void RunDefaultConstructorLogged(MonoObject* object);

// Where a reference field is read from: a managed object (the field offset counts the object
// header), or raw value data without a header.
struct ScriptFieldLocation
{
    void* base = nullptr;
    bool isRawValueData = false;
};
MonoObject* ScriptFieldGetOrCreateInstance(MonoClassField* field, const ScriptFieldLocation& location, bool store);

unsigned ScriptingGCHandleNew(MonoObject* object);
void ScriptingGCHandleFree(unsigned handle);
MonoObject* ScriptingGCHandleGetTarget(unsigned handle);

// The runtime's object header size on this platform.
int ScriptingObjectHeaderSize();
