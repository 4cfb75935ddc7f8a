/*
 * Gathers in one place the handlers that the table builder stores by opcode word. A handler
 * receives nothing but the CPU, so the operand fields come from c.opcode and any extension words
 * are fetched from the program counter, which already stands past the opcode word. General forms
 * are templates exposed as arrays, while instructions without a regular size field are plain
 * functions. The order of array elements is a contract with the builder, which computes opcode
 * words from the indexes.
 */
#pragma once
// The opcode handlers that the table builder installs. Arrays indexed by size hold the
// byte, word and long forms; arrays of 16 are indexed by the condition code.
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Cpu.h"

namespace M68000Ops
{
// Data movement
extern const M68000Handler kMoveToMemory[3];
extern const M68000Handler kMoveToDataReg[3];
// The word is sign-extended to fill the whole address register, so 0x8000 becomes 0xFFFF8000, and
// no flags change.
void MoveaWord(M68000Cpu& c);
void MoveaLong(M68000Cpu& c);
void Moveq(M68000Cpu& c);
void Lea(M68000Cpu& c);
void Pea(M68000Cpu& c);
void ExgDataData(M68000Cpu& c);
void ExgAddrAddr(M68000Cpu& c);
void ExgDataAddr(M68000Cpu& c);
void Swap(M68000Cpu& c);
void ExtWord(M68000Cpu& c);
void ExtLong(M68000Cpu& c);
// An is pushed first, then takes the new stack pointer, and the signed displacement is added to A7
// last. With A7 at 0x1000 and a displacement of -8, An ends as 0xFFC and A7 as 0xFF4.
void Link(M68000Cpu& c);
// The popped value is stored after the pop has moved A7, so if the operand is A7 itself the popped
// value is what remains.
void Unlk(M68000Cpu& c);
// Opcode bit 7 set means register to memory, and bit 6 set means four bytes instead of two. The
// highest byte goes to the lowest address; a two-byte load keeps the upper half of Dn.
void Movep(M68000Cpu& c);
void Moves(M68000Cpu& c);
void MovemWordToMemory(M68000Cpu& c);
void MovemLongToMemory(M68000Cpu& c);
void MovemWordToMemoryPredecrement(M68000Cpu& c);
void MovemLongToMemoryPredecrement(M68000Cpu& c);
// Loaded words are sign-extended to 32 bits, in data registers as well as address registers.
void MovemWordToRegisters(M68000Cpu& c);
void MovemLongToRegisters(M68000Cpu& c);
// The advanced address is written to the base register after the loop, so it replaces whatever the
// mask loaded there.
void MovemWordToRegistersPostincrement(M68000Cpu& c);
void MovemLongToRegistersPostincrement(M68000Cpu& c);
void MoveWordD0ToAbsoluteLong(M68000Cpu& c);      // 0x33C0
void MoveLongA0IndirectToDn(M68000Cpu& c);        // 0x2010 group, reports both words
void MoveByteA0IndirectToD0(M68000Cpu& c);        // 0x1010, reports
void MoveByteA1IndirectToD0(M68000Cpu& c);        // 0x1011, reports
void MoveWordAbsoluteLongToDn(M68000Cpu& c);      // 0x3039 group
void MoveWordA1IndirectToA2Indirect(M68000Cpu& c);  // 0x3491
void MoveWordIndexedA0ToD0(M68000Cpu& c);         // 0x3030
void MoveWordAnIndirectToD0(M68000Cpu& c);        // 0x3010 group, reports
void MoveWordA0IndirectToA1Indirect(M68000Cpu& c);  // 0x3290, reports before the read

// Arithmetic, logic and compare
extern const M68000Handler kAddToDataReg[3];
extern const M68000Handler kAddToMemory[3];
extern const M68000Handler kSubToDataReg[3];
extern const M68000Handler kSubToMemory[3];
extern const M68000Handler kAndToDataReg[3];
extern const M68000Handler kAndToMemory[3];
extern const M68000Handler kOrToDataReg[3];
extern const M68000Handler kOrToMemory[3];
extern const M68000Handler kEorToMemory[3];
extern const M68000Handler kEorToDataReg[3];
extern const M68000Handler kCompare[3];
extern const M68000Handler kCompareMemory[3];
extern const M68000Handler kCompareImmediate[3];
extern const M68000Handler kNegMemory[3];
extern const M68000Handler kNegDataReg[3];
extern const M68000Handler kNotMemory[3];
extern const M68000Handler kNotDataReg[3];
extern const M68000Handler kClearMemory[3];
extern const M68000Handler kClearDataReg[3];
extern const M68000Handler kTest[3];
extern const M68000Handler kAddQuickMemory[3];
extern const M68000Handler kAddQuickDataReg[3];
extern const M68000Handler kSubQuickMemory[3];
extern const M68000Handler kSubQuickDataReg[3];
extern const M68000Handler kAddX[3];
// Immediate forms in the order ORI, ANDI, SUBI, ADDI, EORI.
extern const M68000Handler kImmediateMemory[5][3];
extern const M68000Handler kImmediateDataReg[5][3];
void AddQuickAddrWord(M68000Cpu& c);
void AddQuickAddrLong(M68000Cpu& c);
void SubQuickAddrWord(M68000Cpu& c);
void SubQuickAddrLong(M68000Cpu& c);
void AddaWord(M68000Cpu& c);
void AddaLong(M68000Cpu& c);
void SubaWord(M68000Cpu& c);
void SubaLong(M68000Cpu& c);
void CmpaWord(M68000Cpu& c);
void CmpaLong(M68000Cpu& c);
void Mulu(M68000Cpu& c);
void Muls(M68000Cpu& c);
void Divu(M68000Cpu& c);
void Divs(M68000Cpu& c);
void Abcd(M68000Cpu& c);
void TestByteAbsoluteLong(M68000Cpu& c);  // 0x4A39

// Shifts, rotates and bit operations: [type][direction][size], type 0 AS, 1 LS, 2 ROX, 3 RO;
// direction 1 is left.
extern const M68000Handler kShiftQuick[4][2][3];
extern const M68000Handler kShiftRegister[4][2][3];
extern const M68000Handler kShiftMemory[4][2];
// [operation] with 0 BTST, 1 BCHG, 2 BCLR, 3 BSET.
extern const M68000Handler kBitDynamicMemory[4];
extern const M68000Handler kBitDynamicRegister[4];
extern const M68000Handler kBitStaticMemory[4];
extern const M68000Handler kBitStaticRegister[4];
void Tas(M68000Cpu& c);

// Program control and system instructions
extern const M68000Handler kBranchShort[16];
// Installed where the low opcode byte is zero, which marks a displacement held in the next word.
extern const M68000Handler kBranchWord[16];
extern const M68000Handler kSetCondition[16];
extern const M68000Handler kDecrementBranch[16];
void Jmp(M68000Cpu& c);
void Jsr(M68000Cpu& c);
void JsrAbsoluteLong(M68000Cpu& c);
void Reset(M68000Cpu& c);
void Nop(M68000Cpu& c);
void Stop(M68000Cpu& c);
void Rte(M68000Cpu& c);
void Rtd(M68000Cpu& c);
void Rts(M68000Cpu& c);
void Trapv(M68000Cpu& c);
void Rtr(M68000Cpu& c);
void Trap(M68000Cpu& c);
void OriToCcr(M68000Cpu& c);
void OriToSr(M68000Cpu& c);
void AndiToCcr(M68000Cpu& c);
void AndiToSr(M68000Cpu& c);
void EoriToCcr(M68000Cpu& c);
void EoriToSr(M68000Cpu& c);
void MoveToSr(M68000Cpu& c);
void MoveToCcr(M68000Cpu& c);
void MoveFromSrMemory(M68000Cpu& c);
void MoveFromSrDataReg(M68000Cpu& c);
void MoveToUsp(M68000Cpu& c);
void MoveFromUsp(M68000Cpu& c);
// The extra parameter means this cannot be a table entry; it is a helper to be called with the
// byte to store.
void StoreConditionByte(M68000Cpu& c, uint8_t value);

// Board-variant handlers
void BclrAbsoluteLongEndSliceVariant2(M68000Cpu& c);
void BclrAbsoluteLongEndSliceVariant3(M68000Cpu& c);
void MoveByteAbsoluteLongToD7(M68000Cpu& c);
// Performs the ordinary load first, so D7 and the flags come out as in the plain form. The program
// counter is compared after the operand has been fetched, so the address tested is the one
// following the instruction. The first looping sound adds no stop entry, because lastLoopingSound
// is still zero.
void MoveByteAbsoluteLongToD7SoundCapture(M68000Cpu& c);
void BranchToSelfDoesNothing(M68000Cpu& c);
void BraShortWithStackRead(M68000Cpu& c);
void MoveWordToDataReg(M68000Cpu& c);
}  // namespace M68000Ops
