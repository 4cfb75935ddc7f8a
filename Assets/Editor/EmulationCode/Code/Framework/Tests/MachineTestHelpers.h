#pragma once
// Small helpers the machine tests share: reading played sounds and memory bytes through a machine's entry
// points, comparing a rendered texture with the colours a test works out pixel by pixel, and the refusals
// of a machine that lives behind a handle.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/MachineHandles.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"

// The entries a machine's _GetPlayedSounds reports (64 slots asked), without the empty (-1) slots.
inline std::vector<int32_t> CollectPlayedSounds(void (*getPlayedSounds)(int32_t* out, int max))
{
    std::vector<int32_t> out(64);
    getPlayedSounds(out.data(), 64);
    std::vector<int32_t> entries;
    for (int32_t e : out)
        if (e != -1)
            entries.push_back(e);
    return entries;
}

// A played-sound entry as the entry points report it.
inline int32_t SoundEntry(int kind, int command)
{
    return kind << 16 | command;
}

// One byte of emulated memory through a machine's _ReadMemBlock.
inline uint8_t ReadMemByte(void (*readMemBlock)(uint8_t* out, int address, int length), int address)
{
    uint8_t b = 0;
    readMemBlock(&b, address, 1);
    return b;
}

// Checks each pixel of an RGBA read-back (width x height) against expected(x, y), anything indexable by
// 0..2 for red, green and blue; stops after five mismatches, each reported with its position.
template <class Expected>
void ExpectRgbPixels(const std::vector<uint8_t>& rgba, int width, int height, Expected expected)
{
    ASSERT_EQ(rgba.size(), size_t(width) * height * 4) << "no frame of " << width << " x " << height << " to check";
    int mismatches = 0;
    for (int y = 0; y < height && mismatches < 5; ++y)
        for (int x = 0; x < width && mismatches < 5; ++x)
        {
            const auto e = expected(x, y);
            const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            if (p[0] != e[0] || p[1] != e[1] || p[2] != e[2])
            {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << "," << int(p[1]) << ","
                              << int(p[2]) << ", expected " << int(e[0]) << "," << int(e[1]) << "," << int(e[2]);
            }
        }
}

// A second live machine of a handle-based game would share the first one's staging buffer (and its
// _Dispose would free it under the first); a full handle table leaves no slot. Both are refused by its
// _Initialize (named `initializeName`) and nothing is kept; with a slot free again it starts.
template <class Initialize, class Dispose, class Staging>
void ExpectSecondLiveMachineAndFullHandleTableRefused(const char* initializeName, Initialize initialize, Dispose dispose,
                                                      Staging staging)
{
    EmulationLogCapture log;
    void* first = initialize(512, 512);
    ASSERT_NE(first, nullptr);
    const int live = LiveMachineHandleCount();
    EXPECT_EQ(initialize(512, 512), nullptr);
    EXPECT_TRUE(log.Contains(initializeName, "live already"));
    EXPECT_EQ(LiveMachineHandleCount(), live);
    EXPECT_TRUE(staging().HasBuffer()) << "the first machine keeps its staging buffer";
    dispose(first);

    // Fill the table with stand-ins of other games.
    static const char* const kWords[] = {"W0", "W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9", "W10",
                                         "W11", "W12", "W13", "W14", "W15", "W16"};
    int standIns[17] = {};
    int registered = 0;
    for (int i = 0; i < 17 && RegisterMachineHandle("Test", &standIns[i], kWords[i]); ++i)
        ++registered;
    log.Clear();
    EXPECT_EQ(initialize(512, 512), nullptr) << "no slot is left for the machine";
    EXPECT_TRUE(log.Contains(initializeName, "full"));
    EXPECT_FALSE(staging().HasBuffer());
    for (int i = 0; i < registered; ++i)
        ForgetMachineHandle(&standIns[i]);
    void* again = initialize(512, 512);
    EXPECT_NE(again, nullptr) << "a slot is free again";
    dispose(again);
}
