#pragma once
// The application's idle timer: while it is disabled the device never dims or sleeps on its own.

namespace AppHost
{
bool IsIdleTimerDisabled();
void SetIdleTimerDisabled(bool disabled);
} // namespace AppHost
