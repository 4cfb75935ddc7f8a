#pragma once
// The signal that a frame is ready, sent from the graphics device's present to the application
// delegate, which then presents the main display. The record goes with it; the shell reads none
// of it.

#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Player/Loop/FrameTimingStats.h"

struct CorvaFrameStats
{
    FrameTimingStats timing;
    GfxDeviceStats::DrawStats draw;
};

// Fills a record from the player loop's frame timing and the device's frame counters, then
// ShellNotifyPresent with it.
void ReportFrameToShell();
void ShellNotifyPresent(const CorvaFrameStats& stats);
