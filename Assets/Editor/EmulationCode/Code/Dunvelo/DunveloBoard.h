#pragma once
// The Dunvelo 68000 board: a 1 MB address space (program ROM, playfield, sprites, palette, inputs), the
// three-channel programmable timer module, and the frame loop that runs the processor in 128-cycle slices
// so the timers stay close to the instruction stream.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/M68000/M68000Cpu.h"

class DunveloBoard : public M68000Cpu
{
public:
    static constexpr uint32_t kAddressMask = 0xFFFFF;
    static constexpr uint32_t kRomEnd = 0x60000;      // writes below are dropped
    static constexpr uint32_t kTimerBase = 0xA0000;   // 16 register bytes
    static constexpr int32_t kCyclesPerFrame = 257460;
    static constexpr int32_t kSliceCycles = 128;
    static constexpr int kFrameLevel = 1;
    static constexpr int kTimerLevel = 2;

    DunveloBoard();
    ~DunveloBoard() override = default;

    uint32_t Read32(uint32_t address) override;
    uint16_t Read16(uint32_t address) override;
    uint8_t Read8(uint32_t address) override;
    void Write8(uint32_t address, uint8_t value) override;
    void Write16(uint32_t address, uint16_t value) override;
    void Write32(uint32_t address, uint32_t value) override;

    uint8_t ReadIo(uint32_t address);
    void WriteIo(uint32_t address, uint8_t value);
    // One video frame: slices of 128 cycles, timers advanced after each, the frame interrupt at the end.
    void RunCpuFrame();
    void AdvanceTimers(int32_t cycles);

    // Index t = 0, 1, 2 for timers 1, 2, 3.
    int32_t timerCounter[3] = {};
    int32_t timerLatch[3] = {};
    int32_t timerLsbCounter[3] = {};
    int32_t timerMsbCounter[3] = {};
    int32_t timerLsbLatch[3] = {};
    int32_t timerMsbLatch[3] = {};
    uint8_t statusReadArmed[3] = {};
    uint8_t timerTenfold[3] = {};
    uint8_t timerDual8[3] = {};
    int32_t timerStatus = 0;
    uint8_t timerRunning[3] = {};
    uint8_t timerIrqPending[3] = {};
    uint8_t timerSingleShot[3] = {};
    int32_t control0Target = 0;
    int32_t timerControl[3] = {};
    int32_t timerStatusBit[3] = {0x81, 0x82, 0x84};
    int32_t cyclesPerFrame = kCyclesPerFrame;
    int32_t sliceCycles = 0;
    uint8_t frameRunning = 0;

private:
    bool IsTimerRead(uint32_t masked) const { return masked - kTimerBase < 0xF; }
    // True when all `size` bytes from the masked address are plain image bytes (no timer register, no
    // wrap past the top of the 1 MB space), so they can be read straight from the image.
    static bool OutsideTimers(uint32_t masked, uint32_t size)
    {
        return masked + size <= kTimerBase || (masked >= kTimerBase + 0x10 && masked + size <= kAddressMask + 1);
    }
    void WriteTimerRegister(uint32_t masked, uint8_t value);
    void WriteControl(int timer, uint8_t value);
    void WriteHighByte(int timer, uint8_t value);
    void WriteLowByte(int timer, uint8_t value);
    void ClearStatusBit(int timer) { timerStatus &= ~(timerStatusBit[timer] & 0x7); }
};
