#include "Runtime/Camera/ViewportRects.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"

namespace
{
ScreenHeightSource g_ScreenHeight = nullptr;
}

RectInt RoundRectToInt(const Rectf& rect)
{
    // Rects come from scene files and scripts: NaN and out-of-range values saturate instead of
    // reaching an undefined float-to-int conversion, and the extents are differenced in 64 bits.
    auto extent = [](int32_t start, float end) {
        const int64_t e = (int64_t)FloatToIntSaturated(end) - start;
        return (int)std::clamp<int64_t>(e, INT32_MIN, INT32_MAX);
    };
    RectInt result;
    result.x = FloorfToIntSaturated(rect.x + 0.5f);
    result.y = FloorfToIntSaturated(rect.y + 0.5f);
    result.width = extent(result.x, rect.x + rect.width + 0.5f);
    result.height = extent(result.y, rect.y + rect.height + 0.5f);
    return result;
}

void RectIntersect(Rectf& a, const Rectf& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.GetXMax(), b.GetXMax());
    const float y1 = std::min(a.GetYMax(), b.GetYMax());
    a = Rectf(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

void SetViewportFromRect(GfxDevice& device, RectInt& rect)
{
    if (device.GetActiveRenderTexture() != nullptr)
        return;
    // The device's byte says its back buffer already runs the way the rectangles do; an inverted
    // projection on the back buffer turns it round again.
    if (device.GetFlipBackBuffer() && !GfxDevice::GetInvertProjectionMatrix())
        return;
    const int screenHeight = GetViewportScreenHeight();
    const int y = std::max(0, screenHeight - rect.y - rect.height);
    const int height = std::max(screenHeight - rect.y - rect.height, screenHeight - rect.y) - y;
    rect.y = y;
    rect.height = height;
}

void SetScreenHeightSource(ScreenHeightSource source) { g_ScreenHeight = source; }

int GetViewportScreenHeight()
{
    if (g_ScreenHeight != nullptr)
        return g_ScreenHeight();
    return (int)GetRenderManagerWindowRect().height;
}
