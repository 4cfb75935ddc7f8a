// Frames, scanline budget, display interrupts, rendering, and the graphics instructions.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010TestRig.h"

namespace
{
const uint32_t kBase = Tms34010Rig::kSmallBase;
const uint32_t kStack = 0x01010000;

void IoWrite(Tms34010Cpu& cpu, uint32_t a, uint32_t v)
{
    cpu.SetFieldSize0(16);
    cpu.WriteField(0, a, v);
}

uint16_t& Io(Tms34010Cpu& cpu, int n) { return cpu.IoRegisterWord(n); }

std::vector<uint16_t> IdentityRgb()
{
    std::vector<uint16_t> table(0x10000);
    for (uint32_t i = 0; i < table.size(); ++i)
        table[i] = (uint16_t)i;
    return table;
}
}

TEST(Tms34010Timing, InitializeResets)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase + 0x100);
    EXPECT_EQ(cpu.GetPc(), kBase + 0x100);
    EXPECT_EQ(cpu.registers[SP], 0u);
    EXPECT_EQ(cpu.GetStatus(), 0x00000010u);
    EXPECT_EQ(cpu.fields[0].size, 16u);
    EXPECT_EQ(cpu.fields[1].size, 32u);
    EXPECT_EQ(cpu.playedSounds.Count(), 0);
    // A reset vector outside the program window leaves the program at its first word.
    Tms34010Rig outside;
    Tms34010Cpu& cpu2 = outside.Start(0x01000000);
    EXPECT_EQ(cpu2.GetPc(), kBase);
}

TEST(Tms34010Timing, ScanlineRunsItsBudgetInGroupsOfFour)
{
    // Board type 0: 240 units a line, so 61 groups of four one-unit instructions.
    Tms34010Rig rig(0, 0, true);
    rig.config.idlePatchList = nullptr;
    for (uint32_t i = 0; i < 120000; ++i)
        rig.Place(0xFFC00000 + 16 * i, {0x1020});   // ADDK 1,A0
    Tms34010Cpu& cpu = rig.Start(0xFFC00000);
    Io(cpu, Tms34010Cpu::kVTOTAL) = 500;
    Io(cpu, Tms34010Cpu::kDPYINT) = 400;   // VEBLNK 0: the frame ends on line 400
    cpu.RunFrame();
    EXPECT_EQ(Io(cpu, Tms34010Cpu::kVCOUNT), 400);
    // The reset budget of 1 ends the first line after one group; then 399 lines of 61 groups.
    EXPECT_EQ(cpu.registers[A0], 4u + 399u * 61u * 4u);
}

TEST(Tms34010Timing, FrameEndsWhenTheDisplayInterruptReachesTheLastVisibleLine)
{
    Tms34010Rig rig(0, 0);
    rig.Place(kBase, {0xC0FF});   // JRUC self
    Tms34010Cpu& cpu = rig.Start(kBase);
    std::vector<uint16_t> rgb = IdentityRgb();
    std::vector<uint16_t> frame(512 * 400, 0xDEAD);
    cpu.rgbTable = rgb.data();
    cpu.frameBuffer = frame.data();
    cpu.framePitch = 512;
    for (uint32_t i = 0; i < 0x40000; ++i)
        cpu.videoRam[i] = (uint8_t)(i * 7 + (i >> 9));
    for (uint32_t i = 0; i < 0x2000; ++i)
        *cpu.HostByte(0x01800000 + 16 * i) = (uint8_t)(i ^ 0x5A), *cpu.HostByte(0x01800000 + 16 * i + 8) = (uint8_t)(i >> 8);
    Io(cpu, Tms34010Cpu::kVEBLNK) = 20;
    Io(cpu, Tms34010Cpu::kVSBLNK) = 420;
    Io(cpu, Tms34010Cpu::kVTOTAL) = 430;
    Io(cpu, Tms34010Cpu::kDPYINT) = 420;
    cpu.controlLatch[0] = 0x10;   // no auto-erase
    EXPECT_EQ(cpu.RunFrame(), 1);
    EXPECT_EQ(Io(cpu, Tms34010Cpu::kVCOUNT), 420);
    EXPECT_NE(Io(cpu, Tms34010Cpu::kINTPEND) & Tms34010Cpu::kIntDI, 0);   // pending, IE clear
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 512; ++x)
        {
            uint32_t i = (uint32_t)y * 512 + (uint32_t)x;
            uint16_t expected = 0xDEAD;
            if (y >= 1 && y <= 398)
            {
                uint32_t index = (cpu.videoRam[i] | 0u) & 0x1FFF;   // palette plane is 0
                expected = (uint16_t)((index ^ 0x5A) & 0xFF) | (uint16_t)((index >> 8) << 8);
            }
            ASSERT_EQ(frame[i], expected) << "line " << y << " column " << x;
        }
}

