// Per-instruction tables. Expected values are worked out by hand from the published TMS34010
// instruction descriptions; the encodings are hand-assembled (assembly in each row's name).
// Rows marked "core:" expect a documented difference of this core from the published chip.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010TestRig.h"

namespace
{
// The index is a slot of cpu.registers, not a register number from an opcode. A15 and B15 share
// the slot SP, while B15Slot is a separate cell that the MPYS B0,B14 row shows being written.
struct RegValue
{
    int index;
    uint32_t value;
};

// Flags as four digits in the order N C Z V.
void SetFlags(Tms34010Cpu& cpu, const char* nczv)
{
    // The string must have at least four characters; anything but '1' clears the flag. The flags
    // live in their own fields, so the rest of the status is left as it was.
    cpu.flagN = nczv[0] == '1';
    cpu.flagC = nczv[1] == '1';
    cpu.flagZ = nczv[2] == '1';
    cpu.flagV = nczv[3] == '1';
}

std::string Flags(const Tms34010Cpu& cpu)
{
    // The result has the same N C Z V order that SetFlags reads, so a failed comparison prints
    // both sides in the form used by the tables.
    std::string s;
    for (uint32_t f : {cpu.flagN, cpu.flagC, cpu.flagZ, cpu.flagV})
        s += f ? '1' : '0';
    return s;
}

// One row of the arithmetic table, run by RunCase. A row lists only what differs from a cleared
// processor, and a register missing from the after list must keep the value it had before the
// instruction.
struct InstructionCase
{
    const char* name;
    std::vector<uint16_t> code;
    std::vector<RegValue> before;
    // Often chosen opposite to the expected result, so that a flag the instruction fails to write,
    // or wrongly writes, shows up. The AND row goes from 1101 to 1111 because only Z may change.
    const char* flagsBefore;
    // An empty list means that no register may change, as in the BTST rows.
    std::vector<RegValue> after;
    const char* flagsAfter;
    int cost;        // budget units, the one of every instruction included
    int words;       // instruction length: where the program counter ends
    // With -1 the sizes come from the status 0x10 that RunCase loads: field 0 is 16 bits, and
    // field 1 has the code 0, which stands for 32 bits. Bit 5 of the value is the sign-extension
    // flag, so 0x08 is 8 bits without it.
    int fieldSize0;  // 6-bit FS0/FE0 to set first, or -1
    int fieldSize1;
};

// In two-register rows the source number sits in bits 5-8 and the destination in bits 0-3: 0x5823
// is 0x5800 + (1 << 5) + 3, DIVS A1,A3. Long immediates store the low word first, so 0x5678,
// 0x1234 is 0x12345678. Right shifts by a constant store the negated count: SRA 1 has 31 in its K
// field, giving 0x2800 + (31 << 5) = 0x2BE0. A 64-bit value in A2:A3 has its high half in A2;
// after a division A2 holds the quotient and A3 the remainder.
const InstructionCase kArithmeticCases[] = {
    {"ADD A1,A0 signed overflow", {0x4020}, {{A0, 0x7FFFFFFF}, {A1, 1}}, "0000", {{A0, 0x80000000}}, "1001", 1, 1, -1, -1},
    {"ADD A1,A0 carry out", {0x4020}, {{A0, 0xFFFFFFFF}, {A1, 1}}, "0000", {{A0, 0}}, "0110", 1, 1, -1, -1},
    {"ADDC A1,A0 adds carry", {0x4220}, {{A0, 1}, {A1, 2}}, "0100", {{A0, 4}}, "0000", 1, 1, -1, -1},
    {"SUB A1,A0 borrow", {0x4420}, {{A0, 0}, {A1, 1}}, "0000", {{A0, 0xFFFFFFFF}}, "1100", 1, 1, -1, -1},
    {"SUB A1,A0 signed overflow", {0x4420}, {{A0, 0x80000000}, {A1, 1}}, "0000", {{A0, 0x7FFFFFFF}}, "0001", 1, 1, -1, -1},
    {"SUBB A1,A0 subtracts borrow", {0x4620}, {{A0, 5}, {A1, 2}}, "0100", {{A0, 2}}, "0000", 1, 1, -1, -1},
    {"CMP A1,A0 is A0 - A1", {0x4820}, {{A0, 3}, {A1, 5}}, "0000", {{A0, 3}, {A1, 5}}, "1100", 1, 1, -1, -1},
    {"AND A1,A0 sets only Z", {0x5020}, {{A0, 0xF0F0}, {A1, 0x0F0F}}, "1101", {{A0, 0}}, "1111", 1, 1, -1, -1},
    {"ANDN A1,A0", {0x5220}, {{A0, 0xFF}, {A1, 0x0F}}, "0010", {{A0, 0xF0}}, "0000", 1, 1, -1, -1},
    {"OR A1,A0", {0x5420}, {{A0, 0xF0}, {A1, 0x0F}}, "0000", {{A0, 0xFF}}, "0000", 1, 1, -1, -1},
    {"XOR A1,A0", {0x5620}, {{A0, 0xFF}, {A1, 0xFF}}, "0000", {{A0, 0}}, "0010", 1, 1, -1, -1},
    {"BTST A1,A0 bit 8 set", {0x4A20}, {{A0, 0x100}, {A1, 8}}, "0010", {}, "0000", 2, 1, -1, -1},
    {"core: BTST A1,A0 with A1 = 40 tests as 0 (the chip would test bit 8)", {0x4A20}, {{A0, 0x100}, {A1, 40}}, "0000", {}, "0010", 2, 1, -1, -1},
    {"BTST 3,A0 set", {0x1F80}, {{A0, 8}}, "0010", {}, "0000", 1, 1, -1, -1},
    {"BTST 3,A0 clear", {0x1F80}, {{A0, 0}}, "0000", {}, "0010", 1, 1, -1, -1},
    {"MOVE A1,A0", {0x4C20}, {{A1, 0x80000000}}, "0101", {{A0, 0x80000000}}, "1100", 1, 1, -1, -1},
    {"MOVE A1,B0 (other file)", {0x4E20}, {{A1, 0x1234}}, "0000", {{B0, 0x1234}, {A0, 0}}, "0000", 1, 1, -1, -1},
    {"ADDK 1,B15 (register field 31) adds to A15", {0x103F}, {{SP, 7}}, "0000", {{SP, 8}, {B15Slot, 0}}, "0000", 1, 1, -1, -1},
    {"MOVE B1,A15 reaches SP", {0x4E3F}, {{B1, 0x5678}}, "0000", {{SP, 0x5678}}, "0000", 1, 1, -1, -1},
    {"ADDK 32,A0 (K field 0)", {0x1000}, {{A0, 1}}, "0000", {{A0, 33}}, "0000", 1, 1, -1, -1},
    {"SUBK 1,A0 borrow", {0x1420}, {{A0, 0}}, "0000", {{A0, 0xFFFFFFFF}}, "1100", 1, 1, -1, -1},
    {"MOVK 5,A0 leaves flags", {0x18A0}, {}, "1111", {{A0, 5}}, "1111", 1, 1, -1, -1},
    {"ADDI -2,A0 (word)", {0x0B00, 0xFFFE}, {{A0, 1}}, "0000", {{A0, 0xFFFFFFFF}}, "1000", 2, 2, -1, -1},
    {"ADDI 0x12345678,A0 (long)", {0x0B20, 0x5678, 0x1234}, {{A0, 0x10}}, "0000", {{A0, 0x12345688}}, "0000", 3, 3, -1, -1},
    {"CMPI 1,A0 (stored complemented 0xFFFE)", {0x0B40, 0xFFFE}, {{A0, 1}}, "0000", {{A0, 1}}, "0010", 2, 2, -1, -1},
    {"CMPI 0x10000,A0 (long)", {0x0B60, 0xFFFF, 0xFFFE}, {{A0, 0x10000}}, "0000", {}, "0010", 3, 3, -1, -1},
    {"ANDI 0xFF00,A0", {0x0B80, 0x00FF, 0xFFFF}, {{A0, 0x1234}}, "0000", {{A0, 0x1200}}, "0000", 3, 3, -1, -1},
    {"ORI 0x0F000000,A0", {0x0BA0, 0x0000, 0x0F00}, {{A0, 1}}, "0000", {{A0, 0x0F000001}}, "0000", 3, 3, -1, -1},
    {"XORI 0xFFFFFFFF,A0", {0x0BC0, 0xFFFF, 0xFFFF}, {{A0, 0}}, "0010", {{A0, 0xFFFFFFFF}}, "0000", 3, 3, -1, -1},
    {"SUBI 3,A0 (word)", {0x0BE0, 0xFFFC}, {{A0, 10}}, "0000", {{A0, 7}}, "0000", 2, 2, -1, -1},
    {"SUBI 0x10000,A0 (long)", {0x0D00, 0xFFFF, 0xFFFE}, {{A0, 0x10000}}, "0000", {{A0, 0}}, "0010", 3, 3, -1, -1},
    {"MOVI -1,A0 (word)", {0x09C0, 0xFFFF}, {}, "0011", {{A0, 0xFFFFFFFF}}, "1000", 2, 2, -1, -1},
    {"MOVI 0x80000000,A0 (long)", {0x09E0, 0x0000, 0x8000}, {}, "0000", {{A0, 0x80000000}}, "1000", 3, 3, -1, -1},
    {"ABS A0 of -5", {0x0380}, {{A0, 0xFFFFFFFB}}, "0000", {{A0, 5}}, "0000", 1, 1, -1, -1},
    {"ABS A0 of 5: N tells the negation is negative", {0x0380}, {{A0, 5}}, "0000", {{A0, 5}}, "1000", 1, 1, -1, -1},
    {"ABS A0 of 0x80000000 stays, V", {0x0380}, {{A0, 0x80000000}}, "0000", {{A0, 0x80000000}}, "1001", 1, 1, -1, -1},
    {"NEG A0 of 1", {0x03A0}, {{A0, 1}}, "0000", {{A0, 0xFFFFFFFF}}, "1100", 1, 1, -1, -1},
    {"NEG A0 of 0x80000000 overflows", {0x03A0}, {{A0, 0x80000000}}, "0000", {{A0, 0x80000000}}, "1101", 1, 1, -1, -1},
    {"NEGB A0 of 0 with borrow", {0x03C0}, {{A0, 0}}, "0100", {{A0, 0xFFFFFFFF}}, "1100", 1, 1, -1, -1},
    {"NOT A0", {0x03E0}, {{A0, 0}}, "0010", {{A0, 0xFFFFFFFF}}, "0000", 1, 1, -1, -1},
    {"LMO A1,A0 of 1", {0x6A20}, {{A1, 1}}, "0010", {{A0, 31}}, "0000", 1, 1, -1, -1},
    {"LMO A1,A0 of 0x80000000", {0x6A20}, {{A1, 0x80000000}, {A0, 7}}, "0000", {{A0, 0}}, "0000", 1, 1, -1, -1},
    {"LMO A1,A0 of 0", {0x6A20}, {{A1, 0}, {A0, 7}}, "0000", {{A0, 0}}, "0010", 1, 1, -1, -1},
    {"SEXT A0,0 with field 0 of 8 bits", {0x0500}, {{A0, 0x80}}, "0000", {{A0, 0xFFFFFF80}}, "1000", 1, 1, 0x08, -1},
    {"SEXT A0,1 with field 1 of 4 bits", {0x0700}, {{A0, 0x37}}, "0000", {{A0, 7}}, "0000", 1, 1, -1, 0x04},
    {"ZEXT A0,0 with field 0 of 8 bits", {0x0520}, {{A0, 0xFFFFFF80}}, "0000", {{A0, 0x80}}, "0000", 1, 1, 0x08, -1},
    {"ZEXT A0,1 to zero", {0x0720}, {{A0, 0xFF00}}, "0000", {{A0, 0}}, "0010", 1, 1, -1, 0x08},

    {"SLA 1,A0 sign change", {0x2020}, {{A0, 0x40000000}}, "0000", {{A0, 0x80000000}}, "1001", 3, 1, -1, -1},
    {"SLA 0,A0 clears C and V", {0x2000}, {{A0, 0x40000000}}, "0101", {{A0, 0x40000000}}, "0000", 3, 1, -1, -1},
    {"SLA A1,A0 with A1 = 33 shifts by 1", {0x6020}, {{A0, 0xC0000001}, {A1, 33}}, "0000", {{A0, 0x80000002}}, "1100", 3, 1, -1, -1},
    {"SLL 4,A0", {0x2480}, {{A0, 0x12345678}}, "0000", {{A0, 0x23456780}}, "0100", 1, 1, -1, -1},
    {"SLL A1,A0 by 0 clears C", {0x6220}, {{A0, 0x12345678}, {A1, 32}}, "0100", {{A0, 0x12345678}}, "0000", 1, 1, -1, -1},
    {"SRA 1,A0 (K field 31)", {0x2BE0}, {{A0, 0x80000001}}, "0000", {{A0, 0xC0000000}}, "1100", 1, 1, -1, -1},
    {"SRA with K field 0 does not shift", {0x2800}, {{A0, 0x80000001}}, "0100", {{A0, 0x80000001}}, "1000", 1, 1, -1, -1},
    {"SRA A1,A0 with A1 = -4", {0x6420}, {{A0, 0x80000010}, {A1, 0xFFFFFFFC}}, "0000", {{A0, 0xF8000001}}, "1000", 1, 1, -1, -1},
    {"SRL 4,A0 (K field 28)", {0x2F80}, {{A0, 0x12345678}}, "0000", {{A0, 0x01234567}}, "0100", 1, 1, -1, -1},
    {"SRL A1,A0 with A1 = -31", {0x6620}, {{A0, 0x80000000}, {A1, 0xFFFFFFE1}}, "0000", {{A0, 1}}, "0000", 1, 1, -1, -1},
    {"RL 4,A0", {0x3080}, {{A0, 0x12345678}}, "0000", {{A0, 0x23456781}}, "0100", 1, 1, -1, -1},
    {"RL 0,A0 sets C from bit 0", {0x3000}, {{A0, 0x12345679}}, "0000", {{A0, 0x12345679}}, "0100", 1, 1, -1, -1},
    {"RL A1,A0 by 31", {0x6820}, {{A0, 0x00000002}, {A1, 31}}, "0000", {{A0, 1}}, "0100", 1, 1, -1, -1},

    {"MPYS A0,A2 of -2 x 3 into A2:A3", {0x5C02}, {{A2, 0xFFFFFFFE}, {A0, 3}}, "0000", {{A2, 0xFFFFFFFF}, {A3, 0xFFFFFFFA}}, "1000", 21, 1, -1, -1},
    {"MPYS A0,A2 with FS1 = 8 multiplies by -1", {0x5C02}, {{A2, 5}, {A0, 0xFF}}, "0000", {{A2, 0xFFFFFFFF}, {A3, 0xFFFFFFFB}}, "1000", 21, 1, -1, 0x08},
    {"MPYS A0,A3 (odd: low half only)", {0x5C03}, {{A3, 7}, {A0, 0xFFFFFFFD}}, "0101", {{A3, 0xFFFFFFEB}, {A4, 0}}, "1101", 21, 1, -1, -1},
    {"MPYU A0,A2 of 0x10000 squared", {0x5E02}, {{A2, 0x10000}, {A0, 0x10000}}, "0010", {{A2, 1}, {A3, 0}}, "0000", 21, 1, -1, -1},
    {"MPYS B0,B14 puts the low half in the unused B15 slot", {0x5C1E}, {{B14, 2}, {B0, 3}}, "0000", {{B14, 0}, {B15Slot, 6}, {SP, 0}}, "0000", 21, 1, -1, -1},
    {"DIVS A1,A3 of -7 by 2", {0x5823}, {{A3, 0xFFFFFFF9}, {A1, 2}}, "0011", {{A3, 0xFFFFFFFD}}, "1000", 41, 1, -1, -1},
    {"DIVS A1,A2 of 64-bit -7 by 2", {0x5822}, {{A2, 0xFFFFFFFF}, {A3, 0xFFFFFFF9}, {A1, 2}}, "0000", {{A2, 0xFFFFFFFD}, {A3, 0xFFFFFFFF}}, "1000", 41, 1, -1, -1},
    {"DIVS A1,A3 by 0 sets V, leaves A3", {0x5823}, {{A3, 9}, {A1, 0}}, "1010", {{A3, 9}}, "0001", 41, 1, -1, -1},
    {"DIVS A1,A2 quotient past 32 bits sets V (mended)", {0x5822}, {{A2, 1}, {A3, 0}, {A1, 1}}, "0000", {{A2, 0}, {A3, 0}}, "0011", 41, 1, -1, -1},
    {"DIVS A1,A3 of -2^31 by -1 overflows (mended)", {0x5823}, {{A3, 0x80000000}, {A1, 0xFFFFFFFF}}, "0000", {{A3, 0x80000000}}, "1001", 41, 1, -1, -1},
    {"DIVU A1,A3 of 100 by 7", {0x5A23}, {{A3, 100}, {A1, 7}}, "1001", {{A3, 14}}, "1000", 41, 1, -1, -1},
    {"DIVU A1,A2 of 0x100000005 by 2", {0x5A22}, {{A2, 1}, {A3, 5}, {A1, 2}}, "1000", {{A2, 0x80000002}, {A3, 1}}, "1000", 41, 1, -1, -1},
    {"DIVU A1,A2 quotient past 32 bits sets V (mended)", {0x5A22}, {{A2, 2}, {A3, 0}, {A1, 1}}, "0000", {{A2, 0}, {A3, 0}}, "0011", 41, 1, -1, -1},
    {"MODU A1,A0 of 100 by 7", {0x6E20}, {{A0, 100}, {A1, 7}}, "0011", {{A0, 2}}, "0000", 39, 1, -1, -1},
    {"MODU A1,A0 by 0", {0x6E20}, {{A0, 100}, {A1, 0}}, "0010", {{A0, 100}}, "0001", 7, 1, -1, -1},

    {"ADDXY A1,A0: halves wrap, N from X = 0, C from Y sign", {0xE020}, {{A0, 0x7FFF0000}, {A1, 0x00010001}}, "0000", {{A0, 0x80000001}}, "0100", 1, 1, -1, -1},
    {"ADDXY A1,A0 to zero X and Y", {0xE020}, {{A0, 0x0001FFFF}, {A1, 0xFFFF0001}}, "0000", {{A0, 0}}, "1010", 1, 1, -1, -1},
    {"core: SUBXY A1,A0 flags as ADDXY (sign of each difference)", {0xE220}, {{A0, 0x00030002}, {A1, 0x00050001}}, "0000", {{A0, 0xFFFE0001}}, "0100", 1, 1, -1, -1},
    {"CMPXY A1,A0 equal X sets N, equal Y sets Z", {0xE420}, {{A0, 0x00070003}, {A1, 0x00070003}}, "0000", {{A0, 0x00070003}}, "1010", 3, 1, -1, -1},
    {"MOVX A1,A0", {0xEC20}, {{A0, 0x11112222}, {A1, 0x33334444}}, "0000", {{A0, 0x11114444}}, "0000", 1, 1, -1, -1},
    {"MOVY A1,A0", {0xEE20}, {{A0, 0x11112222}, {A1, 0x33334444}}, "0000", {{A0, 0x33332222}}, "0000", 1, 1, -1, -1},
};

// Each case gets its own 256-bit slot of one program, so one processor serves the whole table.
void RunCase(Tms34010Rig& rig, uint32_t slot, const InstructionCase& c)
{
    // Adds the row's name to the failures reported until RunCase returns; without it a failed
    // check would not tell which row it belongs to.
    SCOPED_TRACE(c.name);
    Tms34010Cpu& cpu = *rig.cpu;
    // The processor is shared by the whole table, so whatever the previous row left in the
    // registers must go first.
    std::memset(cpu.registers, 0, sizeof(cpu.registers));
    cpu.SetStatus(0x00000010);
    // A failed jump leaves only RunCase, because ASSERT returns from the current function; the
    // loop in the test then goes on with the next row.
    ASSERT_TRUE(cpu.JumpTo(slot));
    // Far above the dearest row of the table, 41 units for a division, so no row uses up the
    // budget.
    cpu.scanlineBudget = 1000;
    for (const RegValue& r : c.before)
        cpu.registers[r.index] = r.value;
    // The field sizes and then the flags are set after SetStatus, so that the row's own values are
    // the ones the instruction sees.
    if (c.fieldSize0 >= 0)
        cpu.SetFieldSize0((uint32_t)c.fieldSize0);
    if (c.fieldSize1 >= 0)
        cpu.SetFieldSize1((uint32_t)c.fieldSize1);
    SetFlags(cpu, c.flagsBefore);
    // The expected state is a copy of the registers taken after the row's inputs are in place,
    // with the after list laid over it. All 32 slots can then be compared, which also catches a
    // write to a register the row doesn't mention: the odd MPYS row would fail if the high half
    // went anywhere.
    uint32_t expected[32];
    std::memcpy(expected, cpu.registers, sizeof(expected));
    for (const RegValue& r : c.after)
        expected[r.index] = r.value;

    EXPECT_EQ(rig.Step(), c.cost);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(cpu.registers[i], expected[i]) << "register index " << i;
    EXPECT_EQ(Flags(cpu), c.flagsAfter) << "flags N C Z V";
    // Addresses count bits and an instruction word has 16 of them, so the three-word ANDI row must
    // end at slot + 48.
    EXPECT_EQ(cpu.GetPc(), slot + 16u * (uint32_t)c.words);
}
}

