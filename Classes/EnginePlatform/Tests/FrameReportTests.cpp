// The frame report: one present signal per call, carrying the device's counters of the frame.
#include <gtest/gtest.h>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/FrameReport.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Runtime/GfxDevice/GLES20/ShellFrameReportGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
int g_Presents = 0;
CorvaFrameStats g_Last;
void RecordPresent(const CorvaFrameStats& stats)
{
    ++g_Presents;
    g_Last = stats;
}

TEST(FrameReport, EachReportSignalsOnePresentWithTheFramesCounters)
{
    // Nothing installed: the report goes nowhere and nothing breaks.
    SetShellCallbacks(ShellCallbacks());
    ReportFrameToShell();

    ShellCallbacks callbacks;
    callbacks.present = &RecordPresent;
    SetShellCallbacks(callbacks);
    GfxDeviceStats::DrawStats& draw = GetGfxDevice().GetFrameStats().GetWritableDrawStats();
    draw.calls = 7;
    draw.triangles = 120;
    draw.drawTicks = 5000;
    ReportFrameToShell();
    EXPECT_EQ(g_Presents, 1);
    EXPECT_EQ(g_Last.draw.calls, 7);
    EXPECT_EQ(g_Last.draw.triangles, 120);
    EXPECT_EQ(g_Last.draw.drawTicks, 5000u);
    EXPECT_EQ(g_Last.timing.fixedStepCount, GetFrameTimingStats().fixedStepCount);
    ReportFrameToShell();
    EXPECT_EQ(g_Presents, 2);
    GetGfxDevice().GetFrameStats().ResetDrawStats();
    SetShellCallbacks(ShellCallbacks());
}

TEST(FrameReport, TheDevicesPresentReachesTheShellOnceThePlatformHooksAreInstalled)
{
    // The devices cannot see the shell: what their present calls must lead to the shell's report.
    InstallEnginePlatformHooks();
    ShellCallbacks callbacks;
    callbacks.present = &RecordPresent;
    SetShellCallbacks(callbacks);
    const int before = g_Presents;
    PresentFrameToShell();
    EXPECT_EQ(g_Presents, before + 1);
    SetShellCallbacks(ShellCallbacks());
    SetShellFrameReporter(nullptr, nullptr);
}
} // namespace
