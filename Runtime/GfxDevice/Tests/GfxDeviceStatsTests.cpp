/*
 * Checks the arithmetic and state handling of GfxDeviceStats: screen memory, primitive counts per
 * topology, and frame timing with save, restore and reset. The first two tests use standalone
 * stats objects, while the last drives the stats owned by a RecordingGfxDevice and replaces the
 * time source with a settable clock, so elapsed times are exact.
 */
#include <gtest/gtest.h>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/GfxDevice/Tests/RecordingGfxDevice.h"

namespace
{
double g_FakeNow = 0.0;
double FakeNow() { return g_FakeNow; }
}

TEST(GfxDeviceStats, ScreenMemory)
{
    GfxDeviceStats stats;
    EXPECT_EQ(64 * 64 * (4 + 1 * (4 + 4)), stats.GetScreenBytes());
    EXPECT_EQ(49152, stats.GetScreenBytes());
    // The sample count reads 0 here yet is charged as one sample: 320 * 480 * (4 + 1 * (4 + 2)) =
    // 1536000.
    stats.SetScreenParams(320, 480, 4, 4, 2, -1);
    EXPECT_EQ(0, stats.GetSamples());
    EXPECT_EQ(1536000, stats.GetScreenBytes());
    // Passing -1 keeps the earlier 4, 4 and 2 byte sizes, so only the dimensions and sample count
    // change.
    stats.SetScreenParams(100, 10, -1, -1, -1, 4);
    EXPECT_EQ(100 * 10 * (4 + 4 * (4 + 2)), stats.GetScreenBytes());
    EXPECT_EQ(0, stats.GetRenderTextureBytes());
}

TEST(GfxDeviceStats, CountingRulesPerTopology)
{
    struct Case
    {
        GfxPrimitiveType topology;
        int indices, primitives;
    };
    // Strips lose their shared leading vertices (12 - 2 = 10, 12 - 1 = 11), a quad counts as two
    // triangles (12 / 4 * 2 = 6), and leftover indices are dropped (7 / 3 = 2).
    for (const Case& c : {Case{kPrimitiveTriangles, 12, 4}, Case{kPrimitiveTriangleStripDeprecated, 12, 10},
                          Case{kPrimitiveQuads, 12, 6}, Case{kPrimitiveLines, 12, 6}, Case{kPrimitiveLineStrip, 12, 11},
                          Case{kPrimitivePoints, 12, 12}, Case{kPrimitiveTriangles, 7, 2}})
    {
        GfxDeviceStats stats;
        stats.AddDrawCall(c.indices, 9, c.topology, 5);
        EXPECT_EQ(1, stats.GetDrawStats().calls);
        EXPECT_EQ(c.primitives, stats.GetDrawStats().triangles) << c.topology;
        EXPECT_EQ(c.primitives, stats.GetDrawStats().trianglesCounted);
        EXPECT_EQ(9, stats.GetDrawStats().vertices);
        EXPECT_EQ(5u, stats.GetDrawStats().drawTicks);
        stats.AddBatch(3, c.indices, 8, c.topology, 2);
        EXPECT_EQ(1, stats.GetDrawStats().batches);
        EXPECT_EQ(3, stats.GetDrawStats().batchedCalls);
        EXPECT_EQ(c.primitives, stats.GetDrawStats().batchedTriangles);
    }
}

TEST(GfxDeviceStats, SaveRestoreResetAndFrameTime)
{
    SetTimeSinceStartupSource(&FakeNow);
    RecordingGfxDevice device;
    // Must stay a reference, since the device calls below update this same object.
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.SetScreenParams(320, 480, 4, 4, 2, -1);
    g_FakeNow = 10.0;
    device.BeginFrameStats();
    EXPECT_TRUE(stats.IsInsideFrame());
    g_FakeNow = 10.25;
    device.EndFrameStats();
    EXPECT_FALSE(stats.IsInsideFrame());
    EXPECT_FLOAT_EQ(0.25f, stats.GetFrameTime());
    // Without a new begin the last start time counts again.
    g_FakeNow = 10.5;
    // Frame time accumulates: 0.25 + (10.5 - 10.0) = 0.75.
    device.EndFrameStats();
    EXPECT_FLOAT_EQ(0.75f, stats.GetFrameTime());

    stats.AddDrawCall(30, 20, kPrimitiveTriangles, 7);
    device.AddBatchingStats(5, 6, 2);
    device.SaveDrawStats();
    stats.AddDrawCall(300, 200, kPrimitiveTriangles, 7);
    stats.AddDrawCall(3, 3, kPrimitiveTriangles, 7);
    // Adds another second after the save, so the restore must bring back 0.75 as well as the draw
    // counters.
    device.BeginFrameStats();
    g_FakeNow = 11.5;
    device.EndFrameStats();
    device.RestoreDrawStats();
    EXPECT_EQ(1, stats.GetDrawStats().calls);
    EXPECT_EQ(10, stats.GetDrawStats().triangles);
    EXPECT_EQ(20, stats.GetDrawStats().vertices);
    EXPECT_EQ(1, stats.GetDrawStats().batches);
    EXPECT_EQ(5, stats.GetDrawStats().batchedTriangles);
    EXPECT_EQ(6, stats.GetDrawStats().batchedVertices);
    EXPECT_EQ(2, stats.GetDrawStats().batchedCalls);
    EXPECT_FLOAT_EQ(0.75f, stats.GetFrameTime());
    EXPECT_EQ(1536000, stats.GetScreenBytes());

    device.BeginFrameStats();
    device.SetInsideFrame(true);
    // Reset clears the draw counters but keeps screen parameters, frame time and both inside-frame
    // flags.
    device.ResetFrameStats();
    EXPECT_EQ(0, stats.GetDrawStats().calls);
    EXPECT_EQ(0, stats.GetDrawStats().batches);
    EXPECT_EQ(1536000, stats.GetScreenBytes());
    EXPECT_FLOAT_EQ(0.75f, stats.GetFrameTime());
    EXPECT_TRUE(stats.IsInsideFrame());
    EXPECT_TRUE(device.IsInsideFrame());
    // Detaches the fake clock so that later tests don't read g_FakeNow; failed EXPECT checks don't
    // end the test, so this still runs.
    SetTimeSinceStartupSource(nullptr);
}