TEST(Tms34010Instructions, ArithmeticLogicShiftsMultiplyDivideAndXY)
{
    Tms34010Rig rig;
    const int count = (int)(sizeof(kArithmeticCases) / sizeof(kArithmeticCases[0]));
    // A slot is 0x100 bits, or 16 instruction words, so the 0x10000-bit program holds at most 256
    // rows. A table that outgrows it stops here, before any word is placed out of range.
    ASSERT_LE(count * 0x100, 0x10000);
    // Place gets one word at a time because the code is a vector of varying length; word w of row
    // i goes to bit address 0x100 * i + 16 * w within the program.
    for (int i = 0; i < count; ++i)
        for (size_t w = 0; w < kArithmeticCases[i].code.size(); ++w)
            rig.Place(Tms34010Rig::kSmallBase + 0x100 * (uint32_t)i + 16 * (uint32_t)w, {kArithmeticCases[i].code[w]});
    rig.Start(Tms34010Rig::kSmallBase);
    for (int i = 0; i < count; ++i)
        RunCase(rig, Tms34010Rig::kSmallBase + 0x100 * (uint32_t)i, kArithmeticCases[i]);
}

namespace
{
// Absolute targets in the tables are written out as numbers and rely on this base being
// 0xFFFF0000: the words 0x0100, 0xFFFF of the JAUC row must land on kBase + 0x100.
const uint32_t kBase = Tms34010Rig::kSmallBase;

// One row of the program-flow table. Unlike InstructionCase it has no expected flags, so the SETC
// and CLRC rows check only the cost and the program counter.
struct FlowCase
{
    const char* name;
    std::vector<uint16_t> code;
    std::vector<RegValue> before;
    const char* flagsBefore;
    // Relative jumps count words from the end of the instruction. A short +2 gives kBase + 16 +
    // 32, while the two-word form with +16 gives kBase + 32 + 256.
    uint32_t expectedPc;
    int cost;
    // Only these registers are compared. A register that changes without being listed here goes
    // unnoticed, in contrast to the arithmetic table.
    std::vector<RegValue> after;
};

// The stack sits in RAM; a call pushes the return address at SP - 32.
const uint32_t kStack = 0x01010000;

// DSJS keeps its distance in bits 5-9 and its direction in bit 10. 0x3C20 goes back one word from
// the next address, which is the instruction itself, so the whole loop is run in one step: 100
// rounds of 3 units cost 300. Taken jumps that need an extension word cost one unit more than
// untaken ones in the JAcc and DSJ rows, but the JRcc rows cost the same either way.
const FlowCase kFlowCases[] = {
    {"JRUC +2 (short)", {0xC002}, {}, "0000", kBase + 16 + 32, 2, {}},
    {"JREQ +2 not taken", {0xCA02}, {}, "0000", kBase + 16, 2, {}},
    {"JREQ +2 taken", {0xCA02}, {}, "0010", kBase + 48, 2, {}},
    {"JRUC -1 (0xC0FF) jumps to itself", {0xC0FF}, {}, "0000", kBase, 2, {}},
    {"JRUC long +16 words", {0xC000, 0x0010}, {}, "0000", kBase + 32 + 256, 3, {}},
    {"JRNE long not taken skips its word", {0xCB00, 0x0010}, {}, "0010", kBase + 32, 3, {}},
    {"JAUC to 0xFFFF0100", {0xC080, 0x0100, 0xFFFF}, {}, "0000", kBase + 0x100, 4, {}},
    {"JAEQ not taken", {0xCA80, 0x0100, 0xFFFF}, {}, "0000", kBase + 48, 3, {}},
    {"JAEQ taken", {0xCA80, 0x0100, 0xFFFF}, {}, "0010", kBase + 0x100, 4, {}},
    {"JAUC below the program window goes on and costs 4", {0xC080, 0x0000, 0x0100}, {}, "0000", kBase + 48, 4, {}},
    {"JRHI short taken (C = 0, Z = 0)", {0xC302}, {}, "0000", kBase + 48, 2, {}},
    {"JRLS short taken on C", {0xC202}, {}, "0100", kBase + 48, 2, {}},
    {"JRLT taken when N differs from V", {0xC402}, {}, "1000", kBase + 48, 2, {}},
    {"JRGE not taken when N differs from V", {0xC502}, {}, "0001", kBase + 16, 2, {}},
    {"JRLE taken on Z", {0xC602}, {}, "0010", kBase + 48, 2, {}},
    {"JRGT not taken on Z", {0xC702}, {}, "0010", kBase + 16, 2, {}},
    {"JRP taken when N = 0 and Z = 0", {0xC102}, {}, "0100", kBase + 48, 2, {}},
    {"JRV taken on V", {0xCC02}, {}, "0001", kBase + 48, 2, {}},
    {"JRNV not taken on V", {0xCD02}, {}, "0001", kBase + 16, 2, {}},
    {"JRN taken on N", {0xCE02}, {}, "1000", kBase + 48, 2, {}},
    {"JRNN taken when N = 0", {0xCF02}, {}, "0000", kBase + 48, 2, {}},
    {"JRC taken on C", {0xC802}, {}, "0100", kBase + 48, 2, {}},
    {"JRNC not taken on C", {0xC902}, {}, "0100", kBase + 16, 2, {}},
    {"JUMP A0 clears the low four bits", {0x0160}, {{A0, kBase + 0x10F}}, "0000", kBase + 0x100, 2, {}},
    {"DSJ A0 with A0 = 1 falls through", {0x0D80, 0x0010}, {{A0, 1}}, "0000", kBase + 32, 2, {{A0, 0}}},
    {"DSJ A0 with A0 = 2 jumps", {0x0D80, 0x0010}, {{A0, 2}}, "0000", kBase + 32 + 256, 3, {{A0, 1}}},
    {"DSJEQ A0 with Z = 0 leaves A0", {0x0DA0, 0x0010}, {{A0, 2}}, "0000", kBase + 32, 2, {{A0, 2}}},
    {"DSJEQ A0 with Z = 1 jumps", {0x0DA0, 0x0010}, {{A0, 2}}, "0010", kBase + 32 + 256, 3, {{A0, 1}}},
    {"DSJNE A0 with Z = 0 jumps", {0x0DC0, 0xFFFE}, {{A0, 5}}, "0000", kBase, 3, {{A0, 4}}},
    {"DSJS A0 +2 forward", {0x3840}, {{A0, 5}}, "0000", kBase + 16 + 32, 3, {{A0, 4}}},
    {"DSJS A0 onto itself with A0 = 100 charges the whole loop", {0x3C20}, {{A0, 100}}, "0000", kBase + 16, 300, {{A0, 0}}},
    {"DSJS A0 onto itself with A0 = 0 gives 3 units back", {0x3C20}, {{A0, 0}}, "0000", kBase + 16, 0, {{A0, 0}}},
    {"DSJS A0 backward 3", {0x0300, 0x0300, 0x3C60}, {{A0, 2}}, "0000", kBase, 3, {{A0, 1}}},
    {"CALLA pushes the address after its words", {0x0D5F, 0x0200, 0xFFFF}, {{SP, kStack}}, "0000", kBase + 0x200, 5, {{SP, kStack - 32}}},
    {"CALLR +4 words", {0x0D3F, 0x0004}, {{SP, kStack}}, "0000", kBase + 32 + 64, 4, {{SP, kStack - 32}}},
    {"CALL A0", {0x0920}, {{SP, kStack}, {A0, kBase + 0x300}}, "0000", kBase + 0x300, 2, {{SP, kStack - 32}}},
    {"GETPC A0 gives the next address", {0x0140}, {}, "0000", kBase + 16, 1, {{A0, kBase + 16}}},
    {"EXGPC A0", {0x0120}, {{A0, kBase + 0x400}}, "0000", kBase + 0x400, 2, {{A0, kBase + 16}}},
    {"EXGPC A0 outside the window keeps running, A0 still exchanged", {0x0120}, {{A0, 0x01000000}}, "0000", kBase + 16, 2, {{A0, kBase + 16}}},
    {"REV A0", {0x0020}, {}, "0000", kBase + 16, 1, {{A0, 8}}},
    {"NOP", {0x0300}, {}, "0000", kBase + 16, 1, {}},
    {"SETC", {0x0DE0}, {}, "0000", kBase + 16, 1, {}},
    {"CLRC", {0x0320}, {}, "0100", kBase + 16, 1, {}},
    {"PUSHST", {0x01E0}, {{SP, kStack}}, "1000", kBase + 16, 3, {{SP, kStack - 32}}},
    {"DINT", {0x0360}, {}, "0000", kBase + 16, 3, {}},
    {"EINT", {0x0D60}, {}, "0000", kBase + 16, 3, {}},
};
}

