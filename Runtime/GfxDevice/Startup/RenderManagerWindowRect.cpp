/*
 * Carries the window rectangle from start-up to the render manager and back to readers through two
 * function pointers, with the last announced rectangle as the fallback.
 */
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"

#include "Runtime/Core/Math/Rect.h"

namespace
{
RenderManagerWindowRectSetter g_Setter = nullptr;
RenderManagerWindowRectGetter g_Getter = nullptr;
// What start-up announced last, answered while no render manager has installed its getter.
Rectf g_Announced(0.0f, 0.0f, 0.0f, 0.0f);
}

void SetRenderManagerWindowRectSetter(RenderManagerWindowRectSetter setter)
{
    g_Setter = setter;
}

void SetRenderManagerWindowRect(const Rectf& rect)
{
    // Kept even when no setter is installed, so readers get the size before a render manager
    // exists.
    g_Announced = rect;
    if (g_Setter != nullptr)
        g_Setter(rect);
}

void SetRenderManagerWindowRectGetter(RenderManagerWindowRectGetter getter)
{
    g_Getter = getter;
}

Rectf GetRenderManagerWindowRect()
{
    if (g_Getter == nullptr)
        return g_Announced;
    // A getter that writes nothing leaves the announced rectangle as the answer.
    Rectf rect = g_Announced;
    g_Getter(rect);
    return rect;
}
