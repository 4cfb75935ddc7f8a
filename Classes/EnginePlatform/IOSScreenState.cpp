#include "Classes/EnginePlatform/IOSScreenState.h"

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"

#include <utility>

namespace
{
IOSScreenState g_ScreenState;

bool HasRequestedSize(const IOSScreenState& state)
{
    return state.requestedWidth >= 1 && state.requestedHeight >= 1;
}

// A portrait report of a surface wider than high is a landscape layout, and the other way round.
int32_t CorrectOrientationForShape(int32_t orientation, uint32_t width, uint32_t height)
{
    if (orientation == 1 && width > height)
        return 3;
    if (orientation == 2 && width > height)
        return 4;
    if (orientation == 3 && width < height)
        return 2;
    if (orientation == 4 && width < height)
        return 1;
    return orientation;
}
} // namespace

IOSScreenState& GetIOSScreenState()
{
    return g_ScreenState;
}

void ResetIOSScreenState()
{
    g_ScreenState = IOSScreenState();
}

void OrientScreenSize(int32_t orientation, int32_t& width, int32_t& height)
{
    const bool portrait = orientation == 1 || orientation == 2;
    const bool landscape = orientation == 3 || orientation == 4;
    if ((portrait && height < width) || (landscape && width < height))
        std::swap(width, height);
}

void SetSystemScreenSize(uint32_t width, uint32_t height, int32_t orientation)
{
    IOSScreenState& state = g_ScreenState;
    state.systemWidth = width;
    state.systemHeight = height;
    state.currentOrientation = CorrectOrientationForShape(orientation, width, height);
    if (HasRequestedSize(state))
        OrientScreenSize(state.currentOrientation, state.requestedWidth, state.requestedHeight);
    state.renderingWidth = state.requestedWidth >= 1 ? uint32_t(state.requestedWidth) : width;
    state.renderingHeight = state.requestedHeight >= 1 ? uint32_t(state.requestedHeight) : height;
}

void SetRenderingSize(uint32_t width, uint32_t height)
{
    g_ScreenState.renderingWidth = width;
    g_ScreenState.renderingHeight = height;
    // The render manager's window rectangle follows when a render manager exists.
    SetRenderManagerWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
}
