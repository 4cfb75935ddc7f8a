#include "Platform/AppHost/IdleTimer.h"

namespace AppHost
{
namespace
{
// The application object's own flag; main thread only, as the application object is.
bool g_IdleTimerDisabled = false;
} // namespace

bool IsIdleTimerDisabled()
{
    return g_IdleTimerDisabled;
}

void SetIdleTimerDisabled(bool disabled)
{
    g_IdleTimerDisabled = disabled;
}
} // namespace AppHost
