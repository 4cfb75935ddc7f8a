#pragma once
// The device's non-power-of-two rules: whether a texture may keep its own size on the device, and
// the size one of its dimensions gets there.

#include "Runtime/GfxDevice/TextureFormat.h"

// With mipmaps only under full support; without, under restricted or full support.
bool IsNPOTTextureAllowed(bool hasMipMap);
int CalculateGLTextureSize(int size, bool hasMipMap, TextureFormat format);
int NextPowerOfTwo(int value);
bool IsPowerOfTwo(int value);