TEST(Tms34010Instructions, ProgramFlowInsideRom)
{
    for (const FlowCase& c : kFlowCases)
    {
        SCOPED_TRACE(c.name);
        // A fresh rig for each row, since every row puts its code at the same address, kBase.
        Tms34010Rig rig;
        for (size_t i = 0; i < c.code.size(); ++i)
            rig.Place(kBase + 16 * (uint32_t)i, {c.code[i]});
        Tms34010Cpu& cpu = rig.Start(kBase);
        cpu.scanlineBudget = 1000;
        for (const RegValue& r : c.before)
            cpu.registers[r.index] = r.value;
        SetFlags(cpu, c.flagsBefore);
        // Leading NOPs pad rows whose instruction jumps backward; they run first.
        while (c.code.size() > 1 && c.code[(cpu.GetPc() - kBase) / 16] == 0x0300)
            rig.Step();
        // The size test in the loop above keeps the one-word NOP row from being skipped, so its
        // own cost is measured here. In the DSJS backward row two NOPs run first; the jump then
        // counts from kBase + 48, and three words back is kBase.
        int cost = rig.Step();
        EXPECT_EQ(cpu.GetPc(), c.expectedPc);
        EXPECT_EQ(cost, c.cost);
        for (const RegValue& r : c.after)
            EXPECT_EQ(cpu.registers[r.index], r.value) << "register index " << r.index;
    }
}

