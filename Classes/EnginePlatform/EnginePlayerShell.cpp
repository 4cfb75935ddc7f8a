#include "Classes/EnginePlatform/EnginePlayerShell.h"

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

void EnginePlayerShell::ResetTouches()
{
    ::ResetTouches();
}

void EnginePlayerShell::TouchScreenKeyboardHide()
{
    ::TouchScreenKeyboardHide();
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
