#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"

namespace
{
RenderManagerWindowRectSetter g_Setter = nullptr;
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
