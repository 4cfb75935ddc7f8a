#pragma once
// A screen of the platform: its bounds in points, its scale and native scale, and its display
// modes in pixels. A screen that offers a preferred mode or an overscan setting says so.

struct ScreenMode
{
    float width = 0;
    float height = 0;
};

struct Screen
{
    float boundsWidth = 0;
    float boundsHeight = 0;
    float scale = 1;
    float nativeScale = 1;
    ScreenMode currentMode;
    bool hasPreferredMode = false;
    ScreenMode preferredMode;
    bool hasOverscanCompensation = false;
    int overscanCompensation = 0;
};
