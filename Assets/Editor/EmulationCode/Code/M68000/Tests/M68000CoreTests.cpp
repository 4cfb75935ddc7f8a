// Reset, the run loop, interrupts and their scheduling, the write rule and the image bounds.
#include <gtest/gtest.h>

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/M68000/Tests/M68000TestMachine.h"

#include <string>
#include <vector>

namespace
{
// KeepLogLine receives nothing but the text, so the lines it gathers have to live at file scope.
std::vector<std::string> s_LogLines;
void KeepLogLine(const char* line)
{
    // The text is copied into a string, so the caller's buffer need not outlive the call.
    s_LogLines.emplace_back(line);
}

// Collects the emulation log while it exists.
struct LogLines
{
    // Objects of this type must not overlap: a second one empties the shared list, and its
    // destructor unhooks the sink for the first as well.
    LogLines()
    {
        s_LogLines.clear();
        SetEmulationLogSink(KeepLogLine);
    }
    ~LogLines() { SetEmulationLogSink(nullptr); }
};
} // namespace

namespace
{
// The handler does nothing, so a NOP costs just its 4-cycle fetch, which makes budgets easy to
// count in the tests below.
constexpr uint16_t kNop = 0x4E71;

TEST(M68000Core, ResetLoadsVectorsAndEntersSupervisorWithInterruptsMasked)
{
    M68000TestMachine m;
    // Big-endian vectors: the initial stack pointer 0x00004000, then the initial program counter
    // 0x00000100.
    const uint8_t vectors[8] = {0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x01, 0x00};
    for (int i = 0; i < 8; ++i)
        m.Poke8(uint32_t(i), vectors[i]);
    // The register, the pending level and the flags start out nonzero so that the checks below can
    // tell clearing from leaving alone.
    m.cpu.registers[3] = 7;
    m.cpu.pendingInterrupt[5] = 1;
    m.SetFlags(1, 1, 1, 1, 1);
    m.cpu.Reset();
    EXPECT_EQ(m.cpu.registers[15], 0x4000u);
    EXPECT_EQ(m.cpu.usp, 0x4000u);
    EXPECT_EQ(m.cpu.ssp, 0x4000u);
    EXPECT_EQ(m.cpu.pc, 0x100u);
    EXPECT_EQ(m.cpu.registers[3], 0u);
    EXPECT_EQ(m.cpu.pendingInterrupt[5], 0);
    // The chip's reset state: S set, mask 7, trace off, flags clear.
    EXPECT_EQ(m.cpu.sr, 0x2700);
    EXPECT_EQ(m.cpu.BuildStatusRegister(), 0x2700);
    EXPECT_EQ(m.cpu.flagX + m.cpu.flagN + m.cpu.flagZ + m.cpu.flagV + m.cpu.flagC, 0);
    EXPECT_EQ(m.cpu.cycles, -15);
}

// The budget is tested after an instruction, not before it, so -5 still runs one NOP and the slice
// ends at -9.
TEST(M68000Core, ExecuteWithSpentBudgetRunsOneInstruction)
{
    M68000TestMachine m;
    m.Code({kNop, kNop, kNop});
    m.cpu.cycles = -5;
    m.cpu.Execute();
    EXPECT_EQ(m.cpu.pc, M68000TestMachine::kCode + 2);
    EXPECT_EQ(m.cpu.timeslices, 1);
    EXPECT_EQ(m.cpu.cycles, -9);  // the fetch costs 4
}

TEST(M68000Core, ExecuteRunsUntilTheBudgetIsSpentAndContinuesWhenTheBoardRefills)
{
    M68000TestMachine m;
    for (uint32_t a = M68000TestMachine::kCode; a < M68000TestMachine::kCode + 200; a += 2)
        m.Poke16(a, kNop);
    int refills = 1;
    m.cpu.onTimeslice = [&](M68000TestCpu& cpu) {
        if (refills-- > 0)
        {
            // Adding instead of assigning carries the overrun along: -1 + 8 gives 7, which again
            // pays for two NOPs. Returning 0 continues the run and 1 ends it.
            cpu.cycles += 8;
            return 0;
        }
        return 1;
    };
    m.cpu.cycles = 7;  // NOPs at 4 cycles: 0..7 runs two, then one refill of 8 runs two more
    m.cpu.Execute();
    EXPECT_EQ(m.cpu.timeslices, 2);
    EXPECT_EQ(m.cpu.pc, M68000TestMachine::kCode + 8);
}

// A byte or word read costs 4 cycles and a long read 8, as two word accesses; writes are free with
// these hooks.
TEST(M68000Core, BusCostsOfTheDefaultHooks)
{
    M68000TestMachine m;
    m.cpu.cycles = 100;
    m.cpu.Read8(0);
    EXPECT_EQ(m.cpu.cycles, 96);
    m.cpu.Read16(0);
    EXPECT_EQ(m.cpu.cycles, 92);
    m.cpu.Read32(0);
    EXPECT_EQ(m.cpu.cycles, 84);
    m.cpu.Write32(0, 1);
    EXPECT_EQ(m.cpu.cycles, 84);
}

TEST(M68000Core, WritesBelowTheRomLimitGoThroughHandleWrite)
{
    // The ROM limit is 0x8000 and the writable window runs from 0x2000 to 0x2FFF inclusive, so the
    // word at 0x2FFE is the last one that fits.
    M68000TestMachine m(0x8000, 0x2000, 0x2FFF);
    m.cpu.Write8(0x0100, 0x11);  // ROM, board declines
    m.cpu.Write16(0x2FFE, 0x2233);  // writable window, stored without asking
    m.cpu.Write32(0x8000, 0x44556677);  // at the ROM limit
    EXPECT_EQ(m.Peek8(0x0100), 0);
    EXPECT_EQ(m.Peek16(0x2FFE), 0x2233);
    EXPECT_EQ(m.Peek32(0x8000), 0x44556677u);
    // A single entry shows that neither the window write nor the one at the limit asked the board.
    ASSERT_EQ(m.cpu.handledWrites.size(), 1u);
    EXPECT_EQ(m.cpu.handledWrites[0].first, 0x0100u);
    EXPECT_EQ(m.cpu.handledWrites[0].second, 0x11u);

    m.cpu.handleWriteResult = 1;  // the board asks for the value to be stored as well
    m.cpu.Write16(0x0200, 0xBEEF);
    EXPECT_EQ(m.Peek16(0x0200), 0xBEEF);
}

// Bytes past the end read as zero and writes to them are dropped one by one, so a straddling
// access keeps its inner part: the long at top - 2 reads 0x12340000, and the one written at top -
// 1 leaves just 0xAA.
TEST(M68000Core, AccessesAtTheTopOfTheImageStayInsideIt)
{
    M68000TestMachine m;
    const uint32_t top = M68000TestMachine::kImageSize;
    m.Poke16(top - 2, 0x1234);
    EXPECT_EQ(m.cpu.Read32(top - 2), 0x12340000u);
    EXPECT_EQ(m.cpu.Read16(top - 1), 0x3400);
    EXPECT_EQ(m.cpu.Read8(top), 0);
    m.cpu.Write32(top - 1, 0xAABBCCDD);
    m.cpu.Write16(top, 0xEEFF);
    EXPECT_EQ(m.Peek8(top - 1), 0xAA);
    for (uint32_t i = 0; i < M68000TestMachine::kGuardBytes; ++i)
        EXPECT_EQ(m.image[top + i], M68000TestMachine::kGuardValue) << "byte " << i << " past the image";
    // A MOVE.L whose operand straddles the end reads and writes only inside.
    m.cpu.registers[8] = top - 2;
    m.Code({0x2080});  // MOVE.L D0,(A0)
    m.cpu.registers[0] = 0x01020304;
    m.Step();
    // The upper half of D0 fits in the image; 0x03 and 0x04 would fall past the end and must not
    // reach the guard bytes.
    EXPECT_EQ(m.Peek16(top - 2), 0x0102);
    EXPECT_EQ(m.image[top], M68000TestMachine::kGuardValue);
}

TEST(M68000Core, MaskedInterruptPendsAndIsTakenWhenMoveToSrLowersTheMask)
{
    M68000TestMachine m;
    m.cpu.sr = 0x2700;
    // Autovectors lie at 0x60 + 4 * level, so level 4 reads 0x70; the other interrupt tests use
    // the same rule.
    m.Poke32(0x70, 0x5000);  // level-4 autovector
    m.cpu.RequestInterrupt(4);
    EXPECT_EQ(m.cpu.pendingInterrupt[4], 1);
    EXPECT_EQ(m.cpu.pc, M68000TestMachine::kCode);
    m.Code({0x46FC, 0x2300});  // MOVE #$2300,SR
    // The new mask of 3 is below 4, so the interrupt is entered within the same step as the MOVE.
    m.Step();
    EXPECT_EQ(m.cpu.pc, 0x5000u);
    EXPECT_EQ(m.cpu.pendingInterrupt[4], 0);
    EXPECT_EQ((m.cpu.sr >> 8) & 7, 4);
    EXPECT_EQ(m.Peek32(0x4000 - 4), M68000TestMachine::kCode + 4);  // the return address
    // The pushed SR is the value just loaded, mask 3, while the live mask has already risen to 4.
    EXPECT_EQ(m.Peek16(0x4000 - 6), 0x2300);
}

TEST(M68000Core, InterruptInSupervisorModeUsesTheSupervisorStack)
{
    M68000TestMachine m;
    m.Poke32(0x6C, 0x6000);
    m.cpu.usp = 0x1234;
    // Z and C give the low byte 0x05, which shows up both in the pushed SR (0x2005) and in the
    // live one (0x2305).
    m.SetFlags(0, 0, 1, 0, 1);
    m.cpu.cycles = 100;
    m.cpu.RequestInterrupt(3);
    // No stack switch takes place when S is already set, so the user stack pointer must keep its
    // old value.
    EXPECT_EQ(m.cpu.usp, 0x1234u);
    EXPECT_EQ(m.Peek32(0x4000 - 4), M68000TestMachine::kCode);
    EXPECT_EQ(m.Peek16(0x4000 - 6), 0x2005);
    EXPECT_EQ(m.cpu.registers[15], 0x4000u - 6);
    EXPECT_EQ(m.cpu.ssp, m.cpu.registers[15]);
    EXPECT_EQ(m.cpu.sr, 0x2305);
    EXPECT_EQ(m.cpu.pc, 0x6000u);
    EXPECT_EQ(m.cpu.cycles, 100 - 44 - 8);  // entry plus the vector read
}

TEST(M68000Core, InterruptInUserModeSwitchesToTheSupervisorStack)
{
    M68000TestMachine m;
    m.Poke32(0x78, 0x7000);
    // Writing sr directly does not exchange the stack pointers, so the test places the user stack
    // in A7 and the supervisor stack in ssp itself.
    m.cpu.sr = 0x0000;
    m.cpu.registers[15] = 0x3000;  // user stack
    m.cpu.ssp = 0x4000;
    m.cpu.RequestInterrupt(6);
    EXPECT_EQ(m.cpu.usp, 0x3000u);
    // The frame is 6 bytes, a long return address above a word of SR, and it goes on the
    // supervisor stack while 0x3000 is kept in usp.
    EXPECT_EQ(m.cpu.registers[15], 0x4000u - 6);
    EXPECT_EQ(m.Peek16(0x4000 - 6), 0x0000);  // the pushed SR has S clear
    EXPECT_TRUE(m.cpu.sr & M68000Cpu::kSupervisorBit);
    EXPECT_EQ(m.cpu.pc, 0x7000u);
}

// Level 7 has no exemption from the mask in this core: 7 is not above 7, so the request is held
// like a lower one.
TEST(M68000Core, LevelSevenPendsUnderMaskSeven)
{
    M68000TestMachine m;
    m.cpu.sr = 0x2700;
    m.cpu.RequestInterrupt(7);
    EXPECT_EQ(m.cpu.pendingInterrupt[7], 1);
    EXPECT_EQ(m.cpu.pc, M68000TestMachine::kCode);
}

TEST(M68000Core, PendingLevelOneWaitsForTheEndOfTheFrame)
{
    M68000TestMachine m;
    m.Poke32(0x64, 0x6400);
    m.cpu.sr = 0x2700;
    m.cpu.RequestInterrupt(1);
    // A direct write to sr takes no interrupt by itself; the explicit CheckInterrupts calls below
    // do the deciding.
    m.cpu.sr = 0x2000;
    // Even one cycle left in the frame holds level 1 back, although the mask of 0 would admit it.
    m.cpu.frameCyclesLeft = 1;
    m.cpu.CheckInterrupts();
    EXPECT_EQ(m.cpu.pendingInterrupt[1], 1);
    EXPECT_EQ(m.cpu.pc, M68000TestMachine::kCode);
    m.cpu.frameCyclesLeft = 0;
    m.cpu.CheckInterrupts();
    EXPECT_EQ(m.cpu.pendingInterrupt[1], 0);
    EXPECT_EQ(m.cpu.pc, 0x6400u);
}

TEST(M68000Core, AndiToSrLoweringTheMaskLetsAPendingInterruptIn)
{
    M68000TestMachine m;
    m.Poke32(0x74, 0x7400);
    m.Code({0x007C, 0x0700});  // ORI #$0700,SR
    m.Step();
    EXPECT_EQ(m.cpu.sr & 0x0700, 0x0700);
    m.cpu.RequestInterrupt(5);
    EXPECT_EQ(m.cpu.pendingInterrupt[5], 1);
    // Clears the three mask bits and leaves the rest of SR, so the mask drops from 7 to 0 and
    // level 5 gets in.
    m.Code({0x027C, 0xF8FF});  // ANDI #$F8FF,SR
    m.Step();
    EXPECT_EQ(m.cpu.pc, 0x7400u);
    EXPECT_EQ(m.cpu.pendingInterrupt[5], 0);
}

TEST(M68000Core, ScheduledInterruptRunsOnlyTheDelay)
{
    M68000TestMachine m;
    m.cpu.cycles = 5000;
    m.cpu.ScheduleInterrupt(1000, 6);
    // The remaining budget is put aside and the delay takes its place, so Execute stops when the
    // interrupt is due.
    EXPECT_EQ(m.cpu.savedCycles, 5000);
    EXPECT_EQ(m.cpu.cycles, 1000);
    EXPECT_EQ(m.cpu.scheduledLevel, 6);
}

TEST(M68000Core, SecondScheduledInterruptDoesNotOverwriteTheFirst)
{
    M68000TestMachine m;
    m.cpu.cycles = 5000;
    m.cpu.ScheduleInterrupt(1000, 6);
    m.cpu.cycles = 400;  // 600 of the delay have run
    // The first request has 400 cycles to go, sooner than the new 1000, so the deadline stays.
    // Saving the budget again here would replace the frame's 5000 with 400.
    m.cpu.ScheduleInterrupt(1000, 6);
    EXPECT_EQ(m.cpu.savedCycles, 5000) << "the frame's budget must survive";
    EXPECT_EQ(m.cpu.cycles, 400) << "the earlier deadline is kept";
    EXPECT_EQ(m.cpu.scheduledLevel, 6);

    // The deadline moves up to 100 but the higher level keeps the schedule, so level 2 can only be
    // remembered as pending.
    m.cpu.ScheduleInterrupt(100, 2);  // a sooner, lower request
    EXPECT_EQ(m.cpu.cycles, 100);
    EXPECT_EQ(m.cpu.scheduledLevel, 6);
    EXPECT_EQ(m.cpu.pendingInterrupt[2], 1) << "the lower level is kept pending";
    EXPECT_EQ(m.cpu.savedCycles, 5000);
}

TEST(M68000Core, ScheduledInterruptIsRaisedWhenTheDelayEndsAndTheBudgetComesBack)
{
    M68000TestMachine m;
    for (uint32_t a = M68000TestMachine::kCode; a < 0x3000; a += 2)
        m.Poke16(a, kNop);
    m.Poke32(0x78, 0x3000);  // level 6
    // Displacement -2 from 0x3002 leads back to 0x3000, so the handler uses up the restored budget
    // without moving on.
    m.Poke16(0x3000, 0x60FE);  // the handler loops on itself
    // A board that raises the scheduled level when the delay has run out, as a sound board's
    // answer would arrive.
    int raised = 0;
    m.cpu.onTimeslice = [&](M68000TestCpu& cpu) {
        if (cpu.scheduledLevel == 0)
            return 1;
        // The budget must come back before RequestInterrupt, which charges the entry to it;
        // assigning it afterwards would wipe out that charge.
        cpu.cycles = cpu.savedCycles;
        int level = cpu.scheduledLevel;
        cpu.savedCycles = 0;
        cpu.scheduledLevel = 0;
        cpu.RequestInterrupt(level);
        ++raised;
        return 0;
    };
    m.cpu.cycles = 2000;
    m.cpu.ScheduleInterrupt(40, 6);
    m.cpu.Execute();
    // The second callback finds no scheduled level and returns 1, which ends Execute.
    EXPECT_EQ(raised, 1);
    // Forty cycles run ten NOPs before the interrupt (plus one that drives the budget below 0).
    EXPECT_EQ(m.Peek32(0x4000 - 4), M68000TestMachine::kCode + 2 * 11);
    EXPECT_EQ(m.cpu.pc & ~1u, 0x3000u);
    EXPECT_EQ(m.cpu.timeslices, 2) << "the restored budget ran to its end";
}

TEST(M68000Core, RandomInstructionWordsRunWithoutLeavingTheImage)
{
    // Program words come from ROM images: any word, with any register contents, must run.
    LogLines quiet;   // the unassigned words met are logged; not wanted on the console here
    M68000TestMachine m;
    // A fixed seed makes a failing run repeatable.
    uint32_t seed = 12345;
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (uint32_t a = 0; a < M68000TestMachine::kImageSize; a += 2)
        m.Poke16(a, uint16_t(next() >> 16));
    for (int round = 0; round < 200; ++round)
    {
        for (uint32_t& r : m.cpu.registers)
            r = next();
        // The AND cannot exceed kImageSize - 2, so every round starts inside the image.
        m.cpu.pc = next() & (M68000TestMachine::kImageSize - 2);
        // Keeps S, the interrupt mask and the five condition codes random and leaves the trace bit
        // clear.
        m.cpu.sr = uint16_t(next() & 0x271F);
        // A STOP met in an earlier round would otherwise let this one pass without running an
        // instruction. The image is not refilled, so later rounds also run over what earlier ones
        // wrote.
        m.cpu.stopped = 0;
        m.cpu.cycles = 4000;
        m.cpu.Execute();
    }
    for (uint32_t i = 0; i < M68000TestMachine::kGuardBytes; ++i)
        ASSERT_EQ(m.image[M68000TestMachine::kImageSize + i], M68000TestMachine::kGuardValue);
}

TEST(M68000Core, StopWaitsForAnInterrupt)
{
    M68000TestMachine m;
    m.Poke32(0x6C, 0x6C00);
    m.Code({0x4E72, 0x2000, kNop});  // STOP #$2000
    m.cpu.cycles = 200;
    m.cpu.Execute();
    EXPECT_EQ(m.cpu.stopped, 1);
    EXPECT_EQ(m.cpu.sr, 0x2000);
    // STOP is two words long, and the NOP behind it must not have run.
    EXPECT_EQ(m.cpu.pc, M68000TestMachine::kCode + 4);
    m.cpu.cycles = 200;
    m.cpu.Execute();  // still waiting: the budget passes, no instruction runs
    EXPECT_EQ(m.cpu.pc, M68000TestMachine::kCode + 4);
    EXPECT_LT(m.cpu.cycles, 0);
    // The mask loaded by STOP is 0, so level 3 is taken inside this call, which also ends the
    // wait.
    m.cpu.RequestInterrupt(3);
    EXPECT_EQ(m.cpu.stopped, 0);
    EXPECT_EQ(m.cpu.pc, 0x6C00u);
    EXPECT_EQ(m.Peek32(0x4000 - 4), M68000TestMachine::kCode + 4);  // resumes after STOP
}

TEST(M68000Core, StopWithAPendingInterruptAboveTheNewMaskTakesItAtOnce)
{
    M68000TestMachine m;
    m.Poke32(0x70, 0x7000);
    m.cpu.sr = 0x2700;
    m.cpu.RequestInterrupt(4);
    // STOP drops the mask from 7 to 0 with level 4 pending. Taking the interrupt has to clear the
    // stop flag, or the CPU would sit at 0x7000 without running the handler.
    m.Code({0x4E72, 0x2000});
    m.Step();
    EXPECT_EQ(m.cpu.stopped, 0);
    EXPECT_EQ(m.cpu.pc, 0x7000u);
}

TEST(M68000Core, BytePushAndPopKeepA7Even)
{
    M68000TestMachine m;
    m.Code({0x1F00, 0x121F});  // MOVE.B D0,-(A7); MOVE.B (A7)+,D1
    m.cpu.registers[0] = 0x5A;
    m.Step();
    // A byte moves A7 by 2 instead of 1, which keeps the stack word-aligned; the byte itself lands
    // at the even address 0x3FFE.
    EXPECT_EQ(m.cpu.registers[15], 0x4000u - 2);
    EXPECT_EQ(m.Peek8(0x4000 - 2), 0x5A);
    m.Step();
    EXPECT_EQ(m.cpu.registers[15], 0x4000u);
    EXPECT_EQ(m.cpu.registers[1] & 0xFF, 0x5Au);
    // The same through EffectiveAddress.
    EXPECT_EQ(m.cpu.EffectiveAddressByte(4, 7), 0x4000u - 2);
    // Mode 4 steps A7 down before giving the address and mode 3 steps it up afterwards, so both
    // yield 0x3FFE and A7 ends where it began.
    EXPECT_EQ(m.cpu.EffectiveAddressByte(3, 7), 0x4000u - 2);
    EXPECT_EQ(m.cpu.registers[15], 0x4000u);
}

TEST(M68000Core, IndexedModeCostsDifferBetweenOperandReadersAndEffectiveAddress)
{
    M68000TestMachine m;
    m.cpu.registers[8] = 0x2000;
    m.Code({0x0000});  // extension word: D0.W index, displacement 0
    m.cpu.cycles = 100;
    m.cpu.ReadOperandWord(6, 0);
    EXPECT_EQ(m.cpu.cycles, 100 - 2 - 4 - 4);  // indexed extra, extension word, operand
    // The first call consumed the extension word, so the program counter goes back for the second
    // to read it again.
    m.cpu.pc = M68000TestMachine::kCode;
    m.cpu.cycles = 100;
    m.cpu.EffectiveAddressWord(6, 0);
    // Credit and charges cancel out here, leaving exactly 100, whereas the operand reader above
    // ends at 90.
    EXPECT_EQ(m.cpu.cycles, 100 + 6 - 4 - 2);  // credit of 6, extension word, then 2
}

TEST(M68000Core, StatusRegisterPacksTheFlagWords)
{
    M68000TestMachine m;
    // All five condition bits in sr are stale on purpose: X, Z and C alone must give 0x15, which
    // proves that the flag words win over the old byte.
    m.cpu.sr = 0x271F;
    m.SetFlags(1, 0, 1, 0, 1);
    EXPECT_EQ(m.cpu.BuildStatusRegister(), 0x2715);
    EXPECT_EQ(m.cpu.sr, 0x2715);
}
}  // namespace

