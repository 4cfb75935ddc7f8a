#pragma once
// What DunveloTestProgram.s counts, worked out without the emulation: the program's instructions with
// the cost the core's cycle rules give each of them, run under the board's frame loop (128-cycle slices,
// the idle BCLR ending a slice as 129 cycles, timer 1 advanced by each slice's cycles, the frame
// interrupt at the end of every 257,460 cycles) with the interrupt mask and pending levels.

#include <cstdint>

class DunveloTestProgramTiming
{
public:
    DunveloTestProgramTiming();
    // One RunCpuFrame of the board.
    void RunFrame();

    // The low nibble of joystick byte 0xE0001 the program reads from the next frame interrupt on.
    void SetStick(int nibble) { stick = nibble; }

    // The program's RAM counters at 0x60000 and 0x60004.
    uint32_t FrameInterrupts() const { return frames; }
    uint32_t TimerInterrupts() const { return ticks; }
    // How far the stick has moved sprite entry 5 (its x byte, before wrapping).
    int StickMoves() const { return spriteStep; }

private:
    enum Pc : int;
    void Execute();
    // The cost of the instruction at pc, carrying out its effect on the modelled state.
    int32_t Step();
    void TakeInterrupt(int level);
    void CheckInterrupts();
    void ReturnFromInterrupt();

    static constexpr int kMaxNesting = 4;
    int pc;
    int mask = 7;
    bool pending[8] = {};
    int returnPc[kMaxNesting] = {};
    int returnMask[kMaxNesting] = {};
    int depth = 0;
    int loopCounter = 0;
    int32_t cycles = 0;
    int32_t frameCyclesLeft = 0;
    bool timerRunning = false;
    int32_t timerCounter = 0;
    int32_t timerLatch = 0;
    bool timerIrqPending = false;
    uint32_t frames = 0;
    uint32_t ticks = 0;
    uint32_t soundIndex = 0;
    bool soundFrame = false;
    // The program load presets the joystick bytes to 0xFF.
    int stick = 15;
    int stickRead = 15;
    int spriteStep = 0;
};
