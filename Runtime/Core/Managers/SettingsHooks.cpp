/*
 * Keeps one shared set of hooks, created on first use.
 */
#include "Runtime/Core/Managers/SettingsHooks.h"

SettingsHooks& GetSettingsHooks()
{
    static SettingsHooks hooks;
    return hooks;
}
