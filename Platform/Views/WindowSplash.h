#pragma once
// A window that shows the launch image until the game view's first frame, with the activity
// indicator in its middle.

#include <cstdint>

class WindowSplash
{
public:
    // RGBA, top row first; null or empty: no image (the window is cleared to black). The indicator
    // is a square in the middle of the window.
    virtual void ShowSplash(const uint8_t* rgba, int width, int height, bool indicator) = 0;

protected:
    ~WindowSplash() = default;
};
