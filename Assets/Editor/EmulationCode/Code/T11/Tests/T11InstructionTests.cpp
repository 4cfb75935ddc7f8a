// Instruction tests: hand-assembled PDP-11 programs (octal words, assembly in comments).
// Each table row becomes one stretch of a single test program: it loads the registers
// and memory cells, sets the condition codes with CCC / SEx, runs the instruction under
// test, then stores the PSW (MFPS) and the captured registers and words into a result
// block in RAM. The test compares every block with the row's expectations, which were
// worked out by hand from the PDP-11 handbook definitions of each instruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/T11/T11SoundPort.h"
#include "Assets/Editor/EmulationCode/Code/T11/Tests/T11TestBoard.h"

namespace
{
constexpr uint8_t N = 8, Z = 4, V = 2, C = 1;
constexpr uint8_t kUnchecked = 0xFF;

struct Init
{
    int reg;
    uint16_t value;
};
struct Cell
{
    uint16_t address;
    uint16_t value;
};
struct Expect
{
    int reg;  // -1: the memory word at `address`
    uint16_t address;
    uint16_t value;
};
Expect R(int reg, uint16_t value) { return {reg, 0, value}; }
Expect M(uint16_t address, uint16_t value) { return {-1, address, value}; }

struct Case
{
    const char* assembly;
    std::vector<Init> regs;
    std::vector<Cell> cells;
    uint8_t ccIn;
    std::vector<uint16_t> code;
    uint8_t ccOut;  // kUnchecked: flags not compared
    std::vector<Expect> expect;
};

constexpr uint16_t kResultBase = 0x0A00;
constexpr uint16_t kBlockBytes = 16;

// Emits the whole program for a table and runs it; then checks each block.
void RunTable(const std::vector<Case>& cases)
{
    T11TestBoard board;
    std::vector<uint16_t> program;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& k = cases[i];
        uint16_t block = static_cast<uint16_t>(kResultBase + kBlockBytes * i);
        ASSERT_LE(k.expect.size(), 7u);
        program.insert(program.end(), {0012706, 0x0800});                  // MOV #1000(8),SP
        for (const Cell& cell : k.cells)
            program.insert(program.end(), {0012737, cell.value, cell.address});  // MOV #v,@#a
        for (const Init& init : k.regs)
            program.insert(program.end(), {static_cast<uint16_t>(0012700 | init.reg), init.value});  // MOV #v,Rn
        program.push_back(0000257);                                         // CCC
        if (k.ccIn)
            program.push_back(static_cast<uint16_t>(0000260 | k.ccIn));      // SEN/SEZ/SEV/SEC
        program.insert(program.end(), k.code.begin(), k.code.end());
        program.insert(program.end(), {0106737, block});                    // MFPS @#block
        for (size_t e = 0; e < k.expect.size(); ++e)
        {
            uint16_t slot = static_cast<uint16_t>(block + 2 + 2 * e);
            if (k.expect[e].reg >= 0)
                program.insert(program.end(), {static_cast<uint16_t>(0010037 | k.expect[e].reg << 6), slot});  // MOV Rn,@#slot
            else
                program.insert(program.end(), {0013737, k.expect[e].address, slot});  // MOV @#a,@#slot
        }
    }
    uint16_t end = static_cast<uint16_t>(0x8018 + 2 * program.size());
    program.push_back(0000777);  // BR .
    ASSERT_LT(end, 0xFFF0);
    board.LoadRom(0x8018, program);
    ASSERT_TRUE(board.RunUntil(end)) << "program did not reach its end";

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& k = cases[i];
        uint16_t block = static_cast<uint16_t>(kResultBase + kBlockBytes * i);
        SCOPED_TRACE(k.assembly);
        uint8_t psw = board.cpu->LowMemory()[block];
        EXPECT_EQ(psw & 0xE0, 0xE0) << "priority changed";
        if (k.ccOut != kUnchecked)
        {
            EXPECT_EQ(psw & 0x0F, static_cast<int>(k.ccOut)) << "NZVC";
        }
        for (size_t e = 0; e < k.expect.size(); ++e)
        {
            uint16_t got = board.cpu->LowWord(block + 2 + 2 * e);
            if (k.expect[e].reg >= 0)
                EXPECT_EQ(got, k.expect[e].value) << "R" << k.expect[e].reg;
            else
                EXPECT_EQ(got, k.expect[e].value) << "word at " << std::hex << k.expect[e].address;
        }
    }
}