TEST(Tms34010Timing, HomeMadeProgramDrawsItsFrame)
{
    Tms34010Rig rig(0, 0, true);
    PlaceDisplayTestProgram(rig, false);
    Tms34010Cpu& cpu = rig.Start(0xFFC00000);
    std::vector<uint16_t> rgb(0x10000);
    for (uint32_t i = 0; i < rgb.size(); ++i)
        rgb[i] = Tms34010TestRgb565((uint16_t)i);
    std::vector<uint16_t> frame(512 * 400, 0);
    cpu.rgbTable = rgb.data();
    cpu.frameBuffer = frame.data();
    cpu.framePitch = 512;

    EXPECT_EQ(cpu.RunFrame(), 1);
    EXPECT_EQ(Io(cpu, Tms34010Cpu::kVCOUNT), 410);
    // Worked out from the program: long k of rows 0-31 is 0x04030201 + k x 0x04040404, its
    // palette bytes 02 01 02 01; colour-RAM word i is 3i; every other pixel and palette byte is 0.
    for (int y = 1; y <= 398; ++y)
        for (int x = 0; x < 512; ++x)
        {
            uint32_t offset = (uint32_t)y * 512 + (uint32_t)x;
            uint32_t pixel = 0, palette = 0;
            if (offset < 32 * 512)
            {
                uint32_t k = offset / 4, j = offset % 4;
                uint32_t value = 0x04030201u + k * 0x04040404u;
                pixel = (value >> (8 * j)) & 0xFF;
                palette = j % 2 == 0 ? 2 : 1;
            }
            uint32_t index = pixel | palette << 8;
            ASSERT_EQ(frame[offset], Tms34010TestRgb565((uint16_t)(3 * index))) << "line " << y << " column " << x;
        }
    EXPECT_EQ(frame[0], 0);
    EXPECT_EQ(frame[399 * 512], 0);
    // The lines went by with bit 4 of the control latch clear: each was erased after display.
    EXPECT_EQ(cpu.videoRam[5 * 512], 0);
    EXPECT_EQ(cpu.videoRam[0], 1);   // line 0 is never displayed nor erased

    // The display interrupt was entered as the frame ended; the next frame runs its handler.
    EXPECT_EQ(cpu.RunFrame(), 1);
    EXPECT_EQ(cpu.ReadWord(0x01000000), 1u);
    EXPECT_EQ(Io(cpu, Tms34010Cpu::kVCOUNT), 410);
    EXPECT_EQ(cpu.RunFrame(), 1);
    EXPECT_EQ(cpu.ReadWord(0x01000000), 2u);
}

TEST(Tms34010Timing, FrameWithoutReachableDisplayInterruptEndsAtTheScanlineBound)
{
    EmulationLogCapture log;
    {
        Tms34010Rig rig;
        rig.Place(kBase, {0xC0FF});
        Tms34010Cpu& cpu = rig.Start(kBase);
        Io(cpu, Tms34010Cpu::kVTOTAL) = 300;
        Io(cpu, Tms34010Cpu::kDPYINT) = 0x1FF;   // beyond VTOTAL: never reached
        log.Clear();
        EXPECT_EQ(cpu.RunFrame(), 1);
        EXPECT_TRUE(log.Contains("TMS34010", "4096 scanlines", "DPYINT 511"));
        // Every later frame meets the same condition: it is counted, not logged again.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cpu.RunFrame(), 1);
        EXPECT_EQ(log.Lines().size(), 1u) << log.Lines().back();
        EXPECT_EQ(cpu.WarningCount(Tms34010Cpu::kWarnFrameOverrun), 5u);
    }
    // Releasing the processor's memory says once how often it arose.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("4096 scanlines", "(5 times in all)"));
}

