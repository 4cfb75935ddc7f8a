/*
 * Repacks the colour into four floats in r, g, b, a order and forwards the clear to the device.
 */
#include "Runtime/Graphics/ClearActiveRenderTarget.h"

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void ClearActiveRenderTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    GetGfxDevice().Clear(clearFlags, rgba, depth, stencil);
}
