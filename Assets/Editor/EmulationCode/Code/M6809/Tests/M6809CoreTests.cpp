// The run loop, interrupts, register interface and error paths of the 6809 core.

#include "Assets/Editor/EmulationCode/Code/M6809/Tests/M6809TestBus.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class M6809Core : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bus = std::make_unique<M6809TestBus>();
        bus->Poke16(0xFFFE, 0x1000); // reset
        bus->Poke16(0xFFFC, 0x7000); // NMI
        bus->Poke16(0xFFF8, 0x8000); // IRQ
        bus->Poke16(0xFFF6, 0x9000); // FIRQ
        memset(bus->memory + 0x1000, 0x12, 0x1000); // NOPs
        memset(bus->memory + 0x7000, 0x12, 0x3000);
        cpu = std::make_unique<M6809TestCpu>(bus.get());
        cpu->Initialize();
        SetS(0x6000);
    }
    void Load(uint16_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            bus->memory[address++] = b;
    }
    uint16_t PC() const { return M6809Registers::Read(*cpu).pc; }
    uint16_t S() const { return M6809Registers::Read(*cpu).s; }
    uint8_t CC() const { return M6809Registers::Read(*cpu).cc; }
    void SetS(uint16_t v) { cpu->SetRegister(M6809Cpu::kRegisterS, &v); }
    void SetCC(uint8_t v) { cpu->SetRegister(M6809Cpu::kRegisterCC, &v); }

    std::unique_ptr<M6809TestBus> bus;
    std::unique_ptr<M6809TestCpu> cpu;
};

TEST_F(M6809Core, ResetLoadsTheVectorAndMasksInterrupts)
{
    EXPECT_EQ(PC(), 0x1000);
    EXPECT_EQ(CC(), 0x50);
    bus->Poke16(0xFFFE, 0x4321);
    cpu->Reset();
    EXPECT_EQ(PC(), 0x4321);
    const M6809Registers r = M6809Registers::Read(*cpu);
    EXPECT_EQ(r.a | r.b | r.x | r.y | r.u | r.s | r.dp, 0);
}

TEST_F(M6809Core, ExecuteRunsAtLeastOneInstructionAndReturnsTheOverrun)
{
    EXPECT_EQ(cpu->Execute(1), 2);
    EXPECT_EQ(PC(), 0x1001);
    EXPECT_EQ(cpu->Execute(0), 2);
    EXPECT_EQ(PC(), 0x1002);
    EXPECT_EQ(cpu->Execute(65), 66); // 33 NOPs; the overrun is not carried over
    EXPECT_EQ(PC(), 0x1002 + 33);
    EXPECT_EQ(cpu->Execute(64), 64);
    EXPECT_EQ(PC(), 0x1002 + 33 + 32);
}

TEST_F(M6809Core, ConsumeCyclesFromABusAccessShortensTheSlice)
{
    Load(0x1000, {0xB7, 0x20, 0x00}); // STA $2000, then NOPs
    bus->hook = [&](const M6809Access& a) {
        if (a.kind == 'w' && a.address == 0x2000)
            cpu->ConsumeCycles(28);
    };
    // 65 - 5 (STA) - 28 leaves 32: 16 NOPs.
    EXPECT_EQ(cpu->Execute(65), 65);
    EXPECT_EQ(PC(), 0x1003 + 16);
}

TEST_F(M6809Core, IrqEntryStacksTheEntireStateAndIsChargedToTheNextSlice)
{
    SetCC(0x00);
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1);
    EXPECT_EQ(PC(), 0x8000);
    EXPECT_EQ(S(), 0x6000 - 12);
    EXPECT_EQ(CC(), 0x90); // E and I set, F kept clear
    EXPECT_EQ(bus->memory[0x5FF4], 0x80);
    EXPECT_EQ(bus->Peek16(0x5FFE), 0x1000);
    // 65 - 19 leaves 46: 23 NOPs.
    EXPECT_EQ(cpu->Execute(65), 65);
    EXPECT_EQ(PC(), 0x8000 + 23);
}

