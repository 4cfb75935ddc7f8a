/*
 * Keeps the control bytes and vector base that Write receives, and BuildFrameSchedule turns them
 * into one frame's list of cycle counts and interrupt vectors.
 */
#include "Assets/Editor/EmulationCode/Code/Chips/CounterTimer/Z80CounterTimer.h"

#include <cstring>

namespace
{
// The frame's scanline segments and the channel whose interrupt ends each.
struct Segment
{
    int lines;
    int channel;
};
constexpr Segment kSegments[] = {{17, 0}, {83, 1}, {17, 2}, {98, 1}, {20, 2}, {95, 1}, {115, 1}, {35, 3}};
} // namespace

void Z80CounterTimer::Reset()
{
    memset(control, 0, sizeof(control));
    vectorBase = 0;
}

void Z80CounterTimer::Write(int channel, int value)
{
    channel &= 3;
    // Tested before bit 0 of value, or an odd time constant would be stored as a control word.
    if (control[channel] & 0x04)
    {
        // The time constant the control word announced: not kept; the channel leaves reset.
        control[channel] &= uint8_t(~0x06);
        return;
    }
    if (value & 1)
        control[channel] = uint8_t(value);
    else if (channel == 0)
        vectorBase = uint8_t(value & 0xF8);
}

int Z80CounterTimer::BuildFrameSchedule(int32_t* schedule) const
{
    memset(schedule, 0, kScheduleLength * sizeof(int32_t));
    int n = 0;
    int32_t accumulated = 0;
    for (const Segment& segment : kSegments)
    {
        // Segments of unarmed channels run into the next armed one: with only channel 1 armed, 17
        // + 83 lines give 32500 cycles first.
        accumulated += segment.lines * kCyclesPerLine;
        if (Armed(segment.channel))
        {
            schedule[n++] = accumulated;
            schedule[n++] = vectorBase + 2 * segment.channel;
            accumulated = 0;
        }
    }
    // Lines left since the last interrupt join the blank, so the cycles total kFrameCycles
    // whichever channels are armed.
    schedule[n++] = accumulated + kVerticalBlankCycles;
    schedule[n++] = 0;
    schedule[n++] = 0;
    return n;
}
