/*
 * Routes the processor's memory accesses to a flat memory image or to the timer registers, and
 * runs the processor one frame at a time. Each slice executes instructions, hands the cycles used
 * to AdvanceTimers and then turns expired timers into interrupt requests. Reads take their cost
 * from the same cycle counter that the slice is measured by. Timer writes change the state that
 * the next AdvanceTimers call works on.
 */
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloBoard.h"

DunveloBoard::DunveloBoard()
{
    frameCyclesLeft = kCyclesPerFrame;
}

// ---- memory map -------------------------------------------------------------------------------------

uint8_t DunveloBoard::ReadIo(uint32_t address)
{
    const uint32_t a = address & kAddressMask;
    if (!IsTimerRead(a))
        return memory[a];
    const int reg = int(a & 0xF) >> 1;
    if (reg == 1)
    {
        // Status: a flag seen here is cleared by the next counter read of its timer.
        for (int t = 0; t < 3; ++t)
        {
            if (timerStatus & (1 << t))
                statusReadArmed[t] = 1;
        }
        return uint8_t(timerStatus & 0xFF);
    }
    if (reg == 2 || reg == 4 || reg == 6)
    {
        // Registers 2, 4 and 6 map to timers 0, 1 and 2. The read clears a flag but returns 0, not
        // the count.
        const int t = (reg - 2) >> 1;
        if (statusReadArmed[t])
            ClearStatusBit(t);
    }
    return 0;
}

uint32_t DunveloBoard::Read32(uint32_t address)
{
    cycles -= 8;
    const uint32_t a = address & kAddressMask;
    if (OutsideTimers(a, 4))
        return uint32_t(memory[a]) << 24 | uint32_t(memory[a + 1]) << 16 | uint32_t(memory[a + 2]) << 8 |
               memory[a + 3];
    // Going byte by byte lets ReadIo handle timer registers and mask each address, so a read
    // running past 0xFFFFF continues at 0.
    return uint32_t(ReadIo(a)) << 24 | uint32_t(ReadIo(a + 1)) << 16 | uint32_t(ReadIo(a + 2)) << 8 | ReadIo(a + 3);
}

uint16_t DunveloBoard::Read16(uint32_t address)
{
    cycles -= 4;
    const uint32_t a = address & kAddressMask;
    if (OutsideTimers(a, 2))
        return uint16_t(memory[a] << 8 | memory[a + 1]);
    return uint16_t(ReadIo(a) << 8 | ReadIo(a + 1));
}

uint8_t DunveloBoard::Read8(uint32_t address)
{
    cycles -= 4;
    return ReadIo(address);
}

void DunveloBoard::WriteIo(uint32_t address, uint8_t value)
{
    const uint32_t a = address & kAddressMask;
    if (a < kRomEnd)
        return;
    memory[a] = value;
    // The subtraction is unsigned, so addresses below the base wrap to huge values and one
    // comparison checks both ends.
    if (a - kTimerBase < 0x10)
        WriteTimerRegister(a, value);
}

void DunveloBoard::Write8(uint32_t address, uint8_t value)
{
    WriteIo(address, value);
}

void DunveloBoard::Write16(uint32_t address, uint16_t value)
{
    WriteIo(address, uint8_t(value >> 8));
    WriteIo(address + 1, uint8_t(value));
}

void DunveloBoard::Write32(uint32_t address, uint32_t value)
{
    WriteIo(address, uint8_t(value >> 24));
    WriteIo(address + 1, uint8_t(value >> 16));
    WriteIo(address + 2, uint8_t(value >> 8));
    WriteIo(address + 3, uint8_t(value));
}

// ---- timer module -----------------------------------------------------------------------------------

void DunveloBoard::WriteTimerRegister(uint32_t masked, uint8_t value)
{
    // Any timer write disarms all three flags; the status must be read again before a counter read
    // can clear one.
    for (uint8_t& armed : statusReadArmed)
        armed = 0;
    const int reg = int(masked & 0xF) >> 1;
    switch (reg)
    {
    case 0:
        // Register 0 is shared: it reaches timer 0 after register 1 was written with bit 0 set,
        // and timer 2 otherwise, including at start-up.
        WriteControl(control0Target == 1 ? 0 : 2, value);
        return;
    case 1:
        WriteControl(1, value);
        control0Target = (value & 1) ? 1 : 2;
        memory[kTimerBase + 3] = value;
        return;
    case 2:
    case 4:
    case 6:
        WriteHighByte((reg - 2) >> 1, value);
        return;
    default:
        WriteLowByte((reg - 3) >> 1, value);
        return;
    }
}