// Double-operand instructions, register to register (R1 source, R2 destination).
TEST(T11Instructions, DoubleOperand)
{
    RunTable({
        // ADD: dst + src; V when both operands have one sign and the result the other.
        {"ADD R1,R2 1+7FFF", {{1, 0x0001}, {2, 0x7FFF}}, {}, 0, {0060102}, N | V, {R(2, 0x8000), R(1, 1)}},
        {"ADD R1,R2 FFFF+1", {{1, 0xFFFF}, {2, 0x0001}}, {}, 0, {0060102}, Z | C, {R(2, 0)}},
        {"ADD R1,R2 8000+8000", {{1, 0x8000}, {2, 0x8000}}, {}, 0, {0060102}, Z | V | C, {R(2, 0)}},
        {"ADD R1,R2 1234+1111", {{1, 0x1234}, {2, 0x1111}}, {}, N | Z | V | C, {0060102}, 0, {R(2, 0x2345)}},
        // SUB: dst - src; C is the borrow.
        {"SUB R1,R2 0-1", {{1, 1}, {2, 0}}, {}, 0, {0160102}, N | C, {R(2, 0xFFFF)}},
        {"SUB R1,R2 8000-1", {{1, 1}, {2, 0x8000}}, {}, 0, {0160102}, V, {R(2, 0x7FFF)}},
        {"SUB R1,R2 5-5", {{1, 5}, {2, 5}}, {}, 0, {0160102}, Z, {R(2, 0)}},
        {"SUB R1,R2 1-8000", {{1, 0x8000}, {2, 1}}, {}, 0, {0160102}, N | V | C, {R(2, 0x8001)}},
        // CMP: src - dst, destination unchanged.
        {"CMP R1,R2 1-2", {{1, 1}, {2, 2}}, {}, 0, {0020102}, N | C, {R(2, 2), R(1, 1)}},
        {"CMP R1,R2 8000-1", {{1, 0x8000}, {2, 1}}, {}, 0, {0020102}, V, {R(2, 1)}},
        {"CMP R1,R2 7-7", {{1, 7}, {2, 7}}, {}, C, {0020102}, Z, {R(2, 7)}},
        {"CMPB R1,R2 80-01", {{1, 0x0180}, {2, 0x0201}}, {}, 0, {0120102}, V, {R(2, 0x0201)}},
        {"CMPB R1,R2 00-01", {{1, 0x1200}, {2, 0x0001}}, {}, 0, {0120102}, N | C, {R(2, 0x0001)}},
        // BIT / BITB: flags of src AND dst; C unchanged.
        {"BIT R1,R2 N", {{1, 0x8001}, {2, 0x8000}}, {}, C | V, {0030102}, N | C, {R(2, 0x8000)}},
        {"BIT R1,R2 Z", {{1, 0x00FF}, {2, 0xFF00}}, {}, 0, {0030102}, Z, {R(2, 0xFF00)}},
        {"BITB R1,R2", {{1, 0x0080}, {2, 0x0080}}, {}, 0, {0130102}, N, {R(2, 0x0080)}},
        {"BITB R1,R2 high bytes ignored", {{1, 0xFF00}, {2, 0xFF00}}, {}, 0, {0130102}, Z, {R(2, 0xFF00)}},
        // BIC / BICB / BIS / BISB: V cleared, C kept; byte forms keep the high byte.
        {"BIC R1,R2", {{1, 0x00FF}, {2, 0x1234}}, {}, V | C, {0040102}, C, {R(2, 0x1200)}},
        {"BICB R1,R2", {{1, 0x00FF}, {2, 0x1234}}, {}, 0, {0140102}, Z, {R(2, 0x1200)}},
        {"BIS R1,R2", {{1, 0x8000}, {2, 0x0001}}, {}, 0, {0050102}, N, {R(2, 0x8001)}},
        {"BISB R1,R2", {{1, 0x0080}, {2, 0xFF00}}, {}, 0, {0150102}, N, {R(2, 0xFF80)}},
        // XOR R1,R2
        {"XOR R1,R2 Z", {{1, 0xFFFF}, {2, 0xFFFF}}, {}, C, {0074102}, Z | C, {R(2, 0)}},
        {"XOR R1,R2 N", {{1, 0x8001}, {2, 0x0003}}, {}, V, {0074102}, N, {R(2, 0x8002)}},
        // MOV / MOVB: V cleared, C kept; MOVB to a register sign-extends.
        {"MOV R1,R2 N", {{1, 0x8000}, {2, 0}}, {}, V | C, {0010102}, N | C, {R(2, 0x8000)}},
        {"MOV R1,R2 Z", {{1, 0}, {2, 5}}, {}, 0, {0010102}, Z, {R(2, 0)}},
        {"MOVB R1,R2 negative", {{1, 0x0080}, {2, 0x1234}}, {}, 0, {0110102}, N, {R(2, 0xFF80)}},
        {"MOVB R1,R2 positive", {{1, 0x017F}, {2, 0xFFFF}}, {}, 0, {0110102}, 0, {R(2, 0x007F)}},
    });
}

// Single-operand instructions on R2.
TEST(T11Instructions, SingleOperand)
{
    RunTable({
        {"CLR R2", {{2, 0x1234}}, {}, N | V | C, {0005002}, Z, {R(2, 0)}},
        {"CLRB R2", {{2, 0x1234}}, {}, N | V | C, {0105002}, Z, {R(2, 0x1200)}},
        {"COM R2", {{2, 0x00FF}}, {}, 0, {0005102}, N | C, {R(2, 0xFF00)}},
        {"COMB R2", {{2, 0x12FF}}, {}, V, {0105102}, Z | C, {R(2, 0x1200)}},
        // INC / DEC: V on overflow into / out of the most negative value, C kept.
        {"INC R2 7FFF", {{2, 0x7FFF}}, {}, C, {0005202}, N | V | C, {R(2, 0x8000)}},
        {"INC R2 FFFF", {{2, 0xFFFF}}, {}, 0, {0005202}, Z, {R(2, 0)}},
        {"INCB R2 7F", {{2, 0x017F}}, {}, 0, {0105202}, N | V, {R(2, 0x0180)}},
        {"DEC R2 8000", {{2, 0x8000}}, {}, 0, {0005302}, V, {R(2, 0x7FFF)}},
        {"DEC R2 1", {{2, 0x0001}}, {}, C, {0005302}, Z | C, {R(2, 0)}},
        {"DECB R2 00", {{2, 0x0100}}, {}, 0, {0105302}, N, {R(2, 0x01FF)}},
        // NEG: V when the result is the most negative value, C unless the result is 0.
        {"NEG R2 8000", {{2, 0x8000}}, {}, 0, {0005402}, N | V | C, {R(2, 0x8000)}},
        {"NEG R2 0", {{2, 0}}, {}, C, {0005402}, Z, {R(2, 0)}},
        {"NEG R2 1", {{2, 1}}, {}, 0, {0005402}, N | C, {R(2, 0xFFFF)}},
        {"NEGB R2 80", {{2, 0x0080}}, {}, 0, {0105402}, N | V | C, {R(2, 0x0080)}},
        // ADC / SBC add or subtract the carry.
        {"ADC R2 7FFF C", {{2, 0x7FFF}}, {}, C, {0005502}, N | V, {R(2, 0x8000)}},
        {"ADC R2 FFFF C", {{2, 0xFFFF}}, {}, C, {0005502}, Z | C, {R(2, 0)}},
        {"ADC R2 no carry", {{2, 0x1234}}, {}, 0, {0005502}, 0, {R(2, 0x1234)}},
        {"ADCB R2 FF C", {{2, 0x00FF}}, {}, C, {0105502}, Z | C, {R(2, 0x0000)}},
        {"SBC R2 8000 C", {{2, 0x8000}}, {}, C, {0005602}, V, {R(2, 0x7FFF)}},
        {"SBC R2 0 C", {{2, 0}}, {}, C, {0005602}, N | C, {R(2, 0xFFFF)}},
        {"SBC R2 no carry", {{2, 5}}, {}, 0, {0005602}, 0, {R(2, 5)}},
        {"SBCB R2 80 C", {{2, 0x0080}}, {}, C, {0105602}, V, {R(2, 0x007F)}},
        // With C clear nothing is subtracted: the most negative value stays, without overflow.
        {"SBC R2 8000 no carry", {{2, 0x8000}}, {}, 0, {0005602}, N, {R(2, 0x8000)}},
        {"SBCB R2 80 no carry", {{2, 0x0080}}, {}, 0, {0105602}, N, {R(2, 0x0080)}},
        // TST: V and C cleared.
        {"TST R2 N", {{2, 0x8000}}, {}, V | C, {0005702}, N, {R(2, 0x8000)}},
        {"TST R2 Z", {{2, 0}}, {}, 0, {0005702}, Z, {R(2, 0)}},
        {"TSTB R2", {{2, 0x0180}}, {}, 0, {0105702}, N, {R(2, 0x0180)}},
        // Rotates and shifts: C gets the bit shifted out, V = N xor C.
        {"ROR R2 1", {{2, 0x0001}}, {}, 0, {0006002}, Z | V | C, {R(2, 0)}},
        {"ROR R2 2 C", {{2, 0x0002}}, {}, C, {0006002}, N | V, {R(2, 0x8001)}},
        {"RORB R2", {{2, 0x0101}}, {}, 0, {0106002}, Z | V | C, {R(2, 0x0100)}},
        {"ROL R2 8000", {{2, 0x8000}}, {}, 0, {0006102}, Z | V | C, {R(2, 0)}},
        {"ROL R2 4000 C", {{2, 0x4000}}, {}, C, {0006102}, N | V, {R(2, 0x8001)}},
        {"ROLB R2", {{2, 0x0040}}, {}, 0, {0106102}, N | V, {R(2, 0x0080)}},
        {"ASR R2 8001", {{2, 0x8001}}, {}, 0, {0006202}, N | C, {R(2, 0xC000)}},
        {"ASR R2 2", {{2, 0x0002}}, {}, C, {0006202}, 0, {R(2, 0x0001)}},
        {"ASRB R2", {{2, 0x0081}}, {}, 0, {0106202}, N | C, {R(2, 0x00C0)}},
        {"ASL R2 4000", {{2, 0x4000}}, {}, 0, {0006302}, N | V, {R(2, 0x8000)}},
        {"ASL R2 C000", {{2, 0xC000}}, {}, 0, {0006302}, N | C, {R(2, 0x8000)}},
        {"ASLB R2", {{2, 0x0180}}, {}, 0, {0106302}, Z | V | C, {R(2, 0x0100)}},
        // SWAB: N and Z from the new low byte, V and C cleared.
        {"SWAB R2", {{2, 0x1280}}, {}, N | Z | V | C, {0000302}, 0, {R(2, 0x8012)}},
        {"SWAB R2 N", {{2, 0x8000}}, {}, 0, {0000302}, N, {R(2, 0x0080)}},
        {"SWAB R2 Z", {{2, 0x00FF}}, {}, 0, {0000302}, Z, {R(2, 0xFF00)}},
        // SXT: every bit from N; Z = not N; V cleared; N and C kept.
        {"SXT R2 N", {{2, 0x1234}}, {}, N | C | V, {0006702}, N | C, {R(2, 0xFFFF)}},
        {"SXT R2 not N", {{2, 0x1234}}, {}, Z | V, {0006702}, Z, {R(2, 0)}},
        // MFPS / MTPS (byte instructions on the PSW).
        {"MFPS R2", {{2, 0}}, {}, N | C, {0106702}, N | C, {R(2, 0xFFE9)}},
        {"MTPS R2", {{2, 0x00E5}}, {}, 0, {0106402}, Z | C, {R(2, 0x00E5)}},
    });
}

