// Instruction behaviour, flags and own cycle charges, case by case. The expected values are
// worked out by hand from the instruction definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/M68000/Tests/M68000TestMachine.h"

namespace
{
using M = M68000TestMachine;
// PC expectations are written relative to this address, where a fresh machine starts. Code()
// places its words at the current PC, so tests that need another address set the PC first.
constexpr uint32_t kCode = M68000TestMachine::kCode;

// One table row: the words of a single instruction, an optional preparation step and the
// expectations. Rows name their machine only through the lambda argument, so they cannot share
// state.
struct Case
{
    const char* name;
    // An initializer_list does not own its words, and copying a Case would not extend their life.
    // The rows are therefore used only inside the RunCases call that builds them.
    std::initializer_list<uint16_t> code;
    // May be nullptr when the machine's starting state is already what the case needs. It runs
    // after the words are loaded and before the step.
    std::function<void(M&)> setup;
    // The cycles argument is what Step() returned, so it includes the instruction fetch as well as
    // the instruction's own charge.
    std::function<void(M&, int32_t cycles)> check;
};

// Runs each row on a fresh machine, so flags, registers and memory left by one row cannot affect
// the next. A row gets exactly one Step(), so its check sees the state right after one
// instruction.
void RunCases(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
    {
        // All rows of a table live in one TEST. Without this trace a failure inside the shared
        // loop would not say which instruction it belongs to.
        SCOPED_TRACE(c.name);
        M m;
        m.Code(c.code);
        // A std::function built from nullptr is empty and throws when called, hence the guard. The
        // check call below has none, so a row must supply a check.
        if (c.setup)
            c.setup(m);
        int32_t cycles = m.Step();
        c.check(m, cycles);
    }
}

// A macro rather than a function, so that a failure reports the line of the case using it. The
// order X, N, Z, V, C matches SetFlags. EXPECT is used instead of ASSERT so one run shows every
// wrong flag, and the do/while wrapper makes the whole a single statement.
#define FLAGS(m, x, n, z, v, c)           \
    do                                     \
    {                                      \
        EXPECT_EQ((m).cpu.flagX, x) << "X"; \
        EXPECT_EQ((m).cpu.flagN, n) << "N"; \
        EXPECT_EQ((m).cpu.flagZ, z) << "Z"; \
        EXPECT_EQ((m).cpu.flagV, v) << "V"; \
        EXPECT_EQ((m).cpu.flagC, c) << "C"; \
    } while (0)

TEST(M68000DataMovement, Cases)
{
    RunCases({
        {"MOVE.B D1,(A0) clears V and C", {0x1081},
         [](M& m) {
             m.cpu.registers[1] = 0x123456F0;
             // Registers 0 to 7 are D0 to D7 and 8 to 15 are A0 to A7, so index 8 is A0 and index
             // 15 is the active stack pointer.
             m.cpu.registers[8] = 0x2000;
             // N, Z, V and C start opposite to the expected result, so a flag the instruction
             // fails to write shows up. X starts set because MOVE must leave it alone.
             m.SetFlags(1, 0, 1, 1, 1);
         },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.Peek8(0x2000), 0xF0);
             EXPECT_EQ(m.Peek8(0x2001), 0x00);
             FLAGS(m, 1, 1, 0, 0, 0);
             // The 4 is the opcode fetch; the byte write adds nothing to the count.
             EXPECT_EQ(cycles, 4);
         }},
        {"MOVEA.W sign-extends and leaves the flags", {0x307C, 0x8000},
         [](M& m) { m.SetFlags(1, 0, 1, 0, 1); },
         [](M& m, int32_t) {
             // Word 0x8000 has its top bit set, so the address register receives 0xFFFF8000 rather
             // than 0x00008000.
             EXPECT_EQ(m.cpu.registers[8], 0xFFFF8000u);
             FLAGS(m, 1, 0, 1, 0, 1);
         }},
        {"MOVEQ #-1,D3", {0x76FF}, nullptr,
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[3], 0xFFFFFFFFu);
             FLAGS(m, 0, 1, 0, 0, 0);
         }},
        {"MOVEM.W (A0)+,D0/A0 reports and leaves A0 past both words", {0x4C98, 0x0101},
         [](M& m) {
             // The mask 0x0101 selects D0 (bit 0) and A0 (bit 8), so the address register is both
             // the base and one of the loaded registers.
             m.cpu.registers[8] = 0x2000;
             m.Poke16(0x2000, 0x8001);
             m.Poke16(0x2002, 0x1234);
         },
         [](M& m, int32_t cycles) {
             // The report does not cut the instruction short: the registers below still hold the
             // loaded results.
             EXPECT_EQ(m.cpu.halted, 1);
             EXPECT_STREQ(m.cpu.haltReason, "strange movem");
             EXPECT_EQ(m.cpu.registers[0], 0xFFFF8001u);
             // The 0x1234 read for A0 does not survive. The final postincrement address, 0x2000 +
             // 2 * 2, is written over it.
             EXPECT_EQ(m.cpu.registers[8], 0x2004u);
             EXPECT_EQ(cycles, 4 + 4 + 4 + 4 + 4);  // fetch, own, mask word, two words
         }},
        {"MOVEM.L D0/A7,-(A7) stores the old A7", {0x48E7, 0x8001},
         [](M& m) { m.cpu.registers[0] = 0xCAFEF00D; },
         [](M& m, int32_t) {
             // In predecrement mode the mask is reversed: in 0x8001, bit 15 is D0 and bit 0 is A7.
             // A7 is stored first, at the higher address, and D0 below it.
             EXPECT_EQ(m.Peek32(0x4000 - 8), 0xCAFEF00Du);
             // The stored value is A7 before any decrement, 0x4000, not the 0x3FFC at which it is
             // written.
             EXPECT_EQ(m.Peek32(0x4000 - 4), 0x4000u);
             EXPECT_EQ(m.cpu.registers[15], 0x4000u - 8);
         }},
        {"MOVEM.L (A1),D2/A3 loads in register order", {0x4CD1, 0x0804},
         [](M& m) {
             m.cpu.registers[9] = 0x2000;
             m.Poke32(0x2000, 0x11111111);
             m.Poke32(0x2004, 0x22222222);
         },
         [](M& m, int32_t) {
             // Outside predecrement mode bit 0 is D0, so 0x0804 selects D2 (bit 2) and A3 (bit
             // 11). The lower-numbered register takes the lower address.
             EXPECT_EQ(m.cpu.registers[2], 0x11111111u);
             EXPECT_EQ(m.cpu.registers[11], 0x22222222u);
             // Plain (A1) has no postincrement, so the base must come back unchanged.
             EXPECT_EQ(m.cpu.registers[9], 0x2000u);
         }},
        {"LEA 8(A0),A1", {0x43E8, 0x0008}, [](M& m) { m.cpu.registers[8] = 0x2000; },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.registers[9], 0x2008u); }},
        {"PEA (A0)", {0x4850}, [](M& m) { m.cpu.registers[8] = 0x12345678; },
         [](M& m, int32_t) {
             EXPECT_EQ(m.Peek32(0x4000 - 4), 0x12345678u);
             EXPECT_EQ(m.cpu.registers[15], 0x4000u - 4);
         }},
        {"EXG D1,A0 charges 2", {0xC388},
         [](M& m) {
             m.cpu.registers[1] = 1;
             m.cpu.registers[8] = 2;
         },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.registers[1], 2u);
             EXPECT_EQ(m.cpu.registers[8], 1u);
             // The opcode fetch costs 4 and the exchange itself 2.
             EXPECT_EQ(cycles, 6);
         }},
        {"SWAP D0", {0x4840}, [](M& m) { m.cpu.registers[0] = 0x0000FFFF; },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 0xFFFF0000u);
             // N comes from bit 31 of the whole swapped register, which is the old bit 15.
             FLAGS(m, 0, 1, 0, 0, 0);
         }},
        {"EXT.W D0", {0x4880}, [](M& m) { m.cpu.registers[0] = 0x12345680; },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.registers[0], 0x1234FF80u); }},
        {"EXT.L D0", {0x48C0}, [](M& m) { m.cpu.registers[0] = 0x12348000; },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.registers[0], 0xFFFF8000u); }},
        {"LINK A6,#-8", {0x4E56, 0xFFF8}, [](M& m) { m.cpu.registers[14] = 0xAAAA; },
         [](M& m, int32_t) {
             // The old A6 is pushed at 0x3FFC, A6 then takes that address, and only afterwards is
             // the displacement added to A7: 0x3FFC - 8 = 0x3FF4, which is 0x4000 - 12.
             EXPECT_EQ(m.Peek32(0x4000 - 4), 0xAAAAu);
             EXPECT_EQ(m.cpu.registers[14], 0x4000u - 4);
             EXPECT_EQ(m.cpu.registers[15], 0x4000u - 12);
         }},
        {"UNLK A6", {0x4E5E},
         [](M& m) {
             m.cpu.registers[14] = 0x3000;
             m.Poke32(0x3000, 0xBBBB);
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[14], 0xBBBBu);
             // A7 is first loaded from A6 (0x3000) and then moves up 4 as the saved A6 is popped.
             // The old A7 plays no part.
             EXPECT_EQ(m.cpu.registers[15], 0x3004u);
         }},
        {"MOVEP.L D0,0(A0) spreads bytes", {0x01C8, 0x0000},
         [](M& m) {
             m.cpu.registers[0] = 0x11223344;
             m.cpu.registers[8] = 0x2000;
         },
         [](M& m, int32_t) {
             // The bytes go to every second address, most significant first.
             EXPECT_EQ(m.Peek8(0x2000), 0x11);
             EXPECT_EQ(m.Peek8(0x2002), 0x22);
             EXPECT_EQ(m.Peek8(0x2004), 0x33);
             EXPECT_EQ(m.Peek8(0x2006), 0x44);
             // The skipped addresses between them must stay untouched.
             EXPECT_EQ(m.Peek8(0x2001), 0x00);
         }},
        {"MOVEP.W 2(A0),D0 changes only the low word", {0x0108, 0x0002},
         [](M& m) {
             m.cpu.registers[0] = 0xFFFFFFFF;
             m.cpu.registers[8] = 0x2000;
             // The displacement 2 makes 0x2002 the first address, holding the high byte of the
             // word; the low byte follows two further on, at 0x2004.
             m.Poke8(0x2002, 0xAB);
             m.Poke8(0x2004, 0xCD);
         },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.registers[0], 0xFFFFABCDu); }},
        {"MOVES reports and moves nothing", {0x0E10, 0x1000}, nullptr,
         [](M& m, int32_t) {
             EXPECT_STREQ(m.cpu.haltReason, "moves!");
             // The PC has moved past the opcode only; the extension word 0x1000 has not been
             // consumed.
             EXPECT_EQ(m.cpu.pc, kCode + 2);
         }},
    });
}