TEST_F(M6809Core, MaskedIrqIsTakenWhenAndccUnmasksIt)
{
    Load(0x1000, {0x1C, 0xEF}); // ANDCC #$EF
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1);
    EXPECT_EQ(PC(), 0x1000);
    EXPECT_EQ(S(), 0x6000);
    cpu->Execute(1);
    EXPECT_EQ(PC(), 0x8000);
    EXPECT_EQ(bus->Peek16(0x5FFE), 0x1002); // the instruction after ANDCC
    EXPECT_EQ(bus->memory[0x5FF4], 0xC0);   // E set, F kept
}

TEST_F(M6809Core, EntryInsideASliceIsChargedToTheNextSliceAndOnlyTheLastCounts)
{
    Load(0x1000, {0x1C, 0xEF}); // ANDCC #$EF with an IRQ pending
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1);
    EXPECT_EQ(cpu->Execute(3), 3); // the entry's 19 cycles are not charged to this slice
    EXPECT_EQ(PC(), 0x8000);
    EXPECT_EQ(cpu->Execute(65), 65); // 46 left: 23 NOPs
    EXPECT_EQ(PC(), 0x8000 + 23);
    // Two entries before the next slice, IRQ (19) then NMI (18): only the last is charged.
    cpu->SetInputLine(M6809Cpu::kIrqLine, 0);
    SetCC(0x00);
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1);  // 19
    cpu->SetInputLine(M6809Cpu::kNmiLine, 1);  // 18 replaces it
    EXPECT_EQ(cpu->Execute(65), 66);            // 47 left: 24 NOPs
    EXPECT_EQ(PC(), 0x7000 + 24);
}

TEST_F(M6809Core, FirqEndingACwaiKeepsTheEntireStateOnTheStack)
{
    Load(0x1000, {0x3C, 0xBF});  // CWAI #$BF: clears F, keeps I
    Load(0x9000, {0x3B});        // FIRQ handler: RTI
    cpu->Execute(1);
    ASSERT_TRUE(cpu->IsWaitingForInterrupt());
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1); // masked by I: keeps waiting
    EXPECT_TRUE(cpu->IsWaitingForInterrupt());
    cpu->SetInputLine(M6809Cpu::kFirqLine, 1);
    EXPECT_EQ(PC(), 0x9000);
    EXPECT_EQ(S(), 0x6000 - 12);
    cpu->SetInputLine(M6809Cpu::kFirqLine, 0);
    EXPECT_EQ(cpu->Execute(1), 10 + 15); // the FIRQ entry, then an RTI pulling everything
    EXPECT_EQ(PC(), 0x1002);
    EXPECT_EQ(S(), 0x6000);
    EXPECT_EQ(CC(), 0x90); // E from the stacked CC, F clear, I kept
}

TEST_F(M6809Core, NmiEndsACwaiWithoutStackingAgain)
{
    Load(0x1000, {0x3C, 0xFF});
    cpu->Execute(1);
    cpu->SetInputLine(M6809Cpu::kNmiLine, 1);
    EXPECT_FALSE(cpu->IsWaitingForInterrupt());
    EXPECT_EQ(PC(), 0x7000);
    EXPECT_EQ(S(), 0x6000 - 12);
    EXPECT_EQ(bus->Peek16(0x5FFE), 0x1002);
}

TEST_F(M6809Core, NmiIsEdgeTriggeredAndNeverMasked)
{
    cpu->SetInputLine(M6809Cpu::kNmiLine, 1);
    EXPECT_EQ(PC(), 0x7000);
    EXPECT_EQ(S(), 0x6000 - 12);
    EXPECT_EQ(CC(), 0xD0);
    cpu->SetInputLine(M6809Cpu::kNmiLine, 1);
    EXPECT_EQ(S(), 0x6000 - 12);
    cpu->SetInputLine(M6809Cpu::kNmiLine, 0);
    cpu->SetInputLine(M6809Cpu::kNmiLine, 1);
    EXPECT_EQ(S(), 0x6000 - 24);
    // 65 - 18 leaves 47: 24 NOPs (48 cycles).
    EXPECT_EQ(cpu->Execute(65), 66);
    EXPECT_EQ(PC(), 0x7000 + 24);
}

