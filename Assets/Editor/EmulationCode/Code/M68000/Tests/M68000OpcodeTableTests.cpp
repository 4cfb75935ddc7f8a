// The decode table: which handler each opcode word reaches.
#include <gtest/gtest.h>

#include "Assets/Editor/EmulationCode/Code/M68000/M68000Handlers.h"
#include "Assets/Editor/EmulationCode/Code/M68000/Tests/M68000TestMachine.h"

namespace
{
using namespace M68000Ops;

// One machine serves the whole suite: Google Test runs SetUpTestSuite once before the first test
// and TearDownTestSuite once after the last. That works because the tests here read the table
// through At and never change it. A test that swaps handlers needs a machine of its own, as the
// board-variant tests below have.
class M68000OpcodeTable : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { machine = new M68000TestMachine(); }
    static void TearDownTestSuite()
    {
        delete machine;
        machine = nullptr;
    }
    // Indexes the table without a range check, so the caller keeps op below
    // M68000Cpu::kOpcodeTableEntries. The argument is 32 bits wide so that entries past 0xFFFF can
    // be read too.
    static M68000Handler At(uint32_t op) { return machine->cpu.opcodeTable[op]; }
    static M68000TestMachine* machine;
};

// Null outside the suite's run, so At must not be called before SetUpTestSuite, for instance from
// a static initializer.
M68000TestMachine* M68000OpcodeTable::machine = nullptr;

// Handlers are told apart by comparing member-function pointers. A word that is illegal on the
// chip and one the core does not carry (ILLEGAL and NBCD in the list below) both hold this
// pointer, so these tests cannot tell the two cases apart.
const M68000Handler kDefault = &M68000Cpu::UnimplementedInstruction;

TEST_F(M68000OpcodeTable, WordsWithoutAnInstructionKeepTheDefaultHandler)
{
    int defaults = 0;
    for (uint32_t op = 0; op < 0x10000; ++op)
        defaults += At(op) == kDefault;
    // An exact count notices a word gained or lost anywhere in the table, including words the list
    // below does not name. It has to move with the table: giving a handler to 8 more default words
    // would make it 15105. One word gained and another lost cancel out here, which is where the
    // named cases help.
    EXPECT_EQ(defaults, 15113);
    // Entries past the last 16-bit opcode must hold the default handler as well. The check is
    // fatal at the first wrong entry, so a badly filled tail gives one message instead of
    // thousands.
    for (int i = 0x10000; i < M68000Cpu::kOpcodeTableEntries; ++i)
        ASSERT_EQ(At(uint32_t(i)), kDefault) << "extra entry " << i;
}

// One row of the decode list. The text in what goes into the failure message and plays no part in
// the comparison.
struct Expected
{
    uint16_t opcode;
    M68000Handler handler;
    const char* what;
};

