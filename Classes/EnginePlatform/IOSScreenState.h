#pragma once
// The screen values the shell's surface code writes and the screen manager and the entry points
// read: one process-wide record, main thread only.

#include <cstdint>

struct IOSScreenState
{
    uint32_t systemWidth = 0;
    uint32_t systemHeight = 0;
    uint32_t renderingWidth = 0;
    uint32_t renderingHeight = 0;
    // Below 1 means no request.
    int32_t requestedWidth = -1;
    int32_t requestedHeight = -1;
    int32_t currentOrientation = 0;
    // 5 follows the device.
    int32_t requestedOrientation = 0;
};

IOSScreenState& GetIOSScreenState();
// Back to the start values (engine clean-up and tests).
void ResetIOSScreenState();

// Swaps (width, height) when it does not fit the orientation: 1 and 2 want height >= width, 3 and 4
// width >= height; any other orientation keeps it.
void OrientScreenSize(int32_t orientation, int32_t& width, int32_t& height);

// The shell reports its surface size in pixels and the orientation it is laid out in.
void SetSystemScreenSize(uint32_t width, uint32_t height, int32_t orientation);
// The shell reports the size it renders at.
void SetRenderingSize(uint32_t width, uint32_t height);
