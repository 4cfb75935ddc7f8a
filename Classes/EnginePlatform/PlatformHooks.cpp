/*
 * Neutral defaults: path and pause state come back unchanged, the others do nothing or return 0 or
 * null.
 */
#include "Classes/EnginePlatform/PlatformHooks.h"

std::string PlatformPathPassThrough(const std::string& path)
{
    return path;
}

int PlatformPauseHook(int state)
{
    return state;
}

void PlatformGfxHookA()
{
}

void PlatformGfxHookB()
{
}

int ActivateDisplayNoOp()
{
    return 0;
}

void* ReturnNullHook()
{
    return nullptr;
}