// Condition-code operators and the instructions this core runs as no-ops on purpose
// (it has no traps): every row expects registers and flags to stay as they were.
TEST(T11Instructions, ConditionCodesAndNoOps)
{
    RunTable({
        {"CLC", {}, {}, N | Z | V | C, {0000241}, N | Z | V, {}},
        {"CLV", {}, {}, N | Z | V | C, {0000242}, N | Z | C, {}},
        {"CLZ", {}, {}, N | Z | V | C, {0000244}, N | V | C, {}},
        {"CLN", {}, {}, N | Z | V | C, {0000250}, Z | V | C, {}},
        {"CCC", {}, {}, N | Z | V | C, {0000257}, 0, {}},
        {"SEN", {}, {}, 0, {0000270}, N, {}},
        {"SCC", {}, {}, 0, {0000277}, N | Z | V | C, {}},
        {"NOP", {}, {}, Z | C, {0000240}, Z | C, {}},
        // No-ops by design: HALT, WAIT, BPT, IOT, RESET, RTT, EMT, TRAP, MUL, MARK,
        // SPL, register-mode JMP. The next word must be executed as the next instruction.
        {"HALT", {{2, 0x1111}}, {}, Z | C, {0000000}, Z | C, {R(2, 0x1111), R(6, 0x0800)}},
        {"WAIT", {{2, 0x1111}}, {}, Z | C, {0000001}, Z | C, {R(2, 0x1111)}},
        {"BPT", {{2, 0x1111}}, {}, N, {0000003}, N, {R(2, 0x1111), R(6, 0x0800)}},
        {"IOT", {{2, 0x1111}}, {}, N, {0000004}, N, {R(2, 0x1111), R(6, 0x0800)}},
        {"RESET", {{2, 0x1111}}, {}, V, {0000005}, V, {R(2, 0x1111)}},
        {"RTT", {{2, 0x1111}}, {}, V, {0000006}, V, {R(2, 0x1111), R(6, 0x0800)}},
        {"EMT 0", {{2, 0x1111}}, {}, C, {0104000}, C, {R(2, 0x1111), R(6, 0x0800)}},
        {"EMT 377", {{2, 0x1111}}, {}, C, {0104377}, C, {R(2, 0x1111), R(6, 0x0800)}},
        {"TRAP 0", {{2, 0x1111}}, {}, C, {0104400}, C, {R(2, 0x1111), R(6, 0x0800)}},
        {"TRAP 377", {{2, 0x1111}}, {}, C, {0104777}, C, {R(2, 0x1111), R(6, 0x0800)}},
        {"MUL R0,R0", {{0, 3}}, {}, Z, {0070000}, Z, {R(0, 3)}},
        {"MUL R2,R1", {{1, 3}, {2, 4}}, {}, Z, {0070102}, Z, {R(1, 3), R(2, 4)}},
        {"DIV R2,R0", {{0, 3}, {2, 4}}, {}, Z, {0071002}, Z, {R(0, 3), R(2, 4)}},
        {"ASH R2,R0", {{0, 3}, {2, 1}}, {}, Z, {0072002}, Z, {R(0, 3)}},
        {"MARK 0", {{5, 0x5555}}, {}, N, {0006400}, N, {R(5, 0x5555), R(6, 0x0800)}},
        {"SPL 0", {}, {}, N, {0000230}, N, {}},
        {"JMP R2", {{2, 0x1234}}, {}, C, {0000102}, C, {R(2, 0x1234)}},
        {"reserved 000007", {{2, 0x1111}}, {}, C, {0000007}, C, {R(2, 0x1111)}},
        {"reserved 170000", {{2, 0x1111}}, {}, C, {0170000}, C, {R(2, 0x1111)}},
    });
}

