#pragma once
// What the managed API asks about objects by managed type: components of a game object or its
// hierarchy, a component by class name, and every live object of a type.

#include "Runtime/Mono/ScriptingTypes.h"

namespace Corva
{
class GameObject;
}

// The first matching component, inactive game objects included; raises an argument exception for
// a null type (call it before anything with a destructor exists).
MonoObject* GetComponentOfType(Corva::GameObject& gameObject, MonoObject* systemType);
MonoArray* GetComponentsOfType(Corva::GameObject& gameObject, MonoObject* systemType, bool arrayOfSearchType,
                               bool recursive, bool includeInactive, bool upward);
MonoObject* GetComponentByName(Corva::GameObject& gameObject, const char* className);
// Mode 1: the scene's objects (what Object.FindObjectsOfType sees); mode 2: every object.
MonoArray* FindAllObjectsOfType(MonoObject* systemType, int mode);
