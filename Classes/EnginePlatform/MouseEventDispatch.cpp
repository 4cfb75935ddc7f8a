/*
 * Calls the scripts' mouse dispatch, but only when the internal calls it depends on are
 * registered. The registration check runs on the first call and its result is kept for the rest of
 * the process.
 */
#include "Classes/EnginePlatform/MouseEventDispatch.h"

#include <algorithm>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// The ray casts of the dispatch and the body lookups of their hits.
const char* const kDispatchCalls[] = {
    "CorvaEngine.Physics::INTERNAL_CALL_Internal_Raycast",
    "CorvaEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc",
    "CorvaEngine.Collider2D::get_attachedRigidbody",
};
} // namespace

bool MouseDispatchCallsRegistered(const std::vector<std::string>& registered)
{
    for (const char* call : kDispatchCalls)
        if (std::find(registered.begin(), registered.end(), call) == registered.end())
            return false;
    return true;
}

void SendMouseEventsToScripts(int mouseUsed, int skipRenderTextureCameras)
{
    // Registration is over before the first frame and never changes after it.
    static const bool ready = MouseDispatchCallsRegistered(GetRegisteredInternalCallNames());
    // When a call is unregistered the manager stays null and so does the method, so the one test
    // below covers each missing piece.
    ScriptingManager* manager = ready ? GetScriptingManagerIfExists() : nullptr;
    ScriptingMethod* dispatch = manager ? manager->GetCommonClasses().doSendMouseEvents : nullptr;
    if (!dispatch)
        return;
    // Mono takes value-type arguments by address, hence pointers to the two ints, in the order of
    // the managed parameters.
    void* arguments[] = {&mouseUsed, &skipRenderTextureCameras};
    MonoObject* exception = nullptr;
    InvokeStaticMethod(dispatch->monoMethod, arguments, &exception);
    // An exception from a script ends here in the log and does not reach the player loop.
    if (exception)
        LogScriptingException(exception, 0, "");
}

