// The counter-timer's control writes and the frame schedules built from them.

#include "Assets/Editor/EmulationCode/Code/Chips/CounterTimer/Z80CounterTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int32_t> Schedule(const Z80CounterTimer& ctc)
{
    int32_t schedule[Z80CounterTimer::kScheduleLength];
    const int n = ctc.BuildFrameSchedule(schedule);
    std::vector<int32_t> out(schedule, schedule + n);
    int32_t total = 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        total += out[i];
    EXPECT_EQ(total, 166400) << "every frame is 480 lines of 325 cycles plus 10,400";
    return out;
}

TEST(Z80CounterTimerTest, SchedulesFollowTheArmedChannels)
{
    Z80CounterTimer ctc;
    EXPECT_EQ(Schedule(ctc), (std::vector<int32_t>{166400, 0, 0}));

    // Only channel 1 armed, vector base 0xE0: segments 2, 4, 6 and 7 close the pairs.
    ctc.Write(0, 0xE0);
    ctc.Write(1, 0x81);
    EXPECT_EQ(Schedule(ctc), (std::vector<int32_t>{32500, 0xE2, 37375, 0xE2, 37375, 0xE2, 37375, 0xE2, 21775, 0, 0}));
    EXPECT_EQ(100 * 325, 32500);
    EXPECT_EQ(35 * 325 + 10400, 21775);

    // All four armed: every segment ends with its channel's vector.
    for (int channel : {0, 2, 3})
        ctc.Write(channel, 0x81);
    EXPECT_EQ(Schedule(ctc), (std::vector<int32_t>{17 * 325, 0xE0, 83 * 325, 0xE2, 17 * 325, 0xE4, 98 * 325, 0xE2,
                                                   20 * 325, 0xE4, 95 * 325, 0xE2, 115 * 325, 0xE2, 35 * 325, 0xE6,
                                                   10400, 0, 0}));
}

TEST(Z80CounterTimerTest, ControlWordsTimeConstantsAndVectorBase)
{
    Z80CounterTimer ctc;
    // 0x87: enabled, time constant follows, in reset; the time constant clears bits 1 and 2.
    ctc.Write(1, 0x87);
    EXPECT_FALSE(ctc.Armed(1));
    ctc.Write(1, 0x40);
    EXPECT_EQ(ctc.control[1], 0x81);
    EXPECT_TRUE(ctc.Armed(1));

    // Bit 0 clear: the vector base on channel 0 only.
    ctc.Write(1, 0xE8);
    EXPECT_EQ(ctc.vectorBase, 0);
    EXPECT_EQ(ctc.control[1], 0x81);
    ctc.Write(0, 0xEE);
    EXPECT_EQ(ctc.vectorBase, 0xE8);
    // A control byte with bit 2 set makes the next byte vanish, whatever it holds.
    ctc.Write(0, 0x05);
    ctc.Write(0, 0x10);
    EXPECT_EQ(ctc.vectorBase, 0xE8);
    EXPECT_EQ(ctc.control[0], 0x01);
    // Channel numbers beyond 3 wrap (ports 0xF0-0xFF).
    ctc.Write(7, 0x81);
    EXPECT_EQ(ctc.control[3], 0x81);
    ctc.Reset();
    EXPECT_EQ(ctc.control[3], 0);
    EXPECT_EQ(ctc.vectorBase, 0);
}
} // namespace
