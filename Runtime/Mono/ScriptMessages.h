#pragma once
// Named messages from scripts (and the shell's queue of native messages) to the scripts of a
// game object, its ancestors or its subtree. Each answers whether any script method was called.

#include <string>

#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypes.h"

namespace Corva
{
class GameObject;
}

bool SendMessageToGameObject(Corva::GameObject& gameObject, const char* methodName, MonoObject* value);
bool SendMessageUpwards(Corva::GameObject& gameObject, const char* methodName, MonoObject* value);
bool BroadcastMessage(Corva::GameObject& gameObject, const char* methodName, MonoObject* value);

// A managed method name for the length of one send: a pure-ASCII name that fits the local buffer
// is copied without the runtime or the heap (names are sent every frame); anything else converts
// as any managed string does.
class ScriptMessageName
{
public:
    explicit ScriptMessageName(MonoString* name);
    ScriptMessageName(const ScriptMessageName&) = delete;
    ScriptMessageName& operator=(const ScriptMessageName&) = delete;
    const char* c_str() const { return m_Text; }

private:
    char m_Buffer[kScriptingStringLocalBufferSize + 1];
    std::string m_Converted;
    const char* m_Text = m_Buffer;
};
