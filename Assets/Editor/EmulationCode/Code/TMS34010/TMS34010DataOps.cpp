// Arithmetic, logic, shifts, multiply and divide, field sizes, register moves, field and byte
// moves between registers and memory, and the multiple-register moves.

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Internal.h"

namespace
{
using namespace Tms34010;
using Cpu = Tms34010Cpu;

// ---- flag helpers ----

inline uint32_t AddFlags(Cpu& cpu, uint32_t d, uint32_t s, uint32_t carryIn)
{
    // The 64-bit sum keeps the carry in bit 32. Overflow means that both inputs share a sign the
    // result lacks: 0x7FFFFFFF + 1 sets V and clears C, while 0xFFFFFFFF + 1 does the opposite.
    uint64_t sum = (uint64_t)d + s + carryIn;
    uint32_t r = (uint32_t)sum;
    cpu.flagC = (uint32_t)(sum >> 32);
    cpu.flagV = (~(d ^ s) & (d ^ r)) >> 31;
    SetNZ(cpu, r);
    return r;
}

// Computes d - s - borrowIn and sets all four flags; C means borrow. Compare instructions call it
// and throw the result away.
inline uint32_t SubFlags(Cpu& cpu, uint32_t d, uint32_t s, uint32_t borrowIn)
{
    uint32_t r = d - s - borrowIn;
    // The sum is widened because s + borrowIn may need 33 bits: with s = 0xFFFFFFFF and a borrow,
    // a 32-bit sum would wrap to 0 and the borrow would be lost.
    cpu.flagC = (uint64_t)d < (uint64_t)s + borrowIn;
    cpu.flagV = ((d ^ s) & (d ^ r)) >> 31;
    SetNZ(cpu, r);
    return r;
}

// Flag rule shared by the moves into registers: N and Z follow the value, V is cleared and C is
// not assigned here.
inline void LoadFlags(Cpu& cpu, uint32_t v)
{
    SetNZ(cpu, v);
    cpu.flagV = 0;
}

// ---- register arithmetic and logic ----

void Add(Cpu& c, uint32_t rd, uint32_t rs) { Reg(c, rd) = AddFlags(c, Reg(c, rd), Reg(c, rs), 0); }
// C is read as an argument before AddFlags replaces it, which is what lets a chain of these add
// numbers wider than 32 bits.
void Addc(Cpu& c, uint32_t rd, uint32_t rs) { Reg(c, rd) = AddFlags(c, Reg(c, rd), Reg(c, rs), c.flagC); }
void Sub(Cpu& c, uint32_t rd, uint32_t rs) { Reg(c, rd) = SubFlags(c, Reg(c, rd), Reg(c, rs), 0); }
void Subb(Cpu& c, uint32_t rd, uint32_t rs) { Reg(c, rd) = SubFlags(c, Reg(c, rd), Reg(c, rs), c.flagC); }
void Cmp(Cpu& c, uint32_t rs, uint32_t rd) { SubFlags(c, Reg(c, rd), Reg(c, rs), 0); }
// The logical operations update Z alone; N, C and V keep the values of an earlier instruction.
void And(Cpu& c, uint32_t rs, uint32_t rd) { c.flagZ = (Reg(c, rd) &= Reg(c, rs)) == 0; }
void Andn(Cpu& c, uint32_t rs, uint32_t rd) { c.flagZ = (Reg(c, rd) &= ~Reg(c, rs)) == 0; }
void Or(Cpu& c, uint32_t rd, uint32_t rs) { c.flagZ = (Reg(c, rd) |= Reg(c, rs)) == 0; }
void Xor(Cpu& c, uint32_t rs, uint32_t rd) { c.flagZ = (Reg(c, rd) ^= Reg(c, rs)) == 0; }

void BtstRegister(Cpu& c, uint32_t rd, uint32_t rs)
{
    Charge(c, 1);
    uint32_t bit = Reg(c, rs) & 0xFF;
    c.flagZ = bit >= 32 ? 1 : ((Reg(c, rd) >> bit) & 1) == 0;
}
// The decoder has already turned the encoded constant into a bit number, so it is used as it
// stands. Z is set when the tested bit is 0.
void BtstConstant(Cpu& c, uint32_t rd, uint32_t bit) { c.flagZ = ((Reg(c, rd) >> bit) & 1) == 0; }

void MoveRegister(Cpu& c, uint32_t rs, uint32_t rd)
{
    uint32_t v = Reg(c, rs);
    Reg(c, rd) = v;
    LoadFlags(c, v);
}

void Addk(Cpu& c, uint32_t k, uint32_t rd) { Reg(c, rd) = AddFlags(c, Reg(c, rd), k, 0); }
void Subk(Cpu& c, uint32_t rd, uint32_t k) { Reg(c, rd) = SubFlags(c, Reg(c, rd), k, 0); }
// Unlike MoveRegister and MoveImmediate, this load touches no flags.
void Movk(Cpu& c, uint32_t rd, uint32_t k) { Reg(c, rd) = k; }

// Words is the number of 16-bit operand words after the opcode. They have entries of their own in
// the decoded program, so the handler must skip them or they would run as instructions.
template <int Words> void AddImmediate(Cpu& c, uint32_t rd, uint32_t imm)
{
    Skip(c, Words);
    Charge(c, Words);
    Reg(c, rd) = AddFlags(c, Reg(c, rd), imm, 0);
}
// The table pairs this with the inverting decoders kNotW and kNotL, so imm arrives as the plain
// value to subtract.
template <int Words> void CmpImmediate(Cpu& c, uint32_t rd, uint32_t imm)
{
    Skip(c, Words);
    Charge(c, Words);
    SubFlags(c, Reg(c, rd), imm, 0);
}
template <int Words> void SubImmediate(Cpu& c, uint32_t rd, uint32_t imm)
{
    Skip(c, Words);
    Charge(c, Words);
    Reg(c, rd) = SubFlags(c, Reg(c, rd), imm, 0);
}
// The immediate is likewise decoded through kNotL, so the mask is applied directly here.
void AndImmediate(Cpu& c, uint32_t rd, uint32_t imm)
{
    Skip(c, 2);
    Charge(c, 2);
    c.flagZ = (Reg(c, rd) &= imm) == 0;
}
void OrImmediate(Cpu& c, uint32_t rd, uint32_t imm)
{
    Skip(c, 2);
    Charge(c, 2);
    c.flagZ = (Reg(c, rd) |= imm) == 0;
}
void XorImmediate(Cpu& c, uint32_t rd, uint32_t imm)
{
    Skip(c, 2);
    Charge(c, 2);
    c.flagZ = (Reg(c, rd) ^= imm) == 0;
}
template <int Words> void MoveImmediate(Cpu& c, uint32_t rd, uint32_t imm)
{
    Skip(c, Words);
    Charge(c, Words);
    Reg(c, rd) = imm;
    LoadFlags(c, imm);
}

void Abs(Cpu& c, uint32_t rd, uint32_t)
{
    uint32_t old = Reg(c, rd);
    uint32_t negated = 0u - old;
    // N comes from the negated value and not from the result: a register holding 5 ends with N =
    // 1, one holding -5 with N = 0.
    c.flagN = negated >> 31;
    c.flagZ = old == 0;
    uint32_t r = (old >> 31) ? negated : old;
    // 0x80000000 has no positive counterpart; it stays as it is and sets V.
    c.flagV = r == 0x80000000u;
    Reg(c, rd) = r;
}
// Subtracting from 0 gives the flags of a real subtraction, so C is set for every operand except
// 0.
void Neg(Cpu& c, uint32_t rd, uint32_t) { Reg(c, rd) = SubFlags(c, 0, Reg(c, rd), 0); }
void Negb(Cpu& c, uint32_t rd, uint32_t) { Reg(c, rd) = SubFlags(c, 0, Reg(c, rd), c.flagC); }
void Not(Cpu& c, uint32_t rd, uint32_t) { c.flagZ = (Reg(c, rd) = ~Reg(c, rd)) == 0; }

void Lmo(Cpu& c, uint32_t rs, uint32_t rd)
{
    uint32_t v = Reg(c, rs);
    c.flagZ = v == 0;
    // The result is the count of zero bits above the highest set bit: 0x00010000 gives 15.
    // __builtin_clz is undefined for 0, so that case yields 0, and Z tells it from a value with
    // bit 31 set, which also gives 0.
    Reg(c, rd) = v ? (uint32_t)__builtin_clz(v) : 0;
}

template <int F> void Sext(Cpu& c, uint32_t rd, uint32_t)
{
    const Tms34010FieldDescriptor& d = c.fields[F];
    uint32_t& r = Reg(c, rd);
    // Bits above the field are filled with the sign bit or cleared, whatever they held before. For
    // an 8-bit field 0x1280 becomes 0xFFFFFF80.
    r = (r & d.signBit) ? r | ~d.mask : r & d.mask;
    SetNZ(c, r);
}
template <int F> void Zext(Cpu& c, uint32_t rd, uint32_t) { c.flagZ = (Reg(c, rd) &= c.fields[F].mask) == 0; }

void Setf(Cpu& c, uint32_t op, uint32_t)
{
    // Bit 9 of the opcode picks the field, and the table's mask leaves that bit open so that one
    // row serves both.
    if (op & 0x200)
        c.SetFieldSize1(op & 0x3F);
    else
        c.SetFieldSize0(op & 0x3F);
}

void Exgf(Cpu& c, uint32_t rd, uint32_t field1)
{
    uint32_t& r = Reg(c, rd);
    // The old setting is saved before the set call replaces it; the register then receives just
    // those six bits.
    uint32_t old = field1 ? c.GetFieldSize1() : c.GetFieldSize0();
    if (field1)
        c.SetFieldSize1(r & 0x3F);
    else
        c.SetFieldSize0(r & 0x3F);
    r = old;
}

// ---- shifts and rotates ----

inline void ShiftLeftArithmetic(Cpu& c, uint32_t rd, uint32_t n)
{
    Charge(c, 2);
    uint32_t d = Reg(c, rd);
    if (n == 0)
    {
        c.flagC = 0;
        c.flagV = 0;
    }
    else
    {
        c.flagC = (d >> (32 - n)) & 1;
        // The mask covers the n bits shifted out and the new sign bit. V is set unless they are
        // all alike: n = 1 checks the top two bits, so 0x40000000 becomes 0x80000000 with V = 1
        // and C = 0.
        uint32_t topMask = ~0u << (31 - n);
        uint32_t top = d & topMask;
        c.flagV = top != 0 && top != topMask;
    }
    uint32_t r = d << n;
    SetNZ(c, r);
    Reg(c, rd) = r;
}
void SlaK(Cpu& c, uint32_t n, uint32_t rd) { ShiftLeftArithmetic(c, rd, n); }
void SlaR(Cpu& c, uint32_t rd, uint32_t rs) { ShiftLeftArithmetic(c, rd, Reg(c, rs) & 31); }

// Sets C and Z but leaves N and V alone, unlike the arithmetic left shift. C is the last bit
// pushed out, or 0 for a shift by 0.
inline void ShiftLeftLogical(Cpu& c, uint32_t rd, uint32_t n)
{
    uint32_t d = Reg(c, rd);
    c.flagC = n ? (d >> (32 - n)) & 1 : 0;
    uint32_t r = d << n;
    c.flagZ = r == 0;
    Reg(c, rd) = r;
}
void SllK(Cpu& c, uint32_t n, uint32_t rd) { ShiftLeftLogical(c, rd, n); }
void SllR(Cpu& c, uint32_t rd, uint32_t rs) { ShiftLeftLogical(c, rd, Reg(c, rs) & 31); }

inline void ShiftRightArithmetic(Cpu& c, uint32_t rd, uint32_t n)
{
    uint32_t d = Reg(c, rd);
    c.flagC = n ? (d >> (n - 1)) & 1 : 0;
    // The signed cast makes the shift copy the sign bit downwards, so -11 shifted by 2 gives -3
    // and not -2. The sign never changes, which is why N can be taken from the old value.
    uint32_t r = (uint32_t)((int32_t)d >> n);
    c.flagN = d >> 31;
    c.flagZ = r == 0;
    Reg(c, rd) = r;
}
// The decoder passes 32 minus the encoded count; the mask turns a result of 32 into 0, since a
// 32-bit shift by 32 is undefined.
void SraK(Cpu& c, uint32_t n, uint32_t rd) { ShiftRightArithmetic(c, rd, n & 31); }
// The register holds the right-shift count negated: 0xFFFFFFFC, which is -4, shifts right by 4.
void SraR(Cpu& c, uint32_t rd, uint32_t rs) { ShiftRightArithmetic(c, rd, (0u - Reg(c, rs)) & 31); }

inline void ShiftRightLogical(Cpu& c, uint32_t rd, uint32_t n)
{
    uint32_t d = Reg(c, rd);
    c.flagC = n ? (d >> (n - 1)) & 1 : 0;
    uint32_t r = d >> n;
    c.flagZ = r == 0;
    Reg(c, rd) = r;
}
void SrlK(Cpu& c, uint32_t n, uint32_t rd) { ShiftRightLogical(c, rd, n & 31); }
void SrlR(Cpu& c, uint32_t rd, uint32_t rs) { ShiftRightLogical(c, rd, (0u - Reg(c, rs)) & 31); }

inline void RotateLeft(Cpu& c, uint32_t rd, uint32_t n)
{
    uint32_t d = Reg(c, rd);
    // A count of 0 is kept apart because the other half of the expression would shift by 32.
    uint32_t r = n ? (d << n) | (d >> (32 - n)) : d;
    // After a rotation the last bit to leave the top sits in bit 0.
    c.flagC = r & 1;
    c.flagZ = r == 0;
    Reg(c, rd) = r;
}
void RlK(Cpu& c, uint32_t rd, uint32_t k) { RotateLeft(c, rd, k & 31); }
void RlR(Cpu& c, uint32_t rd, uint32_t rs) { RotateLeft(c, rd, Reg(c, rs) & 31); }

// ---- multiply and divide ----

inline uint32_t HighRs(const Cpu& c, uint32_t op) { return c.registerByHighCode[(op >> 4) & 0x1F]; }

void Mpys(Cpu& c, uint32_t rd, uint32_t op)
{
    Charge(c, 20);
    uint32_t size = c.fields[1].size;
    uint32_t rs = Reg(c, HighRs(c, op));
    // Only the low bits of Rs that field 1 covers take part. Shifting up and back sign-extends
    // them: at size 16, 0xFFFF becomes -1. The size must be 1 to 32, or the shift counts leave
    // their range.
    int64_t multiplier = (int32_t)(rs << (32 - size)) >> (32 - size);
    int64_t p = (int64_t)(int32_t)Reg(c, rd) * multiplier;
    // The lowest opcode bit is the lowest bit of Rd's number. An odd Rd receives just the low 32
    // bits of the product; an even Rd takes the high half and the next register the low half.
    if (op & 1)
    {
        uint32_t low = (uint32_t)p;
        Reg(c, rd) = low;
        SetNZ(c, low);
    }
    else
    {
        Reg(c, rd) = (uint32_t)((uint64_t)p >> 32);
        Reg(c, rd + 1) = (uint32_t)p;
        // For a register pair the flags describe the full 64-bit product: 5 times -1 stores
        // 0xFFFFFFFF and 0xFFFFFFFB with N = 1 and Z = 0.
        c.flagN = (uint32_t)((uint64_t)p >> 63);
        c.flagZ = p == 0;
    }
}

void Mpyu(Cpu& c, uint32_t rd, uint32_t op)
{
    Charge(c, 20);
    // The unsigned form cuts Rs down with the field 1 mask and does not extend a sign. N is left
    // alone.
    uint32_t rs = Reg(c, HighRs(c, op)) & c.fields[1].mask;
    uint64_t p = (uint64_t)Reg(c, rd) * rs;
    if (op & 1)
    {
        uint32_t low = (uint32_t)p;
        Reg(c, rd) = low;
        c.flagZ = low == 0;
    }
    else
    {
        Reg(c, rd) = (uint32_t)(p >> 32);
        Reg(c, rd + 1) = (uint32_t)p;
        c.flagZ = p == 0;
    }
}

// Shared by both divides. The callers return right after it, so dividend and pair register stay
// unchanged and V reports the failure.
inline void ZeroDivisor(Cpu& c)
{
    c.flagN = 0;
    c.flagV = 1;
    c.flagZ = 0;
}

void Divs(Cpu& c, uint32_t rd, uint32_t op)
{
    Charge(c, 40);
    int32_t divisor = (int32_t)Reg(c, HighRs(c, op));
    if (divisor == 0)
    {
        ZeroDivisor(c);
        return;
    }
    uint32_t overflow = 0;
    if (op & 1)
    {
        int32_t dividend = (int32_t)Reg(c, rd);
        // INT32_MIN / -1 does not fit and can trap on the host, so -1 is handled by unsigned
        // negation: the value stays 0x80000000 and V is set.
        if (divisor == -1)
        {
            overflow = dividend == INT32_MIN;
            Reg(c, rd) = 0u - (uint32_t)dividend;
        }
        else
            Reg(c, rd) = (uint32_t)(dividend / divisor);
    }
    else
    {
        // With an even Rd the dividend is 64 bits, the high half in Rd and the low half in the
        // next register. Both are read before either is overwritten with quotient and remainder.
        int64_t dividend = (int64_t)((uint64_t)Reg(c, rd) << 32 | Reg(c, rd + 1));
        int64_t quotient, remainder;
        if (divisor == -1)
        {
            quotient = (int64_t)(0 - (uint64_t)dividend);
            remainder = 0;
        }
        else
        {
            // C++ division truncates towards zero and the remainder takes the dividend's sign: -7
            // / 2 gives -3 and -1.
            quotient = dividend / divisor;
            remainder = dividend % divisor;
        }
        // A quotient that does not fit in 32 signed bits is an overflow.
        overflow = quotient != (int32_t)quotient;
        Reg(c, rd) = (uint32_t)quotient;
        Reg(c, rd + 1) = (uint32_t)remainder;
    }
    // The flags follow the 32 bits stored in Rd, even when the full quotient was wider.
    c.flagN = Reg(c, rd) >> 31;
    c.flagV = overflow;
    c.flagZ = Reg(c, rd) == 0;
}

void Divu(Cpu& c, uint32_t rd, uint32_t op)
{
    Charge(c, 40);
    uint32_t divisor = Reg(c, HighRs(c, op));
    if (divisor == 0)
    {
        ZeroDivisor(c);
        return;
    }
    uint32_t overflow = 0;
    if (op & 1)
        Reg(c, rd) /= divisor;
    else
    {
        uint64_t dividend = (uint64_t)Reg(c, rd) << 32 | Reg(c, rd + 1);
        uint64_t quotient = dividend / divisor;
        // The quotient overflows when the high half is not below the divisor: 0x2_00000000 / 2 is
        // 0x1_00000000, so Rd receives 0 and V is set.
        overflow = quotient > 0xFFFFFFFFu;
        Reg(c, rd) = (uint32_t)quotient;
        Reg(c, rd + 1) = (uint32_t)(dividend % divisor);
    }
    c.flagV = overflow;
    c.flagZ = Reg(c, rd) == 0;
}

void Modu(Cpu& c, uint32_t rd, uint32_t rs)
{
    uint32_t divisor = Reg(c, rs);
    // Dividing by zero leaves Rd unchanged and costs less than a completed division. N is not
    // touched on either path.
    if (divisor == 0)
    {
        Charge(c, 6);
        c.flagZ = 0;
        c.flagV = 1;
        return;
    }
    Charge(c, 38);
    uint32_t r = Reg(c, rd) % divisor;
    Reg(c, rd) = r;
    c.flagV = 0;
    c.flagZ = r == 0;
}

void Mods(Cpu& c, uint32_t, uint32_t) { EndLine(c); }

// ---- field moves ----

inline uint32_t LowRd(const Cpu& c, uint32_t op) { return c.registerByLowCode[op & 0x1F]; }

// F chooses field 0 or 1, whose size in bits is set at run time. Stores to memory change no flags;
// loads into a register go through LoadFlags.
template <int F> void MoveToIndirect(Cpu& c, uint32_t rd, uint32_t rs) { c.WriteField(F, Reg(c, rd), Reg(c, rs)); }
template <int F> void MoveFromIndirect(Cpu& c, uint32_t rd, uint32_t rs)
{
    uint32_t v = c.ReadField(F, Reg(c, rs));
    Reg(c, rd) = v;
    LoadFlags(c, v);
}
template <int F> void MoveIndirectToIndirect(Cpu& c, uint32_t rd, uint32_t rs)
{
    c.WriteField(F, Reg(c, rd), c.ReadField(F, Reg(c, rs)));
}
template <int F> void MoveToPostIncrement(Cpu& c, uint32_t rd, uint32_t rs)
{
    uint32_t size = c.fields[F].size;
    // Address and value are both read before the increment, so when Rd and Rs are the same
    // register the old value is stored.
    uint32_t a = Reg(c, rd), v = Reg(c, rs);
    Reg(c, rd) = a + size;
    c.WriteField(F, a, v);
}
template <int F> void MoveFromPostIncrement(Cpu& c, uint32_t rd, uint32_t rs)
{
    uint32_t a = Reg(c, rs);
    uint32_t v = c.ReadField(F, a);
    // The pointer moves by the field size in bits, so 16 for a 16-bit field. Writing Rd afterwards
    // means that the loaded value wins when Rd and Rs are the same register.
    Reg(c, rs) = a + c.fields[F].size;
    Reg(c, rd) = v;
    LoadFlags(c, v);
}
template <int F> void MovePostIncrementBoth(Cpu& c, uint32_t rd, uint32_t rs)
{
    uint32_t size = c.fields[F].size;
    uint32_t s = Reg(c, rs), d = Reg(c, rd);
    uint32_t v = c.ReadField(F, s);
    // Both pointers reach their final values before the write goes out, while the saved copies
    // still supply the addresses used.
    Reg(c, rd) = d + size;
    Reg(c, rs) = s + size;
    c.WriteField(F, d, v);
}
template <int F> void MoveToPreDecrement(Cpu& c, uint32_t rd, uint32_t rs)
{
    uint32_t a = Reg(c, rd) - c.fields[F].size;
    Reg(c, rd) = a;
    // Rs is read after the decrement, so with Rd and Rs equal the stored value is the lowered
    // pointer, unlike in the post-increment form.
    c.WriteField(F, a, Reg(c, rs));
}
template <int F> void MoveFromPreDecrement(Cpu& c, uint32_t rd, uint32_t rs)
{
    uint32_t a = Reg(c, rs) - c.fields[F].size;
    Reg(c, rs) = a;
    // The field is read at the lowered address, and Rd is written last, so the loaded data
    // replaces the pointer if both name one register.
    uint32_t v = c.ReadField(F, a);
    Reg(c, rd) = v;
    LoadFlags(c, v);
}
template <int F> void MovePreDecrementBoth(Cpu& c, uint32_t rd, uint32_t rs)
{
    uint32_t size = c.fields[F].size;
    uint32_t d = Reg(c, rd) - size;
    uint32_t s = Reg(c, rs) - size;
    Reg(c, rd) = d;
    Reg(c, rs) = s;
    c.WriteField(F, d, c.ReadField(F, s));
}
// The displacement forms need both operand slots, one for the opcode and one for the offset, so
// the registers are looked up here. The offset counts bits, as every address does.
template <int F> void MoveToDisplacement(Cpu& c, uint32_t op, uint32_t disp)
{
    Skip(c, 1);
    Charge(c, 1);
    c.WriteField(F, Reg(c, LowRd(c, op)) + disp, Reg(c, HighRs(c, op)));
}
template <int F> void MoveFromDisplacement(Cpu& c, uint32_t op, uint32_t disp)
{
    Skip(c, 1);
    Charge(c, 1);
    uint32_t v = c.ReadField(F, Reg(c, HighRs(c, op)) + disp);
    Reg(c, LowRd(c, op)) = v;
    LoadFlags(c, v);
}
template <int F> void MoveDisplacementBoth(Cpu& c, uint32_t op, uint32_t pair)
{
    Skip(c, 2);
    Charge(c, 2);
    // Both offsets travel in one operand, the source in the low half and the destination in the
    // high half. Each is sign-extended separately: 0xFFF00010 means source + 16 and destination -
    // 16.
    uint32_t source = Reg(c, HighRs(c, op)) + (uint32_t)(int32_t)(int16_t)(pair & 0xFFFF);
    uint32_t destination = Reg(c, LowRd(c, op)) + (uint32_t)(int32_t)(int16_t)(pair >> 16);
    c.WriteField(F, destination, c.ReadField(F, source));
}
template <int F> void MoveDisplacementToPostIncrement(Cpu& c, uint32_t op, uint32_t disp)
{
    Skip(c, 1);
    Charge(c, 1);
    // The source is read before Rd advances, so Rd may also serve as the base register.
    uint32_t v = c.ReadField(F, Reg(c, HighRs(c, op)) + disp);
    uint32_t& rd = Reg(c, LowRd(c, op));
    uint32_t a = rd;
    rd = a + c.fields[F].size;
    c.WriteField(F, a, v);
}
template <int F> void MoveToAbsolute(Cpu& c, uint32_t rs, uint32_t address)
{
    Skip(c, 2);
    Charge(c, 2);
    c.WriteField(F, address, Reg(c, rs));
}
template <int F> void MoveFromAbsolute(Cpu& c, uint32_t rd, uint32_t address)
{
    Skip(c, 2);
    Charge(c, 2);
    uint32_t v = c.ReadField(F, address);
    Reg(c, rd) = v;
    LoadFlags(c, v);
}
// Two 32-bit addresses follow the opcode, hence four words to skip. They fill both operand slots,
// and no register takes part.
template <int F> void MoveAbsoluteBoth(Cpu& c, uint32_t source, uint32_t destination)
{
    Skip(c, 4);
    Charge(c, 4);
    c.WriteField(F, destination, c.ReadField(F, source));
}
template <int F> void MoveAbsoluteToPostIncrement(Cpu& c, uint32_t rd, uint32_t address)
{
    Skip(c, 2);
    Charge(c, 2);
    uint32_t v = c.ReadField(F, address);
    uint32_t a = Reg(c, rd);
    Reg(c, rd) = a + c.fields[F].size;
    c.WriteField(F, a, v);
}

// ---- byte moves ----

void WriteByteAt(Cpu& c, uint32_t a, uint32_t v)
{
    if ((a & 7) == 0)
    {
        c.WriteWithSize(Cpu::kWrite8, a, v & 0xFF, 8);
        return;
    }
    // A byte off byte boundaries spans two memory bytes and goes straight to page memory.
    if (a > 0x01407FFF)
        return;
    c.StoreBits(a, v, 8);
    // Below 0x00200000 lies the pixel plane, and the palette plane follows 0x40000 bytes higher,
    // which is 0x200000 in bit addresses. The fill is shifted by the bit offset so that its
    // pattern stays lined up with memory.
    if (!c.shadowWriteDisabled && a < 0x00200000)
        c.StoreBits(a + 0x200000, c.shadowFill[0] >> (a & 7), 8);
}

// Loads sign-extend the byte to 32 bits, so 0x80 arrives as 0xFFFFFF80 with N set. The
// memory-to-memory forms use ReadByte instead, as only eight bits are stored again.
inline uint32_t LoadByte(Cpu& c, uint32_t rd, uint32_t a)
{
    uint32_t v = c.ReadByteSigned(a);
    Reg(c, rd) = v;
    LoadFlags(c, v);
    return v;
}

void MovbToIndirect(Cpu& c, uint32_t rd, uint32_t rs) { WriteByteAt(c, Reg(c, rd), Reg(c, rs)); }
void MovbFromIndirect(Cpu& c, uint32_t rs, uint32_t rd) { LoadByte(c, rd, Reg(c, rs)); }
void MovbIndirectBoth(Cpu& c, uint32_t rs, uint32_t rd) { WriteByteAt(c, Reg(c, rd), c.ReadByte(Reg(c, rs))); }
void MovbToDisplacement(Cpu& c, uint32_t disp, uint32_t op)
{
    Skip(c, 1);
    Charge(c, 1);
    WriteByteAt(c, Reg(c, LowRd(c, op)) + disp, Reg(c, HighRs(c, op)));
}
void MovbFromDisplacement(Cpu& c, uint32_t disp, uint32_t op)
{
    Skip(c, 1);
    Charge(c, 1);
    LoadByte(c, LowRd(c, op), Reg(c, HighRs(c, op)) + disp);
}
void MovbDisplacementBoth(Cpu& c, uint32_t op, uint32_t pair)
{
    Skip(c, 2);
    Charge(c, 2);
    uint32_t source = Reg(c, HighRs(c, op)) + (uint32_t)(int32_t)(int16_t)(pair & 0xFFFF);
    uint32_t destination = Reg(c, LowRd(c, op)) + (uint32_t)(int32_t)(int16_t)(pair >> 16);
    WriteByteAt(c, destination, c.ReadByte(source));
}
void MovbToAbsolute(Cpu& c, uint32_t address, uint32_t rs)
{
    Skip(c, 2);
    Charge(c, 2);
    WriteByteAt(c, address, Reg(c, rs));
}
void MovbFromAbsolute(Cpu& c, uint32_t rd, uint32_t address)
{
    Skip(c, 2);
    Charge(c, 2);
    LoadByte(c, rd, address);
}
void MovbAbsoluteBoth(Cpu& c, uint32_t source, uint32_t destination)
{
    Skip(c, 4);
    Charge(c, 4);
    WriteByteAt(c, destination, c.ReadByte(source));
}

// ---- multiple-register moves ----

// Boards 2 and 3 start the blitter when the program pushes registers into the DMA block.
inline bool StartsBlitFromStack(const Cpu& c, uint32_t rp)
{
    const Tms34010Config& b = c.config;
    if (b.boardType != 2 && b.boardType != 3)
        return false;
    // The pointer is tested before its decrement: at dmaStart + 32 the long about to be pushed
    // covers dmaStart to dmaStart + 31. Board type 3 also accepts addresses that match once the
    // mirror bits are set.
    const uint32_t trigger = b.dmaStart + 32;
    return rp == trigger || (b.boardType == 3 && (rp | b.dmaMirrorBits) == trigger);
}

// Pushes the listed registers downwards from Rp. List bit 15 stands for register 0 and is stored
// first: with Rp = 0x1000 and list 0xC000, register 0 goes to 0xFE0, register 1 to 0xFC0, and Rp
// ends at 0xFC0.
void Mmtm(Cpu& c, uint32_t list, uint32_t op)
{
    Skip(c, 1);
    uint32_t& rp = Reg(c, LowRd(c, op));
    const uint32_t file = op & 0x10;
    // Rp itself keeps any low three bits, while the data goes to whole bytes.
    uint32_t position = rp & ~7u;   // consecutive longs below the byte Rp points at
    int moved = 0;
    for (int bit = 15; bit >= 0; --bit)
    {
        if (!(list & (1u << bit)))
            continue;
        // The last list bit means the stack pointer in either file, so it maps to slot 15 even
        // when the opcode names file B.
        uint32_t index = bit == 0 ? Cpu::kStackRegister : file + (uint32_t)(15 - bit);
        const uint32_t before = rp;
        rp -= 32;
        position -= 32;
        const uint32_t value = c.registers[index];
        if (StartsBlitFromStack(c, before))
        {
            // A register list pushed into the DMA block: the high half is the control write.
            uint32_t control = c.config.dmaStart + 16;
            c.StoreBits(c.config.dmaStart, value & 0xFFFF, 16);
            // The address is passed by reference, so the call may change it. The control word is
            // stored only on a nonzero result, at whatever address control then holds.
            if (c.HandleSpecialWrite(control, value >> 16))
                c.StoreBits(control, value >> 16, 16);
        }
        else
            c.StoreBits(position, value, 32);
        ++moved;
    }
    // The cost grows with the registers moved: three of them charge 1 + 12 = 13.
    Charge(c, 1 + 4 * moved);
}

// Undoes Mmtm by reading upwards from Rp. The list runs the other way round, bit n standing for
// register n, so the highest register comes from the lowest address: list 0x0003 at 0xFC0 loads
// register 1, then register 0 from 0xFE0.
void Mmfm(Cpu& c, uint32_t list, uint32_t op)
{
    Skip(c, 1);
    uint32_t& rp = Reg(c, LowRd(c, op));
    const uint32_t file = op & 0x10;
    uint32_t position = rp & ~7u;
    int moved = 0;
    // The stack pointer sits lowest in memory and must be read first. It is loaded into slots 15
    // and 31, whichever file the opcode names.
    if (list & 0x8000)
    {
        uint32_t v = c.ReadBits(position, 32);
        c.registers[Cpu::kStackRegister] = v;
        c.registers[31] = v;
        rp += 32;
        position += 32;
        ++moved;
    }
    for (int bit = 14; bit >= 0; --bit)
    {
        if (!(list & (1u << bit)))
            continue;
        c.registers[file + (uint32_t)bit] = c.ReadBits(position, 32);
        rp += 32;
        position += 32;
        ++moved;
    }
    Charge(c, 1 + 4 * moved);
}

// Field-move families come in pairs: field 0 at the match, field 1 at the match plus 0x200.
#define FIELD_PAIR(mask, match, handler, decoder) \
    {mask, match, handler<0>, decoder}, {mask, (uint16_t)((match) + 0x200), handler<1>, decoder}

// A row ties a group of opcodes to its handler and decoder; mask 0xFE00 with match 0x4000 covers
// 0x4000 to 0x41FF. The decoder's arguments must follow the handler's parameter order: both
// operands are plain uint32_t, so a swapped pair such as kRs and kRd still compiles and runs with
// the registers exchanged.
const Family kDataFamilies[] = {
    {0xFE00, 0x4000, Add, Decode<kRd, kRs>},
    {0xFE00, 0x4200, Addc, Decode<kRd, kRs>},
    {0xFE00, 0x4400, Sub, Decode<kRd, kRs>},
    {0xFE00, 0x4600, Subb, Decode<kRd, kRs>},
    {0xFE00, 0x4800, Cmp, Decode<kRs, kRd>},
    {0xFE00, 0x5000, And, Decode<kRs, kRd>},
    {0xFE00, 0x5200, Andn, Decode<kRs, kRd>},
    {0xFE00, 0x5400, Or, Decode<kRd, kRs>},
    {0xFE00, 0x5600, Xor, Decode<kRs, kRd>},
    {0xFE00, 0x4A00, BtstRegister, Decode<kRd, kRs>},
    {0xFC00, 0x1C00, BtstConstant, Decode<kRd, k31MinusK>},
    {0xFC00, 0x4C00, MoveRegister, Decode<kRs, kRdMove>},
    {0xFC00, 0x1000, Addk, Decode<kK, kRd>},
    {0xFC00, 0x1400, Subk, Decode<kRd, kK>},
    {0xFC00, 0x1800, Movk, Decode<kRd, kK>},
    {0xFFE0, 0x0B00, AddImmediate<1>, Decode<kRd, kW>},
    {0xFFE0, 0x0B20, AddImmediate<2>, Decode<kRd, kL>},
    {0xFFE0, 0x0B40, CmpImmediate<1>, Decode<kRd, kNotW>},
    {0xFFE0, 0x0B60, CmpImmediate<2>, Decode<kRd, kNotL>},
    {0xFFE0, 0x0B80, AndImmediate, Decode<kRd, kNotL>},
    {0xFFE0, 0x0BA0, OrImmediate, Decode<kRd, kL>},
    {0xFFE0, 0x0BC0, XorImmediate, Decode<kRd, kL>},
    {0xFFE0, 0x0BE0, SubImmediate<1>, Decode<kRd, kNotW>},
    {0xFFE0, 0x0D00, SubImmediate<2>, Decode<kRd, kNotL>},
    {0xFFE0, 0x09C0, MoveImmediate<1>, Decode<kRd, kW>},
    {0xFFE0, 0x09E0, MoveImmediate<2>, Decode<kRd, kL>},
    {0xFFE0, 0x0380, Abs, Decode<kRd>},
    {0xFFE0, 0x03A0, Neg, Decode<kRd>},
    {0xFFE0, 0x03C0, Negb, Decode<kRd>},
    {0xFFE0, 0x03E0, Not, Decode<kRd>},
    {0xFE00, 0x6A00, Lmo, Decode<kRs, kRd>},
    {0xFFE0, 0x0500, Sext<0>, Decode<kRd>},
    {0xFFE0, 0x0700, Sext<1>, Decode<kRd>},
    {0xFFE0, 0x0520, Zext<0>, Decode<kRd>},
    {0xFFE0, 0x0720, Zext<1>, Decode<kRd>},
    {0xFDC0, 0x0540, Setf, Decode<kOpcode>},
    {0xFDE0, 0xD500, Exgf, Decode<kRd, kOpcode200>},

    {0xFC00, 0x2000, SlaK, Decode<kK0, kRd>},
    {0xFE00, 0x6000, SlaR, Decode<kRd, kRs>},
    {0xFC00, 0x2400, SllK, Decode<kK0, kRd>},
    {0xFE00, 0x6200, SllR, Decode<kRd, kRs>},
    {0xFC00, 0x2800, SraK, Decode<k32MinusK, kRd>},
    {0xFE00, 0x6400, SraR, Decode<kRd, kRs>},
    {0xFC00, 0x2C00, SrlK, Decode<k32MinusK, kRd>},
    {0xFE00, 0x6600, SrlR, Decode<kRd, kRs>},
    {0xFC00, 0x3000, RlK, Decode<kRd, kK>},
    {0xFE00, 0x6800, RlR, Decode<kRd, kRs>},

    {0xFE00, 0x5C00, Mpys, Decode<kRd, kOpcode>},
    {0xFE00, 0x5E00, Mpyu, Decode<kRd, kOpcode>},
    {0xFE00, 0x5800, Divs, Decode<kRd, kOpcode>},
    {0xFE00, 0x5A00, Divu, Decode<kRd, kOpcode>},
    {0xFE00, 0x6E00, Modu, Decode<kRd, kRs>},
    {0xFE00, 0x6C00, Mods, Decode<kOpcode>},

    FIELD_PAIR(0xFE00, 0x8000, MoveToIndirect, (Decode<kRd, kRs>)),
    FIELD_PAIR(0xFE00, 0x8400, MoveFromIndirect, (Decode<kRd, kRs>)),
    FIELD_PAIR(0xFE00, 0x8800, MoveIndirectToIndirect, (Decode<kRd, kRs>)),
    FIELD_PAIR(0xFE00, 0x9000, MoveToPostIncrement, (Decode<kRd, kRs>)),
    FIELD_PAIR(0xFE00, 0x9400, MoveFromPostIncrement, (Decode<kRd, kRs>)),
    FIELD_PAIR(0xFE00, 0x9800, MovePostIncrementBoth, (Decode<kRd, kRs>)),
    FIELD_PAIR(0xFE00, 0xA000, MoveToPreDecrement, (Decode<kRd, kRs>)),
    FIELD_PAIR(0xFE00, 0xA400, MoveFromPreDecrement, (Decode<kRd, kRs>)),
    FIELD_PAIR(0xFE00, 0xA800, MovePreDecrementBoth, (Decode<kRd, kRs>)),
    FIELD_PAIR(0xFE00, 0xB000, MoveToDisplacement, (Decode<kOpcode, kW>)),
    FIELD_PAIR(0xFE00, 0xB400, MoveFromDisplacement, (Decode<kOpcode, kW>)),
    FIELD_PAIR(0xFE00, 0xB800, MoveDisplacementBoth, (Decode<kOpcode, kW2>)),
    FIELD_PAIR(0xFE00, 0xD000, MoveDisplacementToPostIncrement, (Decode<kOpcode, kW>)),
    FIELD_PAIR(0xFFE0, 0x0580, MoveToAbsolute, (Decode<kRd, kL>)),
    FIELD_PAIR(0xFFE0, 0x05A0, MoveFromAbsolute, (Decode<kRd, kL>)),
    FIELD_PAIR(0xFFFF, 0x05C0, MoveAbsoluteBoth, Decode<kL2>),
    FIELD_PAIR(0xFFE0, 0xD400, MoveAbsoluteToPostIncrement, (Decode<kRd, kL>)),

    {0xFE00, 0x8C00, MovbToIndirect, Decode<kRd, kRs>},
    {0xFE00, 0x8E00, MovbFromIndirect, Decode<kRs, kRd>},
    {0xFE00, 0x9C00, MovbIndirectBoth, Decode<kRs, kRd>},
    {0xFE00, 0xAC00, MovbToDisplacement, Decode<kW, kOpcode>},
    {0xFE00, 0xAE00, MovbFromDisplacement, Decode<kW, kOpcode>},
    {0xFE00, 0xBC00, MovbDisplacementBoth, Decode<kOpcode, kW2>},
    {0xFFE0, 0x05E0, MovbToAbsolute, Decode<kL, kRd>},
    {0xFFE0, 0x07E0, MovbFromAbsolute, Decode<kRd, kL>},
    {0xFFFF, 0x0340, MovbAbsoluteBoth, Decode<kL2>},

    {0xFFE0, 0x0980, Mmtm, Decode<kList, kOpcode>},
    {0xFFE0, 0x09A0, Mmfm, Decode<kList, kOpcode>},
};
#undef FIELD_PAIR
}

namespace Tms34010
{
void InstallDataFamilies(Tms34010Cpu& cpu)
{
    // The row count is computed from the table, so an added row is installed without further
    // changes.
    InstallFamilies(cpu, kDataFamilies, (int)(sizeof(kDataFamilies) / sizeof(kDataFamilies[0])));
}
}
