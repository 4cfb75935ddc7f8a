// One row per instruction and addressing mode: registers, memory and cycles before and
// after a single instruction on a flat 64 KB bus. The expected values are worked out by hand
// from the processor's published programming reference; rows marked "core:" expect this
// core's documented difference from the published chip instead.

#include "Assets/Editor/EmulationCode/Code/M6809/Tests/M6809TestBus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace
{
// Runs single 6809 instructions from a table of rows and compares registers, cycle count, error
// list and the whole 64 KB of memory with what each row expects. BuildTable makes the rows, partly
// through generators that spread one semantic case over several addressing modes. Run starts each
// row on a new bus and CPU, and Apply turns the row's text into registers and memory. The expected
// state is the starting state with the row's changes laid over it, so whatever a row leaves
// unnamed must stay as it was. A second test reads the opcode bytes of the same table to prove
// that no wanted encoding lacks a row.
constexpr uint16_t kCodeAddress = 0x1000;

struct Case
{
    std::string name;
    // Prefix, opcode and operand bytes in order. The length sets the default expected PC, and the
    // first one or two bytes identify the opcode in the coverage test.
    std::vector<uint8_t> code;
    std::string before; // registers and memory set up before the instruction
    std::string after;  // what changes: registers, memory (PC defaults to the next instruction)
    // Cycles that Execute(1) must return for this one instruction.
    int cycles;
};

// Applies "A=12 D=1234 X=2040 CC=05 M2040=55 W2040=1234" to registers and memory.
void Apply(const std::string& spec, M6809Registers& r, std::map<uint16_t, uint8_t>& memory)
{
    // Tokens are split at whitespace and applied from left to right, so a later token overrides an
    // earlier one for the same register or address. An empty spec changes nothing.
    std::istringstream in(spec);
    std::string token;
    while (in >> token)
    {
        const size_t eq = token.find('=');
        // A fatal assertion returns from this function only: the remaining tokens are not applied,
        // but the caller carries on.
        ASSERT_NE(eq, std::string::npos) << token;
        const std::string key = token.substr(0, eq);
        // Values are hexadecimal without a prefix, so PC=1012 means 0x1012. std::stoul throws if
        // no hex digit follows the equals sign.
        const unsigned value = unsigned(std::stoul(token.substr(eq + 1), nullptr, 16));
        if (key == "A") r.a = uint8_t(value);
        else if (key == "B") r.b = uint8_t(value);
        else if (key == "D") { r.a = uint8_t(value >> 8); r.b = uint8_t(value); }
        else if (key == "X") r.x = uint16_t(value);
        else if (key == "Y") r.y = uint16_t(value);
        else if (key == "U") r.u = uint16_t(value);
        else if (key == "S") r.s = uint16_t(value);
        else if (key == "DP") r.dp = uint8_t(value);
        else if (key == "CC") r.cc = uint8_t(value);
        else if (key == "PC") r.pc = uint16_t(value);
        else if (key[0] == 'M') memory[uint16_t(std::stoul(key.substr(1), nullptr, 16))] = uint8_t(value);
        else if (key[0] == 'W')
        {
            // Words are stored high byte first, as the 6809 does: W2040=1234 puts 0x12 at 0x2040
            // and 0x34 at 0x2041. The cast on the second address wraps 0xFFFF round to 0x0000.
            const uint16_t address = uint16_t(std::stoul(key.substr(1), nullptr, 16));
            memory[address] = uint8_t(value >> 8);
            memory[uint16_t(address + 1)] = uint8_t(value);
        }
        else
            FAIL() << "bad key " << token;
    }
}

// Pads with leading zeros to at least the given width, so Hex(5, 2) gives 05. The width is a
// minimum: a larger value takes more digits.
std::string Hex(unsigned v, int digits)
{
    // Room for seven characters and the terminator; snprintf would cut off anything longer.
    // Callers ask for two or four digits.
    char text[8];
    snprintf(text, sizeof(text), "%0*X", digits, v);
    return text;
}

// ---- row generators: one semantic case expanded over the addressing modes ----
// The memory operand lives at 0x2040 in every mode: direct page 0x20 with offset 0x40,
// extended 0x2040, indexed ,Y (or ,X) with the index register holding 0x2040.

struct Cycles
{
    // AddStoreModes never reads the immediate count, so store rows pass 0 there or simply share
    // alu8.
    int immediate, direct, indexed, extended;
};

// A prefix of 0 stands for the unprefixed opcode page and adds no byte. Prefixed(0x10, {0x83})
// gives 10 83, while Prefixed(0, {0x83}) gives 83 alone.
std::vector<uint8_t> Prefixed(uint8_t prefix, std::initializer_list<uint8_t> bytes)
{
    std::vector<uint8_t> code;
    if (prefix)
        code.push_back(prefix);
    for (uint8_t b : bytes)
        code.push_back(b);
    return code;
}

// An instruction that reads an 8-bit (wide = false) or 16-bit operand.
void AddReadModes(std::vector<Case>& t, const std::string& name, uint8_t prefix, uint8_t immediate,
                  const std::string& before, unsigned operand, bool wide, const std::string& after, Cycles c,
                  char index = 'Y')
{
    // Only the memory modes plant the operand at 0x2040; the immediate row carries it in the code
    // bytes. The leading space keeps the token apart from whatever the before text ends with.
    const std::string poke = wide ? " W2040=" + Hex(operand, 4) : " M2040=" + Hex(operand, 2);
    std::vector<uint8_t> imm = Prefixed(prefix, {immediate});
    if (wide)
    {
        // A 16-bit immediate operand follows the opcode high byte first, so 0x1234 becomes 12 34.
        imm.push_back(uint8_t(operand >> 8));
        imm.push_back(uint8_t(operand));
    }
    else
        imm.push_back(uint8_t(operand));
    // Post byte for a plain ,Y or ,X with no offset. Instructions that work on Y itself pass X as
    // the index, because the added Y=2040 would otherwise replace the register value under test.
    const uint8_t post = index == 'Y' ? 0xA4 : 0x84;
    const std::string indexSet = std::string(" ") + index + "=2040";
    t.push_back({name + " immediate", imm, before, after, c.immediate});
    // The four modes of an instruction lie 0x10 apart: SUBA is 0x80 immediate, 0x90 direct, 0xA0
    // indexed and 0xB0 extended. The cast is needed because a braced list of bytes rejects the int
    // that the addition yields.
    t.push_back({name + " direct", Prefixed(prefix, {uint8_t(immediate + 0x10), 0x40}), before + poke, after,
                 c.direct});
    // The after text does not mention the index register, so this row also proves that plain
    // indexing leaves it at 0x2040.
    t.push_back({name + " indexed", Prefixed(prefix, {uint8_t(immediate + 0x20), post}),
                 before + poke + indexSet, after, c.indexed});
    t.push_back({name + " extended", Prefixed(prefix, {uint8_t(immediate + 0x30), 0x20, 0x40}), before + poke,
                 after, c.extended});
}

// A store: direct, indexed and extended forms (their opcodes are immediate + 0x10/0x20/0x30).
void AddStoreModes(std::vector<Case>& t, const std::string& name, uint8_t prefix, uint8_t immediate,
                   const std::string& before, const std::string& after, Cycles c, char index = 'Y')
{
    const uint8_t post = index == 'Y' ? 0xA4 : 0x84;
    const std::string indexSet = std::string(" ") + index + "=2040";
    // The after text must name the stored bytes as well as the flags, since a write to memory it
    // does not mention fails the row.
    t.push_back({name + " direct", Prefixed(prefix, {uint8_t(immediate + 0x10), 0x40}), before, after, c.direct});
    t.push_back({name + " indexed", Prefixed(prefix, {uint8_t(immediate + 0x20), post}), before + indexSet, after,
                 c.indexed});
    t.push_back({name + " extended", Prefixed(prefix, {uint8_t(immediate + 0x30), 0x20, 0x40}), before, after,
                 c.extended});
}

// A read-modify-write instruction with low opcode nibble `low`, on memory and on A and B.
void AddRmw(std::vector<Case>& t, const std::string& name, uint8_t low, const std::string& before, uint8_t operand,
            uint8_t result, const std::string& flags)
{
    // The operand is planted in the before text and the result expected in the after text at the
    // same address. TST passes its operand as the result too, which demands that memory stays
    // unchanged.
    const std::string in = " M2040=" + Hex(operand, 2), out = " M2040=" + Hex(result, 2);
    // The high nibble selects the form: 0x0 direct, 0x6 indexed, 0x7 extended, 0x4 for A and 0x5
    // for B. With low nibble 0x3, COM becomes 03, 63, 73, 43 and 53.
    t.push_back({name + " direct", {low, 0x40}, before + in, flags + out, 6});
    t.push_back({name + " indexed", {uint8_t(0x60 | low), 0xA4}, before + in + " Y=2040", flags + out, 6});
    t.push_back({name + " extended", {uint8_t(0x70 | low), 0x20, 0x40}, before + in, flags + out, 7});
    // The accumulator token comes last, so it overrides any value for the same accumulator in the
    // shared before text.
    t.push_back({name + "A", {uint8_t(0x40 | low)}, before + " A=" + Hex(operand, 2),
                 flags + " A=" + Hex(result, 2), 2});
    t.push_back({name + "B", {uint8_t(0x50 | low)}, before + " B=" + Hex(operand, 2),
                 flags + " B=" + Hex(result, 2), 2});
}

// Builds a new table on each call, and both tests call it. In CC values the bits from 0x80 down to
// 0x01 are E, F, H, I, N, Z, V and C, so 0B means N, V and C.
std::vector<Case> BuildTable()
{
    std::vector<Case> t;
    const Cycles alu8{2, 4, 4, 5};

    // ---- 8-bit arithmetic and logic (H only from ADD and ADC; SUB, CMP, SBC keep it) ----
    AddReadModes(t, "SUBA", 0, 0x80, "A=50", 0xB0, false, "A=A0 CC=0B", alu8);      // 80 - (-80): N V C
    // H is set beforehand and must survive: 0x20 plus Z gives 0x24.
    AddReadModes(t, "SUBB", 0, 0xC0, "B=01 CC=20", 0x01, false, "B=00 CC=24", alu8);
    AddReadModes(t, "CMPA", 0, 0x81, "A=10", 0x20, false, "CC=09", alu8);           // borrow, negative
    AddReadModes(t, "CMPB", 0, 0xC1, "B=80", 0x01, false, "CC=02", alu8);           // -128 - 1 overflows
    // The borrow coming in is subtracted as well: 0x10 - 0x05 - 1 = 0x0A, and C ends clear because
    // no new borrow arises.
    AddReadModes(t, "SBCA", 0, 0x82, "A=10 CC=01", 0x05, false, "A=0A CC=00", alu8);
    AddReadModes(t, "SBCB", 0, 0xC2, "B=00 CC=01", 0x00, false, "B=FF CC=09", alu8);
    AddReadModes(t, "ANDA", 0, 0x84, "A=F0 CC=03", 0x8F, false, "A=80 CC=09", alu8); // V cleared, C kept
    AddReadModes(t, "ANDB", 0, 0xC4, "B=0F", 0xF0, false, "B=00 CC=04", alu8);
    AddReadModes(t, "BITA", 0, 0x85, "A=81", 0x80, false, "CC=08", alu8);
    AddReadModes(t, "BITB", 0, 0xC5, "B=01 CC=02", 0x02, false, "CC=04", alu8);
    AddReadModes(t, "LDA", 0, 0x86, "CC=02", 0x80, false, "A=80 CC=08", alu8);
    AddReadModes(t, "LDB", 0, 0xC6, "B=55", 0x00, false, "B=00 CC=04", alu8);
    AddReadModes(t, "EORA", 0, 0x88, "A=FF", 0x0F, false, "A=F0 CC=08", alu8);
    AddReadModes(t, "EORB", 0, 0xC8, "B=55", 0x55, false, "B=00 CC=04", alu8);
    AddReadModes(t, "ADCA", 0, 0x89, "A=0F CC=01", 0x00, false, "A=10 CC=20", alu8); // half carry
    AddReadModes(t, "ADCB", 0, 0xC9, "B=FF CC=01", 0x00, false, "B=00 CC=25", alu8); // H Z C
    AddReadModes(t, "ORA", 0, 0x8A, "A=01", 0x80, false, "A=81 CC=08", alu8);
    AddReadModes(t, "ORB", 0, 0xCA, "B=00 CC=01", 0x00, false, "B=00 CC=05", alu8);
    AddReadModes(t, "ADDA", 0, 0x8B, "A=08", 0x08, false, "A=10 CC=20", alu8);
    AddReadModes(t, "ADDB", 0, 0xCB, "B=7F", 0x01, false, "B=80 CC=2A", alu8);     // H N V

    // ---- 16-bit arithmetic, compares and loads ----
    AddReadModes(t, "SUBD", 0, 0x83, "D=8000", 0x0001, true, "D=7FFF CC=02", {4, 6, 6, 7});
    // Unlike the 8-bit adds, ADDD leaves H alone, so the 0x20 set beforehand stays beside N and V.
    AddReadModes(t, "ADDD", 0, 0xC3, "D=7FFF CC=20", 0x0001, true, "D=8000 CC=2A", {4, 6, 6, 7});
    AddReadModes(t, "CMPX", 0, 0x8C, "X=1234", 0x1234, true, "CC=04", {4, 6, 6, 7});
    AddReadModes(t, "LDD", 0, 0xCC, "CC=02", 0x8001, true, "D=8001 CC=08", {3, 5, 5, 6});
    AddReadModes(t, "LDX", 0, 0x8E, "X=FFFF", 0x0000, true, "X=0000 CC=04", {3, 5, 5, 6});
    AddReadModes(t, "LDU", 0, 0xCE, "CC=06", 0x1234, true, "U=1234 CC=00", {3, 5, 5, 6});
    AddReadModes(t, "CMPD", 0x10, 0x83, "D=0001", 0x0002, true, "CC=09", {5, 7, 7, 8});
    AddReadModes(t, "CMPY", 0x10, 0x8C, "Y=8000", 0x0001, true, "CC=02", {5, 7, 7, 8}, 'X');
    AddReadModes(t, "LDY", 0x10, 0x8E, "", 0x8000, true, "Y=8000 CC=08", {4, 6, 6, 7}, 'X');
    AddReadModes(t, "LDS", 0x10, 0xCE, "CC=01", 0x2000, true, "S=2000 CC=01", {4, 6, 6, 7});
    // The 0x11 page reuses the second bytes of the 0x10 page: 83 is CMPU here but CMPD after 0x10,
    // and 8C is CMPS here but CMPY there.
    AddReadModes(t, "CMPU", 0x11, 0x83, "U=5000", 0x5001, true, "CC=09", {5, 7, 7, 8});
    AddReadModes(t, "CMPS", 0x11, 0x8C, "S=6000", 0x6000, true, "CC=04", {5, 7, 7, 8});

    // ---- stores (flags set from the stored value, V cleared) ----
    AddStoreModes(t, "STA", 0, 0x87, "A=80 CC=02", "M2040=80 CC=08", alu8);
    // Memory starts at FF so that storing 00 is a visible change; a missing write would otherwise
    // go unnoticed.
    AddStoreModes(t, "STB", 0, 0xC7, "B=00 M2040=FF", "M2040=00 CC=04", alu8);
    AddStoreModes(t, "STD", 0, 0xCD, "D=8001", "W2040=8001 CC=08", {0, 5, 5, 6});
    AddStoreModes(t, "STX", 0, 0x8F, "X=0000 W2040=FFFF", "W2040=0000 CC=04", {0, 5, 5, 6});
    AddStoreModes(t, "STU", 0, 0xCF, "U=1234", "W2040=1234", {0, 5, 5, 6});
    AddStoreModes(t, "STY", 0x10, 0x8F, "Y=4000", "W2040=4000", {0, 6, 6, 7}, 'X');
    AddStoreModes(t, "STS", 0x10, 0xCF, "S=C000", "W2040=C000 CC=08", {0, 6, 6, 7});

    // ---- undocumented "immediate" stores (core: illegal on the published chip) ----
    t.push_back({"core: STA immediate 0x87 stores to a zero-page byte", {0x87, 0x40}, "A=00 M0040=FF",
                 "M0040=00 CC=04", 2});
    // DP is 0x12, yet the byte lands at 0x0041 and not 0x1241: the operand byte is an address in
    // page zero whatever DP holds.
    t.push_back({"core: STB immediate 0xC7", {0xC7, 0x41}, "B=80 DP=12", "M0041=80 CC=08", 2});
    // The two operand bytes form the target address, so X is stored at 0x3000.
    t.push_back({"core: STX immediate 0x8F", {0x8F, 0x30, 0x00}, "X=1234 CC=02", "W3000=1234 CC=00", 2});
    t.push_back({"core: STD immediate 0xCD", {0xCD, 0x30, 0x00}, "D=0000", "CC=04", 2});
    t.push_back({"core: STU immediate 0xCF", {0xCF, 0x30, 0x02}, "U=8000", "W3002=8000 CC=08", 2});
    t.push_back({"core: STY immediate 0x10 0x8F", {0x10, 0x8F, 0x30, 0x00}, "Y=0102", "W3000=0102", 4});
    t.push_back({"core: STS immediate 0x10 0xCF", {0x10, 0xCF, 0x30, 0x00}, "S=6000", "W3000=6000", 4});

    // ---- read-modify-write and single-operand ----
    AddRmw(t, "NEG", 0x0, "", 0x01, 0xFF, "CC=09");
    // Negating 0x80 gives 0x80 again because +128 does not fit in a signed byte, hence V together
    // with N and C.
    AddRmw(t, "NEG of 0x80 ", 0x0, "", 0x80, 0x80, "CC=0B");
    AddRmw(t, "NEG of 0 ", 0x0, "CC=01", 0x00, 0x00, "CC=04");
    // COM sets C whatever the operand is and clears V, so CC goes from 02 to 09.
    AddRmw(t, "COM", 0x3, "CC=02", 0x0F, 0xF0, "CC=09");
    AddRmw(t, "LSR", 0x4, "CC=08", 0x81, 0x40, "CC=01");
    // The old carry enters at bit 7 and bit 0 leaves into C: 0x02 with C set becomes 0x81 with C
    // clear.
    AddRmw(t, "ROR", 0x6, "CC=01", 0x02, 0x81, "CC=08");
    AddRmw(t, "ASR", 0x7, "", 0x81, 0xC0, "CC=09");
    AddRmw(t, "ASL", 0x8, "", 0x40, 0x80, "CC=0A");
    // V is bit 7 XOR bit 6 of the operand, here 1 XOR 0, and the bit shifted out sets C.
    AddRmw(t, "ROL", 0x9, "CC=01", 0x80, 0x01, "CC=03");
    // DEC does not touch C, so the carry set beforehand is still there next to the V from passing
    // 0x80 to 0x7F.
    AddRmw(t, "DEC", 0xA, "CC=01", 0x80, 0x7F, "CC=03");
    AddRmw(t, "DEC of 0x81 ", 0xA, "", 0x81, 0x80, "CC=08");
    AddRmw(t, "INC", 0xC, "", 0x7F, 0x80, "CC=0A");
    AddRmw(t, "INC of 0x7E ", 0xC, "CC=0E", 0x7E, 0x7F, "CC=00");
    AddRmw(t, "TST", 0xD, "CC=03", 0x80, 0x80, "CC=09");
    AddRmw(t, "CLR", 0xF, "CC=0B", 0x55, 0x00, "CC=04");
    t.push_back({"JMP direct", {0x0E, 0x40}, "", "PC=2040", 3});
    t.push_back({"JMP indexed", {0x6E, 0xA4}, "Y=2040", "PC=2040", 3});
    t.push_back({"JMP extended", {0x7E, 0x20, 0x40}, "", "PC=2040", 4});

    // ---- branches: each condition taken and not taken ----
    struct BranchCase
    {
        const char* name;
        // Low nibble of the opcode: the short branch is 0x20 | n, and the long one is the same
        // byte after a 0x10 prefix.
        int n;
        // CC spec under which the branch is taken, or nullptr if it never is.
        const char* taken;
        const char* notTaken;
    };
    // Most specs set flags that the condition ignores, to show that they have no effect: BCC is
    // taken with N, Z and V all set. BRA has no case for not taken and BRN none for taken.
    const BranchCase branches[] = {
        {"BRA", 0x0, "CC=00", nullptr}, {"BRN", 0x1, nullptr, "CC=0F"}, {"BHI", 0x2, "CC=0A", "CC=01"},
        {"BLS", 0x3, "CC=04", "CC=0A"}, {"BCC", 0x4, "CC=0E", "CC=01"}, {"BCS", 0x5, "CC=01", "CC=0E"},
        {"BNE", 0x6, "CC=0B", "CC=04"}, {"BEQ", 0x7, "CC=04", "CC=0B"}, {"BVC", 0x8, "CC=0D", "CC=02"},
        {"BVS", 0x9, "CC=02", "CC=0D"}, {"BPL", 0xA, "CC=07", "CC=08"}, {"BMI", 0xB, "CC=08", "CC=07"},
        {"BGE", 0xC, "CC=0A", "CC=08"}, {"BLT", 0xD, "CC=02", "CC=0A"}, {"BGT", 0xE, "CC=0A", "CC=04"},
        {"BLE", 0xF, "CC=08", "CC=00"},
    };
    for (const BranchCase& b : branches)
    {
        const uint8_t op = uint8_t(0x20 | b.n);
        const std::string name = b.name;
        if (b.taken)
        {
            // The offset counts from the next instruction: 0x1000 + 2 + 0x10 = 0x1012. The long
            // form is two bytes longer, giving 0x1000 + 4 + 0x100 = 0x1104.
            t.push_back({name + " taken", {op, 0x10}, b.taken, "PC=1012", 3});
            // BRA gets no prefixed form here, since LBRA has an opcode of its own, 0x16, with
            // separate rows below.
            if (b.n != 0)
                t.push_back({"L" + name + " taken", {0x10, op, 0x01, 0x00}, b.taken, "PC=1104", 6});
        }
        if (b.notTaken)
        {
            t.push_back({name + " not taken", {op, 0x10}, b.notTaken, "", 3});
            // An untaken long branch costs one cycle less than a taken one; short branches cost 3
            // either way.
            t.push_back({"L" + name + " not taken", {0x10, op, 0x01, 0x00}, b.notTaken, "", 5});
        }
    }
    // BLE holds if Z is set or if N differs from V. The table above reaches it through N alone, so
    // this row covers the Z half.
    t.push_back({"BLE taken on Z", {0x2F, 0x10}, "CC=04", "PC=1012", 3});
    t.push_back({"BGT not taken on N!=V", {0x2E, 0x10}, "CC=02", "", 3});
    // The offset 0xFE is -2, which leads from 0x1002 back to the branch itself.
    t.push_back({"BRA backward", {0x20, 0xFE}, "", "PC=1000", 3});
    t.push_back({"LBRA", {0x16, 0xFF, 0xFD}, "", "PC=1000", 5});
    t.push_back({"LBRA forward", {0x16, 0x10, 0x00}, "", "PC=2003", 5});
    t.push_back({"BSR", {0x8D, 0x10}, "", "PC=1012 S=5FFE W5FFE=1002", 7});
    t.push_back({"LBSR", {0x17, 0x01, 0x00}, "", "PC=1103 S=5FFE W5FFE=1003", 9});
    t.push_back({"JSR direct", {0x9D, 0x40}, "", "PC=2040 S=5FFE W5FFE=1002", 7});
    t.push_back({"JSR indexed", {0xAD, 0xA4}, "Y=2040", "PC=2040 S=5FFE W5FFE=1002", 7});
    t.push_back({"JSR extended", {0xBD, 0x20, 0x40}, "", "PC=2040 S=5FFE W5FFE=1003", 8});
    t.push_back({"RTS", {0x39}, "W6000=1234", "PC=1234 S=6002", 5});

    // ---- inherent ----
    t.push_back({"NOP", {0x12}, "", "", 2});
    // H is set, so 0x06 is added: 0x41 + 0x06 = 0x47. H itself stays set.
    t.push_back({"DAA after 0x19 + 0x28", {0x19}, "A=41 CC=20", "A=47", 2});
    // The low nibble A calls for 0x06, and the high nibble 9 above such a low nibble calls for
    // 0x60: 0x9A + 0x66 = 0x100, leaving 00 with Z and C.
    t.push_back({"DAA of 0x9A", {0x19}, "A=9A", "A=00 CC=05", 2});
    // The carry coming in forces the 0x60 correction, 0x23 + 0x60 = 0x83, and stays set although
    // this addition does not overflow the byte.
    t.push_back({"DAA with carry in", {0x19}, "A=23 CC=03", "A=83 CC=09", 2});
    t.push_back({"ORCC", {0x1A, 0x50}, "CC=01", "CC=51", 3});
    t.push_back({"ANDCC", {0x1C, 0xAF}, "CC=FF", "CC=AF", 3});
    t.push_back({"SEX negative", {0x1D}, "B=80", "A=FF CC=08", 2});
    t.push_back({"SEX positive", {0x1D}, "A=55 B=01 CC=0C", "A=00 CC=00", 2});
    t.push_back({"SEX zero keeps V", {0x1D}, "A=FF B=00 CC=02", "A=00 CC=06", 2});
    // A signed B would give 0x0FFF instead, so the row tells the two readings apart.
    t.push_back({"ABX (B unsigned)", {0x3A}, "X=1000 B=FF", "X=10FF", 3});
    t.push_back({"MUL", {0x3D}, "A=80 B=02 CC=04", "A=01 B=00 CC=00", 11});
    // 0x0C times 0x0C is 0x0090. C copies bit 7 of the low byte, which allows the high byte to be
    // rounded with ADCA #0.
    t.push_back({"MUL sets C from bit 7", {0x3D}, "A=0C B=0C", "A=00 B=90 CC=01", 11});
    // N is set beforehand and must survive, as MUL changes only Z and C.
    t.push_back({"MUL zero", {0x3D}, "A=00 B=9C CC=09", "B=00 CC=0C", 11});

    // The post byte names one register in each nibble: 0 to 5 are D, X, Y, U, S and PC, and 8 to B
    // are A, B, CC and DP.
    t.push_back({"EXG X,Y", {0x1E, 0x12}, "X=1111 Y=2222", "X=2222 Y=1111", 8});
    t.push_back({"EXG A,B", {0x1E, 0x89}, "A=12 B=34", "A=34 B=12", 8});
    t.push_back({"EXG A,DP", {0x1E, 0x8B}, "A=12", "A=20 DP=12", 8});
    // PC is read after both instruction bytes have been fetched, so X receives 0x1002.
    t.push_back({"EXG X,PC jumps", {0x1E, 0x15}, "X=1234", "X=1002 PC=1234", 8});
    t.push_back({"core: EXG of mixed sizes gives 0xFFFF to both", {0x1E, 0x18}, "X=1234 A=56", "X=FFFF A=FF", 8});
    t.push_back({"TFR D,X", {0x1F, 0x01}, "D=1234", "X=1234", 6});
    t.push_back({"TFR S,U", {0x1F, 0x43}, "", "U=6000", 6});
    t.push_back({"TFR PC,X", {0x1F, 0x51}, "", "X=1002", 6});
    t.push_back({"TFR Y,PC", {0x1F, 0x25}, "Y=3456", "PC=3456", 6});
    t.push_back({"TFR A,CC", {0x1F, 0x8A}, "A=0F", "CC=0F", 6});
    t.push_back({"TFR CC,DP", {0x1F, 0xAB}, "CC=05", "DP=05", 6});
    t.push_back({"TFR B,A", {0x1F, 0x98}, "B=77", "A=77", 6});
    t.push_back({"core: TFR A,X of mixed sizes gives 0xFFFF", {0x1F, 0x81}, "A=12", "X=FFFF", 6});
    t.push_back({"core: TFR X,A of mixed sizes gives 0xFF", {0x1F, 0x18}, "X=1234", "A=FF", 6});
    t.push_back({"core: TFR from code 6 reads 0xFFFF", {0x1F, 0x61}, "", "X=FFFF", 6});
    t.push_back({"core: TFR to code 7 writes nothing", {0x1F, 0x17}, "X=1234", "", 6});

    // ---- LEA (LEAX and LEAY set Z only; LEAS and LEAU no flag) ----
    t.push_back({"LEAX 8-bit offset", {0x30, 0x88, 0x10}, "X=1000 CC=0F", "X=1010 CC=0B", 5});
    // Post byte 0x1F is a 5-bit offset of -1 from X.
    t.push_back({"LEAX to zero", {0x30, 0x1F}, "X=0001", "X=0000 CC=04", 5});
    t.push_back({"LEAY", {0x31, 0x21}, "Y=0FFF CC=04", "Y=1000 CC=00", 5});
    // S reaches zero but Z must stay clear, in contrast to the LEAX row that ends at zero.
    t.push_back({"LEAS no flags", {0x32, 0x7F}, "S=0001", "S=0000", 5});
    t.push_back({"LEAU no flags", {0x33, 0x5E}, "CC=04", "U=4FFE", 5});

    // ---- stacks ----
    t.push_back({"PSHS all", {0x34, 0xFF}, "A=11 B=22 DP=33 X=4444 Y=5555 U=6666 CC=0F",
                 "S=5FF4 W5FFE=1002 W5FFC=6666 W5FFA=5555 W5FF8=4444 M5FF7=33 M5FF6=22 M5FF5=11 M5FF4=0F", 17});
    t.push_back({"PULS all", {0x35, 0xFF},
                 "M6000=0F M6001=11 M6002=22 M6003=33 W6004=4444 W6006=5555 W6008=6666 W600A=2000",
                 "CC=0F A=11 B=22 DP=33 X=4444 Y=5555 U=6666 PC=2000 S=600C", 17});
    // Bit 6 of the register mask means S when pushing on the U stack and U when pushing on the S
    // stack, so 0x46 here stores S, B and A.
    t.push_back({"PSHU S,B,A", {0x36, 0x46}, "A=11 B=22", "U=4FFC W4FFE=6000 M4FFD=22 M4FFC=11", 9});
    t.push_back({"PULU A,B,S", {0x37, 0x46}, "M5000=AA M5001=BB W5002=1234", "A=AA B=BB S=1234 U=5004", 9});

    // ---- RTI and software interrupts ----
    t.push_back({"RTI with E clear", {0x3B}, "M6000=01 W6001=2000", "CC=01 PC=2000 S=6003", 6});
    t.push_back({"RTI with E set", {0x3B},
                 "M6000=84 M6001=11 M6002=22 M6003=33 W6004=4444 W6006=5555 W6008=6666 W600A=7777",
                 "CC=84 A=11 B=22 DP=33 X=4444 Y=5555 U=6666 PC=7777 S=600C", 15});
    // The full 12-byte frame built from the starting values set in Run, such as U=5000 and DP=20.
    // It starts with a space so it can be appended, and must end with the stacked CC because later
    // rows replace its last two digits.
    const std::string frame = " S=5FF4 W5FFE=1001 W5FFC=5000 W5FFA=0000 W5FF8=0000 M5FF7=20 M5FF6=00 M5FF5=00 M5FF4=80";
    t.push_back({"SWI", {0x3F}, "WFFFA=3000", "CC=D0 PC=3000" + frame, 19});
    std::string frame2 = frame;
    // The prefixed opcodes are two bytes long, so the stacked return address is one higher than
    // for SWI.
    frame2.replace(frame2.find("W5FFE=1001"), 10, "W5FFE=1002");
    t.push_back({"SWI2", {0x10, 0x3F}, "WFFF4=3100", "CC=80 PC=3100" + frame2, 20});
    // Starting from CC=10, the stacked value is 90. SWI3 sets E but masks nothing, so the live CC
    // matches it.
    t.push_back({"SWI3", {0x11, 0x3F}, "WFFF2=3200 CC=10", "CC=90 PC=3200" + frame2.substr(0, frame2.size() - 2) + "90",
                 20});
    // Mended: CWAI consumes its operand, ANDs it into CC and stacks the entire state.
    t.push_back({"core: CWAI #EF stacks the state and waits", {0x3C, 0xEF}, "CC=50",
                 "CC=C0" + frame2.substr(0, frame2.size() - 2) + "C0", 20});

    // ---- indexed addressing forms (LDA, base 4) ----
    struct IndexedCase
    {
        const char* name;
        // Post byte and any offset bytes, placed after the LDA indexed opcode.
        std::vector<uint8_t> post;
        const char* before;
        const char* after;
        int cycles;
    };
    // A value is planted at the address the mode should reach, so loading it proves the address
    // calculation. The values run from 01 to 1E, never zero or negative, which is why no row has
    // to name CC. PC-relative offsets count from the end of the instruction: n8,PCR reads 0x1000 +
    // 3 + 0x10 = 0x1013.
    const IndexedCase indexed[] = {
        {",X+", {0x80}, "X=2000 M2000=01", "A=01 X=2001", 6},
        {",X++", {0x81}, "X=2000 M2000=02", "A=02 X=2002", 7},
        {",-X", {0x82}, "X=2000 M1FFF=03", "A=03 X=1FFF", 6},
        {",--X", {0x83}, "X=2000 M1FFE=04", "A=04 X=1FFE", 7},
        {",X", {0x84}, "X=2000 M2000=05", "A=05", 4},
        {"B,X (B signed)", {0x85}, "X=2000 B=FF M1FFF=06", "A=06", 5},
        {"A,X (A signed)", {0x86}, "X=2000 A=10 M2010=07", "A=07", 5},
        {"core: undefined form 7 gives 0", {0x87}, "X=2000 M0000=08", "A=08", 4},
        {"n8,X negative", {0x88, 0x80}, "X=2000 M1F80=09", "A=09", 5},
        {"n16,X", {0x89, 0x10, 0x00}, "X=2000 M3000=0A", "A=0A", 8},
        {"core: undefined form A gives 0", {0x8A}, "X=2000 M0000=0B", "A=0B", 4},
        {"D,X", {0x8B}, "X=2000 D=0100 M2100=0C", "A=0C", 8},
        {"n8,PCR", {0x8C, 0x10}, "M1013=0D", "A=0D", 5},
        {"n16,PCR", {0x8D, 0x01, 0x00}, "M1104=0E", "A=0E", 9},
        {"core: undefined form E gives 0", {0x8E}, "M0000=0F", "A=0F", 4},
        {"core: extended without indirection", {0x8F, 0x30, 0x00}, "M3000=10", "A=10", 9},
        {"core: [n] costs 8 extra, not 5", {0x9F, 0x30, 0x00}, "W3000=4000 M4000=11", "A=11", 12},
        {"[,X]", {0x94}, "X=2000 W2000=3000 M3000=12", "A=12", 7},
        {"[,X++]", {0x91}, "X=2000 W2000=3000 M3000=13", "A=13 X=2002", 10},
        {"core: [,X+] accepted", {0x90}, "X=2000 W2000=3000 M3000=14", "A=14 X=2001", 9},
        {"[n8,X]", {0x98, 0x02}, "X=2000 W2002=3000 M3000=15", "A=15", 8},
        {"[n16,PCR]", {0x9D, 0x00, 0x10}, "W1014=3000 M3000=16", "A=16", 12},
        {"[D,X]", {0x9B}, "X=2000 D=0004 W2004=3000 M3000=17", "A=17", 11},
        {"5-bit +15", {0x0F}, "X=2000 M200F=18", "A=18", 5},
        {"5-bit -16", {0x10}, "X=2000 M1FF0=19", "A=19", 5},
        {",Y", {0xA4}, "Y=2222 M2222=1A", "A=1A", 4},
        {",U", {0xC4}, "U=2333 M2333=1B", "A=1B", 4},
        {",S", {0xE4}, "S=2444 M2444=1C", "A=1C", 4},
        {",X+ wraps", {0x80}, "X=FFFF MFFFF=1D", "A=1D X=0000", 6},
        {",--S", {0xE3}, "S=0001 MFFFF=1E", "A=1E S=FFFF", 7},
    };
    for (const IndexedCase& c : indexed)
    {
        std::vector<uint8_t> code{0xA6};
        code.insert(code.end(), c.post.begin(), c.post.end());
        const std::string name = c.name;
        // True only if the name begins with the marker, which is then moved in front of the
        // mnemonic so that such rows keep a common start.
        const bool core = name.rfind("core: ", 0) == 0;
        t.push_back({core ? "core: LDA " + name.substr(6) : "LDA " + name, code, c.before, c.after, c.cycles});
    }
    // The step of X to 0x2002 must happen before the loaded word is written to X, or it would
    // spoil the result.
    t.push_back({"LDX ,X++ keeps the loaded value", {0xAE, 0x81}, "X=2000 W2000=1234", "X=1234", 8});
    // The word at the old S is a pointer: 0x2000 holds 0x3000, which holds ABCD. S moves by 2
    // although the operand itself lies elsewhere.
    t.push_back({"LDD [,S++]", {0xEC, 0xF1}, "S=2000 W2000=3000 W3000=ABCD", "D=ABCD S=2002 CC=08", 11});
    return t;
}

class M6809InstructionTable : public ::testing::Test
{
protected:
    // Sets up the row, works out the complete expected state before anything runs, executes one
    // instruction and compares. Sharing neither CPU nor bus between rows keeps one failure from
    // disturbing the next.
    void Run(const Case& c)
    {
        SCOPED_TRACE(c.name);
        auto bus = std::make_unique<M6809TestBus>();
        M6809TestCpu cpu(bus.get());
        // Must come before the registers are written, since a reset clears them and loads PC from
        // the vector.
        cpu.Initialize();

        M6809Registers before;
        before.pc = kCodeAddress;
        // U and S start at different addresses, so using the wrong stack shows up. DP is 0x20 so
        // that direct offset 0x40 reaches 0x2040.
        before.u = 0x5000;
        before.s = 0x6000;
        before.dp = 0x20;
        std::map<uint16_t, uint8_t> initialMemory;
        // Code bytes go into the map before the spec is applied, so a memory token for the same
        // address would win.
        for (size_t i = 0; i < c.code.size(); ++i)
            initialMemory[uint16_t(kCodeAddress + i)] = c.code[i];
        Apply(c.before, before, initialMemory);
        for (const auto& [address, value] : initialMemory)
            bus->memory[address] = value;

        M6809Registers expected = before;
        // Default for instructions that do not jump; a PC token in the after text replaces it.
        expected.pc = uint16_t(before.pc + c.code.size());
        std::map<uint16_t, uint8_t> expectedMemory;
        Apply(c.after, expected, expectedMemory);

        // Copied after setup and before execution, then overlaid with the named changes, so a
        // stray write anywhere in the address space is caught.
        std::vector<uint8_t> memoryAfter(bus->memory, bus->memory + 0x10000);
        for (const auto& [address, value] : expectedMemory)
            memoryAfter[address] = value;

        before.Write(cpu);
        // A budget of one cycle is used up by any single instruction, so exactly one runs and the
        // return value is its full cost.
        const int32_t cycles = cpu.Execute(1);

        const M6809Registers actual = M6809Registers::Read(cpu);
        EXPECT_EQ(actual, expected) << "got      " << actual.Describe() << "\nexpected " << expected.Describe();
        EXPECT_EQ(cycles, c.cycles);
        // ASSERT stops at the first differing byte; EXPECT could print thousands of failures for
        // one bad row.
        for (uint32_t address = 0; address < 0x10000; ++address)
            ASSERT_EQ(bus->memory[address], memoryAfter[address]) << "memory at " << Hex(address, 4);
        // The streamed message is evaluated only on failure, when the list has at least one entry,
        // so front() is never called on an empty vector.
        EXPECT_TRUE(cpu.errors.empty()) << cpu.errors.front();
    }
};

TEST_F(M6809InstructionTable, EveryRowMatchesTheReference)
{
    // A fatal assertion inside Run ends that row only, and the loop goes on to the next.
    for (const Case& c : BuildTable())
        Run(c);
}

// The table must reach every implemented encoding: the documented set plus the five
// undocumented stores, on all three pages.
TEST_F(M6809InstructionTable, CoversEveryImplementedOpcode)
{
    const std::set<int> illegalPage1 = {0x01, 0x02, 0x05, 0x0B, 0x14, 0x15, 0x18, 0x1B, 0x38, 0x3E,
                                        0x41, 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55, 0x5B, 0x5E,
                                        0x61, 0x62, 0x65, 0x6B, 0x71, 0x72, 0x75, 0x7B};
    std::set<int> wanted;
    // Besides the illegal opcodes this leaves out the two prefixes, which are no instructions by
    // themselves, and SYNC (0x13), which the core reports as an error.
    for (int op = 0; op < 256; ++op)
        if (!illegalPage1.count(op) && op != 0x10 && op != 0x11 && op != 0x13)
            wanted.insert(op);
    // Prefixed opcodes are kept as prefix times 256 plus the second byte, so LBRN is 0x1021. The
    // range starts there because the table has no 0x10 0x20 row.
    for (int op = 0x21; op <= 0x2F; ++op)
        wanted.insert(0x1000 | op);
    for (int op : {0x3F, 0x83, 0x8C, 0x8E, 0x8F, 0x93, 0x9C, 0x9E, 0x9F, 0xA3, 0xAC, 0xAE, 0xAF, 0xB3, 0xBC, 0xBE,
                   0xBF, 0xCE, 0xCF, 0xDE, 0xDF, 0xEE, 0xEF, 0xFE, 0xFF})
        wanted.insert(0x1000 | op);
    for (int op : {0x3F, 0x83, 0x8C, 0x93, 0x9C, 0xA3, 0xAC, 0xB3, 0xBC})
        wanted.insert(0x1100 | op);
    // Guards the lists above against a lost or repeated entry: 225 unprefixed opcodes, 15 + 25 on
    // the 0x10 page and 9 on the 0x11 page make 274.
    EXPECT_EQ(wanted.size(), 256u - 28u - 3u + 40u + 9u);

    std::set<int> covered;
    for (const Case& c : BuildTable())
    {
        // Builds the same key as the wanted set; the shift binds tighter than the OR, so 10 83
        // becomes 0x1083.
        if (c.code[0] == 0x10 || c.code[0] == 0x11)
            covered.insert(c.code[0] << 8 | c.code[1]);
        else
            covered.insert(c.code[0]);
    }
    // Checks one direction only: a row for an opcode outside the wanted set is not reported here.
    // EXPECT lets a single run list all the gaps.
    for (int op : wanted)
        EXPECT_TRUE(covered.count(op)) << "no row for opcode " << Hex(unsigned(op), op > 0xFF ? 4 : 2);
}
} // namespace