TEST_F(M68000OpcodeTable, SelectedWordsReachTheirHandlers)
{
    // Array indexes follow the opcode's bit fields. 0xE2A8 has shift type 1 in bits 4-3, direction
    // 0 in bit 8 and size 2 in bits 7-6, hence kShiftRegister[1][0][2]; 0x67FE has condition 7 in
    // bits 11-8, hence kBranchShort[7]. MOVE handlers are indexed 0, 1, 2 for byte, word, long,
    // though MOVE encodes those sizes as 1, 3, 2. Some MOVE and TST words have a handler of their
    // own, so close neighbours can differ: 0x4A39 has one, 0x4A38 takes the general kTest[0].
    const Expected cases[] = {
        {0x4E71, Nop, "NOP"},
        {0x4AFC, kDefault, "ILLEGAL"},
        {0x4848, kDefault, "SWAP pattern with An (BKPT)"},
        {0x60F0, kBranchShort[0], "BRA.S"},
        {0x6000, kBranchWord[0], "BRA.W"},
        {0x6100, kBranchWord[1], "BSR.W"},
        {0x67FE, kBranchShort[7], "BEQ.S"},
        {0x003C, OriToCcr, "ORI to CCR"},
        {0x007C, OriToSr, "ORI to SR"},
        {0x0A7C, EoriToSr, "EORI to SR"},
        {0x00BC, kImmediateMemory[0][2], "ORI.L with an immediate destination"},
        {0x0640, kImmediateDataReg[3][1], "ADDI.W #,D0"},
        {0x50D8, kDefault, "ST (A0)+"},
        {0x50E8, kDefault, "ST d16(A0)"},
        {0x50F8, kDefault, "ST (xxx).W"},
        {0x50C0, kSetCondition[0], "ST D0"},
        {0x50D0, kSetCondition[0], "ST (A0)"},
        {0x50E0, kSetCondition[0], "ST -(A0)"},
        {0x50F0, kSetCondition[0], "ST d8(A0,Xn)"},
        {0x51C8, kDecrementBranch[1], "DBRA D0"},
        {0x9100, kDefault, "SUBX.B D0,D0"},
        {0xC108, kDefault, "ABCD -(A0),-(A0)"},
        {0xC101, Abcd, "ABCD D1,D0"},
        {0xD308, kDefault, "ADDX.B -(A0),-(A1)"},
        {0xD380, kAddX[2], "ADDX.L D0,D1"},
        {0x4000, kDefault, "NEGX.B D0"},
        {0x4800, kDefault, "NBCD D0"},
        {0x4180, kDefault, "CHK D0,D0"},
        {0x42C0, kDefault, "MOVE CCR,D0 (68010)"},
        {0x4E7A, kDefault, "MOVEC"},
        {0xA000, kDefault, "line A"},
        {0xF000, kDefault, "line F"},
        {0x5048, AddQuickAddrWord, "ADDQ.W #8,A0"},
        {0x5008, kDefault, "ADDQ.B to An"},
        {0x5108, kDefault, "SUBQ.B to An"},
        {0x4EB9, JsrAbsoluteLong, "JSR (xxx).L"},
        {0x4E90, Jsr, "JSR (A0)"},
        {0x4ED0, Jmp, "JMP (A0)"},
        {0x4A39, TestByteAbsoluteLong, "TST.B (xxx).L"},
        {0x4A38, kTest[0], "TST.B (xxx).W"},
        {0x4AC0, Tas, "TAS D0"},
        {0x4AD0, Tas, "TAS (A0)"},
        {0x0108, Movep, "MOVEP.W d(A0),D0"},
        {0x01C8, Movep, "MOVEP.L D0,d(A0)"},
        {0x0E10, Moves, "MOVES"},
        {0x1080, kMoveToMemory[0], "MOVE.B D0,(A0)"},
        {0x1040, kMoveToMemory[0], "MOVE.B D0,A0 (invalid, general handler)"},
        {0x1200, kMoveToDataReg[0], "MOVE.B D0,D1"},
        {0x3040, MoveaWord, "MOVEA.W D0,A0"},
        {0x2040, MoveaLong, "MOVEA.L D0,A0"},
        {0x2480, kMoveToMemory[2], "MOVE.L D0,(A2)"},
        {0x33C0, MoveWordD0ToAbsoluteLong, "MOVE.W D0,(xxx).L"},
        {0x2410, MoveLongA0IndirectToDn, "MOVE.L (A0),D2"},
        {0x1010, MoveByteA0IndirectToD0, "MOVE.B (A0),D0"},
        {0x1011, MoveByteA1IndirectToD0, "MOVE.B (A1),D0"},
        {0x3639, MoveWordAbsoluteLongToDn, "MOVE.W (xxx).L,D3"},
        {0x3491, MoveWordA1IndirectToA2Indirect, "MOVE.W (A1),(A2)"},
        {0x3030, MoveWordIndexedA0ToD0, "MOVE.W d8(A0,Xn),D0"},
        {0x3015, MoveWordAnIndirectToD0, "MOVE.W (A5),D0"},
        {0x3290, MoveWordA0IndirectToA1Indirect, "MOVE.W (A0),(A1)"},
        {0x3210, kMoveToDataReg[1], "MOVE.W (A0),D1 (general)"},
        {0x7001, Moveq, "MOVEQ"},
        {0x41D0, Lea, "LEA (A0),A0"},
        {0x4850, Pea, "PEA (A0)"},
        {0x4840, Swap, "SWAP D0"},
        {0x4880, ExtWord, "EXT.W D0"},
        {0x48C0, ExtLong, "EXT.L D0"},
        {0x48E0, MovemLongToMemoryPredecrement, "MOVEM.L regs,-(A0)"},
        {0x4CD8, MovemLongToRegistersPostincrement, "MOVEM.L (A0)+,regs"},
        {0x4890, MovemWordToMemory, "MOVEM.W regs,(A0)"},
        {0x4CB8, MovemWordToRegisters, "MOVEM.W abs,regs"},
        {0x4898, kDefault, "MOVEM.W regs,(A0)+"},
        {0x4E50, Link, "LINK A0"},
        {0x4E58, Unlk, "UNLK A0"},
        {0xC340, ExgDataData, "EXG D1,D0"},
        {0xC348, ExgAddrAddr, "EXG A1,A0"},
        {0xC388, ExgDataAddr, "EXG D1,A0"},
        {0x4E60, MoveToUsp, "MOVE A0,USP"},
        {0x4E68, MoveFromUsp, "MOVE USP,A0"},
        {0x44C0, MoveToCcr, "MOVE D0,CCR"},
        {0x46C0, MoveToSr, "MOVE D0,SR"},
        {0x40C0, MoveFromSrDataReg, "MOVE SR,D0"},
        {0x40D0, MoveFromSrMemory, "MOVE SR,(A0)"},
        {0x4E43, Trap, "TRAP #3"},
        {0x4E72, Stop, "STOP"},
        {0x4E73, Rte, "RTE"},
        {0x4E74, Rtd, "RTD"},
        {0x4E75, Rts, "RTS"},
        {0x4E76, Trapv, "TRAPV"},
        {0x4E77, Rtr, "RTR"},
        {0x4E70, M68000Ops::Reset, "RESET"},
        {0xC0C0, Mulu, "MULU"},
        {0xC1C0, Muls, "MULS"},
        {0x80C0, Divu, "DIVU"},
        {0x81C0, Divs, "DIVS"},
        {0xB308, kCompareMemory[0], "CMPM.B"},
        {0xB0C0, CmpaWord, "CMPA.W"},
        {0xB1C0, CmpaLong, "CMPA.L"},
        {0xB300, kEorToDataReg[0], "EOR.B D1,D0"},
        {0xB310, kEorToMemory[0], "EOR.B D1,(A0)"},
        {0x0C40, kCompareImmediate[1], "CMPI.W #,D0"},
        {0x0100, kBitDynamicRegister[0], "BTST D0,D0"},
        {0x01D0, kBitDynamicMemory[3], "BSET D0,(A0)"},
        {0x0880, kBitStaticRegister[2], "BCLR #n,D0"},
        {0x08B9, kBitStaticMemory[2], "BCLR #n,(xxx).L"},
        {0xE308, kShiftQuick[1][1][0], "LSL.B #1,D0"},
        {0xE2A8, kShiftRegister[1][0][2], "LSR.L D1,D0"},
        {0xE498, kShiftQuick[3][0][2], "ROR.L #2,D0"},
        {0xE1D0, kShiftMemory[0][1], "ASL (A0)"},
        {0xE6D0, kShiftMemory[3][0], "ROR (A0)"},
        {0xE4D0, kShiftMemory[2][0], "ROXR (A0)"},
    };
    // Non-fatal checks, so one run lists every row that decodes wrongly.
    for (const Expected& e : cases)
        EXPECT_EQ(At(e.opcode), e.handler) << e.what << " (0x" << std::hex << e.opcode << ")";
}