TEST(M68000DataMovement, BankWindowReports)
{
    // Window at 0x8000-0xFFFF.
    M m;
    m.Code({0x2210});  // MOVE.L (A0),D1
    // The long read starts at 0xFFFE, so its first word lies in the window and its second at
    // 0x10000 lies beyond it. One report is expected, for the first word.
    m.cpu.registers[8] = 0x8000 + 0x7FFE;
    m.Step();
    // ASSERT rather than EXPECT, because the next line indexes the vector and must not run when it
    // is empty.
    ASSERT_EQ(m.cpu.bankReports.size(), 1u);
    EXPECT_EQ(m.cpu.bankReports[0], 0xFFFEu);

    M n;
    n.Code({0x2210});
    // The opposite edge: the first word at 0x7FFE is below the window and the second at 0x8000 is
    // inside. The report carries the address of the word that falls in the window, not the
    // operand's start.
    n.cpu.registers[8] = 0x8000 - 2;
    n.Step();
    ASSERT_EQ(n.cpu.bankReports.size(), 1u);
    EXPECT_EQ(n.cpu.bankReports[0], 0x8000u);

    M g;
    g.Code({0x1200});  // MOVE.B D0,D1 never reports
    // A0 points into the window but is not an operand here, so a register's contents alone must
    // not cause a report.
    g.cpu.registers[8] = 0x9000;
    g.Step();
    EXPECT_TRUE(g.cpu.bankReports.empty());
}