TEST(Tms34010Timing, DisplayRowsWrapInsideVideoRam)
{
    Tms34010Rig rig(0, 0);
    rig.Place(kBase, {0xC0FF});
    Tms34010Cpu& cpu = rig.Start(kBase);
    std::vector<uint16_t> rgb = IdentityRgb();
    std::vector<uint16_t> frame(512 * 400, 0);
    cpu.rgbTable = rgb.data();
    cpu.frameBuffer = frame.data();
    cpu.framePitch = 512;
    for (uint32_t i = 0; i < 0x2000; ++i)
        cpu.StoreBits(0x01800000 + 16 * i, i, 16);   // colour i is i
    for (uint32_t i = 0; i < 0x40000; ++i)
        cpu.videoRam[i] = (uint8_t)(i >> 9);          // pixel = row number, low 8 bits
    IoWrite(cpu, 0xC0000090, 0x0000);   // DPYSTRT: line offset 0xFFF, far past the 512 rows
    IoWrite(cpu, 0xC00001B0, 0x0FFF);   // DPYTAP: column offset 0x1FFE
    ASSERT_EQ(cpu.displayLineOffset, 0xFFF);
    cpu.controlLatch[0] = 0x10;
    cpu.RenderScanlines(1, 399);
    for (int y = 1; y < 399; y += 97)
    {
        uint32_t row = (uint32_t)(y + 0xFFF) & 511;
        uint32_t start = row * 512 + 0x1FFE;
        EXPECT_EQ(frame[(size_t)y * 512], (uint16_t)((start >> 9) & 0xFF)) << y;
        EXPECT_EQ(frame[(size_t)y * 512 + 511], (uint16_t)((((start + 511) & 0x3FFFF) >> 9) & 0xFF)) << y;
    }
}

TEST(Tms34010Timing, AutoEraseCopiesRow510OverDisplayedLines)
{
    Tms34010Rig rig(0, 0);
    Tms34010Cpu& cpu = rig.Start(kBase);
    std::vector<uint16_t> frame(512 * 400, 0);
    cpu.frameBuffer = frame.data();
    cpu.framePitch = 512;
    std::memset(cpu.videoRam + 510 * 512, 0x11, 512);
    std::memset(cpu.videoRam + 0x40000 + 510 * 512, 0x22, 512);
    std::memset(cpu.videoRam + 10 * 512, 0x77, 512);
    std::memset(cpu.videoRam + 11 * 512, 0x77, 512);
    cpu.eraseFlags[10] = 0;
    cpu.RenderScanlines(1, 20);
    EXPECT_EQ(cpu.videoRam[10 * 512 + 100], 0x11);
    EXPECT_EQ(cpu.videoRam[0x40000 + 10 * 512 + 100], 0x22);
    EXPECT_EQ(cpu.videoRam[11 * 512 + 100], 0x77);
    // The erase flag of a line follows bit 4 of the control latch as the line goes by.
    Io(cpu, Tms34010Cpu::kVEBLNK) = 0;
    Io(cpu, Tms34010Cpu::kVTOTAL) = 500;
    Io(cpu, Tms34010Cpu::kVCOUNT) = 29;
    cpu.controlLatch[0] = 0x10;
    cpu.AdvanceDisplayLine();
    EXPECT_EQ(cpu.eraseFlags[30], 1);
    cpu.controlLatch[0] = 0;
    cpu.AdvanceDisplayLine();
    EXPECT_EQ(cpu.eraseFlags[31], 0);
}

TEST(Tms34010Timing, Variant1PaletteBlocks)
{
    Tms34010Rig rig(1, 1);
    Tms34010Cpu& cpu = rig.Start(kBase);
    std::vector<uint16_t> rgb = IdentityRgb();
    cpu.rgbTable = rgb.data();
    for (uint32_t i = 0; i < 4096; ++i)
        cpu.StoreBits(0x01800000 + 16 * i, 0x1000 + i, 16);
    cpu.RenderScanlines(1, 2);
    EXPECT_EQ(cpu.scanPalette[0x4100], 0x1000 + 320);
    EXPECT_EQ(cpu.scanPalette[0x413F], 0x1000 + 383);
    EXPECT_EQ(cpu.scanPalette[0x0000], 0x1000);
    EXPECT_EQ(cpu.scanPalette[0xCF3F], 0x1000 + 4095);   // block 63
}

