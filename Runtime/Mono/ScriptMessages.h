#pragma once
// Named messages from scripts (and the shell's queue of native messages) to the scripts of a
// game object, its ancestors or its subtree. Each answers whether any script method was called.

#include "Runtime/Mono/ScriptingTypes.h"

namespace Corva
{
class GameObject;
}

bool SendMessageToGameObject(Corva::GameObject& gameObject, const char* methodName, MonoObject* value);
bool SendMessageUpwards(Corva::GameObject& gameObject, const char* methodName, MonoObject* value);
bool BroadcastMessage(Corva::GameObject& gameObject, const char* methodName, MonoObject* value);