TEST(Tms34010Instructions, CallsPushReturnAddressesAndReturnsRestoreThem)
{
    Tms34010Rig rig;
    rig.Place(kBase, {0x0D5F, 0x0100, 0xFFFF});   // CALLA 0xFFFF0100
    rig.Place(kBase + 0x100, {0x0962});           // RETS 2
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.scanlineBudget = 1000;
    cpu.registers[SP] = kStack;
    EXPECT_EQ(rig.Step(), 5);
    // CALLA takes three words, so the return address is kBase + 48, stored in the 32 bits just
    // below the old stack pointer.
    EXPECT_EQ(cpu.ReadLong(kStack - 32), kBase + 48);
    // RETS is placed only at the call's target, so this step also shows that the call arrived
    // there.
    EXPECT_EQ(rig.Step(), 7);
    EXPECT_EQ(cpu.GetPc(), kBase + 48);
    EXPECT_EQ(cpu.registers[SP], kStack + 32);   // 32 popped, then 2 x 16 more
}

TEST(Tms34010Instructions, StatusRegisterPacksFlagsAndFieldSizes)
{
    Tms34010Rig rig;
    // The four instructions lie in consecutive words, and each Step below runs the next one. The
    // checks between the steps therefore depend on this order.
    rig.Place(kBase, {0x0180,    // GETST A0
                      0x01A1,    // PUTST A1
                      0x01E0,    // PUSHST
                      0x01C0});  // POPST
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.scanlineBudget = 1000;
    cpu.registers[SP] = kStack;
    // N is bit 31 and Z is bit 29 of the status, so these flags add up to 0xA0000000; field size
    // 16 supplies the 0x10.
    SetFlags(cpu, "1010");
    EXPECT_EQ(rig.Step(), 1);
    EXPECT_EQ(cpu.registers[A0], 0xA0000010u);   // N, Z, FS0 = 16
    // Field 0 takes bits 0-4 for its size and bit 5 for sign extension, so 0x28 is 8 bits signed.
    // Field 1 has the same layout six bits higher.
    cpu.registers[A1] = 0x50000000u | 0x28 | (0x05 << 6);   // C, V; field 0: 8 bits signed; field 1: 5 bits
    EXPECT_EQ(rig.Step(), 3);
    EXPECT_EQ(Flags(cpu), "0101");
    EXPECT_EQ(cpu.fields[0].size, 8u);
    // A signed field stores the bits to fill in above it: for 8 bits, everything from bit 8 up. An
    // unsigned field stores 0, as field 1 does below.
    EXPECT_EQ(cpu.fields[0].extensionBits, 0xFFFFFF00u);
    EXPECT_EQ(cpu.fields[1].size, 5u);
    EXPECT_EQ(cpu.fields[1].extensionBits, 0u);
    EXPECT_EQ(rig.Step(), 3);
    EXPECT_EQ(cpu.ReadLong(kStack - 32), 0x50000000u | 0x28 | (0x05 << 6));
    // Flags and field 0 are changed between the push and the pop; otherwise POPST could do nothing
    // and the checks would still pass.
    SetFlags(cpu, "0000");
    cpu.SetFieldSize0(0x10);
    EXPECT_EQ(rig.Step(), 6);
    EXPECT_EQ(Flags(cpu), "0101");
    EXPECT_EQ(cpu.fields[0].size, 8u);
    EXPECT_EQ(cpu.registers[SP], kStack);
}

