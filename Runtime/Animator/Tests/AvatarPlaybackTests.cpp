// The recorder of an Animator's memory graph: the ring's indices after more frames than it holds,
// the frame times, the frame found for a time, the snapshot read back equal to the recorded graph,
// the dormant recorder's warning, and the two mended faults (Clear forgetting its indices, a frame
// recorded after a look-up in an unbounded list).

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animator/AvatarPlayback.h"
#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/BlobCopy.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

namespace
{
using tarvolo::AvatarMemory;

struct Graph
{
    tarvolo::AvatarConstant constant;
    tarvolo::memory::TarvoloAllocator allocator{kMemAnimation};
    AvatarMemory* memory = tarvolo::CreateAvatarMemory(constant, allocator);
    ~Graph() { tarvolo::DestroyAvatarMemory(memory, allocator); }

    // Frame n's values.
    void Set(int n)
    {
        memory->m_AvatarX.t = tarvolo::float4((float)n, 2.0f * (float)n, 0.5f, 0.0f);
        memory->m_PivotWeight = 0.1f * (float)n;
        memory->m_FirstEval = n % 2 == 0;
    }
    std::vector<UInt8> Image(const AvatarMemory& m) const
    {
        dynamic_array<UInt8> image;
        tarvolo::WriteAvatarMemoryBlob(m, image);
        return std::vector<UInt8>(image.begin(), image.end());
    }
};

// Capacity 3 and five frames: frames 3, 4, 5 in entries 2, 0, 1; start 2, stop 1, cursor 1. The
// first frame's time is 0 whatever the delta, each later one the cursor's plus the delta; each
// snapshot reads back equal to the graph recorded.
TEST(AvatarPlayback, ARingKeepsTheLastFramesAndReadsThemBack)
{
    Graph g;
    AvatarPlayback recorder(kMemAnimation);
    EXPECT_EQ(recorder.CursorTime(), -1.0f);
    EXPECT_EQ(recorder.StopTime(), -1.0f);
    float found = 0.0f;
    EXPECT_EQ(recorder.FindFrame(1.0f, found), nullptr);
    recorder.SetFrameCapacity(3);
    const float deltas[5] = {0.5f, 0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<std::vector<UInt8>> images;
    for (int n = 1; n <= 5; ++n)
    {
        g.Set(n);
        images.push_back(g.Image(*g.memory));
        recorder.RecordFrame(deltas[n - 1], *g.memory);
    }
    EXPECT_EQ(recorder.GetStartIndex(), 2);
    EXPECT_EQ(recorder.GetStopIndex(), 1);
    EXPECT_EQ(recorder.GetCursorIndex(), 1);
    // Times: 0, 0.1, 0.3, 0.6, 1.0; kept: frames 3 (0.3), 4 (0.6), 5 (1.0).
    EXPECT_FLOAT_EQ(recorder.CursorTime(), 1.0f);
    EXPECT_FLOAT_EQ(recorder.StopTime(), 1.0f);
    const int entryOfFrame[6] = {-1, -1, -1, 2, 0, 1};
    for (int n = 3; n <= 5; ++n)
    {
        const AvatarMemory* snapshot = recorder.GetEntry(entryOfFrame[n]);
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(g.Image(*snapshot), images[(size_t)n - 1]) << "frame " << n;
        EXPECT_EQ(snapshot->m_AvatarX.t.x, (float)n);
    }

    struct Case
    {
        float time;
        int frame;
        float frameTime;
    } cases[] = {{0.0f, 3, 0.3f}, {0.45f, 3, 0.3f}, {0.6f, 4, 0.6f}, {0.99f, 4, 0.6f}, {5.0f, 5, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        const AvatarMemory* snapshot = recorder.FindFrame(c.time, found);
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->m_AvatarX.t.x, (float)c.frame);
        EXPECT_FLOAT_EQ(found, c.frameTime);
        EXPECT_EQ(recorder.GetCursorIndex(), entryOfFrame[c.frame]);
        EXPECT_FLOAT_EQ(recorder.CursorTime(), c.frameTime);
    }
}

// Before the buffer is sized the recorder warns and records nothing.
TEST(AvatarPlayback, ADormantRecorderWarns)
{
    Graph g;
    AvatarPlayback recorder(kMemAnimation);
    CoreTesting::LogCapture log;
    recorder.RecordFrame(0.1f, *g.memory);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Could not record Animator. Frame allocation has failed."), std::string::npos);
    EXPECT_EQ(recorder.GetStartIndex(), -1);
    EXPECT_EQ(recorder.CursorTime(), -1.0f);
}

// Clear forgets the indices with the snapshots (a ring keeps its slots): nothing is found, and the
// next frame starts over at time 0 in entry 0.
TEST(AvatarPlayback, ClearForgetsItsIndices)
{
    for (int capacity : {3, 0})
    {
        SCOPED_TRACE(capacity);
        Graph g;
        AvatarPlayback recorder(kMemAnimation);
        recorder.SetFrameCapacity(capacity);
        for (int n = 1; n <= 4; ++n)
        {
            g.Set(n);
            recorder.RecordFrame(0.25f, *g.memory);
        }
        recorder.Clear();
        EXPECT_EQ(recorder.GetStartIndex(), -1);
        EXPECT_EQ(recorder.GetStopIndex(), -1);
        EXPECT_EQ(recorder.GetCursorIndex(), -1);
        float found = -5.0f;
        EXPECT_EQ(recorder.FindFrame(1.0f, found), nullptr);
        EXPECT_EQ(recorder.CursorTime(), -1.0f);
        g.Set(9);
        recorder.RecordFrame(0.25f, *g.memory);
        EXPECT_EQ(recorder.GetCursorIndex(), 0);
        EXPECT_EQ(recorder.CursorTime(), 0.0f);
        const AvatarMemory* snapshot = recorder.FindFrame(3.0f, found);
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->m_AvatarX.t.x, 9.0f);
    }
}

// An unbounded list: a frame recorded after a look-up moved the cursor back is stored at the
// cursor's next entry and is the stop frame the next look-up finds, its time the looked-up frame's
// plus the delta.
TEST(AvatarPlayback, AFrameRecordedAfterALookUpIsFound)
{
    Graph g;
    AvatarPlayback recorder(kMemAnimation);
    recorder.SetFrameCapacity(0);
    for (int n = 1; n <= 4; ++n)
    {
        g.Set(n);
        recorder.RecordFrame(0.5f, *g.memory);
    }
    float found = 0.0f;
    ASSERT_NE(recorder.FindFrame(0.6f, found), nullptr);
    EXPECT_FLOAT_EQ(found, 0.5f);
    EXPECT_EQ(recorder.GetCursorIndex(), 1);
    g.Set(7);
    recorder.RecordFrame(0.25f, *g.memory);
    EXPECT_EQ(recorder.GetCursorIndex(), 2);
    EXPECT_EQ(recorder.GetStopIndex(), 2);
    const AvatarMemory* snapshot = recorder.FindFrame(100.0f, found);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->m_AvatarX.t.x, 7.0f);
    EXPECT_FLOAT_EQ(found, 0.75f);
}
} // namespace
