// Flag results and data paths of the instruction set, against the published Z80 behaviour. Each case
// runs one instruction (or a short sequence) and checks A/HL and F as the core assembles it.

#include "Assets/Editor/EmulationCode/Code/Z80/Tests/Z80TestCpu.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Masks for the bits of F as the core assembles it. Bits 3 and 5 have no name, because the core
// keeps them clear.
constexpr uint8_t S = 0x80, Z = 0x40, H = 0x10, PV = 0x04, N = 0x02, CF = 0x01;

// Renders F from bit 7 down, a letter for a set bit and a dot for a clear one, so a failed
// comparison shows flags instead of a number: 0x54 (Z, H, P/V) becomes ".Z.H.P..". A stray bit 3
// or 5 would show as a dash and so fail the comparison too.
std::string Flags(uint8_t f)
{
    std::string text;
    const char* names = "SZ-H-PNC";
    for (int bit = 7; bit >= 0; --bit)
        text += (f >> bit) & 1 ? names[7 - bit] : '.';
    return text;
}

// One row of the table: the instruction bytes, A and F before the step, and A and F expected after
// it.
struct AluCase
{
    const char* name;
    std::initializer_list<uint8_t> code;
    uint8_t a;
    uint8_t fIn;
    uint8_t aOut;
    uint8_t fOut;
};

// The incoming flags are picked to tell kept flags from rewritten ones. RLCA of 0x81 starts with
// S, Z, P/V, H and N set: it must drop H and N, gain the carry from bit 7 and leave the other
// three alone.
TEST(Z80Instructions, EightBitArithmeticAndLogicFlags)
{
    const AluCase cases[] = {
        {"AND 0x0F with 0xF0", {0xE6, 0x0F}, 0xF0, 0, 0x00, Z | H | PV},
        {"OR 0x0F with 0xF0", {0xF6, 0x0F}, 0xF0, H | CF, 0xFF, S | PV},
        {"XOR 0xF0 with 0xF0", {0xEE, 0xF0}, 0xF0, H | CF, 0x00, Z | PV},
        {"XOR 0x01 with 0x00 (odd parity)", {0xEE, 0x01}, 0x00, 0, 0x01, 0},
        {"INC A 0x7F", {0x3C}, 0x7F, CF, 0x80, S | H | PV | CF},
        {"INC A 0xFF", {0x3C}, 0xFF, 0, 0x00, Z | H},
        {"DEC A 0x80", {0x3D}, 0x80, 0, 0x7F, H | PV | N},
        {"DEC A 0x01", {0x3D}, 0x01, CF, 0x00, Z | N | CF},
        {"DEC A 0x00", {0x3D}, 0x00, 0, 0xFF, S | H | N},
        {"ADD A,0x01 to 0x7F", {0xC6, 0x01}, 0x7F, 0, 0x80, S | H | PV},
        {"ADD A,0x01 to 0xFF", {0xC6, 0x01}, 0xFF, 0, 0x00, Z | H | CF},
        {"ADD A,0x80 to 0x80", {0xC6, 0x80}, 0x80, 0, 0x00, Z | PV | CF},
        {"ADC A,0x00 to 0xFF with carry", {0xCE, 0x00}, 0xFF, CF, 0x00, Z | H | CF},
        {"SUB 0x01 from 0x80", {0xD6, 0x01}, 0x80, 0, 0x7F, H | PV | N},
        {"SUB 0x01 from 0x00", {0xD6, 0x01}, 0x00, 0, 0xFF, S | H | N | CF},
        {"SBC A,0x00 from 0x00 with carry", {0xDE, 0x00}, 0x00, CF, 0xFF, S | H | N | CF},
        {"CP 0x42 with 0x42 keeps A", {0xFE, 0x42}, 0x42, 0, 0x42, Z | N},
        {"CP 0x43 with 0x42", {0xFE, 0x43}, 0x42, 0, 0x42, S | H | N | CF},
        {"NEG of 0x01", {0xED, 0x44}, 0x01, 0, 0xFF, S | H | N | CF},
        {"NEG of 0x80", {0xED, 0x44}, 0x80, 0, 0x80, S | PV | N | CF},
        {"NEG of 0x00", {0xED, 0x44}, 0x00, CF, 0x00, Z | N},
        {"CPL", {0x2F}, 0x5A, PV | CF, 0xA5, H | PV | N | CF},
        {"SCF", {0x37}, 0x00, H | N | Z, 0x00, Z | CF},
        {"CCF with carry set", {0x3F}, 0x00, CF | N, 0x00, H},
        {"CCF with carry clear", {0x3F}, 0x00, H, 0x00, CF},
        {"RLCA of 0x81", {0x07}, 0x81, S | Z | PV | H | N, 0x03, S | Z | PV | CF},
        {"RRCA of 0x01", {0x0F}, 0x01, 0, 0x80, CF},
        {"RLA of 0x80 with carry", {0x17}, 0x80, CF, 0x01, CF},
        {"RRA of 0x01 without carry", {0x1F}, 0x01, 0, 0x00, CF},
        {"RLC A (CB 07) of 0x80", {0xCB, 0x07}, 0x80, 0, 0x01, CF},
        {"SRA A of 0x81", {0xCB, 0x2F}, 0x81, 0, 0xC0, S | PV | CF},
        {"SLL A of 0x80", {0xCB, 0x37}, 0x80, 0, 0x01, CF},
        {"SRL A of 0x01", {0xCB, 0x3F}, 0x01, 0, 0x00, Z | PV | CF},
        {"BIT 7,A of 0x80 keeps S, P/V and C", {0xCB, 0x7F}, 0x80, PV | CF, 0x80, H | PV | CF},
        {"BIT 0,A of 0x80", {0xCB, 0x47}, 0x80, 0, 0x80, Z | H},
        // DAA: after 0x15 + 0x27 = 0x3C, after 0x90 + 0x90 = 0x20 carry (180), after 0x42 - 0x15 = 0x2D.
        {"DAA after 15 + 27 (low digit C: H set)", {0x27}, 0x3C, 0, 0x42, H | PV},
        {"DAA keeps an incoming carry (90 + 90 = 180)", {0x27}, 0x20, CF, 0x80, S | CF},
        {"DAA after 42 - 15 (H, N)", {0x27}, 0x2D, H | N, 0x27, PV | N},
        {"DAA after 0x99 + 0x01 = 0x9A", {0x27}, 0x9A, 0, 0x00, Z | H | PV | CF},
        {"DAA after 10 - 20 = 0xF0 with carry", {0x27}, 0xF0, N | CF, 0x90, S | PV | N | CF},
    };
    for (const AluCase& c : cases)
    {
        // A fresh core for each row keeps the registers and flags of one case out of the next.
        Z80TestCpu cpu;
        cpu.Load(0, c.code);
        cpu.A = c.a;
        cpu.F = c.fIn;
        cpu.Step();
        EXPECT_EQ(cpu.A, c.aOut) << c.name;
        EXPECT_EQ(Flags(cpu.F), Flags(c.fOut)) << c.name;
    }
}