TEST(M68000DataMovement, MoveWordA0ToA1ReportsBeforeTheRead)
{
    M m;
    m.Code({0x3290});
    m.cpu.registers[8] = 0x9000;
    // The destination is below the window, so the single report counted at the end can only come
    // from the source.
    m.cpu.registers[9] = 0x2000;
    m.Poke16(0x9000, 0x1111);
    // The report switches the bank: the value moved must be the new bank's.
    m.cpu.onBankReport = [&](uint32_t) { m.Poke16(0x9000, 0x2222); };
    m.Step();
    // A value of 0x1111 here would mean the word was fetched before the callback had a chance to
    // switch the bank.
    EXPECT_EQ(m.Peek16(0x2000), 0x2222);
    ASSERT_EQ(m.cpu.bankReports.size(), 1u);
}

TEST(M68000Arithmetic, Cases)
{
    RunCases({
        {"ADDI.B #1,D0 wraps the low byte", {0x0600, 0x0001}, [](M& m) { m.cpu.registers[0] = 0x123456FF; },
         [](M& m, int32_t) {
             // 0xFF + 1 = 0x100: the byte becomes 0, the carry goes to C and X, and the upper 24
             // bits do not receive it.
             EXPECT_EQ(m.cpu.registers[0], 0x12345600u);
             FLAGS(m, 1, 0, 1, 0, 1);
         }},
        {"ADDI.L #1,D0 charges 2 own", {0x0680, 0x0000, 0x0001}, nullptr,
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.registers[0], 1u);
             // The opcode fetch is 4, the two immediate words are 8, and the long register
             // operation adds 2.
             EXPECT_EQ(cycles, 4 + 8 + 2);
         }},
        {"SUB.W D1,D0 overflows", {0x9041},
         [](M& m) {
             m.cpu.registers[0] = 0x8000;
             m.cpu.registers[1] = 1;
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0] & 0xFFFF, 0x7FFFu);
             // 0x8000 - 1 takes a negative value to the positive 0x7FFF, so V is set. No borrow
             // occurs, so C and X stay clear.
             FLAGS(m, 0, 0, 0, 1, 0);
         }},
        {"CMP.L leaves X", {0xB081},
         [](M& m) {
             m.cpu.registers[0] = 1;
             m.cpu.registers[1] = 2;
             m.SetFlags(0, 0, 0, 0, 0);
         },
         [](M& m, int32_t) {
             // 1 - 2 borrows, so C is set. X stays 0, which separates a compare from a
             // subtraction, where X would follow C.
             FLAGS(m, 0, 1, 0, 0, 1);
             EXPECT_EQ(m.cpu.registers[0], 1u);
         }},
        {"CMPA.W sign-extends the source", {0xB0FC, 0xFFFF}, [](M& m) { m.cpu.registers[8] = 0xFFFFFFFF; },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.flagZ, 1); }},
        {"CMPM.B (A0)+,(A1)+", {0xB308},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             m.cpu.registers[9] = 0x3000;
             m.Poke8(0x2000, 0x10);
             m.Poke8(0x3000, 0x20);
         },
         [](M& m, int32_t) {
             // The compare is destination minus source, 0x20 - 0x10. With the operands swapped it
             // would borrow and set both C and N.
             EXPECT_EQ(m.cpu.flagC, 0);
             EXPECT_EQ(m.cpu.flagZ, 0);
             EXPECT_EQ(m.cpu.flagN, 0);
             EXPECT_EQ(m.cpu.registers[8], 0x2001u);
             EXPECT_EQ(m.cpu.registers[9], 0x3001u);
         }},
        {"CMPM.W (A0)+,(A0)+ compares neighbouring words", {0xB148},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             m.Poke16(0x2000, 0x0001);
             m.Poke16(0x2002, 0x0002);
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.flagZ, 0) << "2 - 1 is not zero";
             // The source word 1 is read and A0 advanced before the destination word 2 is read.
             // The reverse order would compute 1 - 2 and set C.
             EXPECT_EQ(m.cpu.flagC, 0);
             EXPECT_EQ(m.cpu.registers[8], 0x2004u);
         }},
        {"NEG.B of 0x80", {0x4400}, [](M& m) { m.cpu.registers[0] = 0x80; },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 0x80u);
             // 0 - 0x80 gives 0x80 again because +128 does not fit a signed byte, hence V. The
             // operand is not zero, so C and X are set too.
             FLAGS(m, 1, 1, 0, 1, 1);
         }},
        {"NEG.W of 0", {0x4440}, [](M& m) { m.SetFlags(1, 1, 0, 1, 1); },
         [](M& m, int32_t) { FLAGS(m, 0, 0, 1, 0, 0); }},
        {"ADDX.L D1,D0 with X keeps Z", {0xD181},
         [](M& m) {
             m.cpu.registers[0] = 0xFFFFFFFF;
             m.SetFlags(1, 0, 0, 0, 0);
         },
         [](M& m, int32_t) {
             // D1 is left at 0, so the sum is 0xFFFFFFFF + 0 + X, which wraps to 0.
             EXPECT_EQ(m.cpu.registers[0], 0u);
             // The result is zero yet Z stays clear: ADDX can clear Z but not set it, so that a
             // multi-word addition ends with Z describing the whole number.
             FLAGS(m, 1, 0, 0, 0, 1);
         }},
        {"CLR.W (A0) writes without reading", {0x4250},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             m.Poke16(0x2000, 0xFFFF);
         },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.Peek16(0x2000), 0);
             FLAGS(m, 0, 0, 1, 0, 0);
             // Just the opcode fetch. Reading the old word first would show up as an extra bus
             // charge.
             EXPECT_EQ(cycles, 4);
         }},
        {"EOR.L D1,D0 charges 2 own", {0xB380},
         [](M& m) {
             m.cpu.registers[0] = 0xF0F0F0F0;
             m.cpu.registers[1] = 0xFFFFFFFF;
         },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.registers[0], 0x0F0F0F0Fu);
             EXPECT_EQ(cycles, 6);
         }},
        {"ADDQ.W #8,A0 uses the whole register", {0x5048}, [](M& m) { m.cpu.registers[8] = 0x0000FFFC; },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.registers[8], 0x00010004u); }},
        {"SUBQ.B #1,(A0)", {0x5310},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             m.Poke8(0x2000, 0x00);
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.Peek8(0x2000), 0xFF);
             // 0x00 - 1 borrows, so C and X are set; 0xFF has its top bit set, so N is too.
             FLAGS(m, 1, 1, 0, 0, 1);
         }},
        {"ADDA.W charges 4 own", {0xD0C1}, [](M& m) { m.cpu.registers[1] = 0xFFFF; },
         [](M& m, int32_t cycles) {
             // The word 0xFFFF is sign-extended to -1 before being added to all 32 bits of A0,
             // which starts at 0.
             EXPECT_EQ(m.cpu.registers[8], 0xFFFFFFFFu);
             EXPECT_EQ(cycles, 8);
         }},
        {"MULU 0xFFFF by 0xFFFF", {0xC0C1},
         [](M& m) {
             m.cpu.registers[0] = 0xFFFF;
             m.cpu.registers[1] = 0xFFFF;
         },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.registers[0], 0xFFFE0001u);
             // N is taken from bit 31 of the 32-bit product, not from bit 15.
             EXPECT_EQ(m.cpu.flagN, 1);
             EXPECT_EQ(cycles, 4 + 36);
         }},
        {"MULS -2 by 3", {0xC1C1},
         [](M& m) {
             // Only the low word is the operand, and as a signed word 0xFFFE is -2. The product -6
             // fills the whole register.
             m.cpu.registers[0] = 0x0000FFFE;
             m.cpu.registers[1] = 3;
         },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.registers[0], 0xFFFFFFFAu); }},
        {"DIVU 0x00100000 by 1 overflows", {0x80C1},
         [](M& m) {
             m.cpu.registers[0] = 0x00100000;
             m.cpu.registers[1] = 1;
         },
         [](M& m, int32_t cycles) {
             // The quotient 0x100000 does not fit in 16 bits, so the dividend is left as it was.
             EXPECT_EQ(m.cpu.registers[0], 0x00100000u);
             EXPECT_EQ(m.cpu.flagV, 1);
             EXPECT_EQ(m.cpu.flagC, 0);
             // The overflow path still costs the full 104 on top of the fetch.
             EXPECT_EQ(cycles, 4 + 104);
         }},
        {"DIVS -100000 by 2 overflows", {0x81C1},
         [](M& m) {
             // The quotient would be -50000, below the signed word limit of -32768.
             m.cpu.registers[0] = uint32_t(-100000);
             m.cpu.registers[1] = 2;
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], uint32_t(-100000));
             EXPECT_EQ(m.cpu.flagV, 1);
         }},
        {"DIVS -7 by 2", {0x81C1},
         [](M& m) {
             m.cpu.registers[0] = uint32_t(-7);
             m.cpu.registers[1] = 2;
         },
         [](M& m, int32_t cycles) {
             // Division truncates toward zero: the quotient is -3 and the remainder -1, taking the
             // dividend's sign. The remainder 0xFFFF is the high word and the quotient 0xFFFD the
             // low word.
             EXPECT_EQ(m.cpu.registers[0], 0xFFFFFFFDu);
             FLAGS(m, 0, 1, 0, 0, 0);
             EXPECT_EQ(cycles, 4 + 118);
         }},
        {"DIVS 0x80000000 by -1 overflows without trapping the host", {0x81C1},
         [](M& m) {
             // The quotient would be +2147483648, which an int32_t cannot hold. That division is
             // undefined in C++ and faults on some hosts, so the overflow has to be caught before
             // the host divides.
             m.cpu.registers[0] = 0x80000000;
             m.cpu.registers[1] = 0xFFFF;
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 0x80000000u);
             EXPECT_EQ(m.cpu.flagV, 1);
         }},
        {"ABCD 0x45 + 0x55", {0xC101},
         [](M& m) {
             m.cpu.registers[0] = 0xAAAAAA45;
             m.cpu.registers[1] = 0xBBBBBB55;
             // Z starts set because ABCD clears it on a non-zero result and otherwise leaves it.
             // The result byte here is 00, so it must still be set.
             m.SetFlags(0, 0, 1, 0, 0);
         },
         [](M& m, int32_t cycles) {
             // In decimal 45 + 55 = 100: the byte keeps 00, the hundred goes to C and X, and the
             // upper 24 bits of D0 stay.
             EXPECT_EQ(m.cpu.registers[0], 0xAAAAAA00u);
             EXPECT_EQ(m.cpu.registers[1], 0xBBBBBB55u);
             FLAGS(m, 1, 0, 1, 0, 1);
             EXPECT_EQ(cycles, 6);
         }},
    });
}

