// Where this core differs from the published chip on purpose, one row per behaviour with the result it
// must give; and the cycle cost of each group of the instruction set.

#include "Assets/Editor/EmulationCode/Code/Z80/Tests/Z80TestCpu.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// One instruction sequence with its starting state and expected outcome. Cycles and PC are
// compared for each row; the two callbacks are optional and may be null.
struct DeviationRow
{
    const char* behaviour;   // what this core does
    const char* publishedChip; // what the published chip does instead
    // The list only refers to a backing array, which lives as long as the table because the rows
    // are initialised in place. A row copied out of the table must not outlive it.
    std::initializer_list<uint8_t> code; // placed at 0x1000
    std::function<void(Z80TestCpu&)> setUp;
    // Covers whatever the slice ran, so a sequence that starts with a zero-cost opcode includes
    // the cost of the NOP after it.
    int32_t cycles;     // cost of the instruction (measured over a one-cycle slice)
    uint16_t pcAfter;
    std::function<void(const Z80TestCpu&)> check;
};

// Runs each row on a fresh CPU, so no register, memory or port log carries over from one row to
// the next.
TEST(Z80Deviations, EachDeliberateDifferenceGivesItsResult)
{
    const DeviationRow rows[] = {
        {"HALT pushes the next address and continues at 0x0066 for 11 cycles", "halts until an interrupt",
         {0x76}, [](Z80TestCpu& cpu) { cpu.SP = 0x8000; }, 11, 0x0066,
         [](const Z80TestCpu& cpu) {
             // Two bytes are pushed below 0x8000. The opcode sits at 0x1000, so the pushed address
             // is 0x1001, stored low byte first.
             EXPECT_EQ(cpu.SP, 0x7FFE);
             EXPECT_EQ(cpu.memory[0x7FFE], 0x01);
             EXPECT_EQ(cpu.memory[0x7FFF], 0x10);
         }},
        {"DD before NOP: prefix ignored, 4 cycles in all, PC + 2", "4 + 4 cycles", {0xDD, 0x00}, nullptr, 4,
         0x1002, nullptr},
        {"DD DD FD before NOP: every prefix ignored", "4 cycles per prefix", {0xDD, 0xDD, 0xFD, 0x00}, nullptr, 4,
         0x1004, nullptr},
        {"FD before HALT runs HALT", "halts", {0xFD, 0x76}, [](Z80TestCpu& cpu) { cpu.SP = 0x8000; }, 11, 0x0066,
         [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.memory[0x7FFE], 0x02); }},
        {"DD before EX AF,AF' runs EX AF,AF' (4)", "8 cycles", {0xDD, 0x08},
         [](Z80TestCpu& cpu) {
             // Different values in A and its alternate make the exchange visible: A must end as 2.
             cpu.A = 1;
             cpu.altA = 2;
         },
         4, 0x1002, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.A, 2); }},
        {"DD EB exchanges DE with IX", "exchanges DE with HL", {0xDD, 0xEB},
         [](Z80TestCpu& cpu) {
             cpu.IX = 0x1234;
             cpu.D = 0xAB;
             cpu.E = 0xCD;
             // HL gets a value of its own so that the check can tell an exchange with IX from one
             // with HL.
             cpu.HL = 0x5555;
         },
         8, 0x1002,
         [](const Z80TestCpu& cpu) {
             // DE held 0xABCD and IX held 0x1234, so each must now hold the other's value while HL
             // keeps its marker.
             EXPECT_EQ(cpu.IX, 0xABCD);
             EXPECT_EQ(cpu.D << 8 | cpu.E, 0x1234);
             EXPECT_EQ(cpu.HL, 0x5555);
         }},
        {"FD EB exchanges DE with IY", "exchanges DE with HL", {0xFD, 0xEB}, [](Z80TestCpu& cpu) { cpu.IY = 0x0102; },
         8, 0x1002, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.D << 8 | cpu.E, 0x0102); }},
        {"DD ED 4A adds BC and carry to IX (19)", "ED 4A on HL", {0xDD, 0xED, 0x4A},
         [](Z80TestCpu& cpu) {
             cpu.IX = 0x1000;
             cpu.B = 0x00;
             cpu.C = 0x22;
             // Sets carry, which the addition must include: 0x1000 + 0x0022 + 1 = 0x1023.
             cpu.F = 0x01;
             cpu.HL = 0x7777;
         },
         19, 0x1003,
         [](const Z80TestCpu& cpu) {
             EXPECT_EQ(cpu.IX, 0x1023);
             // Shows that the prefix moved the operation to IX instead of doing it on both
             // register pairs.
             EXPECT_EQ(cpu.HL, 0x7777);
         }},
        {"DD ED 6A with rr = HL adds IX to IX", "ADC HL,HL", {0xDD, 0xED, 0x6A},
         [](Z80TestCpu& cpu) { cpu.IX = 0x0101; }, 19, 0x1003,
         [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.IX, 0x0202); }},
        {"FD ED 72 subtracts SP from IY", "SBC HL,SP", {0xFD, 0xED, 0x72},
         [](Z80TestCpu& cpu) {
             cpu.IY = 0x5000;
             // Carry is left clear, so the subtraction is exactly 0x5000 - 0x1000 = 0x4000.
             cpu.SP = 0x1000;
         },
         19, 0x1003, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.IY, 0x4000); }},
        {"DD ED 63 stores IX (24)", "stores HL", {0xDD, 0xED, 0x63, 0x00, 0x40},
         [](Z80TestCpu& cpu) { cpu.IX = 0xBEEF; }, 24, 0x1005,
         [](const Z80TestCpu& cpu) {
             // The operand bytes 00 40 name address 0x4000, and the low byte of IX goes there
             // first.
             EXPECT_EQ(cpu.memory[0x4000], 0xEF);
             EXPECT_EQ(cpu.memory[0x4001], 0xBE);
         }},
        {"FD ED 6B loads IY (24)", "loads HL", {0xFD, 0xED, 0x6B, 0x00, 0x40},
         [](Z80TestCpu& cpu) {
             cpu.memory[0x4000] = 0x34;
             cpu.memory[0x4001] = 0x12;
         },
         24, 0x1005, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.IY, 0x1234); }},
        {"DD ED 60 reads port C into IXH (16)", "reads into H", {0xDD, 0xED, 0x60},
         [](Z80TestCpu& cpu) {
             cpu.C = 0x10;
             cpu.portAnswer[0x10] = 0x9C;
             // The low byte 0x11 must survive, because only the high half of IX receives the
             // port's answer.
             cpu.IX = 0x0011;
         },
         16, 0x1003,
         [](const Z80TestCpu& cpu) {
             EXPECT_EQ(cpu.IX, 0x9C11);
             EXPECT_EQ(cpu.HL, 0);
         }},
        {"DD ED 69 writes IXL to port C (16)", "writes L", {0xDD, 0xED, 0x69},
         [](Z80TestCpu& cpu) {
             cpu.C = 0x10;
             cpu.IX = 0x0042;
         },
         16, 0x1003,
         [](const Z80TestCpu& cpu) {
             // ASSERT leaves only this lambda, but that is enough to keep the next line from
             // indexing an empty list. The failure is picked up after the callback returns.
             ASSERT_EQ(cpu.portWrites.size(), 1u);
             EXPECT_EQ(cpu.portWrites[0].value, 0x42);
         }},
        {"DD ED A0 is a plain LDI (16)", "4 more cycles", {0xDD, 0xED, 0xA0},
         [](Z80TestCpu& cpu) {
             cpu.HL = 0x4000;
             // E stays 0, so the destination is 0x5000. With C = 1 the byte counter BC is 1.
             cpu.D = 0x50;
             cpu.C = 1;
             cpu.memory[0x4000] = 0x66;
         },
         16, 0x1003, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.memory[0x5000], 0x66); }},
        {"DD ED 67 is a plain RRD on (HL)", "on (HL) too, 4 more cycles", {0xDD, 0xED, 0x67},
         [](Z80TestCpu& cpu) {
             cpu.HL = 0x4000;
             cpu.memory[0x4000] = 0x34;
             // The low digit of A moves into the high digit of memory and the old high digit moves
             // down: 0x34 with A = 0x12 becomes 0x23.
             cpu.A = 0x12;
         },
         18, 0x1003, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.memory[0x4000], 0x23); }},
        {"DD CB 05 00 rotates B left, not (IX+5) (8)", "rotates (IX+5) and copies into B (23)",
         {0xDD, 0xCB, 0x05, 0x00},
         [](Z80TestCpu& cpu) {
             cpu.IX = 0x4000;
             cpu.B = 0x81;
             // A marker at IX + 5: had the rotation gone to memory, 0x11 would have become 0x22.
             cpu.memory[0x4005] = 0x11;
         },
         8, 0x1004,
         [](const Z80TestCpu& cpu) {
             // 0x81 rotated left brings bit 7 round into bit 0, giving 0x03.
             EXPECT_EQ(cpu.B, 0x03);
             EXPECT_EQ(cpu.memory[0x4005], 0x11);
             // The value check alone would miss a write of the same byte, so the write log must be
             // empty too.
             EXPECT_TRUE(cpu.memoryWrites.empty());
         }},
        {"DD CB 05 04 rotates IXH (12)", "rotates (IX+5) into H", {0xDD, 0xCB, 0x05, 0x04},
         [](Z80TestCpu& cpu) { cpu.IX = 0x4000; }, 12, 0x1004, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.IX, 0x8000); }},
        {"FD CB 00 FD sets bit 7 of IYL (12)", "sets it in (IY+0) and L", {0xFD, 0xCB, 0x00, 0xFD},
         [](Z80TestCpu& cpu) { cpu.IY = 0x4000; }, 12, 0x1004, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.IY, 0x4080); }},
        {"DD CB 05 47 tests bit 0 of A (8)", "tests (IX+5) (20)", {0xDD, 0xCB, 0x05, 0x47},
         [](Z80TestCpu& cpu) {
             // Bit 0 of A is set, so the test must leave the zero flag (0x40) clear.
             cpu.A = 0x01;
             cpu.IX = 0x4000;
         },
         8, 0x1004, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.F & 0x40, 0); }},
        {"DD CB d 06 rotates (IX+d) (23)", "the same", {0xDD, 0xCB, 0xFE, 0x06},
         [](Z80TestCpu& cpu) {
             // The displacement 0xFE is signed, -2, so the byte rotated is at 0x4002 - 2 = 0x4000.
             cpu.IX = 0x4002;
             cpu.memory[0x4000] = 0x40;
         },
         23, 0x1004, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.memory[0x4000], 0x80); }},
        {"DD CB d 46 tests bit 0 of (IX+d) (20)", "the same", {0xDD, 0xCB, 0x01, 0x46},
         [](Z80TestCpu& cpu) { cpu.IX = 0x4000; }, 20, 0x1004,
         [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.F & 0x50, 0x50); }},
        {"ED 00 consumes two bytes for no cycles", "8 cycles", {0xED, 0x00, 0x00}, nullptr, 4, 0x1003, nullptr},
        {"ED 4C (a NEG mirror) does nothing", "negates A", {0xED, 0x4C, 0x00},
         [](Z80TestCpu& cpu) { cpu.A = 1; }, 4, 0x1003, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.A, 1); }},
        {"ED 70 (IN (C)) reads no port", "reads port BC", {0xED, 0x70, 0x00}, nullptr, 4, 0x1003,
         [](const Z80TestCpu& cpu) { EXPECT_TRUE(cpu.portReads.empty()); }},
        {"ED 71 (OUT (C),0) writes no port", "writes 0", {0xED, 0x71, 0x00}, nullptr, 4, 0x1003,
         [](const Z80TestCpu& cpu) { EXPECT_TRUE(cpu.portWrites.empty()); }},
        {"ED 56 IM 1 mirror ED 76 does nothing", "sets mode 1", {0xED, 0x76, 0x00},
         [](Z80TestCpu& cpu) { cpu.interruptMode = 2; }, 4, 0x1003,
         [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.interruptMode, 2); }},
        {"RETN pops PC and keeps the enable byte (11)", "copies IFF2 into IFF1 (14)", {0xED, 0x45},
         [](Z80TestCpu& cpu) {
             cpu.SP = 0x8000;
             cpu.memory[0x8000] = 0x34;
             cpu.memory[0x8001] = 0x12;
             // Bit 1 is set and bit 0 clear, so copying one into the other would change the value
             // to 3 and be noticed.
             cpu.interruptEnable = 2;
         },
         11, 0x1234, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.interruptEnable, 2); }},
        {"RETI pops PC (11)", "14 cycles", {0xED, 0x4D},
         [](Z80TestCpu& cpu) {
             cpu.SP = 0x8000;
             // Only the high byte is written; the low byte at 0x8000 is still zero, which gives
             // 0x2000.
             cpu.memory[0x8001] = 0x20;
         },
         11, 0x2000, nullptr},
        {"EI sets bits 0 and 1 of the enable byte", "enables after the next instruction", {0xFB}, nullptr, 4,
         0x1001, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.interruptEnable, 3); }},
        {"DI clears bit 0 only", "clears both flip-flops", {0xF3},
         [](Z80TestCpu& cpu) { cpu.interruptEnable = 3; }, 4, 0x1001,
         [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.interruptEnable, 2); }},
        {"LD R,A keeps only bit 7", "stores all 8 bits", {0xED, 0x4F}, [](Z80TestCpu& cpu) { cpu.A = 0xFF; }, 9,
         0x1002, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.R, 0x80); }},
        {"LD A,I sets P/V from enable bit 0", "from IFF2", {0xED, 0x57},
         [](Z80TestCpu& cpu) {
             cpu.I = 0x00;
             cpu.interruptEnable = 1;
         },
         9, 0x1002, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.F & 0x44, 0x44); }},
        {"IM 2 selects mode 2; the vector is a full address (see schedule tests)", "I:vector", {0xED, 0x5E},
         nullptr, 8, 0x1002, [](const Z80TestCpu& cpu) { EXPECT_EQ(cpu.interruptMode, 2); }},
    };
    for (const DeviationRow& row : rows)
    {
        Z80TestCpu cpu;
        cpu.Load(0x1000, row.code);
        cpu.PC = 0x1000;
        cpu.carriedCycles = 0;
        if (row.setUp)
            row.setUp(cpu);
        // Read after setUp, because that callback has full access to the CPU and could change the
        // counter.
        const int32_t before = cpu.carriedCycles;
        // A one-cycle budget is used up by the first opcode that costs anything. For ED 00 00 the
        // gap is free, so the following NOP also runs: 4 cycles, PC 0x1003.
        const int32_t after = cpu.RunSlice(1);
        // The slice adds 1 to the carried count and returns what is left. For the 11-cycle HALT
        // row that is -10, and 0 + 1 + 10 = 11.
        EXPECT_EQ(before + 1 - after, row.cycles) << row.behaviour << " (published chip: " << row.publishedChip << ")";
        EXPECT_EQ(cpu.PC, row.pcAfter) << row.behaviour;
        if (row.check)
            row.check(cpu);
        // Expectations inside check do not name their row, so the row is reported here. The test
        // then stops, since HasFailure would stay true for the rows after it.
        if (HasFailure())
        {
            ADD_FAILURE() << "row: " << row.behaviour;
            return;
        }
    }
}