TEST(Tms34010Timing, InterruptPriorityAndEntry)
{
    Tms34010Rig rig;
    rig.Place(kBase, {0x0300, 0x0300});
    rig.PlaceLong(0xFFFFFEA0, kBase + 0x200);   // trap 10, display interrupt
    rig.PlaceLong(0xFFFFFFC0, kBase + 0x300);   // trap 1, X1
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.registers[SP] = kStack;
    cpu.scanlineBudget = 100;
    rig.Step();
    Io(cpu, Tms34010Cpu::kINTENB) = Tms34010Cpu::kIntDI | Tms34010Cpu::kIntX1;
    Io(cpu, Tms34010Cpu::kINTPEND) = Tms34010Cpu::kIntDI | Tms34010Cpu::kIntX1;
    cpu.CheckInterrupts();   // IE clear: nothing
    EXPECT_EQ(cpu.GetPc(), kBase + 16);
    cpu.st |= Tms34010Cpu::kStatusIE;
    cpu.flagC = 1;
    uint32_t statusBefore = cpu.GetStatus();
    cpu.CheckInterrupts();
    EXPECT_EQ(cpu.GetPc(), kBase + 0x200);   // DI first
    EXPECT_EQ(cpu.registers[SP], kStack - 64);
    EXPECT_EQ(cpu.ReadLong(kStack - 32), kBase + 16);   // PC pushed first
    EXPECT_EQ(cpu.ReadLong(kStack - 64), statusBefore);
    EXPECT_EQ(cpu.scanlineBudget, 100 - 16);
    EXPECT_EQ(cpu.GetStatus(), 0x00000010u);
    EXPECT_NE(Io(cpu, Tms34010Cpu::kINTPEND) & Tms34010Cpu::kIntDI, 0);   // the program clears DI itself
    // With DI gone, X1 is taken and acknowledged on entry.
    Io(cpu, Tms34010Cpu::kINTPEND) = Tms34010Cpu::kIntX1;
    cpu.st |= Tms34010Cpu::kStatusIE;
    cpu.CheckInterrupts();
    EXPECT_EQ(cpu.GetPc(), kBase + 0x300);
    EXPECT_EQ(Io(cpu, Tms34010Cpu::kINTPEND) & Tms34010Cpu::kIntX1, 0);
}

TEST(Tms34010Timing, EintWaitsForTheNextCheckAndRetiTakesPendingInterrupts)
{
    Tms34010Rig rig;
    rig.Place(kBase, {0x0D60,    // EINT
                      0x0300,    // NOP
                      0x0940});  // RETI
    rig.PlaceLong(0xFFFFFEA0, kBase + 0x200);
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.registers[SP] = kStack;
    cpu.scanlineBudget = 100;
    Io(cpu, Tms34010Cpu::kINTENB) = Tms34010Cpu::kIntDI;
    Io(cpu, Tms34010Cpu::kINTPEND) = Tms34010Cpu::kIntDI;
    rig.Step();
    EXPECT_EQ(cpu.GetPc(), kBase + 16);   // not taken at once
    rig.Step();
    // RETI pops a status with IE set and a return address, then takes the pending interrupt.
    cpu.Push32(kBase + 0x40);
    cpu.Push32(Tms34010Cpu::kStatusIE | 0x10);
    cpu.scanlineBudget = 100;
    EXPECT_EQ(rig.Step(), 11 + 16);
    EXPECT_EQ(cpu.GetPc(), kBase + 0x200);
    EXPECT_EQ(cpu.ReadLong(cpu.registers[SP] + 32), kBase + 0x40);
    // Writing INTENB checks before storing: the old enable bits decide.
    Tms34010Rig second;
    second.PlaceLong(0xFFFFFEA0, kBase + 0x200);
    Tms34010Cpu& cpu2 = second.Start(kBase);
    cpu2.registers[SP] = kStack;
    cpu2.st |= Tms34010Cpu::kStatusIE;
    Io(cpu2, Tms34010Cpu::kINTPEND) = Tms34010Cpu::kIntDI;
    IoWrite(cpu2, 0xC0000110, Tms34010Cpu::kIntDI);
    EXPECT_EQ(cpu2.GetPc(), kBase);
    IoWrite(cpu2, 0xC0000110, Tms34010Cpu::kIntDI);
    EXPECT_EQ(cpu2.GetPc(), kBase + 0x200);
}

