/*
 * Keeps one shared copy of the reparent hooks, both null until a set is installed.
 */
#include "Runtime/Core/GameObjects/RectTransformHooks.h"

namespace
{
RectTransformReparentHooks g_Hooks;
}

void SetRectTransformReparentHooks(const RectTransformReparentHooks& hooks)
{
    g_Hooks = hooks;
}

const RectTransformReparentHooks& GetRectTransformReparentHooks()
{
    return g_Hooks;
}