TEST(M68000Arithmetic, DivisionByZeroTakesTheException)
{
    M m;
    // Divide by zero is vector 5, at 5 * 4 = 0x14. The handler address must be in place before the
    // step.
    m.Poke32(0x14, 0x5400);
    m.Code({0x80FC, 0x0000});  // DIVU #0,D0
    m.cpu.registers[0] = 0x00010000;
    m.Step();
    EXPECT_EQ(m.cpu.registers[0], 0x00010000u);
    EXPECT_EQ(m.cpu.pc, 0x5400u);
    EXPECT_EQ(m.Peek32(0x4000 - 4), kCode + 4) << "the next instruction's address is stacked";
    // The frame is 6 bytes: the status word at the new top of the stack and the return address
    // above it.
    EXPECT_EQ(m.cpu.registers[15], 0x4000u - 6);
}

TEST(M68000Shifts, Cases)
{
    RunCases({
        {"LSR.B #1 of 0x81", {0xE208}, [](M& m) { m.cpu.registers[0] = 0x81; },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.registers[0], 0x40u);
             // The 1 shifted out of bit 0 ends up in both C and X.
             FLAGS(m, 1, 0, 0, 0, 1);
             // The fetch is 4, a byte or word shift costs 2, and each bit shifted adds 2.
             EXPECT_EQ(cycles, 4 + 2 + 2);
         }},
        {"ASL.B #1 of 0x40", {0xE300}, [](M& m) { m.cpu.registers[0] = 0x40; },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 0x80u);
             // V is set because the sign bit changed during the shift, from 0 in 0x40 to 1 in
             // 0x80.
             FLAGS(m, 0, 1, 0, 1, 0);
         }},
        {"ASR.W by a zero count register", {0xE260},
         [](M& m) {
             m.cpu.registers[0] = 0x8000;
             m.SetFlags(1, 0, 0, 1, 1);
         },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.registers[0], 0x8000u);
             // With a count of zero nothing is shifted out: C is cleared and X keeps its old
             // value, while N and Z still describe the operand.
             FLAGS(m, 1, 1, 0, 0, 0);
             EXPECT_EQ(cycles, 4 + 2);
         }},
        {"LSL.L by 40 reports LSL_DWORD", {0xE3A8},
         [](M& m) {
             m.cpu.registers[0] = 0xFFFFFFFF;
             m.cpu.registers[1] = 40;
         },
         [](M& m, int32_t cycles) {
             EXPECT_STREQ(m.cpu.haltReason, "LSL_DWORD");
             EXPECT_EQ(m.cpu.registers[0], 0u);
             // After 32 shifts the register holds just zeros, so the last bit shifted out at a
             // count of 40 is 0 and both C and X are clear.
             FLAGS(m, 0, 0, 1, 0, 0);
             // A long shift costs 4 plus 2 per bit: 4 + 2 * 40 = 84. The charge follows the count
             // even beyond 32.
             EXPECT_EQ(cycles, 4 + 84);
         }},
        {"LSR.L by 32", {0xE2A8},
         [](M& m) {
             m.cpu.registers[0] = 0x80000000;
             m.cpu.registers[1] = 32;
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 0u);
             // At exactly 32 the last bit out is the original bit 31, so the result is 0 but the
             // carry is 1.
             EXPECT_EQ(m.cpu.flagC, 1);
             EXPECT_EQ(m.cpu.flagX, 1);
         }},
        {"count register of 100 shifts by 36", {0xE2A8},
         [](M& m) {
             m.cpu.registers[0] = 0xFFFFFFFF;
             m.cpu.registers[1] = 100;
         },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.registers[0], 0u);
             // The count is taken modulo 64, so 100 becomes 36. The charge uses the reduced count.
             EXPECT_EQ(cycles, 4 + 2 * 36 + 4);
         }},
        {"ROR.B #2 of 0x02", {0xE418}, [](M& m) { m.cpu.registers[0] = 0x02; },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 0x80u);
             // The first rotation gives 0x01 with no carry; the second moves that 1 to bit 7 and
             // into C. A plain rotate leaves X alone.
             FLAGS(m, 0, 1, 0, 0, 1);
         }},
        {"ROXR.B #1 of 0x01 with X clear", {0xE210}, [](M& m) { m.cpu.registers[0] = 0x01; },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 0u);
             // The old X, 0, enters at bit 7 while bit 0 leaves into X and C, so the register ends
             // up empty.
             FLAGS(m, 1, 0, 1, 0, 1);
         }},
        {"ROXL.W #1 brings X in", {0xE350},
         [](M& m) {
             m.cpu.registers[0] = 0x8000;
             m.SetFlags(1, 0, 0, 0, 0);
         },
         [](M& m, int32_t) {
             // Bit 15 leaves into X and C while the old X arrives in bit 0.
             EXPECT_EQ(m.cpu.registers[0], 0x0001u);
             FLAGS(m, 1, 0, 0, 0, 1);
         }},
        {"ROR.W by a zero count register reports", {0xE278}, [](M& m) { m.cpu.registers[0] = 0x1234; },
         [](M& m, int32_t) {
             EXPECT_STREQ(m.cpu.haltReason, "ROR_WORD");
             EXPECT_EQ(m.cpu.registers[0], 0x1234u);
             EXPECT_EQ(m.cpu.flagC, 0);
         }},
        {"ROL.W #8 of 0x1234", {0xE158}, [](M& m) { m.cpu.registers[0] = 0x1234; },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 0x3412u);
             // C is a copy of the last bit rotated round, which is bit 0 of the result. A count
             // field of 0 in the opcode stands for 8.
             EXPECT_EQ(m.cpu.flagC, 0);
         }},
        {"ROL.W #4 of 0x8001", {0xE958}, [](M& m) { m.cpu.registers[0] = 0x8001; },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 0x0018u);
             // The first bit rotated out is a 1, but C follows the fourth, which is bit 0 of
             // 0x0018.
             EXPECT_EQ(m.cpu.flagC, 0);
         }},
        {"ASL (A0) shifts a word by one", {0xE1D0},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             m.Poke16(0x2000, 0xC001);
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.Peek16(0x2000), 0x8002);
             // 0xC001 doubles to 0x18002: the top bit goes to C and X. Bit 15 is 1 before and
             // after, so V stays clear.
             FLAGS(m, 1, 1, 0, 0, 1);
         }},
        {"BTST #9,D0 tests the whole register", {0x0800, 0x0009}, [](M& m) { m.cpu.registers[0] = 0x200; },
         [](M& m, int32_t cycles) {
             // For a data register the bit number is taken modulo 32, so 9 really is bit 9;
             // reduced modulo 8 it would find bit 1 clear.
             EXPECT_EQ(m.cpu.flagZ, 0);
             EXPECT_EQ(cycles, 4 + 4 + 2);
         }},
        {"BTST #9,(A0) tests bit 1 of the byte", {0x0810, 0x0009},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             // A memory operand is a byte and the bit number is taken modulo 8: 9 becomes 1, the
             // bit set in 0x02.
             m.Poke8(0x2000, 0x02);
         },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.flagZ, 0); }},
        {"BSET D1,D0 with D1 = 35 sets bit 3", {0x03C0}, [](M& m) { m.cpu.registers[1] = 35; },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.registers[0], 8u);
             // Z describes the bit before it was changed. Bit 3 was 0, so Z is set although the
             // bit is now 1.
             EXPECT_EQ(m.cpu.flagZ, 1);
             EXPECT_EQ(cycles, 4 + 4);
         }},
        {"BCLR #7,(A0) on 0x80", {0x0890, 0x0007},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             m.Poke8(0x2000, 0x80);
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.Peek8(0x2000), 0x00);
             EXPECT_EQ(m.cpu.flagZ, 0);
         }},
        {"TAS (A0) tests and sets bit 7", {0x4AD0},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             m.SetFlags(0, 1, 0, 1, 1);
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.Peek8(0x2000), 0x80);
             // N and Z come from the byte as read, 0, and not from the 0x80 written back.
             FLAGS(m, 0, 0, 1, 0, 0);
         }},
        {"TAS 4(A0) consumes its displacement", {0x4AE8, 0x0004},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             m.Poke8(0x2004, 0x81);
         },
         [](M& m, int32_t) {
             // If the displacement word were left unread, the next step would execute it as an
             // opcode.
             EXPECT_EQ(m.cpu.pc, kCode + 4);
             EXPECT_EQ(m.Peek8(0x2004), 0x81);
             FLAGS(m, 0, 1, 0, 0, 0);
         }},
    });
}

