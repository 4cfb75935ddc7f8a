#pragma once
// Native engine objects and their managed wrappers: created on demand, connected once under the
// object-registry lock, and "null" for scripts once the native object is gone.

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

MonoObject* ScriptingWrapperFor(Object* object);
MonoObject* ScriptingWrapperForPPtr(int instanceID);
// The wrapper that is now the object's: the given one, or one another thread connected first.
MonoObject* ConnectScriptingWrapper(MonoObject* wrapper, Object* object);
bool IsScriptingObjectAlive(MonoObject* object);
bool CompareBaseObjects(MonoObject* lhs, MonoObject* rhs);
