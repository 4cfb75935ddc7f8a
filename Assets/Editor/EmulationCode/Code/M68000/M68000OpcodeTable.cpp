// Builds the opcode table: every 16-bit opcode word leads straight to its handler. Each step
// installs one handler at every word matching (word AND mask) == match; later steps replace
// earlier ones, which only the specific forms (16-bit branches, CCR/SR immediates and the
// single-opcode handlers) rely on.
#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Handlers.h"
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Internal.h"

using namespace M68000Ops;

namespace
{
// Extra tests for Pattern, needed because a mask and match pair cannot express "this field is not
// zero" or "this field is at least 2".
enum Condition
{
    kAnyEa,
    kMemoryModes,      // EA modes 2-7
    kMoveByteDest,     // MOVE.B destination mode not 0
    kMoveWordDest,     // MOVE.W/.L destination mode 2-7
    kNotIllegal        // TAS: every word but ILLEGAL
};

bool Accepts(Condition condition, uint32_t op)
{
    switch (condition)
    {
    // Modes 2-7 have at least one of the two upper mode bits set, so 0x4410 passes while 0x4400
    // (Dn) and 0x4408 (An) do not.
    case kMemoryModes: return (op & 0x30) != 0;
    case kMoveByteDest: return (op & 0x1C0) != 0;
    // The destination mode sits in bits 8-6, and testing its upper two bits leaves out mode 0 for
    // data registers and mode 1 for MOVEA.
    case kMoveWordDest: return (op & 0x180) != 0;
    case kNotIllegal: return op != 0x4AFC;
    default: return true;
    }
}

// Writes into a table it does not own. The table must have room for all 65536 opcode words, since
// Pattern visits each of them.
struct Installer
{
    M68000Handler* table;

    // Bits clear in the mask are free, so 0xF1C0 covers 512 words: eight register numbers times 64
    // source operands. A match with a bit outside the mask would install nothing. The counter is
    // wider than 16 bits so that it can reach the end value.
    void Pattern(uint32_t mask, uint32_t match, M68000Handler handler, Condition condition = kAnyEa)
    {
        for (uint32_t op = 0; op < 0x10000; ++op)
            if ((op & mask) == match && Accepts(condition, op))
                table[op] = handler;
    }

    void Single(uint32_t op, M68000Handler handler) { table[op] = handler; }

    // Memory-mode form under 0xFFC0 and data-register form under 0xFFF8, for each size.
    void MemoryAndRegister(uint32_t base, const M68000Handler* memory, const M68000Handler* reg)
    {
        // The size field is bits 7-6, hence the step of 0x40: base 0x4600 with s = 1 gives 0x4640,
        // NOT.W. Mode 1 is covered by neither pattern, so address-register words keep their
        // earlier entry.
        for (int s = 0; s < 3; ++s)
        {
            Pattern(0xFFC0, base + 0x40 * s, memory[s], kMemoryModes);
            Pattern(0xFFF8, base + 0x40 * s, reg[s]);
        }
    }

    // Dn,<ea> (memory modes) and <ea>,Dn under 0xF1C0, for each size.
    void RegisterMemoryPair(uint32_t base, const M68000Handler* toMemory, const M68000Handler* toRegister)
    {
        // Bit 8 selects the direction. Modes 0 and 1 are held back here because the chip uses
        // those words for other instructions, such as ABCD, EXG and ADDX.
        for (int s = 0; s < 3; ++s)
            Pattern(0xF1C0, base + 0x100 + 0x40 * s, toMemory[s], kMemoryModes);
        // All source modes are accepted in this direction. Size value 3 is not filled, which
        // leaves 0xC0 and 0x1C0 for ADDA, SUBA, MULU, DIVU and their partners.
        for (int s = 0; s < 3; ++s)
            Pattern(0xF1C0, base + 0x40 * s, toRegister[s]);
    }
};
}  // namespace

// Modes 2, 5, 6 and 7 shifted into bits 5-3. Modes 3 and 4 are absent because they change the base
// register and have handlers of their own.
constexpr uint32_t kMovemControlModes[4] = {0x10, 0x28, 0x30, 0x38};

