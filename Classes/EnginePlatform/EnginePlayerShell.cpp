#include "Classes/EnginePlatform/EnginePlayerShell.h"

#include "Classes/EnginePlatform/HardwareStatistics.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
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
