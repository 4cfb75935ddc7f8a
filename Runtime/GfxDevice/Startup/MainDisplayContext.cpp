/*
 * Keeps one process-wide provider pointer and forwards start-up's request for a context to it.
 */
#include "Runtime/GfxDevice/Startup/MainDisplayContext.h"

namespace
{
MainDisplayContextProvider* g_Provider = nullptr;
}

void SetMainDisplayContextProvider(MainDisplayContextProvider* provider)
{
    g_Provider = provider;
}

MainDisplayContextProvider* GetMainDisplayContextProvider()
{
    return g_Provider;
}

bool CreateMainDisplayContext(MainDisplayContextInfo& info)
{
    // Cleared first, so old values do not survive a missing provider: {7, 7, 7} comes back as
    // zeros.
    info = MainDisplayContextInfo();
    return g_Provider != nullptr && g_Provider->CreateMainDisplayContext(info);
}
