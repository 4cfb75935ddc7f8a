/*
 * Answers the screen manager's queries from the shared IOSScreenState and writes size and
 * orientation requests back to it. Requests are also stored in the base class, so its per-frame
 * apply step still sees them, but the size and orientation getters report what the shared state
 * holds.
 */
#include "Classes/EnginePlatform/ScreenManagerIPhone.h"

#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Platform/AppHost/IdleTimer.h"
#include "Runtime/Core/Logging/EngineLog.h"

void ScreenManagerIPhone::RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate)
{
    // The base keeps the size as the caller gave it, before OrientScreenSize is applied.
    ScreenManager::RequestResolution(width, height, fullscreen, refreshRate);
    IOSScreenState& state = GetIOSScreenState();
    // A requested orientation of 5 names no fixed orientation here, so the current one is used.
    const int32_t orientation = state.requestedOrientation == 5 ? state.currentOrientation : state.requestedOrientation;
    // A size below 1 is kept as given, which clears the request.
    if (width >= 1 && height >= 1)
        OrientScreenSize(orientation, width, height);
    // ApplyPendingRequests resets only the base's fields, so RequestOrientation can still find
    // this size afterwards.
    state.requestedWidth = width;
    state.requestedHeight = height;
}

bool ScreenManagerIPhone::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    // The shell's surface follows the requested size; nothing to change here.
    return true;
}

ScreenResolution ScreenManagerIPhone::GetCurrentResolution() const
{
    const IOSScreenState& state = GetIOSScreenState();
    return ScreenResolution{int32_t(state.renderingWidth), int32_t(state.renderingHeight), 60};
}

int32_t ScreenManagerIPhone::GetSleepTimeout() const
{
    // Only on or off is kept, not the number: after SetSleepTimeout(30) this returns 15, and after
    // -1 it returns -1.
    return AppHost::IsIdleTimerDisabled() ? -1 : 15;
}

void ScreenManagerIPhone::SetSleepTimeout(int32_t timeout)
{
    AppHost::SetIdleTimerDisabled(timeout == -1);
}

int32_t ScreenManagerIPhone::GetWidth() const
{
    return int32_t(GetIOSScreenState().renderingWidth);
}

int32_t ScreenManagerIPhone::GetHeight() const
{
    return int32_t(GetIOSScreenState().renderingHeight);
}

float ScreenManagerIPhone::GetDPI() const
{
    return GetScreenDPI();
}

void ScreenManagerIPhone::RequestOrientation(int32_t orientation)
{
    ScreenManager::RequestOrientation(orientation);
    IOSScreenState& state = GetIOSScreenState();
    state.requestedOrientation = orientation;
    // A size requested earlier is fitted to the new orientation; without one there is nothing to
    // orient.
    if (state.requestedWidth >= 1 && state.requestedHeight >= 1)
        OrientScreenSize(orientation, state.requestedWidth, state.requestedHeight);
}

int32_t ScreenManagerIPhone::GetScreenOrientation() const
{
    return GetIOSScreenState().currentOrientation;
}

void ScreenManagerIPhone::SetScreenOrientation(int32_t)
{
    // The orientation is not stored; the call only logs.
    PrintfToConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}
