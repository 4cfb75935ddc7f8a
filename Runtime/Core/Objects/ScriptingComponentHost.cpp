#include "Runtime/Core/Objects/ScriptingComponentHost.h"

#include <atomic>

namespace
{
// Installed once by the scripting host at start-up and cleared at its cleanup; read from the
// loading thread too, hence atomic.
std::atomic<ScriptingComponentHost*> s_Host{nullptr};
}

void SetScriptingComponentHost(ScriptingComponentHost* host)
{
    s_Host.store(host, std::memory_order_release);
}

ScriptingComponentHost* GetScriptingComponentHost()
{
    return s_Host.load(std::memory_order_acquire);
}