TEST(Tms34010Instructions, SetfAndExgfChangeFieldSizes)
{
    Tms34010Rig rig;
    // The low six bits of SETF are the field's size and sign-extension flag, and bit 9 picks the
    // field: 0x0568 holds 0x28 for field 0, and 0x0741 holds 0x01 for field 1.
    rig.Place(kBase, {0x0568,    // SETF 8,1,0
                      0x0741,    // SETF 1,0,1
                      0xD500});  // EXGF A0,0
    Tms34010Cpu& cpu = rig.Start(kBase);
    rig.Step();
    EXPECT_EQ(cpu.GetFieldSize0(), 0x28u);
    rig.Step();
    EXPECT_EQ(cpu.GetFieldSize1(), 0x01u);
    EXPECT_EQ(cpu.fields[1].mask, 1u);
    // Field 0 already holds 0x28 from the first SETF. Setting it to 0x10 makes the two sides of
    // the exchange differ, so that both directions can be checked.
    cpu.SetFieldSize0(0x10);
    cpu.registers[A0] = 0x28;
    rig.Step();
    EXPECT_EQ(cpu.registers[A0], 0x10u);
    EXPECT_EQ(cpu.fields[0].size, 8u);
    EXPECT_EQ(cpu.fields[0].extensionBits, 0xFFFFFF00u);
}