// One row of the 16-bit table, where HL is the destination and the second operand is passed in BC.
struct WordCase
{
    const char* name;
    std::initializer_list<uint8_t> code;
    uint16_t hl;
    uint16_t operand; // BC
    uint8_t fIn;
    uint16_t hlOut;
    uint8_t fOut;
};

// H reports the carry out of bit 11, so 0x0FFF + 1 sets it. ADC and SBC judge Z on all 16 bits:
// 0x0100 + 0 has a zero low byte and must still leave Z clear, while ADD HL keeps the old S, Z and
// P/V.
TEST(Z80Instructions, SixteenBitArithmeticFlags)
{
    const WordCase cases[] = {
        {"ADD HL,BC carries from bit 11 and keeps S, Z, P/V", {0x09}, 0x0FFF, 0x0001, S | Z | PV | N, 0x1000,
         S | Z | H | PV},
        {"ADD HL,BC carries from bit 15", {0x09}, 0x8000, 0x8000, 0, 0x0000, CF},
        {"ADC HL,BC 0x7FFF + 0 + carry", {0xED, 0x4A}, 0x7FFF, 0x0000, CF, 0x8000, S | H | PV},
        {"ADC HL,BC to exactly 0x10000", {0xED, 0x4A}, 0xFFFF, 0x0001, 0, 0x0000, Z | H | CF},
        {"ADC HL,BC with a zero low byte is not zero", {0xED, 0x4A}, 0x0100, 0x0000, 0, 0x0100, 0},
        {"SBC HL,BC equal", {0xED, 0x42}, 0x1000, 0x1000, 0, 0x0000, Z | N},
        {"SBC HL,BC borrow", {0xED, 0x42}, 0x0000, 0x0001, 0, 0xFFFF, S | H | N | CF},
        {"SBC HL,BC overflow 0x8000 - 1", {0xED, 0x42}, 0x8000, 0x0001, 0, 0x7FFF, H | PV | N},
    };
    for (const WordCase& c : cases)
    {
        Z80TestCpu cpu;
        cpu.Load(0, c.code);
        cpu.HL = c.hl;
        // The high byte of the operand goes to B and the low byte to C, which is how the core
        // joins them into BC.
        cpu.B = c.operand >> 8;
        cpu.C = c.operand & 0xFF;
        cpu.F = c.fIn;
        cpu.Step();
        EXPECT_EQ(cpu.HL, c.hlOut) << c.name;
        EXPECT_EQ(Flags(cpu.F), Flags(c.fOut)) << c.name;
    }
}