TEST(M68000Core, UnassignedOpcodeIsLoggedOncePerWordWithItsProgramCounter)
{
    LogLines log;
    M68000TestMachine m;
    // Both vectors lead to 0x2000, so one check of the program counter serves every case.
    m.Poke32(0x10, 0x2000);   // illegal-instruction vector
    m.Poke32(0x28, 0x2000);   // line A
    struct Case
    {
        uint32_t pc;
        uint16_t word;
        // Null marks a word that an earlier case has already logged. The repeats use a new
        // address, which shows that the log goes by word and not by place.
        const char* exception;
    } cases[] = {{0x1000, 0xA123, "line A"}, {0x1100, 0xA123, nullptr}, {0x1200, 0x4AFC, "illegal instruction"},
                 {0x1300, 0x4AFC, nullptr}, {0x1400, 0x4800, "illegal instruction"}};
    size_t expectedLines = 0;
    for (const Case& c : cases)
    {
        m.cpu.pc = c.pc;
        m.Poke16(c.pc, c.word);
        m.Step();
        EXPECT_EQ(m.cpu.pc, 0x2000u) << "the exception is taken";
        // The handler never returns, so the frames pile up and the check is relative to A7: SR
        // lies on top with the return address 2 bytes above it.
        EXPECT_EQ(m.Peek32(m.cpu.registers[15] + 2), c.pc) << "with the word's address on the stack";
        if (c.exception == nullptr)
        {
            EXPECT_EQ(s_LogLines.size(), expectedLines) << "word 0x" << std::hex << c.word << " again: not logged";
            continue;
        }
        ++expectedLines;
        ASSERT_EQ(s_LogLines.size(), expectedLines);
        // Sized for the longest text: "PC 0x001400" is 11 characters and needs all 12 bytes with
        // its terminator.
        char word[8], pc[12];
        snprintf(word, sizeof(word), "0x%04X", c.word);
        snprintf(pc, sizeof(pc), "PC 0x%06X", c.pc);
        const std::string& line = s_LogLines.back();
        EXPECT_NE(line.find(word), std::string::npos) << line;
        EXPECT_NE(line.find(pc), std::string::npos) << line;
        EXPECT_NE(line.find(c.exception), std::string::npos) << line;
    }
}
