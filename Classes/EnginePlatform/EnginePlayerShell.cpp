#include "Classes/EnginePlatform/EnginePlayerShell.h"

#include "Classes/EnginePlatform/HardwareStatistics.h"
#include "Classes/EnginePlatform/PlatformHooks.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Classes/EnginePlatform/TouchScreenKeyboard.h"
#include "Platform/Preferences/PlayerPrefs.h"

void EnginePlayerShell::NotifyFramerateChange(int framesPerSecond)
{
    ShellNotifyFramerateChange(framesPerSecond);
}

void EnginePlayerShell::SyncPlayerPrefs()
{
    PlayerPrefs::Sync();
}

void EnginePlayerShell::SetCursorLock(bool locked)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetAllowCursorLock(locked);
}

std::string EnginePlayerShell::PlatformLevelPath(const std::string& path)
{
    return PlatformPathPassThrough(path);
}

int EnginePlayerShell::PlatformPauseState(int state)
{
    return PlatformPauseHook(state);
}

void EnginePlayerShell::ResetTouches()
{
    ::ResetTouches();
}

void EnginePlayerShell::TouchScreenKeyboardHide()
{
    ::TouchScreenKeyboardHide();
}

void EnginePlayerShell::SendHardwareStatistics()
{
    ::SendHardwareStatistics(GetHardwareStatisticsRequestHolder());
}

void EnginePlayerShell::ReleaseHardwareStatistics()
{
    ReleaseHeldWWW(GetHardwareStatisticsRequestHolder());
}

EnginePlayerShell& GetEnginePlayerShell()
{
    static EnginePlayerShell shell;
    return shell;
}

void SetScreenCursorInsideWindow(bool inside)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetCursorInsideWindow(inside);
}
