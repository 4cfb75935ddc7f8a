#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"

namespace
{
RenderManagerWindowRectSetter g_Setter = nullptr;
RenderManagerWindowRectGetter g_Getter = nullptr;
}

void SetRenderManagerWindowRectSetter(RenderManagerWindowRectSetter setter)
{
    g_Setter = setter;
}

void SetRenderManagerWindowRect(const Rectf& rect)
{
    if (g_Setter != nullptr)
        g_Setter(rect);
}

void SetRenderManagerWindowRectGetter(RenderManagerWindowRectGetter getter)
{
    g_Getter = getter;
}

bool GetRenderManagerWindowRect(Rectf& rect)
{
    return g_Getter != nullptr && g_Getter(rect);
}