// Fills a new table from the general forms to the specific ones. When adding a step, check which
// earlier words it overlaps, because the last write wins.
void M68000Cpu::BuildOpcodeTable()
{
    // Releases the previous table, so a rebuild does not leak; deleting a null pointer does
    // nothing. Handlers put in by SelectBoardVariant are lost and that call has to be repeated.
    delete[] opcodeTable;
    opcodeTable = new M68000Handler[kOpcodeTableEntries];
    // new leaves the entries uninitialised, so every word first gets the exception handler and
    // dispatch never meets an empty slot.
    for (int i = 0; i < kOpcodeTableEntries; ++i)
        opcodeTable[i] = &M68000Cpu::UnimplementedInstruction;
    Installer in{opcodeTable};

    // CMPM is mode 1 of the EOR range. The EOR steps below install only mode 0 and modes 2-7, so
    // these entries survive.
    for (int s = 0; s < 3; ++s)  // 1 CMPM
        in.Pattern(0xF1F8, 0xB108 + 0x40 * s, kCompareMemory[s]);
    in.MemoryAndRegister(0x4400, kNegMemory, kNegDataReg);  // 2-3 NEG
    in.MemoryAndRegister(0x4600, kNotMemory, kNotDataReg);  // 4 NOT
    in.RegisterMemoryPair(0x8000, kOrToMemory, kOrToDataReg);    // 5-6 OR
    in.RegisterMemoryPair(0x9000, kSubToMemory, kSubToDataReg);  // 7 SUB
    in.RegisterMemoryPair(0xC000, kAndToMemory, kAndToDataReg);  // 8 AND
    in.RegisterMemoryPair(0xD000, kAddToMemory, kAddToDataReg);  // 9 ADD
    in.Pattern(0xF1C0, 0xD0C0, AddaWord);  // 10
    in.Pattern(0xF1C0, 0xD1C0, AddaLong);
    in.Pattern(0xF1C0, 0x90C0, SubaWord);
    in.Pattern(0xF1C0, 0x91C0, SubaLong);
    for (int s = 0; s < 3; ++s)  // 11 CMP
        in.Pattern(0xF1C0, 0xB000 + 0x40 * s, kCompare[s]);
    for (int s = 0; s < 3; ++s)  // 12-13 EOR
        in.Pattern(0xF1C0, 0xB100 + 0x40 * s, kEorToMemory[s], kMemoryModes);
    for (int s = 0; s < 3; ++s)
        in.Pattern(0xF1F8, 0xB100 + 0x40 * s, kEorToDataReg[s]);
    in.Pattern(0xFFC0, 0x4E80, Jsr);  // 14
    // Must follow the general JSR pattern, which also covers this word.
    in.Single(0x4EB9, JsrAbsoluteLong);
    in.Pattern(0xFFC0, 0x4EC0, Jmp);
    in.MemoryAndRegister(0x4200, kClearMemory, kClearDataReg);  // 15 CLR
    in.Pattern(0xF1C0, 0xB0C0, CmpaWord);  // 16
    in.Pattern(0xF1C0, 0xB1C0, CmpaLong);
    // Bit 8 must be zero; the low byte is free because it carries the immediate value.
    in.Pattern(0xF100, 0x7000, Moveq);  // 17
    for (int s = 0; s < 3; ++s)  // 18-19 ADDQ
    {
        in.Pattern(0xF1C0, 0x5000 + 0x40 * s, kAddQuickMemory[s], kMemoryModes);
        in.Pattern(0xF1F8, 0x5000 + 0x40 * s, kAddQuickDataReg[s]);
    }
    // Address registers have only word and long forms, so the byte-sized words of mode 1 keep the
    // exception handler.
    in.Pattern(0xF1F8, 0x5048, AddQuickAddrWord);
    in.Pattern(0xF1F8, 0x5088, AddQuickAddrLong);
    for (int s = 0; s < 3; ++s)  // 20 SUBQ
    {
        in.Pattern(0xF1C0, 0x5100 + 0x40 * s, kSubQuickMemory[s], kMemoryModes);
        in.Pattern(0xF1F8, 0x5100 + 0x40 * s, kSubQuickDataReg[s]);
    }
    in.Pattern(0xF1F8, 0x5148, SubQuickAddrWord);
    in.Pattern(0xF1F8, 0x5188, SubQuickAddrLong);
    for (int s = 0; s < 3; ++s)  // 21 TST
        in.Pattern(0xFFC0, 0x4A00 + 0x40 * s, kTest[s]);
    in.Single(0x4A39, TestByteAbsoluteLong);
    // The order must match the first index of kImmediateMemory and kImmediateDataReg. The gaps at
    // 0x0800 and 0x0C00 belong to the static bit operations and CMPI.
    const uint32_t immediateBases[5] = {0x0000, 0x0200, 0x0400, 0x0600, 0x0A00};  // 22
    for (int i = 0; i < 5; ++i)
        in.MemoryAndRegister(immediateBases[i], kImmediateMemory[i], kImmediateDataReg[i]);
    for (int s = 0; s < 3; ++s)  // 23 CMPI
        in.Pattern(0xFFC0, 0x0C00 + 0x40 * s, kCompareImmediate[s]);
    // These six words look like immediate operations whose destination is mode 7, register 4.
    // MemoryAndRegister has just filled them with memory handlers, so they must be replaced
    // afterwards.
    in.Single(0x003C, OriToCcr);  // 24
    in.Single(0x007C, OriToSr);
    in.Single(0x023C, AndiToCcr);
    in.Single(0x027C, AndiToSr);
    in.Single(0x0A3C, EoriToCcr);
    in.Single(0x0A7C, EoriToSr);
    for (int o = 0; o < 4; ++o)  // 25 bit operations, number in a register
    {
        // Leaving out mode 1 keeps those words for MOVEP, installed below.
        in.Pattern(0xF1C0, 0x0100 + 0x40 * o, kBitDynamicMemory[o], kMemoryModes);
        in.Pattern(0xF1F8, 0x0100 + 0x40 * o, kBitDynamicRegister[o]);
    }
    for (int o = 0; o < 4; ++o)  // 26 bit operations, immediate number
    {
        in.Pattern(0xFFC0, 0x0800 + 0x40 * o, kBitStaticMemory[o], kMemoryModes);
        in.Pattern(0xFFF8, 0x0800 + 0x40 * o, kBitStaticRegister[o]);
    }
    // Bits 7 and 6 are outside the mask, so one handler serves both directions and both sizes and
    // reads those bits itself.
    in.Pattern(0xF138, 0x0108, Movep);  // 27
    in.Pattern(0xFF00, 0x0E00, Moves);  // 28
    // MOVE encodes its size in the top nibble as 1 for byte, 3 for word and 2 for long, so the
    // base does not rise with the array index.
    in.Pattern(0xF000, 0x1000, kMoveToMemory[0], kMoveByteDest);  // 29
    in.Pattern(0xF1C0, 0x1000, kMoveToDataReg[0]);                // 30
    in.Pattern(0xF000, 0x3000, kMoveToMemory[1], kMoveWordDest);  // 31
    in.Pattern(0xF1C0, 0x3000, kMoveToDataReg[1]);                // 32
    in.Pattern(0xF1C0, 0x3040, MoveaWord);
    in.Pattern(0xF000, 0x2000, kMoveToMemory[2], kMoveWordDest);  // 33
    in.Pattern(0xF1C0, 0x2000, kMoveToDataReg[2]);
    in.Pattern(0xF1C0, 0x2040, MoveaLong);
    in.Pattern(0xFFC0, 0x46C0, MoveToSr);  // 34
    in.Pattern(0xFFC0, 0x40C0, MoveFromSrMemory, kMemoryModes);  // 35
    in.Pattern(0xFFF8, 0x40C0, MoveFromSrDataReg);
    in.Pattern(0xF1C0, 0x41C0, Lea);  // 36
    for (int cc = 0; cc < 16; ++cc)  // 37
        in.Pattern(0xFF00, 0x6000 + (cc << 8), kBranchShort[cc]);
    // A low byte of zero also matches the short pattern above, so these sixteen words have to be
    // written second.
    for (int cc = 0; cc < 16; ++cc)  // 38
        in.Single(0x6000 + (cc << 8), kBranchWord[cc]);
    for (int cc = 0; cc < 16; ++cc)  // 39 Scc with EA modes 0, 2, 4 and 6
        in.Pattern(0xFFC8, 0x50C0 + (cc << 8), kSetCondition[cc]);
    // DBcc takes mode 1 of the Scc range, which the Scc mask leaves out by requiring bit 3 to be
    // clear.
    for (int cc = 0; cc < 16; ++cc)  // 40
        in.Pattern(0xFFF8, 0x50C8 + (cc << 8), kDecrementBranch[cc]);
    for (int type = 0; type < 4; ++type)  // 41 register shifts, right forms first
        for (int left = 0; left < 2; ++left)
            for (int s = 0; s < 3; ++s)
            {
                // For type 1, left 1 and s = 1 the base is 0xE148, LSL.W with an immediate count;
                // setting bit 5 gives 0xE168, the form with the count in a register.
                uint32_t base = 0xE000 + (left << 8) + (s << 6) + (type << 3);
                in.Pattern(0xF1F8, base, kShiftQuick[type][left][s]);
                in.Pattern(0xF1F8, base + (1 << 5), kShiftRegister[type][left][s]);
            }
    // Size value 3 marks the memory forms, where the type moves up to bits 10-9 because the low
    // six bits hold the operand address.
    for (int type = 0; type < 4; ++type)  // 42 memory shifts
        for (int left = 0; left < 2; ++left)
            in.Pattern(0xFFC0, 0xE0C0 + (type << 9) + (left << 8), kShiftMemory[type][left]);
    in.Pattern(0xFFC0, 0x4840, Pea, kMemoryModes);  // 43
    // Listed in opcode order from 0x4E70 to 0x4E77, so a handler's position is its encoding. Reset
    // is qualified because name lookup in a member function searches the class first.
    const M68000Handler system[8] = {M68000Ops::Reset, Nop, Stop, Rte, Rtd, Rts, Trapv, Rtr};  // 44
    for (int i = 0; i < 8; ++i)
        in.Single(0x4E70 + i, system[i]);
    in.Pattern(0xFFF8, 0x4840, Swap);  // 45
    in.Pattern(0xFFF8, 0x4880, ExtWord);
    in.Pattern(0xFFF8, 0x48C0, ExtLong);
    in.Pattern(0xF1C0, 0xC0C0, Mulu);  // 46
    in.Pattern(0xF1C0, 0xC1C0, Muls);
    in.Pattern(0xF1C0, 0x80C0, Divu);
    in.Pattern(0xF1C0, 0x81C0, Divs);
    for (uint32_t mode : kMovemControlModes)  // 47-48 MOVEM control modes
    {
        // Mode 0 of these two ranges is EXT, which is why MOVEM is installed mode by mode; 0x4880
        // + 0x10 gives 0x4890, MOVEM.W to (A0).
        in.Pattern(0xFFF8, 0x4880 + mode, MovemWordToMemory);
        in.Pattern(0xFFF8, 0x48C0 + mode, MovemLongToMemory);
        in.Pattern(0xFFF8, 0x4C80 + mode, MovemWordToRegisters);
        in.Pattern(0xFFF8, 0x4CC0 + mode, MovemLongToRegisters);
    }
    in.Pattern(0xFFF8, 0x48A0, MovemWordToMemoryPredecrement);
    in.Pattern(0xFFF8, 0x48E0, MovemLongToMemoryPredecrement);
    in.Pattern(0xFFF8, 0x4C98, MovemWordToRegistersPostincrement);
    in.Pattern(0xFFF8, 0x4CD8, MovemLongToRegistersPostincrement);
    in.Pattern(0xFFF8, 0x4E50, Link);  // 49
    in.Pattern(0xFFF8, 0x4E58, Unlk);
    // These occupy the register modes that RegisterMemoryPair left free in the AND range.
    in.Pattern(0xF1F8, 0xC140, ExgDataData);  // 50
    in.Pattern(0xF1F8, 0xC148, ExgAddrAddr);
    in.Pattern(0xF1F8, 0xC188, ExgDataAddr);
    in.Pattern(0xFFF8, 0x4E60, MoveToUsp);  // 51
    in.Pattern(0xFFF8, 0x4E68, MoveFromUsp);
    in.Pattern(0xFFC0, 0x44C0, MoveToCcr);  // 52
    in.Pattern(0xF1F8, 0xC100, Abcd);       // 53
    for (int s = 0; s < 3; ++s)             // 54
        in.Pattern(0xF1F8, 0xD100 + 0x40 * s, kAddX[s]);
    in.Pattern(0xFFF0, 0x4E40, Trap);                // 55
    // 0x4AFC falls inside the TAS range but is the ILLEGAL instruction, so it keeps the default
    // handler and takes that exception.
    in.Pattern(0xFFC0, 0x4AC0, Tas, kNotIllegal);    // 56
    // From here on the steps overwrite words already given to the general MOVE handlers, so they
    // must stay after them.
    in.Single(0x33C0, MoveWordD0ToAbsoluteLong);     // 57 dedicated MOVE forms
    in.Pattern(0xF1FF, 0x2010, MoveLongA0IndirectToDn);
    in.Single(0x1010, MoveByteA0IndirectToD0);
    in.Single(0x1011, MoveByteA1IndirectToD0);
    in.Pattern(0xF1FF, 0x3039, MoveWordAbsoluteLongToDn);
    in.Single(0x3491, MoveWordA1IndirectToA2Indirect);
    in.Single(0x3030, MoveWordIndexedA0ToD0);
    in.Pattern(0xFFF8, 0x3010, MoveWordAnIndirectToD0);
    in.Single(0x3290, MoveWordA0IndirectToA1Indirect);
}