TEST(Z80Deviations, LdARReadsTheCycleCounterUnderBit7OfR)
{
    // Published chip: R is the refresh counter. Here: the low 7 bits of the cycle counter before this
    // instruction is charged, under the stored bit 7. NOPs follow, which leave A alone.
    Z80TestCpu cpu;
    cpu.Load(0x1000, {0xED, 0x5F});
    cpu.PC = 0x1000;
    cpu.R = 0x80;
    // The low 7 bits of 0x1234 are 0x34; joined with bit 7 of R they give the expected 0xB4.
    // Changing this start value changes that result.
    cpu.carriedCycles = 0x1234 - 1; // the one-cycle slice brings the counter to 0x1234
    cpu.RunSlice(1);
    EXPECT_EQ(cpu.A, 0xB4);
    // The mask picks out sign (0x80) and P/V (0x04). Bit 7 of 0xB4 sets the sign flag.
    EXPECT_EQ(cpu.F & 0x84, 0x80) << "S from the value, P/V from enable bit 0 (clear)";
}

TEST(Z80Deviations, AnImageOfZeroCostOpcodesCannotHangExecute)
{
    // ED gaps and ignored prefixes cost nothing; an image made only of them would never use up a slice.
    // After more of them in a row than the image has bytes, the slice ends.
    for (uint8_t fill : {uint8_t{0xED}, uint8_t{0xDD}, uint8_t{0xFD}})
    {
        Z80TestCpu cpu;
        // Fills the whole 64 KB image, so PC finds no opcode with a cost even after wrapping
        // round.
        memset(cpu.memory, fill, 0x10000);
        const int32_t schedule[] = {100, 0, 100, 0, 0, 0};
        // Returning at all is the main check. The result must also be below zero although no
        // opcode was charged. The cast prints the fill as a number, not a character.
        EXPECT_LT(cpu.Execute(schedule), 0) << "fill 0x" << std::hex << int(fill);
    }
    // A few zero-cost opcodes between normal ones cost nothing, as before.
    Z80TestCpu cpu;
    cpu.Load(0, {0xED, 0x00, 0xED, 0x00, 0xDD, 0x00});
    // One Step passes both ED gaps and the DD prefix before the NOP is charged, so it reports 4
    // cycles and leaves PC after all six bytes.
    EXPECT_EQ(cpu.Step(), 4);
    EXPECT_EQ(cpu.PC, 6);
}