// Source and destination addressing modes 1-7, on general registers, SP and PC, for
// word and byte operands, with the register side effects captured.
TEST(T11Instructions, AddressingModes)
{
    const uint16_t A = 0x0100;
    RunTable({
        // Sources
        {"MOV (R0),R2", {{0, A}}, {{A, 0xAAAA}}, 0, {0011002}, N, {R(2, 0xAAAA), R(0, A)}},
        {"MOV (R0)+,R2", {{0, A}}, {{A, 0x1234}}, 0, {0012002}, 0, {R(2, 0x1234), R(0, A + 2)}},
        {"MOVB (R0)+,R2 odd", {{0, A + 1}}, {{A, 0x7F00}}, 0, {0112002}, 0, {R(2, 0x007F), R(0, A + 2)}},
        {"MOVB (R0)+,R2 steps 1", {{0, A}}, {{A, 0x7F80}}, 0, {0112002}, N, {R(2, 0xFF80), R(0, A + 1)}},
        {"MOV @(R0)+,R2", {{0, A}}, {{A, A + 4}, {A + 4, 0x1234}}, 0, {0013002}, 0, {R(2, 0x1234), R(0, A + 2)}},
        {"MOV -(R0),R2", {{0, A + 2}}, {{A, 0x4321}}, 0, {0014002}, 0, {R(2, 0x4321), R(0, A)}},
        {"MOVB -(R0),R2", {{0, A + 2}}, {{A, 0x8100}}, 0, {0114002}, N, {R(2, 0xFF81), R(0, A + 1)}},
        {"MOV @-(R0),R2", {{0, A + 2}}, {{A, A + 4}, {A + 4, 0x5678}}, 0, {0015002}, 0, {R(2, 0x5678), R(0, A)}},
        {"MOV 4(R0),R2", {{0, A}}, {{A + 4, 0x0F0F}}, 0, {0016002, 0x0004}, 0, {R(2, 0x0F0F), R(0, A)}},
        {"MOV -2(R0),R2", {{0, A + 6}}, {{A + 4, 0x0F0E}}, 0, {0016002, 0xFFFE}, 0, {R(2, 0x0F0E), R(0, A + 6)}},
        {"MOV @4(R0),R2", {{0, A}}, {{A + 4, A + 8}, {A + 8, 0x9ABC}}, 0, {0017002, 0x0004}, N, {R(2, 0x9ABC)}},
        {"MOVB 3(R0),R2", {{0, A}}, {{A + 2, 0x4000}}, 0, {0116002, 0x0003}, 0, {R(2, 0x0040)}},
        // PC modes: immediate, absolute, relative, relative deferred.
        {"MOV #8000,R2", {}, {}, 0, {0012702, 0x8000}, N, {R(2, 0x8000)}},
        {"MOVB #200,R2 (PC steps 2)", {}, {}, 0, {0112702, 0x0080}, N, {R(2, 0xFF80)}},
        {"MOV @#100,R2", {}, {{A, 0x2222}}, 0, {0013702, A}, 0, {R(2, 0x2222)}},
        // MOV 2(PC),R2 / BR .+4 / .word 4321: the index is relative to the PC after it.
        {"MOV 2(PC),R2", {}, {}, 0, {0016702, 0x0002, 0000401, 0x4321}, 0, {R(2, 0x4321)}},
        {"MOV @2(PC),R2", {}, {{A, 0x3333}}, 0, {0017702, 0x0002, 0000401, A}, 0, {R(2, 0x3333)}},
        // SP modes: the stack is read and written straight through SP.
        {"MOV (SP)+,R2", {{6, 0x07FE}}, {{0x07FE, 0x0042}}, 0, {0012602}, 0, {R(2, 0x0042), R(6, 0x0800)}},
        {"MOVB (SP)+,R2 steps 2", {{6, 0x07FE}}, {{0x07FE, 0x0041}}, 0, {0112602}, 0, {R(2, 0x0041), R(6, 0x0800)}},
        {"MOV R1,-(SP)", {{1, 0x7777}}, {}, 0, {0010146}, 0, {R(6, 0x07FE), M(0x07FE, 0x7777)}},
        {"MOVB R1,-(SP) steps 2", {{1, 0x0055}}, {{0x07FE, 0xAA00}}, 0, {0110146}, 0, {R(6, 0x07FE), M(0x07FE, 0xAA55)}},
        {"MOV 2(SP),R2", {{6, 0x07FC}}, {{0x07FE, 0x6161}}, 0, {0016602, 0x0002}, 0, {R(2, 0x6161), R(6, 0x07FC)}},
        {"MOV @(SP)+,R2", {{6, 0x07FE}}, {{0x07FE, A}, {A, 0x1357}}, 0, {0013602}, 0, {R(2, 0x1357), R(6, 0x0800)}},
        // Destinations
        {"MOV R1,(R0)+", {{0, A}, {1, 0x1111}}, {}, 0, {0010120}, 0, {M(A, 0x1111), R(0, A + 2)}},
        {"MOV R1,-(R0)", {{0, A + 4}, {1, 0x2222}}, {}, 0, {0010140}, 0, {M(A + 2, 0x2222), R(0, A + 2)}},
        {"MOV R1,@(R0)+", {{0, A}, {1, 0x3333}}, {{A, A + 6}}, 0, {0010130}, 0, {M(A + 6, 0x3333), R(0, A + 2)}},
        {"MOV R1,@-(R0)", {{0, A + 2}, {1, 0x3434}}, {{A, A + 6}}, 0, {0010150}, 0, {M(A + 6, 0x3434), R(0, A)}},
        {"MOV R1,6(R0)", {{0, A}, {1, 0x4444}}, {}, 0, {0010160, 0x0006}, 0, {M(A + 6, 0x4444)}},
        {"MOV R1,@6(R0)", {{0, A}, {1, 0x5555}}, {{A + 6, A + 8}}, 0, {0010170, 0x0006}, 0, {M(A + 8, 0x5555)}},
        {"MOV R1,@#10A", {{1, 0x6666}}, {}, 0, {0010137, A + 10}, 0, {M(A + 10, 0x6666)}},
        {"MOVB R1,1(R0)", {{0, A}, {1, 0x00AB}}, {{A, 0x1234}}, 0, {0110160, 0x0001}, N, {M(A, 0xAB34)}},
        // MOV R1,(PC)+: the destination is the immediate word in ROM: it stays, and is skipped.
        {"MOV R1,(PC)+", {{1, 0x1234}}, {}, 0, {0010127, 0x0000}, 0, {R(1, 0x1234)}},
        // Read-modify-write destinations
        {"ADD R1,(R0)+", {{0, A}, {1, 0x7FFF}}, {{A, 0x0001}}, 0, {0060120}, N | V, {M(A, 0x8000), R(0, A + 2)}},
        {"SUB R1,@#100", {{1, 0x0001}}, {{A, 0x0000}}, 0, {0160137, A}, N | C, {M(A, 0xFFFF)}},
        {"ADD #2,@2(R0)", {{0, A}}, {{A + 2, A + 4}, {A + 4, 0x0010}}, 0, {0062770, 0x0002, 0x0002}, 0, {M(A + 4, 0x0012)}},
        {"INC @(R0)+", {{0, A}}, {{A, A + 4}, {A + 4, 0xFFFF}}, 0, {0005230}, Z, {M(A + 4, 0), R(0, A + 2)}},
        {"INCB (R0)+ steps 1", {{0, A}}, {{A, 0x017F}}, 0, {0105220}, N | V, {M(A, 0x0180), R(0, A + 1)}},
        {"ASL -(R0)", {{0, A + 2}}, {{A, 0x4001}}, 0, {0006340}, N | V, {M(A, 0x8002), R(0, A)}},
        {"COM 2(R0)", {{0, A}}, {{A + 2, 0x0F0F}}, 0, {0005160, 0x0002}, N | C, {M(A + 2, 0xF0F0)}},
        {"NEG @2(R0)", {{0, A}}, {{A + 2, A + 4}, {A + 4, 0x0001}}, 0, {0005470, 0x0002}, N | C, {M(A + 4, 0xFFFF)}},
        {"SWAB (R0)", {{0, A}}, {{A, 0x12FF}}, 0, {0000310}, 0, {M(A, 0xFF12)}},
        {"XOR R1,(R0)", {{0, A}, {1, 0x00FF}}, {{A, 0x0F0F}}, 0, {0074110}, 0, {M(A, 0x0FF0)}},
        {"BIC R1,(R0)", {{0, A}, {1, 0xFF00}}, {{A, 0x1234}}, 0, {0040110}, 0, {M(A, 0x0034)}},
        {"BISB R1,(R0)+", {{0, A + 1}, {1, 0x0080}}, {{A, 0x0102}}, 0, {0150120}, N, {M(A, 0x8102), R(0, A + 2)}},
        {"BICB R1,@#101", {{1, 0x00FF}}, {{A, 0xFF55}}, 0, {0140137, A + 1}, Z, {M(A, 0x0055)}},
        {"ROR (R0)", {{0, A}}, {{A, 0x0003}}, C, {0006010}, N | C, {M(A, 0x8001)}},
        {"ROLB @#100", {}, {{A, 0x1281}}, 0, {0106137, A}, V | C, {M(A, 0x1202)}},
        {"ASRB (R0)", {{0, A}}, {{A, 0x1202}}, 0, {0106210}, 0, {M(A, 0x1201)}},
        {"DECB (R0)", {{0, A}}, {{A, 0x1280}}, 0, {0105310}, V, {M(A, 0x127F)}},
        {"ADCB (R0)", {{0, A}}, {{A, 0x127F}}, C, {0105510}, N | V, {M(A, 0x1280)}},
        {"SBC (R0)", {{0, A}}, {{A, 0x0001}}, C, {0005610}, Z, {M(A, 0x0000)}},
        {"NEGB (R0)", {{0, A}}, {{A, 0x1201}}, 0, {0105410}, N | C, {M(A, 0x12FF)}},
        {"COMB (R0)", {{0, A}}, {{A, 0x12F0}}, 0, {0105110}, C, {M(A, 0x120F)}},
        {"SBCB (R0)", {{0, A}}, {{A, 0x1200}}, C, {0105610}, N | C, {M(A, 0x12FF)}},
        {"RORB (R0)", {{0, A}}, {{A, 0x1200}}, C, {0106010}, N | V, {M(A, 0x1280)}},
        {"ASLB (R0)", {{0, A}}, {{A, 0x1240}}, 0, {0106310}, N | V, {M(A, 0x1280)}},
        {"ROL (R0)", {{0, A}}, {{A, 0x0001}}, C, {0006110}, 0, {M(A, 0x0003)}},
        {"ASR (R0)", {{0, A}}, {{A, 0x8000}}, 0, {0006210}, N | V, {M(A, 0xC000)}},
        {"DEC (R0)", {{0, A}}, {{A, 0x0000}}, 0, {0005310}, N, {M(A, 0xFFFF)}},
        {"ADC (R0)", {{0, A}}, {{A, 0x0001}}, C, {0005510}, 0, {M(A, 0x0002)}},
        {"BIS R1,(R0)", {{0, A}, {1, 0x0F00}}, {{A, 0x00F0}}, 0, {0050110}, 0, {M(A, 0x0FF0)}},
        // Destinations that are only read
        {"CMP (R0)+,(R0)+", {{0, A}}, {{A, 5}, {A + 2, 5}}, 0, {0022020}, Z, {R(0, A + 4)}},
        {"CMPB (R0)+,(R0)+", {{0, A}}, {{A, 0x0201}}, 0, {0122020}, N | C, {R(0, A + 2)}},
        {"BIT #8000,(R0)", {{0, A}}, {{A, 0x8000}}, 0, {0032710, 0x8000}, N, {M(A, 0x8000)}},
        {"BITB #1,@#101", {}, {{A, 0x0100}}, 0, {0132737, 0x0001, A + 1}, 0, {M(A, 0x0100)}},
        {"TST (R0)+", {{0, A}}, {{A, 0x8000}}, V | C, {0005720}, N, {R(0, A + 2)}},
        {"TSTB (R0)+", {{0, A}}, {{A, 0x0080}}, 0, {0105720}, N, {R(0, A + 1)}},
        {"TST -(R0)", {{0, A + 2}}, {{A, 0}}, 0, {0005740}, Z, {R(0, A)}},
        // Writes without reading: CLR, CLRB, SXT, MFPS to memory
        {"CLR (R0)+", {{0, A}}, {{A, 0x1234}}, N, {0005020}, Z, {M(A, 0), R(0, A + 2)}},
        {"CLRB -(R0)", {{0, A + 2}}, {{A, 0x1234}}, 0, {0105040}, Z, {M(A, 0x0034), R(0, A + 1)}},
        {"SXT (R0)", {{0, A}}, {{A, 0x1234}}, N, {0006710}, N, {M(A, 0xFFFF)}},
        {"MFPS (R0)", {{0, A}}, {{A, 0x1200}}, Z | C, {0106710}, N | C, {M(A, 0x12E5)}},
        {"MFPS @#101", {}, {{A, 0x0034}}, V, {0106737, A + 1}, N, {M(A, 0xE234)}},
        // MTPS (R0)+: a byte operand, so R0 steps by 1; priority 7 kept from the byte.
        {"MTPS (R0)+", {{0, A}}, {{A, 0x00EA}}, 0, {0106420}, N | V, {R(0, A + 1)}},
        {"MTPS #E1", {}, {}, 0, {0106427, 0x00E1}, C, {}},
        // More operations through memory and the stack
        {"INC 2(SP)", {{6, 0x07FC}}, {{0x07FE, 0x7FFF}}, 0, {0005266, 0x0002}, N | V, {M(0x07FE, 0x8000), R(6, 0x07FC)}},
        {"MFPS -(SP)", {}, {{0x07FE, 0xAA00}}, Z | C, {0106746}, N | C, {M(0x07FE, 0xAAE5), R(6, 0x07FE)}},
        {"MTPS (SP)+ steps 2", {{6, 0x07FE}}, {{0x07FE, 0x00E3}}, 0, {0106426}, V | C, {R(6, 0x0800)}},
        {"ADD (SP)+,R2", {{6, 0x07FE}, {2, 5}}, {{0x07FE, 3}}, 0, {0062602}, 0, {R(2, 8), R(6, 0x0800)}},
        {"XOR R1,@#100", {{1, 0xFFFF}}, {{A, 0x00FF}}, 0, {0074137, A}, N, {M(A, 0xFF00)}},
        {"CMP #5,@#100", {}, {{A, 5}}, N | C, {0022737, 0x0005, A}, Z, {M(A, 5)}},
        {"SUB (R0)+,R2", {{0, A}, {2, 10}}, {{A, 3}}, 0, {0162002}, 0, {R(2, 7), R(0, A + 2)}},
        {"BITB (R0),R2", {{0, A}, {2, 0x0080}}, {{A, 0x0080}}, 0, {0131002}, N, {R(2, 0x0080)}},
        {"MOVB @#101,@#103", {}, {{A, 0x8000}, {A + 2, 0x1234}}, 0, {0113737, A + 1, A + 3}, N, {M(A + 2, 0x8034)}},
        {"BIC @#100,R2", {{2, 0xFFFF}}, {{A, 0x0F0F}}, 0, {0043702, A}, N, {R(2, 0xF0F0)}},
    });
}

