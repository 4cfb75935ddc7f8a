#pragma once
// The native side of a scriptable object that a script made with `new`.

#include "Runtime/Mono/ScriptingTypes.h"

class Object;

// Nothing when the managed object already has an instance ID (made through CreateInstance);
// otherwise warns and gives it a native script object of its class.
void CreateScriptableObjectForManagedInstance(MonoObject* instance);
// The reset, reset-with-context and created-from-code after-load steps of a new object.
void ResetAndAwakeFromCode(Object& object);