// One instruction with the inputs that can change its cost. Unlike the rows above, it checks
// cycles only, not results or PC.
struct CycleRow
{
    std::initializer_list<uint8_t> code;
    uint8_t f;  // flags before (for the conditional forms)
    uint8_t b;  // B before (DJNZ)
    int32_t cycles;
};

TEST(Z80Cycles, EachGroupChargesItsPublishedCost)
{
    // Bit masks for the F register, named after the conditions that the jump, call and return rows
    // depend on.
    constexpr uint8_t Z = 0x40, CF = 0x01, PV = 0x04, S = 0x80;
    // Conditional forms appear both taken and not taken: 20 00 costs 12 with Z clear and 7 with Z
    // set, and 10 00 costs 13 from B = 2 but 8 from B = 1. Some rows hold this core's own costs,
    // such as 11 for ED 45, which the deviation table gives as 14 on the published chip.
    const CycleRow rows[] = {
        {{0x00}, 0, 0, 4}, {{0x41}, 0, 0, 4}, {{0x3C}, 0, 0, 4}, {{0x80}, 0, 0, 4}, {{0x07}, 0, 0, 4},
        {{0x27}, 0, 0, 4}, {{0x08}, 0, 0, 4}, {{0xD9}, 0, 0, 4}, {{0xEB}, 0, 0, 4}, {{0xE9}, 0, 0, 4},
        {{0xF3}, 0, 0, 4}, {{0xFB}, 0, 0, 4},
        {{0x03}, 0, 0, 6}, {{0x3B}, 0, 0, 6}, {{0xF9}, 0, 0, 6},
        {{0x06, 0}, 0, 0, 7}, {{0x7E}, 0, 0, 7}, {{0x77}, 0, 0, 7}, {{0x86}, 0, 0, 7}, {{0xFE, 0}, 0, 0, 7},
        {{0x02}, 0, 0, 7}, {{0x1A}, 0, 0, 7},
        {{0x01, 0, 0}, 0, 0, 10}, {{0x36, 0}, 0, 0, 10}, {{0xC3, 0, 0}, 0, 0, 10}, {{0xC2, 0, 0}, Z, 0, 10},
        {{0xC2, 0, 0}, 0, 0, 10}, {{0xC1}, 0, 0, 10}, {{0xC9}, 0, 0, 10},
        {{0x09}, 0, 0, 11}, {{0x34}, 0, 0, 11}, {{0x35}, 0, 0, 11}, {{0xC5}, 0, 0, 11}, {{0xFF}, 0, 0, 11},
        {{0xD3, 0}, 0, 0, 11}, {{0xDB, 0}, 0, 0, 11},
        {{0x18, 0}, 0, 0, 12}, {{0x20, 0}, 0, 0, 12}, {{0x20, 0}, Z, 0, 7}, {{0x38, 0}, CF, 0, 12},
        {{0x38, 0}, 0, 0, 7}, {{0x10, 0}, 0, 2, 13}, {{0x10, 0}, 0, 1, 8},
        {{0x32, 0, 0x40}, 0, 0, 13}, {{0x3A, 0, 0}, 0, 0, 13}, {{0x22, 0, 0x40}, 0, 0, 16}, {{0x2A, 0, 0}, 0, 0, 16},
        {{0xCD, 0, 0}, 0, 0, 17}, {{0xC4, 0, 0}, 0, 0, 17}, {{0xC4, 0, 0}, Z, 0, 10}, {{0xEC, 0, 0}, PV, 0, 17},
        {{0xC0}, 0, 0, 11}, {{0xC0}, Z, 0, 5}, {{0xF8}, S, 0, 11}, {{0xF8}, 0, 0, 5}, {{0xE3}, 0, 0, 19},
        {{0xCB, 0x00}, 0, 0, 8}, {{0xCB, 0x06}, 0, 0, 15}, {{0xCB, 0xC7}, 0, 0, 8}, {{0xCB, 0x86}, 0, 0, 15},
        {{0xCB, 0x40}, 0, 0, 8}, {{0xCB, 0x46}, 0, 0, 12},
        {{0xED, 0x40}, 0, 0, 12}, {{0xED, 0x79}, 0, 0, 12}, {{0xED, 0x42}, 0, 0, 15}, {{0xED, 0x7A}, 0, 0, 15},
        {{0xED, 0x43, 0, 0x40}, 0, 0, 20}, {{0xED, 0x7B, 0, 0}, 0, 0, 20}, {{0xED, 0x44}, 0, 0, 8},
        {{0xED, 0x45}, 0, 0, 11}, {{0xED, 0x46}, 0, 0, 8}, {{0xED, 0x47}, 0, 0, 9}, {{0xED, 0x5F}, 0, 0, 9},
        {{0xED, 0x67}, 0, 0, 18}, {{0xED, 0x6F}, 0, 0, 18}, {{0xED, 0xA0}, 0, 0, 16}, {{0xED, 0xA1}, 0, 0, 16},
        {{0xED, 0xA2}, 0, 0, 16}, {{0xED, 0xAB}, 0, 0, 16}, {{0xED, 0xB0}, 0, 0, 16}, {{0xED, 0xB3}, 0, 0, 16},
        {{0xDD, 0x09}, 0, 0, 15}, {{0xDD, 0x21, 0, 0}, 0, 0, 14}, {{0xDD, 0x22, 0, 0x40}, 0, 0, 20},
        {{0xDD, 0x2A, 0, 0}, 0, 0, 20}, {{0xDD, 0x23}, 0, 0, 10}, {{0xFD, 0xF9}, 0, 0, 10}, {{0xDD, 0x24}, 0, 0, 8},
        {{0xDD, 0x44}, 0, 0, 8}, {{0xFD, 0x85}, 0, 0, 8}, {{0xDD, 0xE9}, 0, 0, 8}, {{0xDD, 0x26, 0}, 0, 0, 11},
        {{0xDD, 0x46, 0}, 0, 0, 19}, {{0xDD, 0x70, 0}, 0, 0, 19}, {{0xDD, 0x36, 0, 0}, 0, 0, 19},
        {{0xFD, 0x86, 0}, 0, 0, 19}, {{0xDD, 0x34, 0}, 0, 0, 23}, {{0xDD, 0xE3}, 0, 0, 23}, {{0xDD, 0xE1}, 0, 0, 14},
        {{0xDD, 0xE5}, 0, 0, 15}, {{0xDD, 0xCB, 0, 0x06}, 0, 0, 23}, {{0xDD, 0xCB, 0, 0x46}, 0, 0, 20},
        {{0xDD, 0xCB, 0, 0x00}, 0, 0, 8}, {{0xDD, 0xCB, 0, 0x05}, 0, 0, 12},
    };
    for (const CycleRow& row : rows)
    {
        Z80TestCpu cpu;
        cpu.Load(0x1000, row.code);
        cpu.PC = 0x1000;
        // Keeps pushes and pops well away from the code at 0x1000.
        cpu.SP = 0x8000;
        // HL and IX point at 0x4000, as do the store rows' address operands, so a write cannot
        // change the instruction being measured.
        cpu.HL = 0x4000;
        cpu.IX = 0x4000;
        cpu.F = row.f;
        cpu.B = row.b;
        // Block instructions finish on their first iteration: BC = 1 for the transfers, B = 1 for I/O.
        if (row.code.size() == 2 && *row.code.begin() == 0xED && (*(row.code.begin() + 1) & 0xF0) >= 0xA0)
        {
            // Bit 1 of the opcode marks the port forms, which count in B alone. The others count
            // in BC, so B must be 0 there for C = 1 to make BC 1. A larger count would make the
            // repeating forms such as ED B0 go round again.
            cpu.B = (*(row.code.begin() + 1) & 0x02) ? 1 : 0;
            cpu.C = 1;
        }
        std::string bytes;
        for (uint8_t byte : row.code)
        {
            // Two hex digits, a space and the terminator fill the four characters exactly.
            char hex[4];
            snprintf(hex, sizeof(hex), "%02X ", byte);
            bytes += hex;
        }
        // A mismatch does not stop the loop, so one run lists each wrong row, identified by its
        // opcode bytes and the starting F and B from the table.
        EXPECT_EQ(cpu.Step(), row.cycles) << bytes << "with F " << int(row.f) << " B " << int(row.b);
    }
}
} // namespace