// Branches: BR .+2 over INC R2. Taken leaves R2 at 0; not taken runs the INC.
TEST(T11Instructions, Branches)
{
    struct B
    {
        const char* name;
        uint16_t op;
        uint8_t cc;
        bool taken;
    };
    const B rows[] = {
        {"BR", 0000401, 0, true},
        {"BNE Z=0", 0001001, 0, true},       {"BNE Z=1", 0001001, Z, false},
        {"BEQ Z=1", 0001401, Z, true},       {"BEQ Z=0", 0001401, N | V | C, false},
        {"BGE N=V=0", 0002001, 0, true},     {"BGE N=V=1", 0002001, N | V, true},
        {"BGE N", 0002001, N, false},        {"BGE V", 0002001, V, false},
        {"BLT N", 0002401, N, true},         {"BLT V", 0002401, V, true},
        {"BLT none", 0002401, 0, false},     {"BLT N V", 0002401, N | V, false},
        {"BGT none", 0003001, 0, true},      {"BGT N V", 0003001, N | V, true},
        {"BGT Z", 0003001, Z, false},        {"BGT N", 0003001, N, false},
        {"BLE Z", 0003401, Z, true},         {"BLE N", 0003401, N, true},
        {"BLE none", 0003401, 0, false},     {"BLE N V", 0003401, N | V, false},
        {"BPL N=0", 0100001, Z | V | C, true}, {"BPL N=1", 0100001, N, false},
        {"BMI N=1", 0100401, N, true},       {"BMI N=0", 0100401, Z | V | C, false},
        {"BHI none", 0101001, N | V, true},  {"BHI C", 0101001, C, false},
        {"BHI Z", 0101001, Z, false},
        {"BLOS C", 0101401, C, true},        {"BLOS Z", 0101401, Z, true},
        {"BLOS none", 0101401, N | V, false},
        {"BVC V=0", 0102001, N | Z | C, true}, {"BVC V=1", 0102001, V, false},
        {"BVS V=1", 0102401, V, true},       {"BVS V=0", 0102401, N | Z | C, false},
        {"BCC C=0", 0103001, N | Z | V, true}, {"BCC C=1", 0103001, C, false},
        {"BCS C=1", 0103401, C, true},       {"BCS C=0", 0103401, N | Z | V, false},
    };
    std::vector<Case> cases;
    for (const B& b : rows)
    {
        // Bxx .+4 ; INC R2 (skipped when taken). Flags are checked where the INC did not run.
        cases.push_back({b.name, {{2, 0}}, {}, b.cc, {b.op, 0005202}, b.taken ? b.cc : kUnchecked,
                         {R(2, b.taken ? 0 : 1)}});
    }
    RunTable(cases);
}

