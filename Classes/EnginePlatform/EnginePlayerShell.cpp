/*
 * Forwards the player's requests to the platform code that owns each answer: the shell's
 * callbacks, the screen manager, the preference store, touch input and the hardware statistics
 * request. The class adds no fields of its own, so collaborators are looked up again on every
 * call. Where a screen manager or an installed texture cache call is absent, the method does
 * nothing or returns a fixed fallback value.
 */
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
    // A request made before the screen manager exists is dropped, not remembered, so the caller
    // has to repeat it later.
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

// The leading :: in the body selects the free function; without it the name would find this method
// and recurse without end. The next two methods depend on it too.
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

int EnginePlayerShell::GetScreenOrientation()
{
    ScreenManager* screen = GetScreenManagerPtr();
    // With no screen manager to ask, callers get orientation 1.
    return screen ? int(screen->GetScreenOrientation()) : 1;
}

bool EnginePlayerShell::TextureCacheSupported()
{
    const ShellTextureCacheCalls& calls = GetShellTextureCacheCalls();
    // Support needs both an installed query and its yes; an empty entry counts as no.
    return calls.supported && calls.supported();
}

void* EnginePlayerShell::CreateTextureCache()
{
    const ShellTextureCacheCalls& calls = GetShellTextureCacheCalls();
    return calls.create ? calls.create() : nullptr;
}

void EnginePlayerShell::FlushTextureCache(void* cache)
{
    if (const ShellTextureCacheCalls& calls = GetShellTextureCacheCalls(); calls.flush)
        calls.flush(cache);
}

void* EnginePlayerShell::CreateTextureFromImage(void* cache, void* image, int width, int height, unsigned format,
                                                unsigned internalFormat, unsigned type)
{
    const ShellTextureCacheCalls& calls = GetShellTextureCacheCalls();
    return calls.createTextureFromImage
               ? calls.createTextureFromImage(cache, image, width, height, format, internalFormat, type)
               : nullptr;
}

unsigned EnginePlayerShell::TextureCacheGetName(void* texture)
{
    const ShellTextureCacheCalls& calls = GetShellTextureCacheCalls();
    // 0 is never a texture name in OpenGL, so callers can tell it from a real one.
    return calls.textureName ? calls.textureName(texture) : 0;
}

EnginePlayerShell& GetEnginePlayerShell()
{
    // Built on the first call and shared by all later ones, so the returned reference can be kept.
    static EnginePlayerShell shell;
    return shell;
}

void SetScreenCursorInsideWindow(bool inside)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetCursorInsideWindow(inside);
}