TEST(M68000ProgramControl, Cases)
{
    RunCases({
        {"BNE.S to itself when Z is clear", {0x66FE}, nullptr,
         [](M& m, int32_t cycles) {
             // The displacement -2 is added to the address after the opcode word, which leads back
             // to the branch itself.
             EXPECT_EQ(m.cpu.pc, kCode);
             EXPECT_EQ(cycles, 4 + 6);
         }},
        {"BNE.S falls through when Z is set", {0x66FE}, [](M& m) { m.cpu.flagZ = 1; },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.pc, kCode + 2);
             EXPECT_EQ(cycles, 4);
         }},
        {"BEQ.W taken", {0x6700, 0x0010}, [](M& m) { m.cpu.flagZ = 1; },
         [](M& m, int32_t cycles) {
             // The base for a word displacement is the address of the displacement word, kCode +
             // 2, and not the address after it.
             EXPECT_EQ(m.cpu.pc, kCode + 2 + 0x10);
             EXPECT_EQ(cycles, 4 + 4 + 2);
         }},
        {"BEQ.W not taken", {0x6700, 0x0010}, nullptr,
         [](M& m, int32_t cycles) {
             // A branch not taken must still step over the displacement word.
             EXPECT_EQ(m.cpu.pc, kCode + 4);
             EXPECT_EQ(cycles, 4 + 4 + 2);
         }},
        {"BSR.S pushes the next address", {0x6110}, nullptr,
         [](M& m, int32_t) {
             EXPECT_EQ(m.Peek32(0x4000 - 4), kCode + 2);
             EXPECT_EQ(m.cpu.pc, kCode + 2 + 0x10);
         }},
        {"BSR.W pushes past the displacement", {0x6100, 0x0020}, nullptr,
         [](M& m, int32_t) {
             EXPECT_EQ(m.Peek32(0x4000 - 4), kCode + 4);
             // The two bases differ: the return address is past the displacement, while the target
             // counts from kCode + 2.
             EXPECT_EQ(m.cpu.pc, kCode + 2 + 0x20);
         }},
        {"DBRA ends the loop at 0xFFFF", {0x51C8, 0xFFFC}, [](M& m) { m.cpu.registers[0] = 0x12340000; },
         [](M& m, int32_t cycles) {
             // The counter is the low word alone. It goes from 0 to 0xFFFF, which ends the loop,
             // and the high word must not receive the borrow.
             EXPECT_EQ(m.cpu.registers[0], 0x1234FFFFu);
             EXPECT_EQ(m.cpu.pc, kCode + 4);
             // Leaving the loop costs 8 of its own, against 2 when the branch is taken.
             EXPECT_EQ(cycles, 4 + 4 + 8);
         }},
        {"DBRA loops", {0x51C8, 0xFFFC}, [](M& m) { m.cpu.registers[0] = 5; },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.registers[0], 4u);
             EXPECT_EQ(m.cpu.pc, kCode + 2 - 4);
             EXPECT_EQ(cycles, 4 + 4 + 2);
         }},
        {"DBLS with Z set ends without decrementing", {0x53C8, 0xFFFC},
         [](M& m) {
             m.cpu.registers[0] = 5;
             // LS is true when C or Z is set. A true condition ends the loop before the counter is
             // touched.
             m.cpu.flagZ = 1;
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.registers[0], 5u);
             EXPECT_EQ(m.cpu.pc, kCode + 4);
         }},
        {"DBLE with N set and V clear ends", {0x5FC8, 0xFFFC},
         [](M& m) {
             m.cpu.registers[0] = 5;
             // LE is true when Z is set or N differs from V; here the N and V part decides it.
             m.cpu.flagN = 1;
         },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.registers[0], 5u); }},
        {"SEQ (A0) writes 0xFF", {0x57D0},
         [](M& m) {
             m.cpu.registers[8] = 0x2000;
             m.cpu.flagZ = 1;
         },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.Peek8(0x2000), 0xFF);
             EXPECT_EQ(cycles, 4) << "no read of the byte";
         }},
        {"SNE D1 clears the low byte", {0x56C1},
         [](M& m) {
             // The condition is false, so 0x00 is written, and into the low byte only.
             m.cpu.registers[1] = 0x123456FF;
             m.cpu.flagZ = 1;
         },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.registers[1], 0x12345600u); }},
        {"JSR (A0)", {0x4E90}, [](M& m) { m.cpu.registers[8] = 0x3000; },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.pc, 0x3000u);
             EXPECT_EQ(m.Peek32(0x4000 - 4), kCode + 2);
         }},
        {"JSR (xxx).L", {0x4EB9, 0x0000, 0x3000}, nullptr,
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.pc, 0x3000u);
             EXPECT_EQ(m.Peek32(0x4000 - 4), kCode + 6);
         }},
        {"RTS", {0x4E75}, [](M& m) {
             m.cpu.registers[15] = 0x3FFC;
             m.Poke32(0x3FFC, 0x2468);
         },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.pc, 0x2468u);
             EXPECT_EQ(m.cpu.registers[15], 0x4000u);
             // The fetch is 4, popping the two words of the address is 8, and the instruction adds
             // 4.
             EXPECT_EQ(cycles, 4 + 8 + 4);
         }},
        {"RTD #8", {0x4E74, 0x0008}, [](M& m) {
             m.cpu.registers[15] = 0x3FFC;
             m.Poke32(0x3FFC, 0x2468);
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.pc, 0x2468u);
             // Popping the address moves A7 from 0x3FFC to 0x4000, and the immediate 8 is then
             // added.
             EXPECT_EQ(m.cpu.registers[15], 0x4008u);
         }},
        {"RTR pops CCR and PC", {0x4E77}, [](M& m) {
             m.cpu.registers[15] = 0x3FFA;
             // The low byte 0x15 has bits 4, 2 and 0 set, which are X, Z and C. The high byte 0xFF
             // must be ignored.
             m.Poke16(0x3FFA, 0xFF15);
             m.Poke32(0x3FFC, 0x2468);
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.pc, 0x2468u);
             EXPECT_EQ(m.cpu.registers[15], 0x4000u);
             FLAGS(m, 1, 0, 1, 0, 1);
             EXPECT_EQ(m.cpu.sr & 0xFF00, 0x2000) << "the system byte stays";
         }},
        {"TRAPV with V clear does nothing", {0x4E76}, nullptr,
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.pc, kCode + 2); }},
        {"TRAPV with V set traps", {0x4E76}, [](M& m) {
             m.cpu.flagV = 1;
             m.Poke32(0x1C, 0x1C00);
         },
         [](M& m, int32_t) {
             EXPECT_EQ(m.cpu.pc, 0x1C00u);
             EXPECT_EQ(m.Peek32(0x4000 - 4), kCode + 2);
             // The stacked status word combines the system byte 0x20 with V in bit 1, so the
             // separate flag fields have to be merged in before the push.
             EXPECT_EQ(m.Peek16(0x4000 - 6), 0x2002);
         }},
        {"ANDI #0,CCR clears the flags only", {0x023C, 0x0000}, [](M& m) {
             m.cpu.sr = 0x2700;
             m.SetFlags(1, 1, 1, 1, 1);
         },
         [](M& m, int32_t cycles) {
             FLAGS(m, 0, 0, 0, 0, 0);
             EXPECT_EQ(m.cpu.sr & 0xFF00, 0x2700);
             EXPECT_EQ(cycles, 4 + 4 + 8);
         }},
        {"MOVE SR,D0", {0x40C0}, [](M& m) {
             m.cpu.registers[0] = 0xFFFFFFFF;
             m.cpu.sr = 0x2700;
             m.cpu.flagC = 1;
         },
         [](M& m, int32_t) { EXPECT_EQ(m.cpu.registers[0], 0xFFFF2701u); }},
        {"MOVE D0,CCR keeps the system byte", {0x44C0}, [](M& m) {
             m.cpu.registers[0] = 0xFF1F;
             m.cpu.sr = 0x2700;
         },
         [](M& m, int32_t) {
             // The low five bits of 0x1F set all five flags; the 0xFF above them must not reach
             // the system byte.
             FLAGS(m, 1, 1, 1, 1, 1);
             EXPECT_EQ(m.cpu.sr & 0xFF00, 0x2700);
         }},
        {"MOVE A0,USP and back", {0x4E60}, [](M& m) { m.cpu.registers[8] = 0x1234; },
         [](M& m, int32_t cycles) {
             EXPECT_EQ(m.cpu.usp, 0x1234u);
             EXPECT_EQ(cycles, 6);
         }},
    });
}

