// The Dunvelo board: timer module registers and counting, the frame loop's slices and interrupts, the idle
// skip and the sound capture of the board variant.
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloBoard.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace
{
constexpr uint32_t kImage = 0x1000000;

struct BoardFixture
{
    std::unique_ptr<uint8_t[]> memory{new uint8_t[kImage]()};
    DunveloBoard board;

    BoardFixture()
    {
        M68000MemoryMap map;
        map.fields[M68000MemoryMap::kAddressMask] = DunveloBoard::kAddressMask;
        map.fields[10] = DunveloBoard::kAddressMask;
        map.fields[M68000MemoryMap::kMemorySize] = kImage;
        board.Initialize(map, memory.get());
    }
    void Words(uint32_t address, std::initializer_list<uint16_t> words)
    {
        for (uint16_t w : words)
        {
            memory[address++] = uint8_t(w >> 8);
            memory[address++] = uint8_t(w);
        }
    }
    void Long(uint32_t address, uint32_t value) { Words(address, {uint16_t(value >> 16), uint16_t(value)}); }
    // Reset vectors: stack 0x68000, program at `start`.
    void Boot(uint32_t start)
    {
        Long(0, 0x68000);
        Long(4, start);
        board.SelectBoardVariant(3);
        board.Reset();
    }
    uint8_t Timer(int offset) { return board.ReadIo(DunveloBoard::kTimerBase + offset); }
    void Timer(int offset, uint8_t value) { board.WriteIo(DunveloBoard::kTimerBase + offset, value); }
};
} // namespace

TEST(DunveloBoard, ConstructionPresetsTheTimerModuleAndFrame)
{
    DunveloBoard board;
    EXPECT_EQ(board.timerStatusBit[0], 0x81);
    EXPECT_EQ(board.timerStatusBit[1], 0x82);
    EXPECT_EQ(board.timerStatusBit[2], 0x84);
    EXPECT_EQ(board.cyclesPerFrame, 257460);
    EXPECT_EQ(board.frameCyclesLeft, 257460);
    EXPECT_EQ(board.control0Target, 0);
    EXPECT_EQ(board.timerStatus, 0);
}

TEST(DunveloBoard, MemoryMapDropsRomWritesAndStoresTheRest)
{
    BoardFixture f;
    f.memory[0x1234] = 0x11;
    f.board.Write8(0x1234, 0x99);
    EXPECT_EQ(f.memory[0x1234], 0x11);
    f.board.Write16(0x5FFFF, 0xABCD); // first byte in ROM is dropped, second lands at 0x60000
    EXPECT_EQ(f.memory[0x5FFFF], 0);
    EXPECT_EQ(f.memory[0x60000], 0xCD);
    f.board.Write32(0x170000, 0x01020304); // masked to 20 bits
    EXPECT_EQ(f.memory[0x70000], 1);
    EXPECT_EQ(f.memory[0x70003], 4);
    EXPECT_EQ(f.memory[0x170000], 0);
    f.board.cycles = 100;
    EXPECT_EQ(f.board.Read32(0x70000), 0x01020304u);
    EXPECT_EQ(f.board.cycles, 92);
    EXPECT_EQ(f.board.Read16(0x70002), 0x0304);
    EXPECT_EQ(f.board.Read8(0xF70001), 2);
    EXPECT_EQ(f.board.cycles, 84);
    // 0xA000F is outside the timer's read range: it reads the image byte.
    f.memory[0xA000F] = 0x5A;
    EXPECT_EQ(f.board.Read8(0xA000F), 0x5A);
    EXPECT_EQ(f.board.Read8(0xA000E), 0);
}

TEST(DunveloBoard, RegisterZeroFollowsControlRegisterTwoBitZero)
{
    BoardFixture f;
    f.Timer(1, 0x12); // register 0 before register 1 was ever written: control register 3
    EXPECT_EQ(f.board.timerControl[2], 0x12);
    f.Timer(3, 0x01); // register 1: control register 2, bit 0 set -> register 0 reaches control 1
    EXPECT_EQ(f.board.timerControl[1], 0x01);
    EXPECT_EQ(f.board.control0Target, 1);
    f.Timer(0, 0x20);
    EXPECT_EQ(f.board.timerControl[0], 0x20);
    EXPECT_EQ(f.board.timerSingleShot[0], 1);
    f.Timer(2, 0x00); // even address of register 1 also stores the byte at 0xA0003
    EXPECT_EQ(f.board.control0Target, 2);
    EXPECT_EQ(f.memory[0xA0003], 0x00);
    f.Timer(1, 0x06);
    EXPECT_EQ(f.board.timerControl[2], 0x06);
    EXPECT_EQ(f.board.timerTenfold[2], 1);
    EXPECT_EQ(f.board.timerDual8[2], 1);
}

