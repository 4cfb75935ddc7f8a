// The GUI event queue: dropped ignore events, order across blocks, owned command names, clearing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/IMGUI/GUIEventQueue.h"

namespace
{
InputEvent MakeEvent(int type, float x)
{
    InputEvent event;
    event.type = type;
    event.mousePositionX = x;
    return event;
}

TEST(GUIEventQueue, IgnoreTypedEventsAreNeverQueuedAndEmptyPopLeavesTheOutput)
{
    GUIEventQueue queue;
    queue.Push(MakeEvent(11, 1.0f));
    EXPECT_EQ(queue.Count(), 0);

    InputEvent out = MakeEvent(3, 42.0f);
    out.SetCommandName("kept");
    EXPECT_FALSE(queue.PopFront(out));
    EXPECT_EQ(out.type, 3);
    EXPECT_EQ(out.mousePositionX, 42.0f);
    EXPECT_STREQ(out.commandName, "kept");

    // Every other type, the used type 12 included, is queued.
    queue.Push(MakeEvent(12, 0.0f));
    queue.Push(MakeEvent(0, 0.0f));
    EXPECT_EQ(queue.Count(), 2);
}

TEST(GUIEventQueue, TwelveRecordsComeBackInPushOrderAcrossABlockBoundary)
{
    GUIEventQueue queue;
    for (int i = 0; i < 12; ++i)
        queue.Push(MakeEvent(i % 4, (float)i));
    ASSERT_EQ(queue.Count(), 12);
    // Eleven records fill one block: the twelfth needed a second.
    EXPECT_EQ(queue.GetBlockCount(), 2);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(queue.At(i).mousePositionX, (float)i) << i;
    for (int i = 0; i < 12; ++i)
    {
        InputEvent out;
        ASSERT_TRUE(queue.PopFront(out));
        EXPECT_EQ(out.mousePositionX, (float)i) << i;
        EXPECT_EQ(out.type, i % 4) << i;
        EXPECT_EQ(queue.Count(), 11 - i);
    }
    // The first block was freed when its last record left.
    EXPECT_EQ(queue.GetBlockCount(), 1);
}

TEST(GUIEventQueue, ManyPushesAndPopsKeepOrderWhileTheMapSlidesAndGrows)
{
    GUIEventQueue queue;
    int nextPush = 0;
    int nextPop = 0;
    // Pushing three for every pop walks the used blocks off the map's end many times over.
    for (int round = 0; round < 400; ++round)
    {
        for (int i = 0; i < 3; ++i)
            queue.Push(MakeEvent(0, (float)nextPush++));
        InputEvent out;
        ASSERT_TRUE(queue.PopFront(out));
        ASSERT_EQ(out.mousePositionX, (float)nextPop++);
    }
    ASSERT_EQ(queue.Count(), nextPush - nextPop);
    for (int i = 0; i < queue.Count(); ++i)
        ASSERT_EQ(queue.At(i).mousePositionX, (float)(nextPop + i));
}

TEST(GUIEventQueue, APoppedRecordOwnsItsCommandName)
{
    GUIEventQueue queue;
    {
        InputEvent pushed = MakeEvent(4, 0.0f);
        pushed.SetCommandName("Copy");
        queue.Push(pushed);
        // The queued copy has its own buffer.
        EXPECT_NE(queue.At(0).commandName, pushed.commandName);
        pushed.SetCommandName("Paste");
    }
    InputEvent out;
    ASSERT_TRUE(queue.PopFront(out));
    ASSERT_NE(out.commandName, nullptr);
    EXPECT_STREQ(out.commandName, "Copy");
}

TEST(GUIEventQueue, ClearEmptiesKeepsOneBlockAndTheQueueWorksAfterwards)
{
    GUIEventQueue queue;
    for (int i = 0; i < 30; ++i)
    {
        InputEvent event = MakeEvent(1, (float)i);
        event.SetCommandName("name");
        queue.Push(event);
    }
    EXPECT_EQ(queue.GetBlockCount(), 3);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.GetBlockCount(), 1);
    InputEvent out;
    EXPECT_FALSE(queue.PopFront(out));
    queue.Push(MakeEvent(2, 7.0f));
    ASSERT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.At(0).mousePositionX, 7.0f);
}

TEST(GUIEventQueue, TheGlobalQueueIsOne)
{
    EXPECT_EQ(&GetGUIEventQueue(), &GetGUIEventQueue());
}
} // namespace