TEST(Z80Instructions, PushAfShowsFWithBits3And5Clear)
{
    Z80TestCpu cpu;
    cpu.Load(0, {0x37, 0xF5, 0xF1, 0xF5}); // SCF; PUSH AF; POP AF; PUSH AF
    cpu.SP = 0x8000;
    cpu.A = 0x12;
    cpu.Step();
    cpu.Step();
    // With SP starting at 0x8000, PUSH AF leaves F at 0x7FFE and A at 0x7FFF. SCF set the carry,
    // so bit 0 must be there.
    EXPECT_EQ(cpu.memory[0x7FFE] & 0x01, 0x01);
    EXPECT_EQ(cpu.memory[0x7FFE] & 0x28, 0x00);
    EXPECT_EQ(cpu.memory[0x7FFF], 0x12);
    cpu.memory[0x7FFE] = 0xFF; // POP AF of 0xFF: every flag set, bits 3 and 5 dropped
    cpu.Step();
    cpu.Step();
    // The second push shows what survived the trip through the core's unpacked flags: 0xFF without
    // 0x28 is 0xD7.
    EXPECT_EQ(cpu.memory[0x7FFE], 0xD7);
}

// XOR A sets Z and even parity in the working set, the first exchange parks them, and SCF then
// acts on the other set. The second exchange must bring back A = 0 with its own flags, not the
// carry.
TEST(Z80Instructions, ExchangesKeepTheWorkingFlags)
{
    Z80TestCpu cpu;
    // XOR A (Z, P/V parity); EX AF,AF'; SCF; EX AF,AF'; PUSH AF
    cpu.Load(0, {0xAF, 0x08, 0x37, 0x08, 0xF5});
    cpu.SP = 0x8000;
    cpu.A = 0x77;
    cpu.altA = 0x66;
    for (int i = 0; i < 5; ++i)
        cpu.Step();
    EXPECT_EQ(cpu.memory[0x7FFF], 0x00);
    EXPECT_EQ(Flags(cpu.memory[0x7FFE]), Flags(Z | PV)) << "the flags of XOR A came back";
    EXPECT_EQ(cpu.altA, 0x66);
    // The unpacked flags hold the carry in bit 8, hence the mask 0x100 instead of bit 0.
    EXPECT_EQ(cpu.altFlags.carry & 0x100, 0x100) << "SCF went to the alternate set";
}

TEST(Z80Instructions, BlockTransferAndCompareFlags)
{
    Z80TestCpu cpu;
    cpu.Load(0, {0xED, 0xA0, 0xED, 0xA0, 0xED, 0xA1}); // LDI; LDI; CPI
    cpu.HL = 0x4000;
    cpu.D = 0x50;
    cpu.B = 0;
    cpu.C = 2;
    // H and N are set because LDI has to clear them; Z and C are set because it has to keep them.
    cpu.F = H | N | CF | Z;
    cpu.memory[0x4000] = 0xAA;
    cpu.memory[0x4001] = 0xBB;
    cpu.memory[0x4002] = 0x33;
    cpu.Step();
    EXPECT_EQ(cpu.memory[0x5000], 0xAA);
    EXPECT_EQ(Flags(cpu.F), Flags(Z | PV | CF)) << "BC = 1: P/V set, H = N = 0, others kept";
    cpu.Step();
    EXPECT_EQ(Flags(cpu.F), Flags(Z | CF)) << "BC = 0: P/V clear";
    // HL is left where the two LDI put it, at 0x4002, so CPI compares A with the 0x33 stored there
    // and moves on to 0x4003.
    cpu.A = 0x33;
    cpu.B = 0;
    cpu.C = 5;
    cpu.Step();
    EXPECT_EQ(Flags(cpu.F), Flags(Z | PV | N | CF)) << "CPI found: Z, N, P/V = BC != 0, C kept";
    EXPECT_EQ(cpu.HL, 0x4003);
}

// The match is the fourth byte. HL steps past it to 0x4004 and BC drops from 100 to 96, since the
// matching byte is counted as well.
TEST(Z80Instructions, CpirStopsOnTheMatch)
{
    Z80TestCpu cpu;
    cpu.Load(0, {0xED, 0xB1});
    cpu.HL = 0x4000;
    cpu.A = 0x7E;
    cpu.B = 0;
    cpu.C = 100;
    cpu.memory[0x4003] = 0x7E;
    // Three unfinished iterations (21 each) and the finishing one (16) cost 79: a slice of 76 ends at -3.
    EXPECT_EQ(cpu.RunSlice(76), -3);
    EXPECT_EQ(cpu.HL, 0x4004);
    EXPECT_EQ(cpu.B << 8 | cpu.C, 96);
    EXPECT_EQ(cpu.F & Z, Z);
}