// Program control: backward branches, SOB, JSR/RTS, JMP, writes to PC.
TEST(T11Instructions, ProgramControl)
{
    RunTable({
        // L: INC R2 ; DEC R0 ; BNE L (offset -3 words)
        {"BNE backwards", {{0, 3}, {2, 0}}, {}, 0, {0005202, 0005300, 0001375}, Z, {R(2, 3), R(0, 0)}},
        // L: INC R2 ; SOB R0,L (SOB leaves the flags alone)
        {"SOB loop", {{0, 4}, {2, 0}}, {}, 0, {0005202, 0077002}, 0, {R(2, 4), R(0, 0)}},
        {"SOB R0=1 falls through", {{0, 1}}, {}, C, {0077001, 0005200}, C, {R(0, 1)}},
        // JSR PC,4(PC) ; INC R3 ; BR .+6 ; sub: INC R2 ; RTS PC
        {"JSR PC / RTS PC", {{2, 0}, {3, 0}}, {}, 0, {0004767, 0x0004, 0005203, 0000402, 0005202, 0000207}, kUnchecked,
         {R(2, 1), R(3, 1), R(6, 0x0800)}},
        // JSR R5,4(PC) ; .word 1111 ; BR .+6 ; sub: MOV (R5)+,R2 ; RTS R5
        {"JSR R5 with inline argument", {{5, 0x5555}}, {}, 0, {0004567, 0x0004, 0x1111, 0000402, 0012502, 0000205}, 0,
         {R(2, 0x1111), R(5, 0x5555), R(6, 0x0800)}},
        // JSR R5 leaves the old R5 on the stack while in the subroutine:
        // JSR R5,2(PC) ; BR .+6 ; sub: MOV (SP),R2 ; MOV R5,R3 ; RTS R5
        {"JSR R5 pushes R5", {{5, 0x0ABC}}, {}, 0, {0004567, 0x0002, 0000403, 0011602, 0010503, 0000205}, N,
         {R(2, 0x0ABC), R(5, 0x0ABC), R(6, 0x0800)}},
        // JMP 2(PC) ; INC R2 ; INC R3: jumps over INC R2
        {"JMP 2(PC)", {{2, 0}, {3, 0}}, {}, 0, {0000167, 0x0002, 0005202, 0005203}, 0, {R(2, 0), R(3, 1)}},
        // ADD #4,PC ; INC R2 ; INC R2 ; INC R3
        {"ADD #4,PC", {{2, 0}, {3, 0}}, {}, 0, {0062707, 0x0004, 0005202, 0005202, 0005203}, 0, {R(2, 0), R(3, 1)}},
        // MOV PC,R1 ; ADD #10,R1 ; JMP (R1) ; INC R2 ; INC R3   (R1 = address of INC R3)
        {"JMP (R1)", {{2, 0}, {3, 0}}, {}, 0, {0010701, 0062701, 0x0008, 0000111, 0005202, 0005203}, 0,
         {R(2, 0), R(3, 1)}},
        // MOV PC,R1 ; ADD #10,R1 ; MOV R1,PC ; INC R2 ; INC R3
        {"MOV R1,PC", {{2, 0}, {3, 0}}, {}, 0, {0010701, 0062701, 0x0008, 0010107, 0005202, 0005203}, 0,
         {R(2, 0), R(3, 1)}},
        // MOV PC,R1 ; ADD #10,R1 ; JSR PC,R1 ; INC R2 ; INC R3
        // By design a register destination jumps to the register's value (a PDP-11 would trap).
        {"JSR PC,R1 register destination", {{2, 0}, {3, 0}}, {}, 0,
         {0010701, 0062701, 0x0008, 0004701, 0005202, 0005203}, 0, {R(2, 0), R(3, 1), R(6, 0x07FE)}},
        // MOV PC,R1 ; ADD #20,R1 ; MOV R1,@#100 ; MOV #100,R1 ; JSR PC,@(R1)+ ; BR .+10 ;
        // sub: INC R2 ; RTS PC ; .word 0
        {"JSR PC,@(R1)+", {{2, 0}}, {}, 0,
         {0010701, 0062701, 0x0010, 0010137, 0x0100, 0012701, 0x0100, 0004731, 0000403, 0005202, 0000207, 0000000},
         kUnchecked, {R(2, 1), R(1, 0x0102), R(6, 0x0800)}},
        // MOV PC,R1 ; ADD #20,R1 ; MOV R1,@#100 ; MOV #100,R1 ; JMP @(R1)+ ; INC R2 ; INC R3
        {"JMP @(R1)+", {{2, 0}, {3, 0}}, {}, 0,
         {0010701, 0062701, 0x0010, 0010137, 0x0100, 0012701, 0x0100, 0000131, 0005202, 0005203}, 0,
         {R(2, 0), R(3, 1), R(1, 0x0102)}},
        // MOV PC,R1 ; JMP 6(R1) ; INC R2 ; INC R3
        {"JMP 6(R1)", {{2, 0}, {3, 0}}, {}, 0, {0010701, 0000161, 0x0006, 0005202, 0005203}, 0, {R(2, 0), R(3, 1)}},
        // SUB #-4,PC: same as ADD #4,PC
        {"SUB #-4,PC", {{2, 0}, {3, 0}}, {}, 0, {0162707, 0xFFFC, 0005202, 0005202, 0005203}, kUnchecked,
         {R(2, 0), R(3, 1)}},
        // MOV #7F0,SP ; MOV SP,R2 ; ADD #2,SP ; MOV SP,R3
        {"SP arithmetic", {}, {}, 0, {0012706, 0x07F0, 0010602, 0062706, 0x0002, 0010603}, 0,
         {R(2, 0x07F0), R(3, 0x07F2)}},
    });
}