TEST(M68000ProgramControl, TrapFromUserMode)
{
    M m;
    // TRAP #3 uses vector 32 + 3 = 35, at 35 * 4 = 0x8C.
    m.Poke32(0x8C, 0x8C00);
    m.Code({0x4E43});  // TRAP #3
    m.cpu.sr = 0x0000;
    m.cpu.registers[15] = 0x3000;
    // While in user mode A7 is the user stack pointer and ssp holds the inactive supervisor one;
    // the trap has to exchange them before it pushes.
    m.cpu.ssp = 0x4000;
    m.Step();
    EXPECT_EQ(m.cpu.usp, 0x3000u);
    EXPECT_EQ(m.cpu.registers[15], 0x4000u - 6);
    // The stacked word is the status from before the trap, with the supervisor bit still clear, so
    // a later RTE can return to user mode.
    EXPECT_EQ(m.Peek16(0x4000 - 6), 0x0000);
    EXPECT_EQ(m.Peek32(0x4000 - 4), kCode + 2);
    EXPECT_TRUE(m.cpu.sr & M68000Cpu::kSupervisorBit);
    EXPECT_EQ(m.cpu.pc, 0x8C00u);
}

TEST(M68000ProgramControl, RteToUserModeSwapsStacksAndTakesAPendingInterrupt)
{
    M m;
    // The autovector for level 5 is vector 24 + 5 = 29, at 0x74.
    m.Poke32(0x74, 0x7400);
    m.Code({0x4E73});
    // Mask 7 holds back the level 5 request made below until RTE loads a status word with mask 0.
    m.cpu.sr = 0x2700;
    m.cpu.registers[15] = 0x3FFA;
    m.cpu.usp = 0x3000;
    m.Poke16(0x3FFA, 0x0000);  // user mode, mask 0
    m.Poke32(0x3FFC, 0x2000);
    m.cpu.RequestInterrupt(5);
    // One step covers both the return and the entry into the interrupt.
    m.Step();
    // The interrupt came in on the supervisor stack right after the return.
    EXPECT_EQ(m.cpu.pc, 0x7400u);
    // The user pointer went into A7 on the return and back to usp on the interrupt entry, without
    // anything being pushed on it.
    EXPECT_EQ(m.cpu.usp, 0x3000u);
    EXPECT_EQ(m.Peek32(0x4000 - 4), 0x2000u);
    EXPECT_EQ(m.Peek16(0x4000 - 6), 0x0000);
    // RTE pops 6 bytes, bringing the supervisor pointer to 0x4000, and the interrupt pushes 6
    // again.
    EXPECT_EQ(m.cpu.registers[15], 0x4000u - 6);
}