TEST(Tms34010Instructions, OpcodeTableDefaultsAndIdleLoop)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase);
    // Opcode 0x0000 has no instruction, so its handler serves as the mark of an unassigned
    // encoding. The count includes that entry itself.
    int defaults = 0;
    for (uint32_t op = 0; op < 0x10000; ++op)
        defaults += cpu.executeTable[op] == cpu.executeTable[0x0000];
    // The count is exact: giving an instruction too many or too few encodings moves it, even when
    // the rows of the other tables still pass.
    EXPECT_EQ(defaults, 13322);   // free encodings, TMS34020 extensions, LINE and CPW
    EXPECT_EQ(cpu.executeTable[0xE600], cpu.executeTable[0x0000]);
    EXPECT_EQ(cpu.executeTable[0xDF1A], cpu.executeTable[0x0000]);
    EXPECT_NE(cpu.executeTable[0x0300], cpu.executeTable[0x0301]);   // NOP only at its exact value
    uint32_t operands[2] = {};
    // The default decoder keeps the opcode (0x1234 itself is ADDK 17,A4 in the published set).
    cpu.decodeTable[0xE634](cpu, 0xE634, operands);
    EXPECT_EQ(operands[0], 0xE634u);
    cpu.decodeTable[0x1234](cpu, 0x1234, operands);
    // The K field is bits 5-9: 0x1234 shifted right by 5 and masked with 31 gives 17.
    EXPECT_EQ(operands[0], 17u);
    // 0xC000 is the long form, 0xC080 the absolute one, the rest of 0xC0xx the short form.
    EXPECT_NE(cpu.executeTable[0xC000], cpu.executeTable[0xC001]);
    // Low bytes 0x00 and 0x80 select other forms, so a short jump can't have the offset 0 or -128.
    // The two ranges checked next, 0x01-0x7F and 0x81-0xFF, are its forward and backward
    // distances.
    EXPECT_NE(cpu.executeTable[0xC080], cpu.executeTable[0xC081]);
    EXPECT_EQ(cpu.executeTable[0xC001], cpu.executeTable[0xC07F]);
    EXPECT_EQ(cpu.executeTable[0xC081], cpu.executeTable[0xC0FF]);
}