TEST(M68000BoardVariant, VariantThreeReplacesOnlyItsEntries)
{
    M68000TestMachine m;
    M68000Handler before[0x10000];
    // The copy must be taken before the variant is selected, since SelectBoardVariant changes the
    // table in place.
    for (uint32_t op = 0; op < 0x10000; ++op)
        before[op] = m.cpu.opcodeTable[op];
    m.cpu.SelectBoardVariant(3);
    int changed = 0;
    for (uint32_t op = 0; op < 0x10000; ++op)
        changed += m.cpu.opcodeTable[op] != before[op];
    // The count guards the rest of the table, while the next two checks name the words meant to
    // change. An entry rewritten with the handler it already had does not count as a change.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(m.cpu.opcodeTable[0x08B9], BclrAbsoluteLongEndSliceVariant3);
    EXPECT_EQ(m.cpu.opcodeTable[0x1E39], MoveByteAbsoluteLongToD7SoundCapture);
}

TEST(M68000BoardVariant, VariantsAlreadyInTheTableChangeNothing)
{
    M68000TestMachine m;
    M68000Handler before[0x10000];
    for (uint32_t op = 0; op < 0x10000; ++op)
        before[op] = m.cpu.opcodeTable[op];
    // The variants are selected one after another on the same machine and compared with a single
    // snapshot, so a change left behind by one would also show up under the next. The fatal check
    // stops at the first difference; its message gives the opcode in decimal, so 0x08B9 appears as
    // 2233.
    for (int variant : {0, 1, 5, 6, 7, 8, 9})
    {
        m.cpu.SelectBoardVariant(variant);
        for (uint32_t op = 0; op < 0x10000; ++op)
            ASSERT_EQ(m.cpu.opcodeTable[op], before[op]) << "variant " << variant << " opcode " << op;
    }
}
}  // namespace