// RLD moves the high digit of memory into A and the low digit of A into memory: 0x12 and 0x34
// become 0x13 and 0x42. RRD then reverses it, giving back the starting values.
TEST(Z80Instructions, RotateDigitsAndPortForms)
{
    Z80TestCpu cpu;
    // RLD; RRD; IN A,(0x05); OUT (C),A; IN B,(C)
    cpu.Load(0, {0xED, 0x6F, 0xED, 0x67, 0xDB, 0x05, 0xED, 0x79, 0xED, 0x40});
    cpu.HL = 0x4000;
    cpu.memory[0x4000] = 0x34;
    cpu.A = 0x12;
    cpu.Step();
    EXPECT_EQ(cpu.A, 0x13);
    EXPECT_EQ(cpu.memory[0x4000], 0x42);
    cpu.Step();
    EXPECT_EQ(cpu.A, 0x12);
    EXPECT_EQ(cpu.memory[0x4000], 0x34);

    cpu.portAnswer[0x05] = 0x99;
    cpu.portAnswer[0x22] = 0x00;
    // A and B hold values that would show up in the recorded port if either were used as its upper
    // half; with B = 0x11, for instance, OUT (C),A would record 0x1122.
    cpu.A = 0xF0;
    cpu.C = 0x22;
    cpu.B = 0x11;
    cpu.Step();
    ASSERT_EQ(cpu.portReads.size(), 1u);
    EXPECT_EQ(cpu.portReads[0], 0x05) << "IN A,(n) passes n whatever A holds";
    EXPECT_EQ(cpu.A, 0x99);
    cpu.Step();
    ASSERT_EQ(cpu.portWrites.size(), 1u);
    EXPECT_EQ(cpu.portWrites[0].address, 0x22) << "OUT (C),A passes C only";
    EXPECT_EQ(cpu.portWrites[0].value, 0x99);
    // Only the carry is set beforehand, so its presence afterwards proves that IN B,(C) kept it
    // while working out the other flags.
    cpu.F = CF;
    cpu.Step();
    EXPECT_EQ(cpu.B, 0x00);
    EXPECT_EQ(Flags(cpu.F), Flags(Z | PV | CF)) << "IN r,(C): S, Z, parity from the byte, C kept";
}

// Execute works on local copies of A, F, HL and PC, so this checks that they reach the fields
// before the write hook runs.
TEST(Z80Instructions, HooksSeeCurrentRegisters)
{
    struct Seen : Z80TestCpu
    {
        void OnMemoryWrite(int address, int value) override
        {
            a = A;
            f = F;
            hl = HL;
            pc = PC;
        }
        uint8_t a = 0, f = 0;
        uint16_t hl = 0, pc = 0;
    } cpu;
    cpu.Load(0x0100, {0xC6, 0x01, 0x23, 0x77}); // ADD A,1; INC HL; LD (HL),A
    cpu.PC = 0x0100;
    cpu.A = 0xFF;
    cpu.HL = 0x3FFF;
    // The counter goes 14, 7, 1 and then -6. The third instruction still starts because 1 is not
    // negative.
    cpu.RunSlice(14); // 7 + 6 + 7 cycles
    EXPECT_EQ(cpu.a, 0x00);
    EXPECT_EQ(Flags(cpu.f), Flags(Z | H | CF));
    EXPECT_EQ(cpu.hl, 0x4000);
    // PC shows the address of the writing instruction: ADD takes two bytes at 0x0100 and INC HL
    // one at 0x0102.
    EXPECT_EQ(cpu.pc, 0x0103);
    EXPECT_EQ(cpu.memory[0x4000], 0x00);
}

// The displacement is signed and the sum wraps at 16 bits: 0x0000 - 1 gives 0xFFFF, and 0xFFF0 +
// 0x7F gives 0x006F.
TEST(Z80Instructions, IndexedFormsWrapTheDisplacement)
{
    Z80TestCpu cpu;
    // LD (IX-1),0x5A; LD A,(IY+0x7F); INC (IX-1)
    cpu.Load(0, {0xDD, 0x36, 0xFF, 0x5A, 0xFD, 0x7E, 0x7F, 0xDD, 0x34, 0xFF});
    cpu.IX = 0x0000;
    cpu.IY = 0xFFF0;
    cpu.memory[0x006F] = 0x77;
    cpu.Step();
    EXPECT_EQ(cpu.memory[0xFFFF], 0x5A);
    cpu.Step();
    EXPECT_EQ(cpu.A, 0x77);
    cpu.Step();
    EXPECT_EQ(cpu.memory[0xFFFF], 0x5B);
}
} // namespace