TEST_F(M6809Core, FirqWinsOverIrqAndIrqFollowsAfterRti)
{
    Load(0x9000, {0x3B}); // FIRQ handler: RTI
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1);
    cpu->SetInputLine(M6809Cpu::kFirqLine, 1);
    SetCC(0x00);
    Load(0x1000, {0x1C, 0xFF}); // ANDCC #$FF: a CC write that checks the lines
    cpu->Execute(1);
    EXPECT_EQ(PC(), 0x9000);
    EXPECT_EQ(S(), 0x6000 - 3); // FIRQ frame: PC and CC
    EXPECT_EQ(bus->memory[0x5FFD], 0x00); // E clear in the pushed CC
    EXPECT_EQ(bus->Peek16(0x5FFE), 0x1002);
    EXPECT_EQ(CC(), 0x50);
    cpu->SetInputLine(M6809Cpu::kFirqLine, 0);
    cpu->Execute(1); // RTI restores CC 0x00, the IRQ still high is entered
    EXPECT_EQ(PC(), 0x8000);
    EXPECT_EQ(S(), 0x6000 - 12);
    EXPECT_EQ(bus->Peek16(0x5FFE), 0x1002);
}

TEST_F(M6809Core, PulsOfPcAndCcEntersThePendingIrqAfterThePull)
{
    Load(0x1000, {0x35, 0x81}); // PULS CC,PC
    bus->memory[0x6000] = 0x00;
    bus->Poke16(0x6001, 0x2345);
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1);
    EXPECT_EQ(cpu->Execute(1), 5 + 3);
    EXPECT_EQ(PC(), 0x8000);
    EXPECT_EQ(bus->Peek16(0x6003 - 2), 0x2345);
    EXPECT_EQ(S(), 0x6003 - 12);
}

// Mended: a line raised from inside a bus access is entered once the instruction has
// finished, so the interrupt frame never lands in the middle of an instruction's own pushes.
TEST_F(M6809Core, LineRaisedInsideABusAccessIsEnteredAfterTheInstruction)
{
    SetCC(0x00);
    Load(0x1000, {0x34, 0x06, 0x12}); // PSHS A,B ; NOP
    uint8_t a = 0x11, b = 0x22;
    cpu->SetRegister(M6809Cpu::kRegisterA, &a);
    cpu->SetRegister(M6809Cpu::kRegisterB, &b);
    bus->hook = [&](const M6809Access& access) {
        if (access.kind == 'w' && access.address == 0x5FFF)
            cpu->SetInputLine(M6809Cpu::kIrqLine, 1);
    };
    cpu->Execute(1);
    EXPECT_EQ(PC(), 0x8000);
    EXPECT_EQ(bus->memory[0x5FFF], 0x22);
    EXPECT_EQ(bus->memory[0x5FFE], 0x11);
    EXPECT_EQ(S(), 0x5FFE - 12);
    EXPECT_EQ(bus->Peek16(0x5FFC), 0x1002);  // PC after the PSHS
    EXPECT_EQ(bus->memory[0x5FF2], 0x80);    // the pushed CC
    EXPECT_EQ(bus->memory[0x5FF3], 0x11);    // A
}

// Mended: EXG that unmasks through its first register enters the interrupt only after its
// second register is written, so the handler's state is not changed behind its back.
TEST_F(M6809Core, ExgUnmaskingThroughCcEntersAfterBothWrites)
{
    Load(0x1000, {0x1E, 0xA9}); // EXG CC,B
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1);
    const uint8_t b = 0x00;
    cpu->SetRegister(M6809Cpu::kRegisterB, &b);
    cpu->Execute(1);
    EXPECT_EQ(PC(), 0x8000);
    EXPECT_EQ(bus->memory[0x5FF4], 0x80); // stacked CC: the exchanged 0x00 with E
    EXPECT_EQ(bus->memory[0x5FF6], 0x50); // stacked B: the old CC
    uint8_t now = 0;
    cpu->GetRegister(M6809Cpu::kRegisterB, &now);
    EXPECT_EQ(now, 0x50);
}

