/*
 * Gathers the player loop's timing and the device's draw counters into one local record, then
 * passes it to the shell's present callback if one is set.
 */
#include "Classes/EnginePlatform/FrameReport.h"

#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void ReportFrameToShell()
{
    CorvaFrameStats stats;
    stats.timing = GetFrameTimingStats();
    stats.draw = GetGfxDevice().GetFrameStats().GetDrawStats();
    ShellNotifyPresent(stats);
}

void ShellNotifyPresent(const CorvaFrameStats& stats)
{
    if (GetShellCallbacks()->present)
        GetShellCallbacks()->present(stats);
}
