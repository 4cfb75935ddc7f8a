#pragma once
// What a dynamic-buffer chunk's render mode (kDrawIndexedTriangles and the rest) means to both GL ES
// devices' streaming buffers.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The primitive the device is told about before the draw (quads and triangles draw as triangles).
GfxPrimitiveType PrimitiveForDynamicDrawModeGLES(int renderMode);
// False for the two modes drawn without the chunk's indices: strips of vertices and quads.
bool DynamicDrawModeTakesIndicesGLES(int renderMode);
