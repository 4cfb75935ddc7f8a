/*
 * Pins down a sound list of 64 fixed slots: how an entry is packed, what happens when the list is
 * full and what a copy shows its reader. An entry holds the kind above the low 16 bits of the
 * command, and -1 marks an unused slot, so a reader finds the end without being told the count.
 * The last test covers the variant that is cleared at frame starts unless a Keep protects the
 * sounds.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Count is 0 while every byte of the object is 0xFF, so the object cannot hold a separate counter
// that starts at zero.
TEST(PlayedSoundList, StartsEmptyWithAllBytesFF)
{
    PlayedSoundList list;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&list);
    for (size_t i = 0; i < sizeof(list); ++i)
        ASSERT_EQ(bytes[i], 0xFF) << "byte " << i;
    EXPECT_EQ(list.Count(), 0);
}

TEST(PlayedSoundList, EntriesPackKindAboveTheCommand)
{
    struct Case
    {
        int kind, command;
        int32_t stored;
    };
    const Case cases[] = {
        {3, 0x1234, 0x00031234},
        {10, -1, 0x000AFFFF},   // the command is taken as unsigned 16 bits
        {16, 0, 0x00100000},
        {13, 0x12345, 0x000D2345}, // bits above 16 of the command are dropped
    };
    for (const Case& c : cases)
    {
        PlayedSoundList list;
        list.Add(c.kind, c.command);
        EXPECT_EQ(list.At(0), c.stored) << "kind " << c.kind << " command " << c.command;
        // One Add fills one slot, and the next still shows the end marker.
        EXPECT_EQ(list.At(1), -1);
    }
}

TEST(PlayedSoundList, SixtyFifthAddIsDroppedAndOrderKept)
{
    PlayedSoundList list;
    for (int i = 0; i < 65; ++i)
        list.Add(3, i);
    ASSERT_EQ(list.Count(), 64);
    // Slots hold 0x30000 to 0x3003F. The 65th sound, command 64, must neither replace an entry nor
    // shift the others.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(list.At(i), 0x30000 | i) << "slot " << i;
}

TEST(PlayedSoundList, CopyToHonoursMaxAndShowsTheEnd)
{
    PlayedSoundList list;
    list.Add(3, 1);
    list.Add(3, 2);
    list.Add(10, 1);

    // Larger than the list and filled with a pattern, so any write beyond the 64 slots is visible.
    std::vector<int32_t> out(200, 0x5A5A5A5A);
    list.CopyTo(out.data(), 0);
    list.CopyTo(out.data(), -5);
    EXPECT_EQ(out[0], 0x5A5A5A5A) << "max 0 and negative max copy nothing";

    list.CopyTo(out.data(), 200);
    EXPECT_EQ(out[0], 0x30001);
    EXPECT_EQ(out[2], 0xA0001);
    EXPECT_EQ(out[3], -1) << "the fourth int after three sounds is -1";
    EXPECT_EQ(out[63], -1);
    EXPECT_EQ(out[64], 0x5A5A5A5A) << "max 200 copies 64 ints only";

    // The third int is a guard: with max 2 it must still be 7.
    std::vector<int32_t> two(3, 7);
    list.CopyTo(two.data(), 2);
    EXPECT_EQ(two[1], 0x30002);
    EXPECT_EQ(two[2], 7);
}

TEST(PlayedSoundList, ClearEmptiesAndAddStartsAgainAtSlotZero)
{
    PlayedSoundList list;
    for (int i = 0; i < 64; ++i)
        list.Add(3, i);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add(16, 0);
    EXPECT_EQ(list.At(0), 0x100000);
    EXPECT_EQ(list.Count(), 1);
}
// The frames an entry point runs (a coin, a start) keep their sounds past the next frame's start, so
// that the collection after it has them; any other frame starts afresh.
TEST(FramePlayedSoundList, FramesAnEntryPointRunsKeepTheirSoundsForTheNextCollection)
{
    // Drops the kind and keeps the command, so each frame's sounds can be compared as plain
    // numbers.
    auto entries = [](const PlayedSoundList& list) {
        std::vector<int> commands;
        for (int i = 0; i < list.Count(); ++i)
            commands.push_back(list.At(i) & 0xFFFF);
        return commands;
    };
    FramePlayedSoundList list;
    list.BeginFrame();
    list.Add(3, 1);
    list.BeginFrame();
    EXPECT_EQ(entries(list), std::vector<int>{}) << "a frame starts afresh";
    list.Add(3, 2);
    {
        // A coin of two frames: the first starts from an empty list (2 was the last frame's).
        const FramePlayedSoundList::Keep keep(list);
        list.BeginFrame();
        list.Add(3, 3);
        // A second BeginFrame under the same Keep must not clear the list, or command 3 would be
        // lost before anyone collected it.
        list.BeginFrame();
        list.Add(3, 4);
    }
    // The Keep has ended, but its sounds survive this one BeginFrame; the next one clears them.
    list.BeginFrame();
    list.Add(3, 5);
    EXPECT_EQ(entries(list), (std::vector<int>{3, 4, 5})) << "the coin's frames, then the next frame's";
    list.BeginFrame();
    EXPECT_EQ(entries(list), std::vector<int>{}) << "the frame after that starts afresh";

    // Two entry points in one engine frame, the second inside the first's hold too.
    for (int nested = 0; nested < 2; ++nested)
    {
        SCOPED_TRACE(nested);
        // Command 9 stands for a sound left by an ordinary frame. The coin's first BeginFrame has
        // to drop it, so it is absent from the result in both passes.
        list.Add(3, 9);
        {
            const FramePlayedSoundList::Keep coin(list);
            list.BeginFrame();
            list.Add(3, 6);
            if (nested)
            {
                // The inner Keep begins and ends while the outer one is alive, and its BeginFrame
                // must not drop command 6.
                const FramePlayedSoundList::Keep start(list);
                list.BeginFrame();
                list.Add(3, 7);
            }
        }
        if (!nested)
        {
            // Here the second Keep starts after the first has ended, with no ordinary frame
            // between them, so command 6 must survive as well.
            const FramePlayedSoundList::Keep start(list);
            list.BeginFrame();
            list.Add(3, 7);
        }
        list.BeginFrame();
        EXPECT_EQ(entries(list), (std::vector<int>{6, 7}));
        list.BeginFrame();
        EXPECT_EQ(entries(list), std::vector<int>{});
    }
}
} // namespace
