#pragma once
// The player's shell interface as the engine's platform layer answers it: the frame-rate notice
// goes to the shell's display link, the cursor-lock permission to the screen manager, the
// preference sync to the preference store.

#include "Runtime/Player/Startup/PlayerShell.h"

class EnginePlayerShell final : public PlayerShell
{
public:
    void NotifyFramerateChange(int framesPerSecond) override;
    void SyncPlayerPrefs() override;
    void SetCursorLock(bool locked) override;
    std::string PlatformLevelPath(const std::string& path) override;
    int PlatformPauseState(int state) override;
    void ResetTouches() override;
    void TouchScreenKeyboardHide() override;
    void SendHardwareStatistics() override;
    void ReleaseHardwareStatistics() override;
    // The screen manager's orientation, and the texture cache through the shell's installed calls.
    int GetScreenOrientation() override;
    bool TextureCacheSupported() override;
    void* CreateTextureCache() override;
    void FlushTextureCache(void* cache) override;
    void* CreateTextureFromImage(void* cache, void* image, int width, int height, unsigned format,
                                 unsigned internalFormat, unsigned type) override;
    unsigned TextureCacheGetName(void* texture) override;
};

EnginePlayerShell& GetEnginePlayerShell();

// The one route to the screen manager's cursor-inside flag, for the player loop and the shell
// interface alike; nothing before the screen manager exists.
void SetScreenCursorInsideWindow(bool inside);