TEST_F(M6809Core, NmiRaisedInsideABusAccessWaitsForTheInstructionBoundary)
{
    Load(0x1000, {0xB7, 0x20, 0x00}); // STA $2000
    bus->hook = [&](const M6809Access& access) {
        if (access.kind == 'w' && access.address == 0x2000)
            cpu->SetInputLine(M6809Cpu::kNmiLine, 1);
    };
    cpu->Execute(1);
    EXPECT_EQ(PC(), 0x7000);
    EXPECT_EQ(bus->Peek16(0x5FFE), 0x1003);
}

// Mended: CWAI consumes its operand, ANDs it into CC, stacks the entire state and waits; the
// interrupt that ends the wait does not stack again.
TEST_F(M6809Core, CwaiWaitsForAnInterruptWithTheStateStacked)
{
    Load(0x1000, {0x3C, 0xEF, 0x86, 0x42}); // CWAI #$EF ; LDA #$42
    Load(0x8000, {0x3B});                   // IRQ handler: RTI
    EXPECT_EQ(cpu->Execute(65), 65);
    EXPECT_TRUE(cpu->IsWaitingForInterrupt());
    EXPECT_EQ(PC(), 0x1002);
    EXPECT_EQ(S(), 0x6000 - 12);
    EXPECT_EQ(bus->memory[0x5FF4], 0xC0); // 0x50 AND 0xEF, with E
    EXPECT_EQ(cpu->Execute(65), 65);      // still waiting: the slice passes idle
    EXPECT_EQ(PC(), 0x1002);

    cpu->SetInputLine(M6809Cpu::kIrqLine, 1);
    EXPECT_FALSE(cpu->IsWaitingForInterrupt());
    EXPECT_EQ(PC(), 0x8000);
    EXPECT_EQ(S(), 0x6000 - 12); // nothing stacked twice
    EXPECT_EQ(CC(), 0xD0);
    cpu->SetInputLine(M6809Cpu::kIrqLine, 0);
    cpu->Execute(1); // RTI with E set pulls everything
    EXPECT_EQ(PC(), 0x1002);
    EXPECT_EQ(S(), 0x6000);
    cpu->Execute(1);
    uint8_t a = 0;
    cpu->GetRegister(M6809Cpu::kRegisterA, &a);
    EXPECT_EQ(a, 0x42); // the operand byte 0xEF never ran as an opcode
    EXPECT_TRUE(cpu->errors.empty());
}

TEST_F(M6809Core, CwaiWithAPendingUnmaskedIrqEntersAtOnce)
{
    Load(0x1000, {0x3C, 0xEF});
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1); // masked for now
    cpu->Execute(1);
    EXPECT_FALSE(cpu->IsWaitingForInterrupt());
    EXPECT_EQ(PC(), 0x8000);
    EXPECT_EQ(S(), 0x6000 - 12);
}

TEST_F(M6809Core, EveryIllegalOpcodeReportsAndContinues)
{
    const uint8_t illegal[] = {0x01, 0x02, 0x05, 0x0B, 0x14, 0x15, 0x18, 0x1B, 0x38, 0x3E,
                               0x41, 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55, 0x5B, 0x5E,
                               0x61, 0x62, 0x65, 0x6B, 0x71, 0x72, 0x75, 0x7B};
    for (uint8_t op : illegal)
    {
        SCOPED_TRACE(op);
        cpu->errors.clear();
        const uint16_t pc = 0x1000;
        cpu->SetRegister(M6809Cpu::kRegisterPC, &pc);
        bus->memory[0x1000] = op;
        const M6809Registers before = M6809Registers::Read(*cpu);
        EXPECT_EQ(cpu->Execute(1), op == 0x01 ? 6 : 2);
        M6809Registers after = M6809Registers::Read(*cpu);
        EXPECT_EQ(after.pc, 0x1001);
        after.pc = before.pc;
        EXPECT_EQ(after, before);
        ASSERT_EQ(cpu->errors.size(), 1u);
        EXPECT_EQ(cpu->errors[0], "Illegal instruction");
    }
}