// RTI pops PC and then the PSW, and unpacks the flags.
TEST(T11Instructions, RtiRestoresPcAndPsw)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    c.r[6] = 0x07FC;
    c.SetLowWord(0x07FC, 0x9000);  // PC
    c.SetLowWord(0x07FE, 0x00E5);  // PSW: priority 7, Z and C
    board.RunOne({0000002});
    EXPECT_EQ(c.r[7], 0x9000);
    EXPECT_EQ(c.r[6], 0x0800);
    EXPECT_EQ(c.psw, 0x00E5);
    EXPECT_EQ(board.Cc(), Z | C);
}

// MTPS loads the low byte of its operand only (a byte instruction).
TEST(T11Instructions, MtpsLoadsOnlyTheLowByte)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    c.r[1] = 0xAB0F | 0x00E0;
    board.RunOne({0106401});  // MTPS R1
    EXPECT_EQ(c.psw, 0x00EF);
    EXPECT_EQ(board.Cc(), N | Z | V | C);
}

// Read-modify-write instructions reach I/O registers and ROM through the memory map,
// like plain writes.
TEST(T11Instructions, ReadModifyWriteGoesThroughTheMemoryMap)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    // INC @#1600: the stored byte reads 0, the latch register receives 1 (not stored).
    board.RunOne({0005237, 0x1600});
    EXPECT_EQ(c.latch, 1);
    EXPECT_EQ(c.LowWord(0x1600), 0);
    // BIS #4,@#1600 sets the level-2 enable in the latch.
    board.RunOne({0052737, 0x0004, 0x1600});
    EXPECT_EQ(c.latch, 4);
    // MOV to 0x1600 changes the latch and leaves the stored word alone.
    c.SetLowWord(0x1600, 0x5555);
    board.RunOne({0012737, 0x0008, 0x1600});
    EXPECT_EQ(c.latch, 8);
    EXPECT_EQ(c.LowWord(0x1600), 0x5555);
    // ROM stays protected: INC @#9000 and COMB @#9001 leave the fixed ROM as it was.
    c.image[0x1000] = 0x34;
    c.image[0x1001] = 0x12;
    board.RunOne({0005237, 0x9000});
    board.RunOne({0105137, 0x9001});
    EXPECT_EQ(c.image[0x1000], 0x34);
    EXPECT_EQ(c.image[0x1001], 0x12);
    EXPECT_EQ(board.Cc(), N | C);  // COMB of 0x12 gives 0xED
    // ADD to a bank register switches the bank (0x1400 with 3 << 10).
    c.SetLowWord(0x1400, 0);
    board.RunOne({0062737, 0x0C00, 0x1400});
    EXPECT_EQ(c.pages[2], c.image + T11Cpu::kPagedRomOffset + 3 * T11Cpu::kPageSize);
    // Inputs at 0x1800 are not writable by INC either.
    uint16_t inputs = c.LowWord(0x1800);
    board.RunOne({0005237, 0x1800});
    EXPECT_EQ(c.LowWord(0x1800), inputs);
}

class RecordingPort : public T11SoundPort
{
public:
    void WriteByte(int byte) override { written.push_back(byte); }
    uint8_t ReadByte() override { return answer; }
    std::vector<int> written;
    uint8_t answer = 0x5A;
};

