#pragma once
// The engine's one owner of screen state: rendering size, fullscreen, cursor flags, sleep timeout,
// orientations and the resolution requests the player loop applies once per frame. The base
// answers for a platform without a real screen; ScreenManagerIPhone is the shell's.

#include <cstdint>
#include <vector>

class LowerResBlitTexture;

struct ScreenResolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

class ScreenManager
{
public:
    ScreenManager() = default;
    virtual ~ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Virtual operations in slot order.
    virtual void RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate);
    virtual bool ApplyPendingRequests();
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, bool fullscreen, int32_t refreshRate);
    virtual std::vector<ScreenResolution> GetResolutions() const;
    virtual ScreenResolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual bool PlaceholderQuery1() const { return true; }
    virtual void PlaceholderSet1(bool) {}
    virtual int32_t GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int32_t) {}
    virtual bool PlaceholderQuery2() const { return true; }
    virtual void PlaceholderSet2(bool) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int32_t GetWidth() const { return m_Width; }
    virtual int32_t GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullscreen() const { return m_Fullscreen; }
    virtual bool IsStereoscopic() const { return false; }
    virtual bool PlaceholderQuery3() const { return false; }
    virtual void RequestOrientation(int32_t orientation) { m_RequestedOrientation = orientation; }
    virtual int32_t GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int32_t orientation) { m_ScreenOrientation = orientation; }
    virtual void SetSizeFromFloats(float width, float height);
    virtual void SetAllowedOrientation(int32_t bit, bool allowed);

    // Pausing and quitting forbid the lock; a forbidden lock is also released.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // The allowed mask from the player settings' four flags.
    void InitializeAllowedOrientations();
    // "defaultScreenOrientation" 0, 1, 2, 3 request 1, 2, 4, 3; other indices request nothing.
    void RequestOrientationFromSetting(int32_t index);
    // Bit 1 portrait, 2 portrait upside down, 4 landscape left, 8 landscape right.
    int32_t GetAllowedOrientations() const { return m_AllowedOrientations; }
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }
    // The texture the shell's blit of a smaller target draws through; made on first use (the
    // device must exist by then), and again should the object have been destroyed.
    LowerResBlitTexture* GetLowerResBlitTexture();

protected:
    // Applies a fullscreen change without a size, only when it changes the flag.
    void SetIsFullscreenHelper(bool fullscreen);

    int32_t m_RequestedWidth = -1;
    int32_t m_RequestedHeight = -1;
    int32_t m_RequestedFullscreen = -1;
    int32_t m_RequestedRefreshRate = -1;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_Fullscreen = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_AllowedOrientations = 0;
    int32_t m_ScreenOrientation = 1;
    int32_t m_RequestedOrientation = 0;
    // Held by instance ID: the object lives in the registry like every other.
    int m_LowerResBlitTexture = 0;
};

// The shell's screen manager becomes the global one; engine initialisation calls it.
void InitScreenManager();
void ReleaseScreenManager();
// Null before InitScreenManager and after ReleaseScreenManager.
ScreenManager* GetScreenManagerPtr();
ScreenManager& GetScreenManager();