void DunveloBoard::WriteControl(int t, uint8_t c)
{
    timerControl[t] = c;
    if (t == 0 && (c & 1))
    {
        // Internal reset: every flag cleared, every timer stopped and reloaded.
        timerStatus = 0;
        for (int i = 0; i < 3; ++i)
        {
            timerRunning[i] = 0;
            timerCounter[i] = timerLatch[i];
            timerLsbCounter[i] = timerLsbLatch[i];
            timerMsbCounter[i] = timerMsbLatch[i];
        }
    }
    if (c & 0x40)
        timerStatus |= timerStatusBit[t];
    // Of bits 3-5 only bit 5 may be set: 0xA0 selects single shot, 0xB0 does not.
    timerSingleShot[t] = (c & 0x38) == 0x20;
    timerTenfold[t] = (c >> 1) & 1;
    timerDual8[t] = (c >> 2) & 1;
}

// Replaces the whole count with h * 256. It does not start the timer; that is left to the low-byte
// write.
void DunveloBoard::WriteHighByte(int t, uint8_t h)
{
    timerMsbLatch[t] = h;
    timerMsbCounter[t] = h;
    timerCounter[t] = h * 256;
    timerLatch[t] = h * 256;
}

// Completes the count begun by WriteHighByte, which must come first: high 1 and low 0x10 give 272,
// or 2720 with the tenfold bit. The timer starts if control bit 6 or 7 is set.
void DunveloBoard::WriteLowByte(int t, uint8_t l)
{
    int32_t value = timerCounter[t] + l;
    timerLsbCounter[t] = l;
    timerLsbLatch[t] = l;
    if (timerTenfold[t])
        value *= 10;
    timerCounter[t] = value;
    timerLatch[t] = value;
    ClearStatusBit(t);
    if (timerControl[t] & 0xC0)
        timerRunning[t] = 1;
}

void DunveloBoard::AdvanceTimers(int32_t used)
{
    for (int t = 0; t < 3; ++t)
    {
        if (!timerRunning[t])
            continue;
        if (timerDual8[t])
        {
            // In this mode the low byte counts cycles and the high byte counts how often the low
            // byte ran out.
            timerLsbCounter[t] -= used;
            if (timerLsbCounter[t] > 0)
                continue;
            timerLsbCounter[t] = timerLsbLatch[t];
            if (--timerMsbCounter[t] > 0)
                continue;
            timerMsbCounter[t] = timerMsbLatch[t];
            timerLsbCounter[t] = timerLsbLatch[t];
        }
        else
        {
            timerCounter[t] -= used;
            if (timerCounter[t] > 0)
                continue;
            // Adding the latch keeps the overshoot: count 100, 130 cycles used and latch 1000 give
            // 970, so the period does not drift.
            timerCounter[t] += timerLatch[t];
        }
        // Ran out.
        if (timerControl[t] & 0x40)
        {
            timerIrqPending[t] = 1;
            timerStatus |= timerStatusBit[t];
        }
        if (timerSingleShot[t])
            timerRunning[t] = 0;
    }
}

// ---- frame loop -------------------------------------------------------------------------------------

void DunveloBoard::RunCpuFrame()
{
    frameCyclesLeft = cyclesPerFrame;
    sliceCycles = kSliceCycles;
    frameRunning = 1;
    while (frameRunning)
    {
        cycles = sliceCycles;
        Execute();
        // If Execute leaves cycles at -6, 134 cycles were used. Without any overrun a frame of
        // 257460 cycles takes 2012 slices.
        const int32_t used = sliceCycles - cycles; // the overrun counts
        AdvanceTimers(used);
        for (int t = 0; t < 3; ++t)
        {
            if (timerIrqPending[t])
            {
                // Cleared before the request, so one expiry asks for one interrupt.
                timerIrqPending[t] = 0;
                RequestInterrupt(kTimerLevel);
            }
        }
        frameCyclesLeft -= used;
        if (frameCyclesLeft <= 0)
        {
            frameRunning = 0;
            RequestInterrupt(kFrameLevel);
        }
    }
}
