// One immediate-mode GUI pass of a script component.
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptGUIHost.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
// The module slot: owned by the GUI.
IScriptGUIHost* g_GUIHost = nullptr;
constexpr int kEventUsed = 12;
} // namespace

IScriptGUIHost* GetScriptGUIHost()
{
    return g_GUIHost;
}

void SetScriptGUIHost(IScriptGUIHost* host)
{
    g_GUIHost = host;
}

// Made on first need and kept until ReleaseGUIState. Without a host the result is null, and a
// later call tries again.
ObjectGUIState* MonoBehaviour::GetOrCreateGUIState()
{
    if (!m_GUIState && g_GUIHost)
        m_GUIState = g_GUIHost->CreateObjectGUIState(*this);
    return m_GUIState;
}

void MonoBehaviour::ReleaseGUIState()
{
    if (m_GUIState && g_GUIHost)
        g_GUIHost->DestroyObjectGUIState(m_GUIState);
    m_GUIState = nullptr;
}

// Every check that can give up comes before BeginOnGUI. After it, both ways out clear the object
// state and close the pass, with EndOnGUI normally and EndThroughException after an exception; a
// new early return in between would leave the pass open.
bool MonoBehaviour::DoGUI(int layoutType, int skinMode)
{
    ScriptingMethod* onGUI = GetMethod(kScriptOnGUI);
    IScriptGUIHost* host = g_GUIHost;
    if (!GetInstance() || !onGUI || !host)
        return false;
    if (!m_DidStart)
        DelayedStart();
    // DelayedStart can run script code that destroys this component, so the instance is checked
    // again.
    if (!IsInstanceAlive())
        return false;
    ObjectGUIState* state = GetOrCreateGUIState();
    if (!state)
        return false;
    host->BeginOnGUI();
    host->SetObjectGUIState(*state);

    const CommonScriptingClasses& common = GetScriptingManager()->GetCommonClasses();
    if (common.beginGUI)
    {
        int instanceID = GetInstanceID();
        // Value-type arguments go by address, in the order the managed method declares them.
        void* arguments[3] = {&skinMode, &instanceID, &layoutType};
        MonoObject* exception = nullptr;
        InvokeStaticMethod(common.beginGUI->monoMethod, arguments, &exception);
    }
    ScriptingInvocationNoArgs invocation(onGUI);
    invocation.object = GetInstance();
    invocation.contextInstanceID = GetInstanceID();
    // The GUI leaves a pass early by throwing, so the invocation must not log by itself. A real
    // error is logged below, once the managed side has judged the exception.
    invocation.logException = false;
    MonoObject* exception = nullptr;
    invocation.InvokeWithException(&exception);
    if (exception)
    {
        void* arguments[1] = {exception};
        MonoObject* handled = CallStaticMethodByClassName("GUIUtility", "EndGUIFromException", arguments);
        host->EndThroughException();
        host->ClearObjectGUIState();
        // The GUI's own exit exception is no error.
        if (!handled || !ScriptingObjectIsTrueBoolean(handled))
        {
            LogScriptingException(exception, GetInstanceID(), "");
            return false;
        }
    }
    else
    {
        if (common.endGUI)
        {
            void* arguments[1] = {&layoutType};
            MonoObject* endException = nullptr;
            InvokeStaticMethod(common.endGUI->monoMethod, arguments, &endException);
        }
        host->ClearObjectGUIState();
        host->EndOnGUI();
    }
    // Also reached after the GUI's own exit exception, so an event used before that exit is still
    // reported, whereas a real error has returned false.
    return host->GetCurrentEventType() == kEventUsed;
}
