// What a camera clears before it draws, and the target it draws into.

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ClearActiveRenderTarget.h"
#include "Runtime/Graphics/RenderTexture.h"

namespace
{
// Clears the camera's part of the active render target before it draws. ClearCamera turns the
// clear flags into a bit mask and returns early when no bit is left. Otherwise it converts the
// background's red, green and blue to linear if that colour space is active, leaving alpha as it
// is, and clears with viewport and scissor set from the rounded camera rect.
float SRGBToLinear(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

UInt32 ClearBits(UInt32 clearFlags)
{
    switch (clearFlags)
    {
    case kCameraClearSkybox:
    case kCameraClearSolidColor:
        return 7;
    case kCameraClearDepthOnly:
        return 6;
    case kCameraClearNothing:
        return 0;
    default:
        return 7;
    }
}
} // namespace

void Camera::ClearCamera(bool colourOnly)
{
    UInt32 bits = ClearBits(m_ClearFlags);
    // Bit 0 is colour: a depth-only camera's 6 becomes 0 here and nothing is cleared, while 7
    // becomes 1.
    if (colourOnly)
        bits &= 1u;
    if (bits == 0)
        return;
    const RectInt rect = RoundRectToInt(GetCameraRect());
    ColorRGBAf color = m_BackGroundColor;
    if (GetActiveColorSpace() == kLinearColorSpace)
    {
        color.r = SRGBToLinear(color.r);
        color.g = SRGBToLinear(color.g);
        color.b = SRGBToLinear(color.b);
    }
    GfxDevice& device = GetGfxDevice();
    RectInt viewport = rect;
    SetViewportFromRect(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    device.SetScissorRect(viewport.x, viewport.y, viewport.width, viewport.height);
    ClearActiveRenderTarget(bits, color, 1.0f, 0);
    // The scissor must outlast the clear, but left enabled it could crop later draws.
    device.DisableScissor();
}