TEST(Tms34010Timing, TrapAndIdleHandlers)
{
    Tms34010Rig rig(0, 6);
    rig.config.idleLoopPc = kBase + 16 * 6;
    rig.Place(kBase, {0x0905});                   // TRAP 5
    rig.Place(kBase + 16 * 6, {0xCAF9});          // JREQ -7 at the idle-loop address
    rig.Place(kBase + 16 * 8, {0xCAF9});          // the same word elsewhere
    rig.PlaceLong(0xFFFFFFE0 - 32 * 5, kBase + 16 * 6);
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.registers[SP] = kStack;
    cpu.scanlineBudget = 100;
    EXPECT_EQ(rig.Step(), 17);
    EXPECT_EQ(cpu.GetPc(), kBase + 16 * 6);
    EXPECT_EQ(cpu.ReadLong(kStack - 32), kBase + 16);
    cpu.flagZ = 1;
    rig.Step();
    EXPECT_EQ(cpu.GetPc(), kBase + 16 * 3);   // three words before itself
    EXPECT_EQ(cpu.scanlineBudget, -1);        // the line ends after this group
    cpu.JumpTo(kBase + 16 * 8);
    cpu.scanlineBudget = 100;
    EXPECT_EQ(rig.Step(), 2);
    EXPECT_EQ(cpu.GetPc(), kBase + 16 * 2);   // an ordinary JREQ -7
}

TEST(Tms34010Timing, IdleCountReadAndPatchedEntries)
{
    static const uint32_t patches[] = {kBase + 0x40, 0};
    Tms34010Rig rig(0, 6);
    rig.config.idlePatchList = patches;
    rig.Place(kBase + 0x40, {0x05A3, 0x0000, 0x0100});   // MOVE @0x01000000,A3,0 (its register is kept)
    Tms34010Cpu& cpu = rig.Start(kBase + 0x40);
    cpu.scanlineBudget = 50;
    EXPECT_EQ(rig.Step(), 3);
    EXPECT_EQ(cpu.registers[A3], (uint32_t)(2 - 50));
    EXPECT_EQ(cpu.flagN, 1u);
    EXPECT_EQ(cpu.GetPc(), kBase + 0x40 + 48);
}

TEST(Tms34010Timing, RunningOffTheProgramStaysInsideTheDecodedEntries)
{
    Tms34010Rig rig;
    rig.Place(0xFFFFFFF0, {0x0D5F});   // CALLA with its words beyond the top of memory
    Tms34010Cpu& cpu = rig.Start(0xFFFFFFF0);
    cpu.registers[SP] = kStack;
    Io(cpu, Tms34010Cpu::kVTOTAL) = 100;
    Io(cpu, Tms34010Cpu::kDPYINT) = 0x1FF;
    cpu.maxScanlinesPerFrame = 50;
    EmulationLogCapture log;
    EXPECT_EQ(cpu.RunFrame(), 1);
    EXPECT_EQ(cpu.pcEntry, cpu.decodedProgram + cpu.decodedCount);
}

// ---- graphics instructions ----

namespace
{
// PSIZE 8, OFFSET 0, destination pitch shift 12 (rows of 4096 bits = 512 bytes).
Tms34010Cpu& StartGraphics(Tms34010Rig& rig, std::initializer_list<uint16_t> code)
{
    rig.Place(kBase, code);
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.scanlineBudget = 1000;
    IoWrite(cpu, 0xC0000150, 8);
    IoWrite(cpu, 0xC0000140, ~12u & 0xFFFF);
    IoWrite(cpu, 0xC0000130, ~12u & 0xFFFF);
    cpu.shadowFill[0] = 0x000000C3;
    return cpu;
}
}

