/*
 * Computes the results and flags of the Z80's arithmetic, logic, rotate and decimal-adjust
 * operations without building F each time. An operation leaves in Z80Flags the raw values from
 * which its flags can be derived later. AssembleF turns that state into the F byte, LoadF turns a
 * byte back into an equivalent state, and CarryIn and ParityOverflow read single flags. Bit 0 of
 * halfSubtract tells the readers whether P/V comes from parity or overflow, so an operation that
 * writes that field must set, clear or keep the bit deliberately.
 */
#pragma once
// The flag arithmetic of the Z80 core on the working form: each operation stores the inputs of the flags
// it sets, and F is assembled only when it is read. Included by the core only.

#include "Assets/Editor/EmulationCode/Code/Z80/Z80Cpu.h"

#define Z80_INLINE static inline __attribute__((always_inline))

namespace Z80Ops
{
// The parityTable entry is ORed in unshifted, so it must already hold parity at bit 2, the place
// of P/V. Bits 3 and 5 of F come out 0.
Z80_INLINE uint8_t AssembleF(const Z80Flags& f, const uint8_t* parityTable)
{
    uint8_t value = static_cast<uint8_t>((f.sign & 0x80) | (f.zero == 0 ? 0x40 : 0) | (f.halfSubtract & 0x12) |
                                         ((f.carry >> 8) & 1));
    // Adding 128 moves the signed byte range -128..127 to 0..255, where bit 8 is clear. A sum of
    // 128 gives 256 and -129 gives -1, both with bit 8 set; the shift by 6 brings that bit to bit
    // 2.
    if (f.halfSubtract & 1)
        value |= parityTable[f.parity];
    else
        value |= static_cast<uint8_t>((static_cast<uint32_t>(f.overflow + 128) >> 6) & 4);
    return value;
}

Z80_INLINE Z80Flags LoadF(uint8_t value)
{
    Z80Flags f;
    f.sign = value;
    f.zero = (value & 0x40) ? 0 : 1;
    f.carry = value << 8;
    f.halfSubtract = value & 0x12;
    f.parity = 0;
    // P/V moves from bit 2 to bit 7. With bit 0 of halfSubtract clear, the readers use overflow:
    // 0x80 + 128 = 256 has bit 8 set, while 0 + 128 has not.
    f.overflow = (value << 5) & 0x80;
    return f;
}

Z80_INLINE bool ParityOverflow(const Z80Flags& f, const uint8_t* parityTable)
{
    if (f.halfSubtract & 1)
        return parityTable[f.parity] != 0;
    return ((static_cast<uint32_t>(f.overflow + 128) >> 6) & 4) != 0;
}

Z80_INLINE int CarryIn(const Z80Flags& f)
{
    return (f.carry >> 8) & 1;
}

Z80_INLINE void Add8(Z80Flags& f, uint8_t& a, uint8_t v, int carryIn)
{
    const int r = a + v + carryIn;
    f.overflow = static_cast<int8_t>(a) + static_cast<int8_t>(v) + carryIn;
    // XOR of the operands and the result leaves the carry into each bit, so bit 4 is the half
    // carry; a must still hold its old value here. For 0x7F + 0x01, r is 0x80, H is set, and the
    // signed sum of 128 sets P/V.
    f.halfSubtract = static_cast<uint8_t>((a ^ v ^ r) & 0x10);
    f.carry = r;
    a = static_cast<uint8_t>(r);
    f.sign = a;
    f.zero = a;
}

Z80_INLINE void Sub8(Z80Flags& f, uint8_t& a, uint8_t v, int carryIn)
{
    const int r = a - v - carryIn;
    f.overflow = static_cast<int8_t>(a) - static_cast<int8_t>(v) - carryIn;
    f.halfSubtract = static_cast<uint8_t>(((a ^ v ^ r) & 0x10) | 0x02);
    // A borrow makes r negative, which sets bit 8 in two's complement: 0x00 - 0x01 gives -1, so C
    // is set and a becomes 0xFF.
    f.carry = r;
    a = static_cast<uint8_t>(r);
    f.sign = a;
    f.zero = a;
}

// Takes a by value, so the subtraction sets the flags and its result is dropped.
Z80_INLINE void Cp8(Z80Flags& f, uint8_t a, uint8_t v)
{
    Sub8(f, a, v, 0);
}

Z80_INLINE void And8(Z80Flags& f, uint8_t& a, uint8_t v)
{
    a &= v;
    f.sign = a;
    f.zero = a;
    f.parity = a;
    // H set, N clear, P/V from parity; Or8 and Xor8 differ in leaving H clear.
    f.halfSubtract = 0x11;
    f.carry = 0;
}

Z80_INLINE void Or8(Z80Flags& f, uint8_t& a, uint8_t v)
{
    a |= v;
    f.sign = a;
    f.zero = a;
    f.parity = a;
    f.halfSubtract = 0x01;
    f.carry = 0;
}

Z80_INLINE void Xor8(Z80Flags& f, uint8_t& a, uint8_t v)
{
    a ^= v;
    f.sign = a;
    f.zero = a;
    f.parity = a;
    f.halfSubtract = 0x01;
    f.carry = 0;
}

// INC and DEC store old ^ new as the overflow source (0xFF only for 0x7F -> 0x80 and 0x80 -> 0x7F).
Z80_INLINE uint8_t Inc8(Z80Flags& f, uint8_t v)
{
    const int r = v + 1;
    // For 0xFF the XOR is 0x1FF, and adding 128 gives 0x27F with bit 8 clear, so the wrap to 0 is
    // no overflow. The carry field is left alone because INC and DEC keep C.
    f.overflow = v ^ r;
    f.halfSubtract = static_cast<uint8_t>((v ^ r) & 0x10);
    f.sign = static_cast<uint8_t>(r);
    f.zero = static_cast<uint8_t>(r);
    return static_cast<uint8_t>(r);
}

Z80_INLINE uint8_t Dec8(Z80Flags& f, uint8_t v)
{
    const int r = v - 1;
    f.overflow = v ^ r;
    f.halfSubtract = static_cast<uint8_t>(((v ^ r) & 0x10) | 0x02);
    f.sign = static_cast<uint8_t>(r);
    f.zero = static_cast<uint8_t>(r);
    return static_cast<uint8_t>(r);
}

// ADD HL/IX,rr: H from bit 11, C from bit 15, N = 0; S, Z and P/V stay.
Z80_INLINE uint16_t Add16(Z80Flags& f, uint16_t x, uint16_t y)
{
    const int32_t r = x + y;
    // Bit 0 is carried over so that P/V is still read from the same source as before.
    f.halfSubtract = static_cast<uint8_t>((f.halfSubtract & 1) | (((x ^ y ^ r) >> 8) & 0x10));
    f.carry = r >> 8;
    return static_cast<uint16_t>(r);
}

Z80_INLINE uint16_t Adc16(Z80Flags& f, uint16_t x, uint16_t y, int carryIn)
{
    const int32_t r = x + y + carryIn;
    // The shift scales the 16-bit signed sum to the byte range the readers test: 0x7FFF + 1 gives
    // 32768 >> 8 = 128, which reads as overflow.
    f.overflow = (static_cast<int16_t>(x) + static_cast<int16_t>(y) + carryIn) >> 8;
    f.halfSubtract = static_cast<uint8_t>(((x ^ y ^ r) >> 8) & 0x10);
    f.carry = r >> 8;
    f.sign = static_cast<uint8_t>(r >> 8);
    f.zero = static_cast<uint16_t>(r);
    return static_cast<uint16_t>(r);
}

Z80_INLINE uint16_t Sbc16(Z80Flags& f, uint16_t x, uint16_t y, int carryIn)
{
    const int32_t r = x - y - carryIn;
    f.overflow = (static_cast<int16_t>(x) - static_cast<int16_t>(y) - carryIn) >> 8;
    f.halfSubtract = static_cast<uint8_t>((((x ^ y ^ r) >> 8) & 0x10) | 0x02);
    // Bit 16 of r, the borrow, lands on bit 8; the shift keeps the sign, so 0 - 1 still reads as a
    // carry.
    f.carry = r >> 8;
    f.sign = static_cast<uint8_t>(r >> 8);
    f.zero = static_cast<uint16_t>(r);
    return static_cast<uint16_t>(r);
}

// The CB rotates and shifts, by the operation field (bits 3-5 of the opcode).
Z80_INLINE uint8_t RotateShift(Z80Flags& f, int operation, uint8_t v)
{
    int r;
    int carry;
    switch (operation)
    {
    case 0: r = (v << 1) | (v >> 7); carry = v >> 7; break;                 // RLC
    case 1: r = (v >> 1) | (v << 7); carry = v & 1; break;                  // RRC
    // RL and RR take in the old C, so f.carry may be written only after the switch.
    case 2: r = (v << 1) | CarryIn(f); carry = v >> 7; break;               // RL
    case 3: r = (v >> 1) | (CarryIn(f) << 7); carry = v & 1; break;         // RR
    case 4: r = v << 1; carry = v >> 7; break;                              // SLA
    case 5: r = (v >> 1) | (v & 0x80); carry = v & 1; break;                // SRA
    case 6: r = (v << 1) | 1; carry = v >> 7; break;                        // SLL
    default: r = v >> 1; carry = v & 1; break;                              // SRL
    }
    // The cast drops the bits shifted past bit 7: RLC of 0x81 gives r = 0x103, result 0x03 and
    // carry 1.
    const uint8_t result = static_cast<uint8_t>(r);
    f.carry = carry << 8;
    f.sign = result;
    f.zero = result;
    f.parity = result;
    f.halfSubtract = 0x01;
    return result;
}

// BIT: Z = complement of the bit, H = 1, N = 0; S, P/V and C stay.
Z80_INLINE void Bit(Z80Flags& f, int bit, uint8_t v)
{
    f.zero = v & (1 << bit);
    f.halfSubtract = static_cast<uint8_t>(0x10 | (f.halfSubtract & 1));
}

// The published adjustment, keeping an incoming carry: C = C or A > 0x99.
Z80_INLINE void Daa(Z80Flags& f, uint8_t& a)
{
    const int low = a & 0x0F;
    const int carryIn = CarryIn(f);
    const int halfIn = (f.halfSubtract >> 4) & 1;
    const int subtract = (f.halfSubtract >> 1) & 1;
    int adjust = 0;
    int carryOut = carryIn;
    // Both tests use the unadjusted a. After 0x15 + 0x27 = 0x3C the low digit gives 0x06 and a
    // becomes 0x42; 0x9A takes 0x66 and wraps to 0x00 with C set.
    if (halfIn || low > 9)
        adjust = 0x06;
    if (carryIn || a > 0x99)
    {
        adjust |= 0x60;
        carryOut = 1;
    }
    int halfOut;
    if (subtract)
    {
        // After 0x42 - 0x15 = 0x2D with H set, a becomes 0x27 and H clears, since low is 13.
        halfOut = halfIn && low < 6;
        a = static_cast<uint8_t>(a - adjust);
    }
    else
    {
        halfOut = low > 9;
        a = static_cast<uint8_t>(a + adjust);
    }
    f.carry = carryOut << 8;
    f.halfSubtract = static_cast<uint8_t>((halfOut << 4) | (subtract << 1) | 1);
    f.sign = a;
    f.zero = a;
    f.parity = a;
}
} // namespace Z80Ops