TEST(DunveloBoard, LowByteWithTenfoldLoadsTenTimesTheValueAndStartsTheTimer)
{
    BoardFixture f;
    f.Timer(3, 0x01);
    f.Timer(1, 0x42); // timer 1: interrupt enable, tenfold
    f.Timer(5, 0x01); // high byte
    f.Timer(7, 0x02); // low byte: (0x100 + 2) x 10
    EXPECT_EQ(f.board.timerLatch[0], 2580);
    EXPECT_EQ(f.board.timerCounter[0], 2580);
    EXPECT_EQ(f.board.timerMsbLatch[0], 1);
    EXPECT_EQ(f.board.timerLsbLatch[0], 2);
    EXPECT_EQ(f.board.timerRunning[0], 1);
    // A timer whose control register has neither bit 6 nor bit 7 set does not start.
    f.Timer(3, 0x00);
    f.Timer(9, 0x00);
    f.Timer(11, 0x10);
    EXPECT_EQ(f.board.timerRunning[1], 0);
}

TEST(DunveloBoard, SixteenBitTimerRunsOutAndReloads)
{
    BoardFixture f;
    f.Timer(3, 0x01);
    f.Timer(1, 0x40);
    f.Timer(5, 0x00);
    f.Timer(7, 200);
    f.board.AdvanceTimers(150);
    EXPECT_EQ(f.board.timerIrqPending[0], 0);
    EXPECT_EQ(f.board.timerCounter[0], 50);
    f.board.AdvanceTimers(60);
    EXPECT_EQ(f.board.timerIrqPending[0], 1);
    EXPECT_EQ(f.board.timerCounter[0], 190); // -10 + 200
    EXPECT_EQ(f.board.timerStatus & 0x81, 0x81);
    EXPECT_EQ(f.board.timerRunning[0], 1);
}

TEST(DunveloBoard, DualEightBitTimerRunsOutAfterLowTimesHighCycles)
{
    BoardFixture f;
    f.Timer(3, 0x01);
    f.Timer(1, 0x44); // interrupt enable, dual 8-bit
    f.Timer(5, 3);    // high latch: 3 underflows
    f.Timer(7, 10);   // low latch: 10 cycles
    int ranOutAt = 0;
    for (int cycle = 1; cycle <= 100 && ranOutAt == 0; ++cycle)
    {
        f.board.AdvanceTimers(1);
        if (f.board.timerIrqPending[0])
            ranOutAt = cycle;
    }
    EXPECT_EQ(ranOutAt, 30);
    EXPECT_EQ(f.board.timerMsbCounter[0], 3);
    EXPECT_EQ(f.board.timerLsbCounter[0], 10);
}

TEST(DunveloBoard, SingleShotTimerStopsAfterRunningOut)
{
    BoardFixture f;
    f.Timer(3, 0x01);
    f.Timer(1, 0x60); // interrupt enable, single shot (0x20 in bits 3-5)
    f.Timer(7, 100);
    f.board.AdvanceTimers(100);
    EXPECT_EQ(f.board.timerIrqPending[0], 1);
    EXPECT_EQ(f.board.timerRunning[0], 0);
}

TEST(DunveloBoard, StatusReadThenCounterReadClearsTheFlag)
{
    BoardFixture f;
    f.Timer(3, 0x01);
    f.Timer(1, 0x40);
    f.Timer(7, 50);
    f.board.AdvanceTimers(50);
    ASSERT_EQ(f.board.timerStatus & 1, 1);
    // Without the status read first the counter read leaves the flag set.
    EXPECT_EQ(f.Timer(4), 0);
    EXPECT_EQ(f.board.timerStatus & 1, 1);
    EXPECT_EQ(f.Timer(2), 0x81);
    EXPECT_EQ(f.board.statusReadArmed[0], 1);
    // A write in between disarms every flag.
    f.Timer(0xE, 0);
    EXPECT_EQ(f.Timer(5), 0);
    EXPECT_EQ(f.board.timerStatus & 1, 1);
    // Status read, then timer 1's counter: bit 0 clears and the composite bit stays.
    f.Timer(3);
    f.Timer(5);
    EXPECT_EQ(f.board.timerStatus, 0x80);
}

TEST(DunveloBoard, InternalResetStopsAndReloadsEveryTimer)
{
    BoardFixture f;
    f.Timer(3, 0x01);
    f.Timer(1, 0x40);
    f.Timer(7, 100);
    f.board.AdvanceTimers(30);
    EXPECT_EQ(f.board.timerCounter[0], 70);
    f.Timer(1, 0x01);
    EXPECT_EQ(f.board.timerRunning[0], 0);
    EXPECT_EQ(f.board.timerCounter[0], 100);
    EXPECT_EQ(f.board.timerStatus, 0);
}