TEST(Tms34010Graphics, PixelTransfers)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = StartGraphics(rig, {0xF001,    // PIXT A0,*A1.XY
                                           0xFA01,    // PIXT *A0,A1
                                           0xFA01,    // PIXT *A0,A1
                                           0xFC01,    // PIXT *A0,*A1
                                           0xF201,    // PIXT *A0.XY,A1
                                           0xE801,    // CVXYL A0,A1
                                           0xF601});  // DRAV A0,A1
    cpu.registers[A0] = 0x1234565A;
    cpu.registers[A1] = 0x00020003;   // X 3, Y 2
    rig.Step();
    EXPECT_EQ(cpu.videoRam[0x403], 0x5A);              // bit address 0x2018
    EXPECT_EQ(cpu.videoRam[0x40000 + 0x403], 0xC3);    // palette plane 0x202018
    EXPECT_EQ(cpu.videoRam[0x404], 0x00);
    cpu.registers[A0] = 0x2018;
    rig.Step();
    EXPECT_EQ(cpu.registers[A1], 0x5Au);
    EXPECT_EQ(cpu.flagV, 1u);
    cpu.registers[A0] = 0x2020;
    rig.Step();
    EXPECT_EQ(cpu.registers[A1], 0u);
    EXPECT_EQ(cpu.flagV, 0u);
    cpu.registers[A0] = 0x2018;
    cpu.registers[A1] = 0x3000;
    rig.Step();
    EXPECT_EQ(cpu.videoRam[0x600], 0x5A);
    cpu.registers[A0] = 0x00020003;
    rig.Step();
    EXPECT_EQ(cpu.registers[A1], 0x5Au);
    cpu.registers[A0] = 0x0001FFFF;   // X -1, Y 1
    cpu.registers[B4] = 0x100000;
    rig.Step();
    EXPECT_EQ(cpu.registers[A1], 0x100000u + 0x1000 - 8);
    // DRAV writes only the low byte of COLOR1, even with 16-bit pixels, then steps by Rs.
    IoWrite(cpu, 0xC0000150, 16);
    cpu.registers[B4] = 0;
    cpu.registers[B9] = 0xABCD;
    cpu.registers[A1] = 0x00050004;
    cpu.registers[A0] = 0x00010002;
    cpu.videoRam[0x5 * 512 + 8 + 1] = 0x99;
    rig.Step();
    EXPECT_EQ(cpu.videoRam[5 * 512 + 8], 0xCD);
    EXPECT_EQ(cpu.videoRam[5 * 512 + 9], 0x99);
    EXPECT_EQ(cpu.registers[A1], 0x00060006u);
}

TEST(Tms34010Graphics, PixelWritesAboveTheCmosWindowAreDropped)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = StartGraphics(rig, {0xF820});   // PIXT A1,*A0
    cpu.registers[A0] = 0x01800000;
    cpu.registers[A1] = 0x77;
    rig.Step();
    EXPECT_EQ(cpu.ReadByte(0x01800000), 0u);
}

TEST(Tms34010Graphics, PixbltBinaryWithTransparency)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = StartGraphics(rig, {0x0FA0});   // PIXBLT B,XY
    *cpu.HostByte(0x01000000) = 0xA5;   // rows of source bits: 1010 0101
    *cpu.HostByte(0x01000040) = 0x0F;
    cpu.registers[B0] = 0x01000000;   // SADDR
    cpu.registers[B1] = 0x40;         // SPTCH: 8 bytes
    cpu.registers[B2] = 0x00030010;   // DADDR X 16, Y 3
    cpu.registers[B3] = 0x1000;       // DPTCH
    cpu.registers[B7] = 0x00020008;   // two rows of 8 pixels
    cpu.registers[B8] = 0;            // COLOR0
    cpu.registers[B9] = 0x0F0F0F0F;   // COLOR1
    std::memset(cpu.videoRam + 3 * 512, 0x55, 2 * 512);
    IoWrite(cpu, 0xC00000B0, 0x20);   // CONTROL: T
    EXPECT_EQ(rig.Step(), 1);
    const uint8_t row0[8] = {0x0F, 0x55, 0x0F, 0x55, 0x55, 0x0F, 0x55, 0x0F};
    const uint8_t row1[8] = {0x0F, 0x0F, 0x0F, 0x0F, 0x55, 0x55, 0x55, 0x55};
    EXPECT_EQ(std::memcmp(cpu.videoRam + 3 * 512 + 16, row0, 8), 0);
    EXPECT_EQ(std::memcmp(cpu.videoRam + 4 * 512 + 16, row1, 8), 0);
    EXPECT_EQ(cpu.registers[B2], 0x00030010u);   // not updated
}

