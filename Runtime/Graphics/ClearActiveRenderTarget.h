#pragma once
// Clears the device's active render target. Flags: bit 0 colour, bit 1 depth, bit 2 stencil.

#include <cstdint>

struct ColorRGBAf;

void ClearActiveRenderTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil);