TEST(Tms34010Instructions, UnassignedOpcodeEndsTheScanlineAndGoesOn)
{
    Tms34010Rig rig;
    rig.Place(kBase, {0xE600, 0x0020});   // CPW (not performed), REV A0
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.scanlineBudget = 200;
    rig.Step();
    // RunFrame takes 4 units off after each batch, so with this little left the scanline ends
    // there, though the rest of the batch still runs.
    EXPECT_EQ(cpu.scanlineBudget, 1);
    rig.Step();
    // REV stands in the next word, so its result shows that the unassigned opcode was passed over
    // as a single word.
    EXPECT_EQ(cpu.registers[A0], 8u);
    // MODS is not performed either.
    Tms34010Rig mods;
    mods.Place(kBase, {0x6C20});
    Tms34010Cpu& cpu2 = mods.Start(kBase);
    cpu2.scanlineBudget = 200;
    cpu2.registers[A0] = 7;
    mods.Step();
    EXPECT_EQ(cpu2.scanlineBudget, 1);
    // A0 keeps its 7: the opcode costs the scanline but leaves its destination alone.
    EXPECT_EQ(cpu2.registers[A0], 7u);
}

TEST(Tms34010Instructions, FieldMovesOfEverySizeThroughTheInstructions)
{
    // MOVE A1,*A0,1 then MOVE *A0,A2,1 with field 1 of every size, sign-extended, at bit
    // positions across byte and word boundaries; expected memory from a bit-by-bit model.
    Tms34010Rig rig;
    rig.Place(kBase, {0x8220,    // MOVE A1,*A0,1
                      0x8602});  // MOVE *A0,A2,1
    Tms34010Cpu& cpu = rig.Start(kBase);
    // A host pointer to the same memory that the program addresses by bits: bit address 0x01000000
    // + p lies in ram[p / 8].
    uint8_t* ram = cpu.HostByte(0x01000000);
    // The last position with the largest size ends at bit 64, in byte 8. The rest of the 16-byte
    // model is there to catch writes past the field.
    const uint32_t positions[] = {0, 1, 3, 7, 8, 13, 15, 16, 17, 31, 33};
    for (uint32_t bits = 1; bits <= 32; ++bits)
        for (uint32_t p : positions)
        {
            SCOPED_TRACE(testing::Message() << bits << " bits at bit " << p);
            uint8_t model[16];
            // Both copies start from the same uneven pattern instead of zeros, so a store that
            // clears or sets bits around the field is found.
            for (int i = 0; i < 16; ++i)
                model[i] = ram[i] = (uint8_t)(0x3C + 71 * i);
            // The value changes with the size, so a result left over from the previous size can't
            // pass for the new one.
            const uint32_t value = 0xB5E3A7C1u ^ (bits * 0x01010101u);
            for (uint32_t n = 0; n < bits; ++n)
            {
                // Bit n of the value goes to bit p + n, lowest bits first. For p = 15, bit 0 lands
                // in bit 7 of byte 1 and bit 1 in bit 0 of byte 2.
                uint32_t bit = p + n;
                model[bit / 8] = (uint8_t)((model[bit / 8] & ~(1 << (bit % 8))) | (((value >> n) & 1) << (bit % 8)));
            }
            cpu.JumpTo(kBase);
            // The size field has five bits, so 32 is stored as 0; 0x20 turns on sign extension. 8
            // bits become 0x28 and 32 bits become 0x20.
            cpu.SetFieldSize1((bits & 31) | 0x20);
            cpu.registers[A0] = 0x01000000 + p;
            cpu.registers[A1] = value;
            cpu.scanlineBudget = 100;
            EXPECT_EQ(rig.Step(), 1);
            // Ends the whole test on a mismatch, because the load that follows would only read
            // back the wrong memory.
            ASSERT_EQ(std::memcmp(ram, model, 16), 0);
            EXPECT_EQ(rig.Step(), 1);
            // Size 32 is handled apart because shifting a 32-bit value by 32 is undefined in C++.
            uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
            uint32_t expected = value & mask;
            // For 8 bits the value is 0xBDEBAFC9. Its low byte 0xC9 has the top bit set, so the
            // register must hold 0xFFFFFFC9.
            if (bits < 32 && ((value >> (bits - 1)) & 1))
                expected |= ~mask;
            EXPECT_EQ(cpu.registers[A2], expected);
            EXPECT_EQ(cpu.flagN, expected >> 31);
            // The one-bit size covers the zero case: its value ends in a 0 bit, so the loaded
            // result is 0 and Z must be set.
            EXPECT_EQ(cpu.flagZ, expected == 0 ? 1u : 0u);
            EXPECT_EQ(cpu.flagV, 0u);
        }
}

