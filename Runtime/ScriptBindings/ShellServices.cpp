/*
 * Holds the installed shell in a function-local static, which starts as null before any caller
 * runs.
 */
#include "Runtime/ScriptBindings/ShellServices.h"

namespace
{
ShellServices*& Installed()
{
    static ShellServices* services = nullptr;
    return services;
}
} // namespace

void SetShellServices(ShellServices* services)
{
    Installed() = services;
}

ShellServices* GetShellServices()
{
    return Installed();
}
