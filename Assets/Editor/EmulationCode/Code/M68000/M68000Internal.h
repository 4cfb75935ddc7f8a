/*
 * Supplies the decoding, operand access and flag arithmetic from which the opcode handlers are
 * built. The template parameter S is the operand size in bytes, 1, 2 or 4, and fixes the masks and
 * bus calls at compile time. A typical handler reads an operand, passes it through a flag helper
 * and writes the result back with SetDataReg or WriteAt. Everything works on the CPU object passed
 * in; the helpers keep no state of their own.
 */
#pragma once
// Shared helpers of the opcode handlers; included only by the handler sources.
#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/M68000/M68000Cpu.h"

namespace M68000Ops
{
template <int S>
constexpr uint32_t SizeMask()
{
    return S == 1 ? 0xFFu : S == 2 ? 0xFFFFu : 0xFFFFFFFFu;
}

template <int S>
constexpr uint32_t SizeMsb()
{
    // For a word this is 1 << 15, or 0x8000, the bit that decides N and V.
    return 1u << (S * 8 - 1);
}

template <int S>
inline uint32_t SignExtend(uint32_t value)
{
    // The narrowing cast drops the upper bits first, so a whole register can be passed: 0x12345680
    // as a byte gives 0xFFFFFF80.
    if constexpr (S == 1)
        return uint32_t(int32_t(int8_t(value)));
    else if constexpr (S == 2)
        return uint32_t(int32_t(int16_t(value)));
    else
        return value;
}

inline int EaMode(const M68000Cpu& c) { return (c.opcode >> 3) & 7; }
inline int EaReg(const M68000Cpu& c) { return c.opcode & 7; }
// Bits 11-9, usually the destination register. In 0x3290 this field is 1, EaMode is 2 and EaReg is
// 0, which reads as MOVE.W (A0),(A1).
inline int RegField(const M68000Cpu& c) { return (c.opcode >> 9) & 7; }
inline uint32_t& DataReg(M68000Cpu& c, int n) { return c.registers[n & 7]; }
// Address registers follow the data registers in the same array, so A7, the stack pointer, is
// registers[15].
inline uint32_t& AddrReg(M68000Cpu& c, int n) { return c.registers[8 + (n & 7)]; }

template <int S>
inline uint32_t ReadOperand(M68000Cpu& c, int mode, int reg)
{
    if constexpr (S == 1)
        return c.ReadOperandByte(mode, reg) & 0xFF;
    else if constexpr (S == 2)
        return c.ReadOperandWord(mode, reg) & 0xFFFF;
    else
        return c.ReadOperandLong(mode, reg);
}

template <int S>
inline uint32_t ReadOperand(M68000Cpu& c)
{
    return ReadOperand<S>(c, EaMode(c), EaReg(c));
}

// Address of the memory operand of the EA field, masked to the bus.
template <int S>
inline uint32_t OperandAddress(M68000Cpu& c)
{
    return c.EffectiveAddress(EaMode(c), EaReg(c), S) & c.memoryMap.addressMask();
}

template <int S>
inline uint32_t ReadAt(M68000Cpu& c, uint32_t address)
{
    if constexpr (S == 1)
        return c.Read8(address);
    else if constexpr (S == 2)
        return c.Read16(address);
    else
        return c.Read32(address);
}

template <int S>
inline void WriteAt(M68000Cpu& c, uint32_t address, uint32_t value)
{
    if constexpr (S == 1)
        c.WriteByteMasked(address, uint8_t(value));
    else if constexpr (S == 2)
        c.WriteWordMasked(address, uint16_t(value));
    else
        c.WriteLongMasked(address, value);
}

// A byte or word written to a data register replaces only its low bits.
template <int S>
inline void SetDataReg(M68000Cpu& c, int n, uint32_t value)
{
    uint32_t& r = DataReg(c, n);
    // With S = 1, writing 0xAB over 0x12345678 leaves 0x123456AB.
    r = (r & ~SizeMask<S>()) | (value & SizeMask<S>());
}

template <int S>
inline uint32_t FetchImmediate(M68000Cpu& c)
{
    // A byte immediate still occupies a full extension word, so a word is fetched and its low half
    // kept; this keeps the program counter even.
    if constexpr (S == 4)
        return c.FetchLong();
    else
        return c.FetchWord() & SizeMask<S>();
}

template <int S>
inline void SetNZ(M68000Cpu& c, uint32_t result)
{
    c.flagN = (result & SizeMsb<S>()) ? 1 : 0;
    c.flagZ = (result & SizeMask<S>()) == 0 ? 1 : 0;
}

// X is left untouched, as multi-precision sequences depend on it surviving moves and logic
// operations.
template <int S>
inline void SetLogicFlags(M68000Cpu& c, uint32_t result)
{
    SetNZ<S>(c, result);
    c.flagV = 0;
    c.flagC = 0;
}

template <int S>
inline uint32_t AddWithFlags(M68000Cpu& c, uint32_t s, uint32_t d)
{
    s &= SizeMask<S>();
    d &= SizeMask<S>();
    // The sum is held in 64 bits so that the carry out of a long addition is still there at bit
    // 32.
    uint64_t wide = uint64_t(d) + s;
    uint32_t result = uint32_t(wide) & SizeMask<S>();
    c.flagC = int32_t((wide >> (S * 8)) & 1);
    c.flagX = c.flagC;
    // Overflow means both operands have the same sign and the result has the other: byte 0x7F +
    // 0x01 gives 0x80 with V and N set and C clear.
    c.flagV = ((~(s ^ d) & (result ^ d)) & SizeMsb<S>()) ? 1 : 0;
    SetNZ<S>(c, result);
    return result;
}

// Computes d - s, so the source comes first in the argument list but is the value taken away. C
// and X record a borrow.
template <int S>
inline uint32_t SubWithFlags(M68000Cpu& c, uint32_t s, uint32_t d)
{
    s &= SizeMask<S>();
    d &= SizeMask<S>();
    uint32_t result = (d - s) & SizeMask<S>();
    c.flagC = s > d ? 1 : 0;
    c.flagX = c.flagC;
    c.flagV = (((s ^ d) & (result ^ d)) & SizeMsb<S>()) ? 1 : 0;
    SetNZ<S>(c, result);
    return result;
}

// Same flags as SubWithFlags except that X is kept, and the difference is thrown away.
template <int S>
inline void CompareWithFlags(M68000Cpu& c, uint32_t s, uint32_t d)
{
    s &= SizeMask<S>();
    d &= SizeMask<S>();
    uint32_t result = (d - s) & SizeMask<S>();
    c.flagC = s > d ? 1 : 0;
    c.flagV = (((s ^ d) & (result ^ d)) & SizeMsb<S>()) ? 1 : 0;
    SetNZ<S>(c, result);
}

// Each odd condition is the opposite of the even one before it. The signed tests compare N with V
// directly, so both flags must hold exactly 0 or 1.
inline bool ConditionHolds(const M68000Cpu& c, int condition)
{
    switch (condition)
    {
    case 0: return true;
    case 1: return false;
    case 2: return !c.flagC && !c.flagZ;
    case 3: return c.flagC || c.flagZ;
    case 4: return !c.flagC;
    case 5: return c.flagC != 0;
    case 6: return !c.flagZ;
    case 7: return c.flagZ != 0;
    case 8: return !c.flagV;
    case 9: return c.flagV != 0;
    case 10: return !c.flagN;
    case 11: return c.flagN != 0;
    case 12: return c.flagN == c.flagV;
    case 13: return c.flagN != c.flagV;
    case 14: return !c.flagZ && c.flagN == c.flagV;
    default: return c.flagZ || c.flagN != c.flagV;
    }
}

inline int SizeIndex(int size) { return size == 1 ? 0 : size == 2 ? 1 : 2; }
}  // namespace M68000Ops