TEST(Tms34010Graphics, FillWithTheMaximumOperation)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = StartGraphics(rig, {0x0FE0, 0x0FE0});   // FILL XY twice
    for (int x = 0; x < 8; ++x)
        cpu.videoRam[512 + x] = (uint8_t)(x * 16);
    cpu.registers[B2] = 0x00010000;
    cpu.registers[B3] = 0x1000;
    cpu.registers[B7] = 0x00010008;
    cpu.registers[B9] = 0x12345640;
    IoWrite(cpu, 0xC00000B0, 0x5000);   // PP: maximum
    rig.Step();
    const uint8_t expected[8] = {0x40, 0x40, 0x40, 0x40, 0x40, 0x50, 0x60, 0x70};
    EXPECT_EQ(std::memcmp(cpu.videoRam + 512, expected, 8), 0);
    IoWrite(cpu, 0xC00000B0, 0);
    rig.Step();
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(cpu.videoRam[512 + x], 0x40);
}

TEST(Tms34010Graphics, ShiftRegisterTransfers)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = StartGraphics(rig, {0xFA01,    // PIXT *A0,A1
                                           0xF820,    // PIXT A1,*A0
                                           0xF820,    // PIXT A1,*A0
                                           0x0FE0});  // FILL XY
    for (int row = 0; row < 512; ++row)
    {
        std::memset(cpu.videoRam + row * 512, row & 0xFF, 512);
        std::memset(cpu.videoRam + 0x40000 + row * 512, 0x80 | (row & 0x7F), 512);
    }
    IoWrite(cpu, 0xC0000080, 0x0800);   // DPYCTL: shift-register mode
    cpu.registers[A0] = 10 * 4096 + 40;
    cpu.registers[A1] = 0xAAAA;
    rig.Step();
    EXPECT_EQ(cpu.registers[A1], 0xAAAAu);
    EXPECT_EQ(cpu.shiftRegister[0], 10);
    EXPECT_EQ(cpu.shiftRegister[1023], 11);
    EXPECT_EQ(cpu.shiftRegister[1024], 0x80 | 10);
    cpu.registers[A0] = 20 * 4096;
    rig.Step();
    EXPECT_EQ(cpu.videoRam[20 * 512], 10);
    EXPECT_EQ(cpu.videoRam[21 * 512 + 511], 11);
    EXPECT_EQ(cpu.videoRam[22 * 512], 22);
    EXPECT_EQ(cpu.videoRam[0x40000 + 21 * 512], 0x80 | 11);
    // Row 511: the second half of the transfer lands in the first 512 bytes of the palette plane.
    cpu.registers[A0] = 511 * 4096;
    rig.Step();
    EXPECT_EQ(cpu.videoRam[511 * 512], 10);
    EXPECT_EQ(cpu.videoRam[0x40000], 11);
    // FILL XY in shift-register mode writes the register to each row start below the palette plane.
    cpu.registers[B2] = 0x01FE0000;   // Y 510: rows 510, 511, then beyond the pixel plane
    cpu.registers[B3] = 0x1000;
    cpu.registers[B7] = 0x00030001;
    rig.Step();
    EXPECT_EQ(cpu.videoRam[510 * 512], 10);
    EXPECT_EQ(cpu.videoRam[511 * 512 + 5], 10);   // rewritten by the transfer at row 511
    EXPECT_EQ(cpu.videoRam[0x40000 + 5], 11);
}

// ---- program patches of the shipped variants ----

TEST(Tms34010Patches, Variant0DecodesOneLongAsPatchedAndSkipsAfterOneNop)
{
    Tms34010Rig rig(0, 0, true);
    rig.Place(0xFFF6E230, {0x09E0});           // MOVI IL,A0 whose long is the word pair at 0xFFF6E240
    rig.PlaceLong(0xFFF6E240, 0x12345678);
    rig.Place(0xFFF48EC0, {0x0300, 0x0020, 0x0021});   // NOP; REV A0; REV A1
    Tms34010Cpu& cpu = rig.Start(0xFFF6E230);
    cpu.scanlineBudget = 100;
    rig.Step();
    EXPECT_EQ(cpu.registers[A0], 0xFFC000F0u);
    EXPECT_EQ(cpu.ReadLong(0xFFF6E240), 0x12345678u);   // ROM reads still see the stored value
    cpu.JumpTo(0xFFF48EC0);
    rig.Step();
    EXPECT_EQ(cpu.GetPc(), 0xFFF48EE0u);
    rig.Step();
    EXPECT_EQ(cpu.registers[A1], 8u);
}