TEST(M68000ProgramControl, WritingSrSwapsTheStackPointers)
{
    struct Form
    {
        const char* name;
        std::initializer_list<uint16_t> code;
    };
    // Three ways of clearing the supervisor bit 0x2000: replace the word, mask the bit off, or
    // toggle it. The toggle works because the machine starts in supervisor mode.
    const Form forms[] = {
        {"MOVE #$0000,SR", {0x46FC, 0x0000}},
        {"ANDI #$DFFF,SR", {0x027C, 0xDFFF}},
        {"EORI #$2000,SR", {0x0A7C, 0x2000}},
    };
    for (const Form& f : forms)
    {
        SCOPED_TRACE(f.name);
        M m;
        m.Code(f.code);
        m.cpu.registers[15] = 0x4000;
        m.cpu.usp = 0x3000;
        m.Step();
        EXPECT_FALSE(m.cpu.sr & M68000Cpu::kSupervisorBit);
        EXPECT_EQ(m.cpu.registers[15], 0x3000u);
        // The old A7 must be kept in ssp, or the supervisor stack would be lost.
        EXPECT_EQ(m.cpu.ssp, 0x4000u);
    }
    M m;  // and back with ORI
    m.Code({0x007C, 0x2000});
    // The status word and both stack pointers are set together so that they describe one
    // consistent user-mode state.
    m.cpu.sr = 0x0000;
    m.cpu.registers[15] = 0x3000;
    m.cpu.ssp = 0x4000;
    m.Step();
    EXPECT_EQ(m.cpu.registers[15], 0x4000u);
    EXPECT_EQ(m.cpu.usp, 0x3000u);
}

