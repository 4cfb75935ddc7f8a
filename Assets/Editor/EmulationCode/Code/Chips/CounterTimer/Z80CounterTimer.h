#pragma once
// The four-channel counter-timer of the Ostrak, Saldrin and Velgard boards, as far as the games use it:
// the control byte of each channel and the interrupt vector base. Time constants, counting modes and
// trigger bits have no effect; the interrupt points of a frame are fixed by a table of scanline segments,
// each watched by one channel, and a segment ends with a mode-2 interrupt request when its channel is
// armed (interrupt enabled, not in reset).

#include <cstdint>

struct Z80CounterTimer
{
    static constexpr int kChannels = 4;
    static constexpr int kCyclesPerLine = 325;
    static constexpr int kVerticalBlankCycles = 10400;
    static constexpr int kFrameCycles = 480 * kCyclesPerLine + kVerticalBlankCycles; // 166,400
    // Room for the longest schedule: eight pairs, the closing pair and the terminating 0, rounded up.
    static constexpr int kScheduleLength = 32;

    // Bit 7 interrupt enable, bit 2 time constant follows, bit 1 channel reset, bit 0 control-word marker.
    uint8_t control[kChannels] = {0, 0, 0, 0};
    // Bits 3-7 of the vector; the request of channel n is vectorBase + 2 n.
    uint8_t vectorBase = 0;

    void Reset();
    // A byte written to channel (0..3; other values use channel & 3).
    void Write(int channel, int value);
    bool Armed(int channel) const { return (control[channel & 3] & 0x82) == 0x80; }
    // Fills `schedule` (kScheduleLength int32) with the frame's (cycles, vector) pairs and the closing 0.
    // Returns the number of int32 written, the 0 included.
    int BuildFrameSchedule(int32_t* schedule) const;
};
