/*
 * Forwards the object model's handle and pointer requests to the scripting object helpers, casting
 * handles between the interface's int and the collector's unsigned.
 */
#include "Runtime/Mono/ScriptingObjectBridge_Mono.h"

#include "Runtime/Mono/ScriptingObjects.h"

int ScriptingObjectBridge_Mono::CreatePinnedHandle(ScriptingObject* managedObject)
{
    return (int)ScriptingGCHandleNew(ToMonoObject(managedObject));
}

void ScriptingObjectBridge_Mono::FreeHandle(int handle)
{
    ScriptingGCHandleFree((unsigned)handle);
}

void ScriptingObjectBridge_Mono::ClearNativePointer(ScriptingObject* managedObject)
{
    ScriptingObjectSetCachedPtr(ToMonoObject(managedObject), nullptr);
}