TEST(DunveloBoard, FrameOfIdleSlicesRunsTheFramesCyclesAndRaisesLevelOne)
{
    BoardFixture f;
    // 0x3518: BCLR #0,$60010 leaves pc at 0x3520, where BRA.S goes back: every slice is cut at the BCLR.
    f.Words(0x3518, {0x08B9, 0x0000, 0x0006, 0x0010, 0x60F6});
    f.Long(0x64, 0x5000); // level 1
    f.Words(0x5000, {0x4E71, 0x4E73});
    f.Boot(0x3518);
    f.board.sr = 0x2000;
    f.board.RunCpuFrame();
    // Each slice counts as 129 cycles: 1996 slices are the first to pass 257,460.
    EXPECT_EQ(f.board.frameCyclesLeft, 257460 - 1996 * 129);
    EXPECT_EQ(f.board.frameRunning, 0);
    EXPECT_EQ(f.board.pc, 0x5000u) << "the frame interrupt was taken through the level-1 autovector";
    EXPECT_EQ((f.board.sr >> 8) & 7, 1);
}

TEST(DunveloBoard, TimerInterruptsUseLevelTwo)
{
    BoardFixture f;
    f.Words(0x3518, {0x08B9, 0x0000, 0x0006, 0x0010, 0x60F6});
    f.Boot(0x3518);
    f.board.sr = 0x2700; // all masked: requests pend and can be read back
    f.Timer(3, 0x01);
    f.Timer(1, 0x40);
    f.Timer(7, 200);
    f.board.RunCpuFrame();
    EXPECT_EQ(f.board.pendingInterrupt[2], 1);
    EXPECT_EQ(f.board.pendingInterrupt[1], 1);
    for (int level : {3, 4, 5, 6, 7})
        EXPECT_EQ(f.board.pendingInterrupt[level], 0) << level;
}

TEST(DunveloBoard, MaskedFrameInterruptIsNotTakenInTheNextFrame)
{
    BoardFixture f;
    // Program: MOVE.W #$2000,SR then the idle loop; the level-1 handler counts into 0x60100.
    f.Words(0x400, {0x46FC, 0x2000, 0x6000, 0x3518 - 0x406});
    f.Words(0x3518, {0x08B9, 0x0000, 0x0006, 0x0010, 0x60F6});
    f.Long(0x64, 0x5000);
    f.Words(0x5000, {0x52B9, 0x0006, 0x0100, 0x4E73}); // ADDQ.L #1,$60100; RTE
    f.Boot(0x400);
    // The previous frame ended with the frame interrupt masked.
    f.board.pendingInterrupt[1] = 1;
    f.board.RunCpuFrame();
    EXPECT_EQ(f.memory[0x60103], 0) << "lowering the mask mid-frame must not deliver the old frame interrupt";
    EXPECT_EQ(f.board.pc, 0x5000u) << "the new frame interrupt is taken at the frame's end";
    EXPECT_EQ(f.board.pendingInterrupt[1], 0);
}

TEST(DunveloBoard, SoundCaptureAddsStopBeforeEachLoopingSoundAfterTheFirst)
{
    BoardFixture f;
    f.Words(0xBB74, {0x1E39, 0x0006, 0x000C}); // MOVE.B $6000C,D7 leaves pc at 0xBB7A
    f.Words(0x1000, {0x1E39, 0x0006, 0x000C}); // the same instruction elsewhere captures nothing
    f.Boot(0xBB74);
    auto send = [&](uint32_t at, uint8_t command) {
        f.memory[0x6000C] = command;
        f.board.pc = at;
        f.board.cycles = 0;
        f.board.Execute();
    };
    send(0xBB74, 48);
    send(0xBB74, 49);
    send(0xBB74, 5);
    send(0x1000, 7);
    send(0xBB74, 0);
    send(0xBB74, 7);
    const int32_t expected[] = {0x30030, 0xA0031, 0x30031, 0x30005, 0x30000, 0xA0007, 0x30007, -1};
    int32_t out[8];
    f.board.soundLatch.TakePlayedSounds(out, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], expected[i]) << "entry " << i;
    EXPECT_EQ(f.board.lastLoopingSound, 7);
}

TEST(DunveloBoard, IdleBclrAtTheOtherAddressEndsTheSliceToo)
{
    BoardFixture f;
    f.Words(0xC102, {0x08B9, 0x0003, 0x0006, 0x0010}); // leaves pc at 0xC10A
    f.Words(0x2000, {0x08B9, 0x0003, 0x0006, 0x0010});
    f.Boot(0xC102);
    f.memory[0x60010] = 0xFF;
    f.board.cycles = 100;
    f.board.Execute();
    EXPECT_EQ(f.board.cycles, -1);
    EXPECT_EQ(f.memory[0x60010], 0xF7);
    f.board.cycles = 100;
    f.board.pc = 0x2002;
    f.board.opcode = 0x08B9;
    f.board.opcodeTable[0x08B9](f.board);
    EXPECT_GT(f.board.cycles, 0) << "elsewhere BCLR only costs its cycles";
    EXPECT_EQ(f.memory[0x60010], 0xF7);
}
