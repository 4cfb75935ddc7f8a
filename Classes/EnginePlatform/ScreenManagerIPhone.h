#pragma once
// The shell's screen manager: sizes and orientation come from the shell's surface through
// IOSScreenState, the sleep timeout is the application's idle timer, and orientation changes go
// through RequestOrientation only.

#include "Classes/EnginePlatform/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager
{
public:
    void RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override;
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullscreen, int32_t refreshRate) override;
    ScreenResolution GetCurrentResolution() const override;
    int32_t GetSleepTimeout() const override;
    void SetSleepTimeout(int32_t timeout) override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    float GetDPI() const override;
    void RequestOrientation(int32_t orientation) override;
    int32_t GetScreenOrientation() const override;
    void SetScreenOrientation(int32_t orientation) override;
};