// BISB @#1C00,R0 asks the sound board for its answer byte; MOVB of the same address
// sees the byte stored last.
TEST(T11Instructions, SoundBoardAnswerRead)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    RecordingPort port;
    ASSERT_EQ(c.AttachSoundPort(&port), 1);
    c.LowMemory()[0x1C00] = 0x11;
    c.r[0] = 0x1201;
    board.RunOne({0153700, 0x1C00});  // BISB @#1C00,R0
    EXPECT_EQ(c.r[0], 0x125B);       // 0x01 | 0x5A
    EXPECT_EQ(c.LowMemory()[0x1C00], 0x5A);
    EXPECT_EQ(board.Cc(), 0);
    port.answer = 0x99;
    board.RunOne({0113700, 0x1C00});  // MOVB @#1C00,R0
    EXPECT_EQ(c.r[0], 0x005A);
    // BISB from another absolute address does not call the board.
    c.LowMemory()[0x0200] = 0x80;
    c.r[1] = 0;
    board.RunOne({0153701, 0x0200});  // BISB @#200,R1
    EXPECT_EQ(c.r[1], 0x0080);
    EXPECT_EQ(c.LowMemory()[0x1C00], 0x5A);
    // MOVB R1,@#1680 sends the byte to the board.
    c.r[1] = 0x1234;
    board.RunOne({0110137, 0x1680});
    ASSERT_EQ(port.written.size(), 1u);
    EXPECT_EQ(port.written[0], 0x34);
}

// The one-word TST at 0x8154 switches the window by R0. The check looks at the PC after
// the operand, so TST 2(R1) at 0x8152 also ends at 0x8156 and switches; the absolute form
// TST @#addr at 0x8152 ends there too but never switches.
TEST(T11Instructions, TstAt8154SwitchesTheWindow)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    c.r[1] = 0x0100;
    auto runAt = [&](uint16_t address, const std::vector<uint16_t>& words) {
        board.LoadRom(address, words);
        c.r[7] = address;
        c.Step();
    };
    c.r[0] = 0xC0;
    runAt(0x8154, {0005711});  // TST (R1)
    EXPECT_EQ(c.pages[1], board.windowB.data());
    c.r[0] = 0xE0;
    runAt(0x8152, {0005761, 0x0002});  // TST 2(R1)
    EXPECT_EQ(c.pages[1], board.windowB.data() + 0x2000);
    c.r[0] = 0x80;
    runAt(0x8152, {0005737, 0x0100});  // TST @#100
    EXPECT_EQ(c.pages[1], board.windowB.data() + 0x2000);
    runAt(0x8154, {0005701});  // TST R1: a register operand
    EXPECT_EQ(c.pages[1], board.windowB.data() + 0x2000);
    runAt(0x8200, {0005711});  // TST (R1) elsewhere
    EXPECT_EQ(c.pages[1], board.windowB.data() + 0x2000);
    runAt(0x8154, {0105711});  // TSTB (R1): byte form, no switch
    EXPECT_EQ(c.pages[1], board.windowB.data() + 0x2000);
    runAt(0x8154, {0005711});  // TST (R1) with R0 = 0x80
    EXPECT_EQ(c.pages[1], board.windowA.data());
}

// The words that reach the default (no-op) handler: those no row of the instruction table installs, and
// those whose last matching row is itself a no-op (BPT, the first EMT and TRAP codes, HALT, WAIT, IOT,
// NOP, RESET, RTT, register-mode JMP). The rows are written out here from the instruction set's table,
// in its order, each a mask, its matches, and whether it installs the no-op.
TEST(T11Instructions, DefaultHandlerRunsExactlyTheUnassignedAndNoOpWords)
{
    struct Row
    {
        uint16_t mask;
        std::vector<uint16_t> matches;
        bool noOp;
    };
    auto steps = [](uint16_t first, uint16_t last, uint16_t step) {
        std::vector<uint16_t> v;
        for (uint32_t m = first; m <= last; m += step)
            v.push_back(uint16_t(m));
        return v;
    };
    const std::vector<Row> rows = {
        {0xF000, {0x6000, 0xE000}, false},                                          // ADD, SUB
        {0xFF00, steps(0x0100, 0x0700, 0x100), false},                              // BR .. BLE
        {0xFF00, steps(0x8000, 0x8700, 0x100), false},                              // BPL .. BCS
        {0xFFFF, {0x0003}, true},                                                   // BPT
        {0xF000, {0x4000, 0xC000, 0x5000, 0xD000, 0x3000, 0xB000, 0x2000, 0xA000}, false}, // BIC .. CMPB
        {0xFE00, {0x0800}, false},                                                  // JSR
        {0xFFF0, {0x00A0, 0x00B0}, false},                                          // clear / set codes
        {0xFFC0, steps(0x0A00, 0x0CC0, 0x40), false},                               // CLR .. ASL
        {0xFFC0, steps(0x8A00, 0x8CC0, 0x40), false},                               // CLRB .. ASLB
        {0xFFC0, {0x00C0, 0x0DC0}, false},                                          // SWAB, SXT
        {0xFFC0, {0x8800, 0x8900}, true},                                           // EMT, TRAP
        {0xFFFF, {0x0000, 0x0001, 0x0004, 0x00A0, 0x0005, 0x0006}, true},           // HALT .. RTT
        {0xFFFF, {0x0002}, false},                                                  // RTI
        {0xFFF8, {0x0080}, false},                                                  // RTS
        {0xFFC0, {0x0040}, false},                                                  // JMP
        {0xFFF8, {0x0040}, true},                                                   // register-mode JMP
        {0xFE00, {0x7800}, false},                                                  // XOR
        {0xFFC0, {0x8DC0}, false},                                                  // MFPS
        {0xF000, {0x9000, 0x1000}, false},                                          // MOVB, MOV
        {0xFFC0, {0x8D00}, false},                                                  // MTPS
        {0xFE00, {0x7E00}, false},                                                  // SOB
        {0xFFF8, {0xD7C0}, false},                                                  // BISB @#, Rn
    };
    std::vector<bool> expectNoOp(0x10000, true);
    for (const Row& row : rows)
        for (uint16_t match : row.matches)
            for (uint32_t op = 0; op < 0x10000; ++op)
                if ((op & row.mask) == match)
                    expectNoOp[op] = row.noOp;

    T11TestBoard board;
    const auto noOp = board.cpu->opcodeTable[0x0000];   // HALT
    int wrong = 0;
    for (uint32_t op = 0; op < 0x10000 && wrong < 10; ++op)
    {
        ASSERT_NE(board.cpu->opcodeTable[op], nullptr) << op;
        if ((board.cpu->opcodeTable[op] == noOp) != expectNoOp[op])
        {
            ++wrong;
            ADD_FAILURE() << "word 0" << std::oct << op << std::dec
                          << (expectNoOp[op] ? " should run the default handler" : " should not run the default handler");
        }
    }
    // A few of the words the instruction set names as unassigned here.
    for (uint16_t op : {uint16_t(070000), uint16_t(071000), uint16_t(072000), uint16_t(073000), uint16_t(006400),
                        uint16_t(000230), uint16_t(000007), uint16_t(0104377), uint16_t(0104777)})
        EXPECT_TRUE(expectNoOp[op]) << std::oct << op;
}
} // namespace
