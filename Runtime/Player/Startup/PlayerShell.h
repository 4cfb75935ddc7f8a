#pragma once
// What the player asks of the application shell during start-up, level changes, pause and quit.
// The shell installs its implementation before it starts the engine; until then (and in batch
// runs) the default one does nothing.

#include <string>

class PlayerShell
{
public:
    virtual void TouchScreenKeyboardHide() {}
    // Posts the hardware report once per install when the player settings allow it; the shell
    // builds and owns the record's content.
    virtual void SendHardwareStatistics() {}
    // Frees the hardware-statistics record at quit.
    virtual void ReleaseHardwareStatistics() {}
    virtual void NotifyFramerateChange(int framesPerSecond) { (void)framesPerSecond; }
    virtual void ResetTouches() {}
    // Writes the preferences to disk.
    virtual void SyncPlayerPrefs() {}
    // The screen manager's cursor-lock permission. (The cursor-inside flag has one route, the
    // player loop's screenSetMouseInsideWindow service.)
    virtual void SetCursorLock(bool locked) { (void)locked; }
    // The platform's say on the path of a level file about to be loaded, and on a pause state
    // about to be applied; by default both pass through.
    virtual std::string PlatformLevelPath(const std::string& path) { return path; }
    virtual int PlatformPauseState(int state) { return state; }
    // The screen's interface orientation: 1 portrait, 2 portrait upside down, 3 landscape right,
    // 4 landscape left.
    virtual int GetScreenOrientation() { return 1; }
    // The zero-copy texture cache that non-readable camera textures draw from; none by default.
    virtual bool TextureCacheSupported() { return false; }
    virtual void* CreateTextureCache() { return nullptr; }
    virtual void FlushTextureCache(void* cache) { (void)cache; }
    // A GL texture of the cache made from an image of BGRA pixels (format, internal format, type
    // as GL names them); null when none can be made.
    virtual void* CreateTextureFromImage(void* cache, void* image, int width, int height, unsigned format,
                                         unsigned internalFormat, unsigned type)
    {
        (void)cache, (void)image, (void)width, (void)height, (void)format, (void)internalFormat, (void)type;
        return nullptr;
    }
    virtual unsigned TextureCacheGetName(void* texture)
    {
        (void)texture;
        return 0;
    }
    virtual bool TextureCacheTextureIsFlipped(void* texture)
    {
        (void)texture;
        return false;
    }

protected:
    ~PlayerShell() = default;
};

PlayerShell& GetPlayerShell();
// Null restores the default shell. The shell outlives every engine call.
void SetPlayerShell(PlayerShell* shell);
