#pragma once
// Script methods called by name after a delay, once or at a repeat rate, on top of the
// delayed-call manager; each scheduled call owns a copy of the method name.

#include "Runtime/Mono/ScriptingTypes.h"

class MonoBehaviour;
class Object;

// Raises the managed engine exception for a repeat rate that is neither 0 nor above 0.00001,
// before anything is scheduled.
void InvokeDelayed(MonoBehaviour& behaviour, MonoString* methodName, float delay, float repeatRate);
void InvokeCallback(Object* behaviour, void* methodName);
void CancelInvoke(MonoBehaviour& behaviour, MonoString* methodName);
void CancelAllInvokes(MonoBehaviour& behaviour);
