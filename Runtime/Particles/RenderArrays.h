#pragma once
// The per-draw copies the mesh builder makes of a system's particles before writing vertices: the
// colours and sizes the render-time modules change, and the sprite-frame values (null while the
// texture-sheet module is off). The particles themselves keep their own values.

#include "Runtime/Core/Math/ColorRGBA.h"

struct RenderArrays
{
    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    float* frames = nullptr;
    // Elements each array holds; frames allocated on demand get this many.
    int capacity = 0;
    // Set when frames was allocated on demand (per-frame label): the owner frees it.
    bool ownsFrames = false;
};
