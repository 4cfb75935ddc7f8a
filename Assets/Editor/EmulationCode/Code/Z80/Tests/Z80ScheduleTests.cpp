// The schedule of slices: carried overshoot, slice-end interrupt requests by mode, dropped requests,
// block instructions across slice ends, the memory-write path and Reset.

#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Z80/Tests/Z80TestCpu.h"

#include <gtest/gtest.h>

namespace
{
TEST(Z80Schedule, ZeroFirstValueRunsNothingButWritesRegistersBack)
{
    Z80TestCpu cpu;
    cpu.carriedCycles = -3;
    cpu.PC = 0x0200;
    cpu.F = 0xFF; // comes back assembled: bits 3 and 5 are never kept
    const int32_t schedule[] = {0, 0xFF};
    EXPECT_EQ(cpu.Execute(schedule), -3);
    EXPECT_EQ(cpu.carriedCycles, -3);
    EXPECT_EQ(cpu.PC, 0x0200);
    EXPECT_EQ(cpu.F, 0xD7);
}

TEST(Z80Schedule, OvershootIsCarriedIntoTheNextExecute)
{
    Z80TestCpu cpu; // memory is all NOPs (4 cycles)
    EXPECT_EQ(cpu.RunSlice(10), -2) << "three NOPs: 10 - 12";
    EXPECT_EQ(cpu.PC, 3);
    EXPECT_EQ(cpu.RunSlice(10), -4) << "starts from -2 + 10 = 8: NOPs at 8, 4 and 0";
    EXPECT_EQ(cpu.PC, 6);

    // A slice too small to cover the overshoot runs nothing, yet its request is still made.
    cpu.carriedCycles = -20;
    cpu.interruptMode = 1;
    cpu.interruptEnable = 1;
    cpu.SP = 0x8000;
    EXPECT_EQ(cpu.RunSlice(10), -10);
    EXPECT_EQ(cpu.PC, 0x0038);
    EXPECT_EQ(cpu.memory[0x7FFE], 6);
    EXPECT_EQ(cpu.memory[0x7FFF], 0);
}

TEST(Z80Schedule, InterruptRequestsByMode)
{
    struct Case
    {
        const char* name;
        int mode;
        bool enabled;
        int32_t vector;
        uint16_t expectedPC; // after the 4-cycle slice of one NOP at 0x0100
    };
    const Case cases[] = {
        {"mode 1 jumps to 0x38 for any vector", 1, true, 0x1234, 0x0038},
        {"mode 1 also for vector 0", 1, true, 0, 0x0038},
        {"mode 1 disabled drops the request", 1, false, 0, 0x0101},
        {"mode 2 takes the vector as the full table address", 2, true, 0x00E0, 0x1234},
        {"mode 2 vector 0 does nothing", 2, true, 0, 0x0101},
        {"mode 2 disabled does nothing", 2, false, 0x00E0, 0x0101},
        {"mode 0 RST 38 vector", 0, true, 0xFF, 0x0038},
        {"mode 0 RST 10 vector", 0, true, 0xD7, 0x0010},
        {"mode 0 non-RST vector does nothing", 0, true, 0x3E, 0x0101},
        {"mode 0 disabled does nothing", 0, false, 0xFF, 0x0101},
    };
    for (const Case& c : cases)
    {
        Z80TestCpu cpu;
        cpu.PC = 0x0100;
        cpu.SP = 0x8000;
        cpu.I = 0x55; // never combined with the mode 2 vector
        cpu.memory[0x00E0] = 0x34;
        cpu.memory[0x00E1] = 0x12;
        cpu.interruptMode = c.mode;
        cpu.interruptEnable = c.enabled ? 3 : 0;
        cpu.RunSlice(1, c.vector);
        EXPECT_EQ(cpu.PC, c.expectedPC) << c.name;
        const bool pushed = c.expectedPC != 0x0101;
        EXPECT_EQ(cpu.SP, pushed ? 0x7FFE : 0x8000) << c.name;
        if (pushed)
        {
            EXPECT_EQ(cpu.memory[0x7FFE], 0x01) << c.name;
            EXPECT_EQ(cpu.memory[0x7FFF], 0x01) << c.name;
            EXPECT_EQ(cpu.interruptEnable, 3) << c.name << ": acceptance leaves the enable byte alone";
        }
    }
}

TEST(Z80Schedule, RequestMadeWhileDisabledIsDroppedNotHeld)
{
    Z80TestCpu cpu;
    cpu.SP = 0x8000;
    cpu.interruptMode = 1;
    cpu.Load(0x0000, {0xF3, 0x00, 0xFB, 0x00, 0x00}); // DI, NOP, EI, NOP, NOP
    cpu.interruptEnable = 1;
    cpu.RunSlice(5); // DI at 5, NOP at 1; the request is dropped
    EXPECT_EQ(cpu.PC, 2);
    EXPECT_EQ(cpu.SP, 0x8000);
    cpu.RunSlice(4); // from -3: EI at 1; this slice's request is the first one taken
    EXPECT_EQ(cpu.PC, 0x0038);
    EXPECT_EQ(cpu.memory[0x7FFE], 3) << "the request after EI pushes the address after EI, not the dropped one";
}

TEST(Z80Schedule, LdirAcrossSliceEndsResumesOnTheInstruction)
{
    Z80TestCpu cpu;
    cpu.Load(0x0000, {0xED, 0xB0, 0x00}); // LDIR; NOP
    cpu.HL = 0x4000;
    cpu.D = 0x50;
    cpu.E = 0x00;
    cpu.B = 0x03;
    cpu.C = 0xE8; // 1000
    for (int i = 0; i < 1000; ++i)
        cpu.memory[0x4000 + i] = static_cast<uint8_t>(i * 7);

    // 100 cycles: 21 per unfinished iteration, so 5 iterations leave the counter at -5.
    EXPECT_EQ(cpu.RunSlice(100), -5);
    EXPECT_EQ(cpu.PC, 0x0000) << "PC stays on the LDIR";
    EXPECT_EQ(cpu.B << 8 | cpu.C, 995);
    EXPECT_EQ(cpu.HL, 0x4005);
    EXPECT_EQ(cpu.memory[0x5004], static_cast<uint8_t>(4 * 7));
    EXPECT_EQ(cpu.memory[0x5005], 0);

    int slices = 1;
    while (cpu.PC == 0x0000 && slices < 1000)
    {
        cpu.RunSlice(100);
        ++slices;
    }
    EXPECT_EQ(cpu.B << 8 | cpu.C, 0);
    EXPECT_EQ(cpu.HL, 0x4000 + 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(cpu.memory[0x5000 + i], static_cast<uint8_t>(i * 7)) << "byte " << i;
    // 999 unfinished iterations at 21 and the last at 16 make 20,995 cycles: 210 slices of 100.
    EXPECT_EQ(slices, 210);
}

TEST(Z80Schedule, BlockInstructionInterruptedThenServicedResumesAfterTheHandler)
{
    Z80TestCpu cpu;
    cpu.Load(0x0000, {0xED, 0xB0});
    cpu.Load(0x0038, {0xC9}); // RET
    cpu.SP = 0x8000;
    cpu.HL = 0x4000;
    cpu.D = 0x50;
    cpu.B = 0;
    cpu.C = 10;
    cpu.interruptMode = 1;
    cpu.interruptEnable = 1;
    cpu.RunSlice(41); // iterations at 41 and 20, then the request pushes the LDIR's own address
    EXPECT_EQ(cpu.PC, 0x0038);
    EXPECT_EQ(cpu.memory[0x7FFE], 0x00);
    EXPECT_EQ(cpu.C, 8);
}

TEST(Z80Schedule, MemoryWritePathHookThenProtectedStore)
{
    Z80TestCpu cpu;
    cpu.Initialize(0xE000);
    cpu.Load(0x0000, {0x32, 0x00, 0x10, 0x32, 0x00, 0xE0}); // LD (0x1000),A; LD (0xE000),A
    cpu.A = 0x5A;
    cpu.memory[0x1000] = 0x11;
    cpu.Step();
    ASSERT_EQ(cpu.memoryWrites.size(), 1u);
    EXPECT_EQ(cpu.memoryWrites[0].address, 0x1000);
    EXPECT_EQ(cpu.memoryWrites[0].value, 0x5A);
    EXPECT_EQ(cpu.memoryWrites[0].pc, 0x0000) << "PC is the instruction's address while a hook runs";
    EXPECT_EQ(cpu.memory[0x1000], 0x11) << "below the boundary only the hook sees the write";
    cpu.Step();
    EXPECT_EQ(cpu.memory[0xE000], 0x5A);
    EXPECT_EQ(cpu.memoryWrites[1].pc, 0x0003);
}

TEST(Z80Schedule, PushWrapsAroundTheAddressSpaceLowByteFirst)
{
    Z80TestCpu cpu;
    cpu.Load(0x0000, {0xC5}); // PUSH BC
    cpu.SP = 0x0001;
    cpu.B = 0xAB;
    cpu.C = 0xCD;
    cpu.Step();
    EXPECT_EQ(cpu.SP, 0xFFFF);
    ASSERT_EQ(cpu.memoryWrites.size(), 2u);
    EXPECT_EQ(cpu.memoryWrites[0].address, 0xFFFF);
    EXPECT_EQ(cpu.memoryWrites[0].value, 0xCD);
    EXPECT_EQ(cpu.memoryWrites[1].address, 0x0000);
    EXPECT_EQ(cpu.memoryWrites[1].value, 0xAB);
}

TEST(Z80Schedule, ResetAndReinitialise)
{
    Z80TestCpu cpu;
    cpu.A = 0x12;
    cpu.SP = 0x3456;
    cpu.interruptMode = 2;
    cpu.PC = 0x1000;
    cpu.IX = 0;
    cpu.carriedCycles = -7;
    cpu.Reset();
    EXPECT_EQ(cpu.PC, 0);
    EXPECT_EQ(cpu.IX, 0xFFFF);
    EXPECT_EQ(cpu.carriedCycles, 0);
    EXPECT_EQ(cpu.A, 0x12);
    EXPECT_EQ(cpu.SP, 0x3456);
    EXPECT_EQ(cpu.interruptMode, 2);
    EXPECT_EQ(cpu.parityTable[0x00], 0x04);
    EXPECT_EQ(cpu.parityTable[0x01], 0x00);
    EXPECT_EQ(cpu.parityTable[0xFF], 0x04);

    cpu.memory[0x1234] = 0x99;
    EXPECT_EQ(cpu.Initialize(0x8000), 1);
    EXPECT_EQ(cpu.memory[0x1234], 0) << "a fresh, zeroed image";
    EXPECT_EQ(cpu.writeProtectBelow, 0x8000);
    cpu.Release();
    EXPECT_EQ(cpu.memory, nullptr);
    // Without an image Execute runs nothing and keeps the carried counter.
    EmulationLogCapture log;
    cpu.carriedCycles = -4;
    EXPECT_EQ(cpu.RunSlice(100), -4);
    EXPECT_TRUE(log.Contains("Z80Cpu::Execute", "no memory image"));
}
} // namespace