// Patches the existing table in place. Entries written for an earlier variant are not undone, so
// build the table again before changing from one variant to another. A number without a case
// leaves the table as it is.
void M68000Cpu::SelectBoardVariant(int variant)
{
    // Without a built table there is nothing to patch, and the choice is not remembered for later.
    if (opcodeTable == nullptr)
        return;
    Installer in{opcodeTable};
    switch (variant)
    {
    case 0:
        in.Single(0x1010, MoveByteA0IndirectToD0);
        break;
    case 1:
        in.Single(0x1011, MoveByteA1IndirectToD0);
        break;
    case 2:
        in.Single(0x08B9, BclrAbsoluteLongEndSliceVariant2);
        in.Single(0x1E39, MoveByteAbsoluteLongToD7);
        break;
    case 3:
        in.Single(0x08B9, BclrAbsoluteLongEndSliceVariant3);
        // Same word as in variant 2, but this handler also records sound commands for the
        // front-end.
        in.Single(0x1E39, MoveByteAbsoluteLongToD7SoundCapture);
        break;
    case 4:
        in.Single(0x4A79, kTest[1]);
        in.Single(0x4AB9, kTest[2]);
        // BGT with displacement -2, counted from the word after the opcode, so its target is its
        // own address.
        in.Single(0x6EFE, BranchToSelfDoesNothing);
        // BRA with displacement -10, which lands 8 bytes before the instruction itself.
        in.Single(0x60F6, BraShortWithStackRead);
        in.Single(0x303B, MoveWordToDataReg);
        break;
    case 5:
        in.Pattern(0xF1FF, 0x3039, MoveWordAbsoluteLongToDn);
        in.Single(0x3491, MoveWordA1IndirectToA2Indirect);
        in.Single(0x3030, MoveWordIndexedA0ToD0);
        break;
    case 6:
        in.Single(0x33C0, MoveWordD0ToAbsoluteLong);
        break;
    case 8:
        in.Pattern(0xF1FF, 0x2010, MoveLongA0IndirectToDn);
        break;
    default:
        break;
    }
}

