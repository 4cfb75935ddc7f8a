// Shifts and rotates, the single-bit instructions and TAS.
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Handlers.h"
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Internal.h"

namespace M68000Ops
{
namespace
{
// The values are template arguments and the first index of the shift tables below. Those tables
// are filled by literal 0 to 3, and ShiftRegister subtracts 2 to index the report names, so
// renumbering means changing all of them.
enum ShiftType
{
    kArithmetic = 0,
    kLogical = 1,
    kRotateExtend = 2,
    kRotate = 3
};

// Shifts or rotates the low w bits of value by n (0-63) and sets the flags. Wide arithmetic
// keeps every shift count defined.
inline uint32_t ShiftValue(M68000Cpu& c, int type, bool left, int w, uint32_t value, uint32_t n)
{
    const uint64_t mask = (uint64_t(1) << w) - 1;
    const uint64_t v = value & mask;
    uint64_t result = v;
    int carry = 0;
    c.flagV = 0;
    switch (type)
    {
    case kArithmetic:
    case kLogical:
        if (left)
        {
            result = (v << n) & mask;
            // Bit w of the unmasked product is the last bit shifted out: byte 0x81 left by 1 gives
            // 0x102, so result 0x02 and carry 1. A zero count leaves that bit 0.
            carry = int(((v << n) >> w) & 1);
            if (type == kArithmetic && n != 0)
            {
                // V: the top bit changed at some step, i.e. the top n+1 bits were not all equal.
                if (n >= uint32_t(w))
                    c.flagV = v != 0;
                else
                {
                    // The mask covers the top n + 1 bits. For a byte and n = 1 it is 0xC0, so 0x40
                    // sets V (its sign flips) while 0xC0 does not.
                    uint64_t top = (mask >> (w - 1 - n)) << (w - 1 - n);
                    c.flagV = (v & top) != 0 && (v & top) != top;
                }
            }
        }
        else if (type == kLogical)
        {
            result = v >> n;
            carry = n == 0 ? 0 : int((v >> (n - 1)) & 1);
        }
        else
        {
            // Moves the operand's sign bit to bit 63 and back, so the right shift brings in copies
            // of it. Byte 0x80 right by 9 gives 0xFF with carry 1.
            int64_t sv = int64_t(v << (64 - w)) >> (64 - w);
            uint32_t by = n > 63 ? 63 : n;
            result = uint64_t(sv >> by) & mask;
            carry = n == 0 ? 0 : int((sv >> (n - 1 > 63 ? 63 : n - 1)) & 1);
        }
        // A zero count clears C but must leave X as it was, unlike the rotation through X below,
        // where C then takes the value of X.
        if (n != 0)
            c.flagX = carry;
        break;
    case kRotate:
    {
        uint32_t r = n % uint32_t(w);
        if (r != 0)
            result = left ? ((v << r) | (v >> (w - r))) & mask : ((v >> r) | (v << (w - r))) & mask;
        // The carry depends on n, not r: a byte rotated by 8 is unchanged, yet C still receives
        // the bit that came round last. X is not touched.
        if (n == 0)
            carry = 0;
        else
            carry = left ? int(result & 1) : int((result >> (w - 1)) & 1);
        break;
    }
    default:
    {
        // Through X: a rotation of w + 1 bits with X above the operand.
        const int width = w + 1;
        const uint64_t fullMask = (uint64_t(1) << width) - 1;
        // Byte 0x80 with X set forms 0x180; rotated left by 1 over nine bits it becomes 0x101, so
        // the result is 0x01 and X stays 1.
        uint64_t extended = (uint64_t(c.flagX & 1) << w) | v;
        uint32_t r = n % uint32_t(width);
        if (r != 0)
            extended = left ? ((extended << r) | (extended >> (width - r))) & fullMask
                            : ((extended >> r) | (extended << (width - r))) & fullMask;
        result = extended & mask;
        carry = int((extended >> w) & 1);
        c.flagX = carry;
        break;
    }
    }
    c.flagC = carry;
    c.flagN = int((result >> (w - 1)) & 1);
    c.flagZ = result == 0 ? 1 : 0;
    return uint32_t(result);
}

// Indexed by type minus 2, direction and operand size.
const char* const kCountReportNames[2][2][3] = {
    // ROXR, ROXL
    {{"RCR_BYTE", "RCR_WORD", "RCR_DWORD"}, {"RCL_BYTE", "RCL_WORD", "RCL_DWORD"}},
    // ROR, ROL (ROL never reports)
    {{"ROR_BYTE", "ROR_WORD", "ROR_DWORD"}, {nullptr, nullptr, nullptr}},
};

template <int Type, int Left, int S, bool CountInRegister>
void ShiftRegister(M68000Cpu& c)
{
    constexpr int w = S * 8;
    int field = RegField(c);
    uint32_t n;
    if constexpr (CountInRegister)
    {
        // The count is taken modulo 64, not modulo the operand width, so a byte can be shifted by
        // 40.
        n = DataReg(c, field) & 63;
        if constexpr (Type == kRotateExtend || (Type == kRotate && !Left))
        {
            // ROXR, ROXL and ROR report a register count of zero or above the width, such as 17
            // for a word.
            if (n == 0 || n > uint32_t(w))
                c.Halt(kCountReportNames[Type - 2][Left][SizeIndex(S)]);
        }
        if constexpr (S == 4 && Left && (Type == kArithmetic || Type == kLogical))
        {
            if (n > 32)
                c.Halt("LSL_DWORD");
        }
    }
    else
    {
        // The three-bit field cannot hold 8, so 0 encodes it; a quick count is therefore 1 to 8
        // and never zero.
        n = field == 0 ? 8 : uint32_t(field);
    }
    int reg = EaReg(c);
    uint32_t result = ShiftValue(c, Type, Left != 0, w, DataReg(c, reg), n);
    SetDataReg<S>(c, reg, result);
    // The time follows the full count, not the reduced rotation: a byte rotated by 16 is charged
    // 34 cycles although its value does not change.
    c.cycles -= int32_t(2 * n + (S == 4 ? 4 : 2));
}

// Memory forms shift a word by one.
template <int Type, int Left>
void ShiftMemory(M68000Cpu& c)
{
    // The address is worked out once and used for both read and write, because a second pass would
    // step a postincrement or predecrement register again.
    uint32_t address = OperandAddress<2>(c);
    uint32_t value = c.Read16(address);
    c.WriteWordMasked(address, uint16_t(ShiftValue(c, Type, Left != 0, 16, value, 1)));
}

// The values index kBitRegisterCost and match the order of the four handler tables below.
enum BitOp
{
    kTestBit = 0,
    kChangeBit = 1,
    kClearBit = 2,
    kSetBit = 3
};

// Single-bit masks, indexed by the bit number.
constexpr uint32_t kBitMasks[32] = {
    1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,
    1u << 8,  1u << 9,  1u << 10, 1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15,
    1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21, 1u << 22, 1u << 23,
    1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};

// Extra cycles of the register forms, indexed by BitOp.
constexpr int32_t kBitRegisterCost[4] = {2, 4, 6, 4};

template <int O>
inline uint32_t ApplyBit(M68000Cpu& c, uint32_t value, uint32_t mask)
{
    // Z describes the bit before the operation, so it has to be set from the incoming value.
    c.flagZ = (value & mask) == 0 ? 1 : 0;
    if constexpr (O == kChangeBit)
        return value ^ mask;
    else if constexpr (O == kClearBit)
        return value & ~mask;
    else if constexpr (O == kSetBit)
        return value | mask;
    else
        return value;
}

template <int O>
void BitOnRegister(M68000Cpu& c, uint32_t bit)
{
    uint32_t& r = DataReg(c, EaReg(c));
    // Registers take the bit number modulo 32, so 33 selects bit 1.
    r = ApplyBit<O>(c, r, kBitMasks[bit & 31]);
    c.cycles -= kBitRegisterCost[O];
}

template <int O>
void BitOnMemory(M68000Cpu& c, uint32_t bit)
{
    // Memory operands are bytes, so the bit number wraps at 8: 10 selects bit 2.
    uint32_t mask = kBitMasks[bit & 7];
    if (O == kTestBit && EaMode(c) == 7 && EaReg(c) == 4)
    {
        // BTST Dn,#data tests a bit of the immediate byte.
        ApplyBit<O>(c, c.FetchWord() & 0xFF, mask);
        return;
    }
    uint32_t address = OperandAddress<1>(c);
    uint32_t value = c.Read8(address);
    uint32_t result = ApplyBit<O>(c, value, mask);
    // BTST must not write back, since a write below the ROM limit can reach the board's write
    // hook.
    if constexpr (O != kTestBit)
        c.WriteByteMasked(address, uint8_t(result));
}

template <int O>
void BitDynamicRegister(M68000Cpu& c)
{
    BitOnRegister<O>(c, DataReg(c, RegField(c)));
}

template <int O>
void BitDynamicMemory(M68000Cpu& c)
{
    BitOnMemory<O>(c, DataReg(c, RegField(c)));
}

template <int O>
void BitStaticRegister(M68000Cpu& c)
{
    uint32_t bit = c.FetchWord();
    BitOnRegister<O>(c, bit);
}

template <int O>
void BitStaticMemory(M68000Cpu& c)
{
    // The bit number's word comes before the operand's extension words, so it must be fetched
    // before BitOnMemory resolves the address.
    uint32_t bit = c.FetchWord();
    BitOnMemory<O>(c, bit);
}
}  // namespace

#define M68000_SHIFT_SIZES(T, L, R) {ShiftRegister<T, L, 1, R>, ShiftRegister<T, L, 2, R>, ShiftRegister<T, L, 4, R>}
#define M68000_SHIFT_TYPE(T, R) {M68000_SHIFT_SIZES(T, 0, R), M68000_SHIFT_SIZES(T, 1, R)}

// Indexed by shift type, direction (1 is left) and size; kShiftRegister has the same layout, with
// the count taken from a data register.
const M68000Handler kShiftQuick[4][2][3] = {M68000_SHIFT_TYPE(0, false), M68000_SHIFT_TYPE(1, false),
                                            M68000_SHIFT_TYPE(2, false), M68000_SHIFT_TYPE(3, false)};
const M68000Handler kShiftRegister[4][2][3] = {M68000_SHIFT_TYPE(0, true), M68000_SHIFT_TYPE(1, true),
                                               M68000_SHIFT_TYPE(2, true), M68000_SHIFT_TYPE(3, true)};
const M68000Handler kShiftMemory[4][2] = {{ShiftMemory<0, 0>, ShiftMemory<0, 1>},
                                          {ShiftMemory<1, 0>, ShiftMemory<1, 1>},
                                          {ShiftMemory<2, 0>, ShiftMemory<2, 1>},
                                          {ShiftMemory<3, 0>, ShiftMemory<3, 1>}};

#undef M68000_SHIFT_SIZES
#undef M68000_SHIFT_TYPE

const M68000Handler kBitDynamicMemory[4] = {BitDynamicMemory<0>, BitDynamicMemory<1>, BitDynamicMemory<2>,
                                            BitDynamicMemory<3>};
const M68000Handler kBitDynamicRegister[4] = {BitDynamicRegister<0>, BitDynamicRegister<1>, BitDynamicRegister<2>,
                                              BitDynamicRegister<3>};
const M68000Handler kBitStaticMemory[4] = {BitStaticMemory<0>, BitStaticMemory<1>, BitStaticMemory<2>,
                                           BitStaticMemory<3>};
const M68000Handler kBitStaticRegister[4] = {BitStaticRegister<0>, BitStaticRegister<1>, BitStaticRegister<2>,
                                             BitStaticRegister<3>};

// Test and set: N and Z from the byte, V and C cleared, then bit 7 set. The extension words
// of the operand are consumed like any other operand's.
void Tas(M68000Cpu& c)
{
    if (EaMode(c) == 0)
    {
        uint32_t& r = DataReg(c, EaReg(c));
        // The flags come from the old byte: 0x00 sets Z and then becomes 0x80.
        SetLogicFlags<1>(c, r);
        r |= 0x80;
        return;
    }
    uint32_t address = OperandAddress<1>(c);
    uint32_t value = c.Read8(address);
    SetLogicFlags<1>(c, value);
    c.WriteByteMasked(address, uint8_t(value | 0x80));
}

namespace
{
template <int O>
void BclrEndSliceAt(M68000Cpu& c, uint32_t first, uint32_t second)
{
    BitStaticMemory<O>(c);
    // The program counter is already past the instruction here, so first and second are the
    // addresses that follow it. A budget of -1 counts as spent, whereas 0 would let one more
    // instruction run.
    if (c.pc == first || c.pc == second)
        c.cycles = -1;
}
}  // namespace

// The board's idle loops clear a flag with BCLR; ending the slice there saves emulated time.
void BclrAbsoluteLongEndSliceVariant2(M68000Cpu& c)
{
    // The absolute long form takes 8 bytes, so these match the instructions at 0xC792 and 0xC800.
    BclrEndSliceAt<kClearBit>(c, 0xC79A, 0xC808);
}

void BclrAbsoluteLongEndSliceVariant3(M68000Cpu& c)
{
    BclrEndSliceAt<kClearBit>(c, 0x3520, 0xC10A);
}
}  // namespace M68000Ops