namespace
{
const uint32_t R = 0x01000000;   // work RAM

// The address counts bits, so neighbouring words are 16 apart. A 32-bit field takes two entries,
// low word first: 0x5678 at R and 0x1234 at R + 16 make 0x12345678.
struct MemoryWord
{
    uint32_t address;
    uint16_t value;
};

// One row of the memory-move table. Flags are not checked here; the field-size test above covers
// those of a load.
struct MemoryMoveCase
{
    const char* name;
    std::vector<uint16_t> code;
    std::vector<RegValue> before;
    std::vector<MemoryWord> memoryBefore;
    std::vector<RegValue> after;
    // Only the listed words are compared. To show that a neighbour stays untouched, a row has to
    // list it, as the store to 0x01000060 does with a 0 at R + 0x70.
    std::vector<MemoryWord> memoryAfter;
    // In each row of this table the cost equals the number of instruction words.
    int cost;
    int words;
};

// The last digit of a MOVE picks the field: 0 moves 16 bits and 1 moves 32, and the post-increment
// and pre-decrement forms step the address by that size. MOVB moves 8 bits at any bit position:
// 0xFF stored at offset 5 leaves 0xFF << 5 = 0x1FE0 in the word.
const MemoryMoveCase kMemoryMoveCases[] = {
    {"MOVE *A0,*A1,0", {0x8801}, {{A0, R}, {A1, R + 0x40}}, {{R, 0xBEEF}}, {}, {{R + 0x40, 0xBEEF}}, 1, 1},
    {"MOVE *A0+,A1,1", {0x9601}, {{A0, R}}, {{R, 0x5678}, {R + 16, 0x1234}}, {{A1, 0x12345678}, {A0, R + 32}}, {}, 1, 1},
    {"MOVE A1,-*A0,0", {0xA020}, {{A0, R + 0x20}, {A1, 0xABCD}}, {}, {{A0, R + 0x10}}, {{R + 0x10, 0xABCD}}, 1, 1},
    {"MOVE -*A0,-*A1,0", {0xA801}, {{A0, R + 0x20}, {A1, R + 0x80}}, {{R + 0x10, 0x4444}}, {{A0, R + 0x10}, {A1, R + 0x70}}, {{R + 0x70, 0x4444}}, 1, 1},
    {"MOVE *A0(0x30),A1,0 zero-extends", {0xB401, 0x0030}, {{A0, R}}, {{R + 0x30, 0x8001}}, {{A1, 0x8001}}, {}, 2, 2},
    {"MOVE *A0(-16),*A1+,0", {0xD001, 0xFFF0}, {{A0, R + 0x20}, {A1, R + 0x50}}, {{R + 0x10, 0x7777}}, {{A1, R + 0x60}}, {{R + 0x50, 0x7777}}, 2, 2},
    {"MOVE @0x01000010,@0x01000090,1", {0x07C0, 0x0010, 0x0100, 0x0090, 0x0100}, {}, {{R + 0x10, 0x2222}, {R + 0x20, 0x1111}}, {}, {{R + 0x90, 0x2222}, {R + 0xA0, 0x1111}}, 5, 5},
    {"MOVE @0x01000010,*A1+,0", {0xD401, 0x0010, 0x0100}, {{A1, R + 0xB0}}, {{R + 0x10, 0x3333}}, {{A1, R + 0xC0}}, {{R + 0xB0, 0x3333}}, 3, 3},
    {"MOVE *A0(0x10),*A1(0x20),0", {0xB801, 0x0010, 0x0020}, {{A0, R}, {A1, R + 0x100}}, {{R + 0x10, 0x5151}}, {}, {{R + 0x120, 0x5151}}, 3, 3},
    {"MOVE A1,*A0(0x40),1", {0xB220, 0x0040}, {{A0, R}, {A1, 0xDEADBEEF}}, {}, {}, {{R + 0x40, 0xBEEF}, {R + 0x50, 0xDEAD}}, 2, 2},
    {"MOVE A1,@0x01000060,0", {0x0581, 0x0060, 0x0100}, {{A1, 0x12345678}}, {}, {}, {{R + 0x60, 0x5678}, {R + 0x70, 0}}, 3, 3},
    {"MOVE @0x01000060,A1,1", {0x07A1, 0x0060, 0x0100}, {}, {{R + 0x60, 0x0001}, {R + 0x70, 0x8000}}, {{A1, 0x80000001}}, {}, 3, 3},
    {"MOVB A1,*A0", {0x8C20}, {{A0, R + 8}, {A1, 0x1234}}, {}, {}, {{R, 0x3400}}, 1, 1},
    {"MOVB *A0,A1 sign-extends", {0x8E01}, {{A0, R + 8}}, {{R, 0x8000}}, {{A1, 0xFFFFFF80}}, {}, 1, 1},
    {"MOVB *A0,*A1", {0x9C01}, {{A0, R}, {A1, R + 0x18}}, {{R, 0x00AB}}, {}, {{R + 0x10, 0xAB00}}, 1, 1},
    {"MOVB A1,*A0(5) across bytes", {0xAC20, 0x0005}, {{A0, R}, {A1, 0xFF}}, {}, {}, {{R, 0x1FE0}}, 2, 2},
    {"MOVB *A0(8),A1", {0xAE01, 0x0008}, {{A0, R}}, {{R, 0x7F00}}, {{A1, 0x7F}}, {}, 2, 2},
    {"MOVB *A0(0),*A1(8)", {0xBC01, 0x0000, 0x0008}, {{A0, R}, {A1, R + 0x10}}, {{R, 0x0042}}, {}, {{R + 0x10, 0x4200}}, 3, 3},
    {"MOVB A1,@0x01000020", {0x05E1, 0x0020, 0x0100}, {{A1, 0x99}}, {}, {}, {{R + 0x20, 0x0099}}, 3, 3},
    {"MOVB @0x01000028,A1", {0x07E1, 0x0028, 0x0100}, {}, {{R + 0x20, 0x0100}}, {{A1, 1}}, {}, 3, 3},
    {"MOVB @0x01000000,@0x01000038", {0x0340, 0x0000, 0x0100, 0x0038, 0x0100}, {}, {{R, 0x00C0}}, {}, {{R + 0x30, 0xC000}}, 5, 5},
};
}

TEST(Tms34010Instructions, FieldAndByteMovesInEveryAddressingMode)
{
    Tms34010Rig rig;
    const int count = (int)(sizeof(kMemoryMoveCases) / sizeof(kMemoryMoveCases[0]));
    for (int i = 0; i < count; ++i)
        for (size_t w = 0; w < kMemoryMoveCases[i].code.size(); ++w)
            rig.Place(kBase + 0x100 * (uint32_t)i + 16 * (uint32_t)w, {kMemoryMoveCases[i].code[w]});
    Tms34010Cpu& cpu = rig.Start(kBase);
    for (int i = 0; i < count; ++i)
    {
        const MemoryMoveCase& c = kMemoryMoveCases[i];
        SCOPED_TRACE(c.name);
        const uint32_t slot = kBase + 0x100 * (uint32_t)i;
        // Clears 0x100 bytes, which is 0x800 bits and so reaches beyond the highest address in the
        // table, R + 0x120. Rows may thus rely on zeros around their data.
        std::memset(cpu.HostByte(R), 0, 0x100);
        std::memset(cpu.registers, 0, sizeof(cpu.registers));
        // Field 0 becomes 16 bits and field 1 becomes 32, both unsigned, as the expected values of
        // the table assume.
        cpu.SetStatus(0x00000010);
        cpu.JumpTo(slot);
        cpu.scanlineBudget = 1000;
        for (const RegValue& r : c.before)
            cpu.registers[r.index] = r.value;
        for (const MemoryWord& m : c.memoryBefore)
            cpu.StoreBits(m.address, m.value, 16);
        // As in RunCase, the copy makes unlisted registers count too: an address register that is
        // stepped when its mode should leave it alone fails the row.
        uint32_t expected[32];
        std::memcpy(expected, cpu.registers, sizeof(expected));
        for (const RegValue& r : c.after)
            expected[r.index] = r.value;
        EXPECT_EQ(rig.Step(), c.cost);
        for (int r = 0; r < 32; ++r)
            EXPECT_EQ(cpu.registers[r], expected[r]) << "register index " << r;
        // Memory is read back through the processor by bit address, and the address is added to
        // the message because one row can check several words.
        for (const MemoryWord& m : c.memoryAfter)
            EXPECT_EQ(cpu.ReadWord(m.address), m.value) << "word at " << std::hex << m.address;
        EXPECT_EQ(cpu.GetPc(), slot + 16u * (uint32_t)c.words);
    }
}