TEST_F(M6809Core, IllegalSecondBytesCostTwo)
{
    for (uint8_t prefix : {0x10, 0x11})
    {
        cpu->errors.clear();
        const uint16_t pc = 0x1000;
        cpu->SetRegister(M6809Cpu::kRegisterPC, &pc);
        Load(0x1000, {prefix, 0x86}); // LDA immediate has no prefixed form
        EXPECT_EQ(cpu->Execute(1), 2);
        EXPECT_EQ(PC(), 0x1002);
        ASSERT_EQ(cpu->errors.size(), 1u);
        EXPECT_EQ(cpu->errors[0], "Illegal instruction");
    }
}

TEST_F(M6809Core, SyncReportsAndContinues)
{
    Load(0x1000, {0x13});
    EXPECT_EQ(cpu->Execute(1), 4);
    EXPECT_EQ(PC(), 0x1001);
    ASSERT_EQ(cpu->errors.size(), 1u);
    EXPECT_EQ(cpu->errors[0], "SYNC opcode is not implemented.");
}

TEST_F(M6809Core, RegisterInterfaceMovesExactlyTheRegisterWidth)
{
    uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    const uint8_t a = 0x5C;
    cpu->SetRegister(M6809Cpu::kRegisterA, &a);
    cpu->GetRegister(M6809Cpu::kRegisterA, buffer);
    EXPECT_EQ(buffer[0], 0x5C);
    EXPECT_EQ(buffer[1], 0xAA);
    cpu->GetRegister(9, buffer);
    EXPECT_EQ(buffer[0], 0x5C);
    const uint16_t bad = 0x1234;
    const M6809Registers before = M6809Registers::Read(*cpu);
    cpu->SetRegister(9, &bad);
    cpu->SetRegister(-1, &bad);
    EXPECT_EQ(M6809Registers::Read(*cpu), before);
    // Writing CC does not check the lines.
    cpu->SetInputLine(M6809Cpu::kIrqLine, 1);
    SetCC(0x00);
    EXPECT_EQ(PC(), 0x1000);
}

TEST_F(M6809Core, BusTrafficOfDirectStoresAndIndexedClear)
{
    const uint8_t dp = 0x32;
    cpu->SetRegister(M6809Cpu::kRegisterDP, &dp);
    Load(0x1000, {0x97, 0x40, 0x9F, 0x40, 0xA7, 0x84, 0x6F, 0x84});
    const uint16_t x = 0x3000;
    cpu->SetRegister(M6809Cpu::kRegisterX, &x);
    auto dataAccesses = [&]() {
        std::vector<M6809Access> out;
        for (const M6809Access& a : bus->log)
            if (a.address >= 0x2000)
                out.push_back(a);
        bus->log.clear();
        return out;
    };
    bus->log.clear();
    cpu->Execute(1); // STA <$40: one discarded read, then the write
    EXPECT_EQ(dataAccesses(), (std::vector<M6809Access>{{'r', 0x3240, 0}, {'w', 0x3240, 0}}));
    cpu->Execute(1); // STX <$40: reads both bytes
    EXPECT_EQ(dataAccesses(),
              (std::vector<M6809Access>{{'r', 0x3240, 0}, {'r', 0x3241, 0}, {'W', 0x3240, 0x3000}}));
    cpu->Execute(1); // STA ,X: no read
    EXPECT_EQ(dataAccesses(), (std::vector<M6809Access>{{'w', 0x3000, 0}}));
    cpu->Execute(1); // CLR ,X: no read
    EXPECT_EQ(dataAccesses(), (std::vector<M6809Access>{{'w', 0x3000, 0}}));
}
} // namespace
