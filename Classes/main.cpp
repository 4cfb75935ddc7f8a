// The process entry: the shell's start, the engine runtime, then the application loop with the
// application delegate.
#include <signal.h>

#include "Classes/CorvaAppController.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/ShellInit.h"
#include "Classes/ShellLog.h"
#include "Platform/AppHost/Application.h"

namespace
{
// Its address is what the registration line shows.
const int kRegisteredModulesMarker = 0;

void NotifyGfxInited()
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackGfxInited();
}

void NotifyFramerateChange(int framesPerSecond)
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackFramerateChange(framesPerSecond);
}
} // namespace

int main(int argc, char** argv)
{
    ShellInit("8.1");
    if (EngineInitRuntime(argc, argv) != 1)
        return -1;
    RegisterAotModules();
    ShellLog("-> registered mono modules %p\n", static_cast<const void*>(&kRegisteredModulesMarker));
    signal(SIGPIPE, SIG_IGN);

    ShellCallbacks callbacks;
    callbacks.gfxInited = &NotifyGfxInited;
    callbacks.framerateChanged = &NotifyFramerateChange;
    SetShellCallbacks(callbacks);
    CorvaAppController controller;
    RunApplication(argc, argv, controller);
    return 0;
}