TEST(M68000ProgramControl, UnimplementedWordsTakeTheirException)
{
    struct Form
    {
        uint16_t opcode;
        uint32_t vector;
    };
    // The first two words share vector 4 at 0x10; words starting with 0xA and 0xF have their own,
    // 10 at 0x28 and 11 at 0x2C.
    const Form forms[] = {{0x4AFC, 0x10}, {0x4000, 0x10}, {0xA123, 0x28}, {0xF123, 0x2C}};
    for (const Form& f : forms)
    {
        SCOPED_TRACE(f.opcode);
        M m;
        m.Poke32(f.vector, 0x7700);
        m.Code({f.opcode});
        m.Step();
        EXPECT_EQ(m.cpu.pc, 0x7700u);
        EXPECT_EQ(m.Peek32(0x4000 - 4), kCode) << "the word's own address is stacked";
        // The machine also reports the word, even though the exception was taken and the PC is
        // already at the handler.
        EXPECT_EQ(m.cpu.halted, 1);
    }
}

TEST(M68000BoardVariant, VariantThreeBclrEndsTheSliceAtItsAddresses)
{
    // The first two addresses should end the slice. The third is a control showing that the same
    // instruction elsewhere does not.
    for (uint32_t end : {0x3520u, 0xC10Au, 0x4000u})
    {
        M m;
        m.cpu.SelectBoardVariant(3);
        // The instruction is 8 bytes long: opcode, bit number and a long address. Starting 8 below
        // puts the PC exactly on the tested address once it is finished.
        m.cpu.pc = end - 8;
        m.Code({0x08B9, 0x0003, 0x0000, 0x2000});  // BCLR #3,($2000).L
        m.Poke8(0x2000, 0x0F);
        // The budget is far larger than one BCLR needs, so stopping right behind it shows that the
        // slice was ended early.
        m.cpu.cycles = 1000;
        m.cpu.Execute();  // EndOfTimeslice stops at the first end of the budget
        EXPECT_EQ(m.Peek8(0x2000), 0x07);
        if (end == 0x4000u)
            EXPECT_GT(m.cpu.pc, end) << "runs on";
        else
            EXPECT_EQ(m.cpu.pc, end);
    }
}
}  // namespace

namespace
{
// Runs MOVE.B ($2000).L,D7 ending at the given address with the byte placed at $2000.
void CaptureByte(M68000TestMachine& m, uint32_t end, uint8_t byte)
{
    // The instruction is 6 bytes, an opcode and a long address, so it finishes with the PC at the
    // end address the capture is tested against.
    m.cpu.pc = end - 6;
    m.Code({0x1E39, 0x0000, 0x2000});
    m.Poke8(0x2000, byte);
    m.Step();
    // A failing ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(m.cpu.pc, end);
    ASSERT_EQ(m.cpu.registers[7] & 0xFF, byte);
}

// Copies the log into a vector so that one comparison checks the number, the order and the values
// of the entries.
std::vector<int32_t> Sounds(const M68000TestMachine& m)
{
    std::vector<int32_t> out;
    for (int i = 0; i < m.cpu.soundLatch.playedSounds.Count(); ++i)
        out.push_back(m.cpu.soundLatch.playedSounds.At(i));
    return out;
}

TEST(M68000BoardVariant, VariantThreeCapturesSoundCommands)
{
    M68000TestMachine m;
    m.cpu.SelectBoardVariant(3);
    CaptureByte(m, 0xBB7A, 0x02);  // first loop: no stop entry
    CaptureByte(m, 0xBB7A, 0x31);  // a new loop after 0x02
    CaptureByte(m, 0xBB7A, 0x20);  // not a loop
    // The same instruction and a byte of the same kind, so only the ending address can account for
    // the missing entry.
    CaptureByte(m, 0xBB80, 0x05);  // elsewhere: no capture
    // An entry holds a code in the upper bits and the sound byte in the lower ones. The change
    // from loop 0x02 to loop 0x31 gives two entries, code 10 before code 3, so three captures make
    // four entries.
    EXPECT_EQ(Sounds(m), (std::vector<int32_t>{(3 << 16) | 0x02, (10 << 16) | 0x31, (3 << 16) | 0x31,
                                               (3 << 16) | 0x20}));
    // 0x20 was played after it but is not a loop, so the remembered loop does not change.
    EXPECT_EQ(m.cpu.lastLoopingSound, 0x31);
}

TEST(M68000BoardVariant, VariantFourHandlers)
{
    M68000TestMachine m;
    m.cpu.SelectBoardVariant(4);
    m.Code({0x6EFE});  // BGT.S to itself: does nothing at all
    // With Z clear and N equal to V, BGT's condition holds and an ordinary branch would return to
    // kCode. Falling through for 4 cycles shows that this variant's handler replaced it.
    m.cpu.flagZ = 0;
    EXPECT_EQ(m.Step(), 4);
    EXPECT_EQ(m.cpu.pc, M68000TestMachine::kCode + 2);

    M68000TestMachine n;
    n.cpu.SelectBoardVariant(4);
    // A 16-bit bus lets the program address 0x1A3AE fold onto the small test image.
    n.cpu.memoryMap.fields[M68000MemoryMap::kAddressMask] = 0xFFFF;
    // 0x1A3AE masked with 0xFFFF is 0xA3AE, so the word is poked there while the PC keeps the full
    // address. 0x60F6 is a short BRA by -10.
    n.Poke16(0xA3AE, 0x60F6);
    n.cpu.pc = 0x1A3B0 - 2;
    n.cpu.registers[0] = 1;
    // The stack byte read costs a bus read on top of the branch.
    EXPECT_EQ(n.Step(), 4 + 4 + 6);
    // The target counts from the address after the opcode and keeps the bits above 16; the mask
    // applies to bus accesses and not to the PC.
    EXPECT_EQ(n.cpu.pc, 0x1A3B0u - 10);
}
}  // namespace