TEST(Tms34010Patches, Variant1EntryPatches)
{
    Tms34010Rig rig(1, 1, true);
    rig.config.idlePatchList = nullptr;
    rig.Place(0xFFD1FE20, {0x0021});   // REV A1, copied to 0xFFD1FB60
    rig.Place(0xFFD1FB60, {0x0022});
    rig.Place(0xFFC21340, {0x0023});   // becomes a NOP
    rig.Place(0xFFD1EDA0, {0x0024});   // becomes the VCOUNT wait
    Tms34010Cpu& cpu = rig.Start(0xFFD1FB60);
    cpu.scanlineBudget = 100;
    rig.Step();
    EXPECT_EQ(cpu.registers[A1], 8u);
    EXPECT_EQ(cpu.registers[A2], 0u);
    cpu.JumpTo(0xFFC21340);
    rig.Step();
    EXPECT_EQ(cpu.registers[A3], 0u);
    cpu.JumpTo(0xFFD1EDA0);
    cpu.IoRegisterWord(Tms34010Cpu::kVCOUNT) = 77;
    rig.Step();
    EXPECT_EQ(cpu.registers[A0], 77u);
    EXPECT_EQ(cpu.registers[A4], 0u);
    EXPECT_EQ(cpu.scanlineBudget, 0);
}

TEST(Tms34010Patches, ImageRomBanksFollowTheBoardControlRegister)
{
    Tms34010Rig rig(2, 6);
    rig.config.imageRomEnd = rig.config.imageRomStart + 2 * 0x4000000;
    rig.config.imageRomBanks = 2;
    rig.imageRom.assign(2 * 0x800000, 0);
    rig.imageRom[0] = 0x11;
    rig.imageRom[0x800000] = 0x22;   // first byte of bank 1
    rig.config.imageRomLength = (uint32_t)rig.imageRom.size();
    Tms34010Cpu& cpu = rig.Start(kBase);
    const uint32_t image = rig.config.imageRomStart;
    EXPECT_EQ(cpu.ReadByte(image), 0x11u);
    IoWrite(cpu, rig.config.boardControlAddress, 0x80);
    EXPECT_EQ(cpu.ReadByte(image), 0x22u);
    IoWrite(cpu, rig.config.boardControlAddress, 0x00);
    EXPECT_EQ(cpu.ReadByte(image), 0x11u);
}

TEST(Tms34010Robustness, ArbitraryProgramWordsStayInsideMemoryAndFramesEnd)
{
    // Seeded pseudo-random programs with interrupts on: whatever they do, every access stays in
    // host memory and every frame returns. The two block operations are left out only to keep
    // the test short (a random DYDX can ask for a billion pixels).
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        SCOPED_TRACE(seed);
        Tms34010Rig rig(seed % 2, seed % 2);
        uint32_t x = seed * 2654435761u;
        for (uint32_t a = kBase; a != 0; a += 16)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            uint16_t w = (uint16_t)x;
            if (w == 0x0FA0 || w == 0x0FE0)
                w = 0x0300;
            rig.Place(a, {w});
        }
        Tms34010Cpu& cpu = rig.Start(kBase);
        for (int i = 0; i < 32; ++i)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            cpu.registers[i] = x;
        }
        std::vector<uint16_t> rgb = IdentityRgb();
        std::vector<uint16_t> frame(512 * 512, 0);
        cpu.rgbTable = rgb.data();
        cpu.frameBuffer = frame.data();
        cpu.framePitch = 512;
        cpu.maxScanlinesPerFrame = 300;
        Io(cpu, Tms34010Cpu::kVTOTAL) = 300;
        Io(cpu, Tms34010Cpu::kDPYINT) = 290;
        Io(cpu, Tms34010Cpu::kINTENB) = 0xFFFF;
        cpu.st |= Tms34010Cpu::kStatusIE;
        EmulationLogCapture log;
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(cpu.RunFrame(), 1);
        EXPECT_GE(cpu.pcEntry, cpu.decodedProgram);
        EXPECT_LE(cpu.pcEntry, cpu.decodedProgram + cpu.decodedCount + 4);   // at most past the last extension word
        EXPECT_EQ(cpu.ReadLong(0x10000000), 0xFFFFFFFFu);   // open bus never written
    }
}