namespace
{
// Byte offsets into the exception table, four bytes per vector: vector 4 is at 0x10, 10 at 0x28
// and 11 at 0x2C.
constexpr uint32_t kIllegalVector = 0x10;
constexpr uint32_t kLineAVector = 0x28;
constexpr uint32_t kLineFVector = 0x2C;
}  // namespace

// Words without an instruction take the chip's exception for them (line A, line F or illegal
// instruction) with the address of the word on the stack, and are reported through Halt and, the first
// time each word is met, in the emulation log with the program counter that reached it.
void M68000Cpu::UnimplementedInstruction(M68000Cpu& cpu)
{
    cpu.Halt("unimplemented instruction");
    const uint32_t word = cpu.opcode & 0xFFFF;
    const uint32_t line = word >> 12;
    const uint32_t vector = line == 0xA ? kLineAVector : line == 0xF ? kLineFVector : kIllegalVector;
    // One bit per opcode word, 64 to an element: 0xA123 uses bit 35 of element 644. The mask to 16
    // bits above keeps the index below 1024.
    const uint64_t bit = uint64_t(1) << (word & 63);
    if ((cpu.reportedUnassigned[word >> 6] & bit) == 0)
    {
        cpu.reportedUnassigned[word >> 6] |= bit;
        EmulationError("68000: opcode word 0x%04X at PC 0x%06X has no instruction; it takes the %s exception "
                       "(logged once per word)",
                       (unsigned)word, (unsigned)((cpu.pc - 2) & 0xFFFFFF),
                       line == 0xA ? "line A" : line == 0xF ? "line F" : "illegal instruction");
    }
    // The program counter has already passed the opcode word, so 2 is subtracted to stack the
    // word's own address. An exception routine that returns without advancing it meets the same
    // word again.
    cpu.TakeException(vector, cpu.pc - 2);
}
