/*
 * Owns the single process-wide copy of each hook record and returns it by mutable reference.
 */
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
PlayerLoopHooks g_Hooks;
PlayerLoopServices g_Services;
} // namespace

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return g_Hooks;
}

PlayerLoopServices& GetPlayerLoopServices()
{
    return g_Services;
}
