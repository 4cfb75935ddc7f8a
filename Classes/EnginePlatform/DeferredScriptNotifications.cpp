#include "Classes/EnginePlatform/DeferredScriptNotifications.h"

#include <cstdint>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace
{
// Plain bytes without a lock: every setter and the delivery run on the main thread.
uint8_t g_DeferredFlags[4] = {};

constexpr ScriptingMethod* CommonScriptingClasses::*kDeferredMethods[4] = {
    &CommonScriptingClasses::displayFireDisplaysUpdated,
    &CommonScriptingClasses::fireBannerWasClicked,
    &CommonScriptingClasses::fireBannerWasLoaded,
    &CommonScriptingClasses::fireInterstitialWasLoaded,
};

void Invoke(ScriptingMethod* method)
{
    if (!method)
        return;
    // The invocation logs a managed exception itself; the next flag is delivered regardless.
    ScriptingInvocation invocation(method);
    invocation.Invoke();
}
} // namespace

void QueueDisplaysUpdated()
{
    g_DeferredFlags[0] = 1;
}

void QueueBannerClicked()
{
    g_DeferredFlags[1] = 1;
}

void QueueBannerLoaded()
{
    g_DeferredFlags[2] = 1;
}

void QueueInterstitialLoaded()
{
    g_DeferredFlags[3] = 1;
}

void DeliverDeferredScriptNotifications()
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    for (int index = 0; index < 4; ++index)
    {
        if (g_DeferredFlags[index] == 1 && scripting)
            Invoke(scripting->GetCommonClasses().*kDeferredMethods[index]);
        // Cleared whether or not it was set, so a flag raised again by its own method is dropped.
        g_DeferredFlags[index] = 0;
    }
}
