/*
 * Passes screen changes on to scripts and cameras. The notification is only queued, while the
 * managed list is rebuilt within the call, so by the time the player loop delivers the flag the
 * scripts can find the new list.
 */
#include "Classes/EnginePlatform/DisplayListEntries.h"

#include <GLES2/gl2.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Classes/EnginePlatform/DeferredScriptNotifications.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace
{
DisplayCameraFallback g_CameraFallback = nullptr;
} // namespace

void EngineUpdateDisplayList(void* const* screens, int count)
{
    QueueDisplaysUpdated();
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    if (scripting == nullptr)
        return;
    const CommonScriptingClasses& common = scripting->GetCommonClasses();
    if (common.intPtr == nullptr || common.displayRecreateDisplayList == nullptr)
        return;
    // A negative count makes an empty array, and the loop below then copies nothing.
    MonoArray* list = mono_array_new(mono_domain_get(), common.intPtr, uintptr_t(count < 0 ? 0 : count));
    for (int index = 0; index < count; ++index)
        mono_array_set(list, void*, uintptr_t(index), screens[index]);
    ScriptingInvocation invocation(common.displayRecreateDisplayList);
    invocation.arguments.AddArray(list);
    invocation.Invoke();
}

void EngineOnDisplayDisconnected(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // Waits for the GL commands already issued, so that none is still drawing into the two
    // surfaces when the cameras are moved off them.
    glFinish();
    if (g_CameraFallback != nullptr)
        g_CameraFallback(color, depth);
}

void SetDisplayCameraFallback(DisplayCameraFallback fallback)
{
    g_CameraFallback = fallback;
}
