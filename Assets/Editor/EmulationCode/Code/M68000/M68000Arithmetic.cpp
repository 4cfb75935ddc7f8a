// Integer instructions: add, subtract, compare, negate, clear, test, logic, multiply, divide,
// and the register forms of ADDX and ABCD.
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Handlers.h"
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Internal.h"

namespace M68000Ops
{
namespace
{
enum class Op
{
    Add,
    Sub,
    And,
    Or,
    Eor
};

template <Op O, int S>
inline uint32_t Apply(M68000Cpu& c, uint32_t s, uint32_t d)
{
    if constexpr (O == Op::Add)
        return AddWithFlags<S>(c, s, d);
    else if constexpr (O == Op::Sub)
        return SubWithFlags<S>(c, s, d);
    else
    {
        uint32_t result = O == Op::And ? (d & s) : O == Op::Or ? (d | s) : (d ^ s);
        result &= SizeMask<S>();
        SetLogicFlags<S>(c, result);
        return result;
    }
}

// Long register destinations cost two cycles more.
template <int S>
inline void ChargeLongRegister(M68000Cpu& c)
{
    // The cycle counter runs down, so an extra cost is a subtraction; for byte and word sizes
    // nothing is charged here.
    if constexpr (S == 4)
        c.cycles -= 2;
}

// <ea>,Dn
template <Op O, int S>
void ToDataReg(M68000Cpu& c)
{
    uint32_t s = ReadOperand<S>(c);
    int n = RegField(c);
    SetDataReg<S>(c, n, Apply<O, S>(c, s, DataReg(c, n)));
    ChargeLongRegister<S>(c);
}

// Dn,<ea> with a memory destination
template <Op O, int S>
void ToMemory(M68000Cpu& c)
{
    // The address is worked out once and used for both the read and the write. Asking for it again
    // would step (An)+ or -(An) twice and fetch a further extension word.
    uint32_t address = OperandAddress<S>(c);
    uint32_t d = ReadAt<S>(c, address);
    WriteAt<S>(c, address, Apply<O, S>(c, DataReg(c, RegField(c)), d));
}

// EOR Dn,Dy: the destination is the EA register.
template <int S>
void EorToDataReg(M68000Cpu& c)
{
    int n = EaReg(c);
    SetDataReg<S>(c, n, Apply<Op::Eor, S>(c, DataReg(c, RegField(c)), DataReg(c, n)));
    ChargeLongRegister<S>(c);
}

template <int S>
void Compare(M68000Cpu& c)
{
    uint32_t s = ReadOperand<S>(c);
    CompareWithFlags<S>(c, s, DataReg(c, RegField(c)));
}

template <int S>
void CompareImmediate(M68000Cpu& c)
{
    // The immediate stands before the destination's extension words in the instruction stream, so
    // it has to be fetched first; in the other order each would be decoded from the other's words.
    uint32_t s = FetchImmediate<S>(c);
    uint32_t d = ReadOperand<S>(c);
    CompareWithFlags<S>(c, s, d);
}

// Each register steps right after its operand is read, so that CMPM (An)+,(An)+ compares two
// neighbouring elements rather than one element with itself.
template <int S>
void CompareMemory(M68000Cpu& c)
{
    int ay = EaReg(c);
    int ax = RegField(c);
    uint32_t s = ReadAt<S>(c, AddrReg(c, ay));
    AddrReg(c, ay) += (S == 1 && ay == 7) ? 2 : S;
    uint32_t d = ReadAt<S>(c, AddrReg(c, ax));
    AddrReg(c, ax) += (S == 1 && ax == 7) ? 2 : S;
    CompareWithFlags<S>(c, s, d);
}

// Works out 0 - d at the operand size. For a byte, 0x01 gives 0xFF with C and X set, while 0x00
// gives 0x00 with both clear.
template <int S>
inline uint32_t Negate(M68000Cpu& c, uint32_t d)
{
    d &= SizeMask<S>();
    uint32_t result = (0u - d) & SizeMask<S>();
    c.flagC = d != 0 ? 1 : 0;
    c.flagX = c.flagC;
    // Only the most negative value overflows, since it has no positive counterpart: the byte 0x80
    // negates to 0x80 again.
    c.flagV = d == SizeMsb<S>() ? 1 : 0;
    SetNZ<S>(c, result);
    return result;
}

template <int S>
void NegMemory(M68000Cpu& c)
{
    uint32_t address = OperandAddress<S>(c);
    WriteAt<S>(c, address, Negate<S>(c, ReadAt<S>(c, address)));
}

template <int S>
void NegDataReg(M68000Cpu& c)
{
    int n = EaReg(c);
    SetDataReg<S>(c, n, Negate<S>(c, DataReg(c, n)));
    ChargeLongRegister<S>(c);
}

template <int S>
void NotMemory(M68000Cpu& c)
{
    uint32_t address = OperandAddress<S>(c);
    uint32_t result = ~ReadAt<S>(c, address) & SizeMask<S>();
    WriteAt<S>(c, address, result);
    SetLogicFlags<S>(c, result);
}

template <int S>
void NotDataReg(M68000Cpu& c)
{
    int n = EaReg(c);
    uint32_t result = ~DataReg(c, n) & SizeMask<S>();
    SetDataReg<S>(c, n, result);
    SetLogicFlags<S>(c, result);
    ChargeLongRegister<S>(c);
}

inline void SetClearFlags(M68000Cpu& c)
{
    c.flagN = 0;
    c.flagZ = 1;
    c.flagV = 0;
    c.flagC = 0;
}

// Memory is written without being read first.
template <int S>
void ClearMemory(M68000Cpu& c)
{
    WriteAt<S>(c, OperandAddress<S>(c), 0);
    SetClearFlags(c);
}

template <int S>
void ClearDataReg(M68000Cpu& c)
{
    SetDataReg<S>(c, EaReg(c), 0);
    SetClearFlags(c);
}

template <int S>
void Test(M68000Cpu& c)
{
    SetLogicFlags<S>(c, ReadOperand<S>(c));
}

inline uint32_t QuickValue(const M68000Cpu& c)
{
    // Bits 9-11 hold the count, and a field of 0 stands for 8, so the range is 1 to 8.
    uint32_t q = (c.opcode >> 9) & 7;
    return q == 0 ? 8 : q;
}

template <Op O, int S>
void QuickMemory(M68000Cpu& c)
{
    uint32_t address = OperandAddress<S>(c);
    uint32_t d = ReadAt<S>(c, address);
    WriteAt<S>(c, address, Apply<O, S>(c, QuickValue(c), d));
}

template <Op O, int S>
void QuickDataReg(M68000Cpu& c)
{
    int n = EaReg(c);
    SetDataReg<S>(c, n, Apply<O, S>(c, QuickValue(c), DataReg(c, n)));
}

// Immediate to memory: the immediate comes first, then the destination address.
template <Op O, int S>
void ImmediateMemory(M68000Cpu& c)
{
    uint32_t s = FetchImmediate<S>(c);
    uint32_t address = OperandAddress<S>(c);
    uint32_t d = ReadAt<S>(c, address);
    WriteAt<S>(c, address, Apply<O, S>(c, s, d));
}

template <Op O, int S>
void ImmediateDataReg(M68000Cpu& c)
{
    uint32_t s = FetchImmediate<S>(c);
    int n = EaReg(c);
    SetDataReg<S>(c, n, Apply<O, S>(c, s, DataReg(c, n)));
    ChargeLongRegister<S>(c);
}

// Takes the X flag as carry-in, so that values longer than a register can be added piece by piece,
// lowest first. For a byte, 0xFF + 0x00 with X set gives 0x00 and sets C and X for the next piece.
template <int S>
void AddX(M68000Cpu& c)
{
    int nx = RegField(c);
    uint32_t s = DataReg(c, EaReg(c)) & SizeMask<S>();
    uint32_t d = DataReg(c, nx) & SizeMask<S>();
    // The sum is kept in 64 bits so that the carry out of a long, bit 32, is still there to be
    // read below.
    uint64_t wide = uint64_t(d) + s + (c.flagX & 1);
    uint32_t result = uint32_t(wide) & SizeMask<S>();
    c.flagC = int32_t((wide >> (S * 8)) & 1);
    c.flagX = c.flagC;
    // Overflow means that both operands have the same sign and the result has the other one. The
    // carry-in counts too: 0x7F + 0x00 with X set gives 0x80 and sets V.
    c.flagV = ((~(s ^ d) & (result ^ d)) & SizeMsb<S>()) ? 1 : 0;
    c.flagN = (result & SizeMsb<S>()) ? 1 : 0;
    // Z is cleared here but never set, so after a chain it tells whether the whole long value was
    // zero, provided the program set Z before the first piece.
    if (result != 0)
        c.flagZ = 0;
    SetDataReg<S>(c, nx, result);
    ChargeLongRegister<S>(c);
}
}  // namespace

// The size goes last in the template arguments, and the entries run byte, word, long: index 0 is
// size 1 and index 2 is size 4.
#define M68000_SIZES(F, ...) {F<__VA_ARGS__, 1>, F<__VA_ARGS__, 2>, F<__VA_ARGS__, 4>}
#define M68000_SIZES1(F) {F<1>, F<2>, F<4>}

const M68000Handler kAddToDataReg[3] = M68000_SIZES(ToDataReg, Op::Add);
const M68000Handler kAddToMemory[3] = M68000_SIZES(ToMemory, Op::Add);
const M68000Handler kSubToDataReg[3] = M68000_SIZES(ToDataReg, Op::Sub);
const M68000Handler kSubToMemory[3] = M68000_SIZES(ToMemory, Op::Sub);
const M68000Handler kAndToDataReg[3] = M68000_SIZES(ToDataReg, Op::And);
const M68000Handler kAndToMemory[3] = M68000_SIZES(ToMemory, Op::And);
const M68000Handler kOrToDataReg[3] = M68000_SIZES(ToDataReg, Op::Or);
const M68000Handler kOrToMemory[3] = M68000_SIZES(ToMemory, Op::Or);
const M68000Handler kEorToMemory[3] = M68000_SIZES(ToMemory, Op::Eor);
const M68000Handler kEorToDataReg[3] = M68000_SIZES1(EorToDataReg);
const M68000Handler kCompare[3] = M68000_SIZES1(Compare);
const M68000Handler kCompareMemory[3] = M68000_SIZES1(CompareMemory);
const M68000Handler kCompareImmediate[3] = M68000_SIZES1(CompareImmediate);
const M68000Handler kNegMemory[3] = M68000_SIZES1(NegMemory);
const M68000Handler kNegDataReg[3] = M68000_SIZES1(NegDataReg);
const M68000Handler kNotMemory[3] = M68000_SIZES1(NotMemory);
const M68000Handler kNotDataReg[3] = M68000_SIZES1(NotDataReg);
const M68000Handler kClearMemory[3] = M68000_SIZES1(ClearMemory);
const M68000Handler kClearDataReg[3] = M68000_SIZES1(ClearDataReg);
const M68000Handler kTest[3] = M68000_SIZES1(Test);
const M68000Handler kAddQuickMemory[3] = M68000_SIZES(QuickMemory, Op::Add);
const M68000Handler kAddQuickDataReg[3] = M68000_SIZES(QuickDataReg, Op::Add);
const M68000Handler kSubQuickMemory[3] = M68000_SIZES(QuickMemory, Op::Sub);
const M68000Handler kSubQuickDataReg[3] = M68000_SIZES(QuickDataReg, Op::Sub);
const M68000Handler kAddX[3] = M68000_SIZES1(AddX);
// The rows run Or, And, Sub, Add, Eor, which is not the order of Op, so an Op value cannot serve
// as the row index. Row 2, column 1 is the word subtract.
const M68000Handler kImmediateMemory[5][3] = {
    M68000_SIZES(ImmediateMemory, Op::Or), M68000_SIZES(ImmediateMemory, Op::And),
    M68000_SIZES(ImmediateMemory, Op::Sub), M68000_SIZES(ImmediateMemory, Op::Add),
    M68000_SIZES(ImmediateMemory, Op::Eor)};
const M68000Handler kImmediateDataReg[5][3] = {
    M68000_SIZES(ImmediateDataReg, Op::Or), M68000_SIZES(ImmediateDataReg, Op::And),
    M68000_SIZES(ImmediateDataReg, Op::Sub), M68000_SIZES(ImmediateDataReg, Op::Add),
    M68000_SIZES(ImmediateDataReg, Op::Eor)};

#undef M68000_SIZES
#undef M68000_SIZES1

// Address-register destinations use the whole register and leave the flags alone.
void AddQuickAddrWord(M68000Cpu& c) { AddrReg(c, EaReg(c)) += QuickValue(c); }
void AddQuickAddrLong(M68000Cpu& c) { AddrReg(c, EaReg(c)) += QuickValue(c); }
void SubQuickAddrWord(M68000Cpu& c) { AddrReg(c, EaReg(c)) -= QuickValue(c); }
void SubQuickAddrLong(M68000Cpu& c) { AddrReg(c, EaReg(c)) -= QuickValue(c); }

void AddaWord(M68000Cpu& c)
{
    // The word is sign-extended to the full register, so 0xFFFF takes 1 away. The operand is
    // evaluated before the register is added to, so with (A0)+ as source and A0 as destination the
    // stepped A0 is used.
    AddrReg(c, RegField(c)) += SignExtend<2>(ReadOperand<2>(c));
    c.cycles -= 4;
}

void AddaLong(M68000Cpu& c)
{
    AddrReg(c, RegField(c)) += ReadOperand<4>(c);
    c.cycles -= 2;
}

void SubaWord(M68000Cpu& c)
{
    AddrReg(c, RegField(c)) -= SignExtend<2>(ReadOperand<2>(c));
    c.cycles -= 4;
}

void SubaLong(M68000Cpu& c)
{
    AddrReg(c, RegField(c)) -= ReadOperand<4>(c);
    c.cycles -= 2;
}

void CmpaWord(M68000Cpu& c)
{
    // A word source is widened first because the comparison covers all 32 bits of the address
    // register: 0x8000 is compared as 0xFFFF8000.
    uint32_t s = SignExtend<2>(ReadOperand<2>(c));
    CompareWithFlags<4>(c, s, AddrReg(c, RegField(c)));
}

void CmpaLong(M68000Cpu& c)
{
    uint32_t s = ReadOperand<4>(c);
    CompareWithFlags<4>(c, s, AddrReg(c, RegField(c)));
}

void Mulu(M68000Cpu& c)
{
    uint32_t s = ReadOperand<2>(c);
    uint32_t& dn = DataReg(c, RegField(c));
    // Only the low word of Dn is a factor, but the product replaces all 32 bits. The largest,
    // 0xFFFF * 0xFFFF = 0xFFFE0001, still fits.
    dn = (dn & 0xFFFF) * s;
    SetLogicFlags<4>(c, dn);
    c.cycles -= 36;
}

void Muls(M68000Cpu& c)
{
    int32_t s = int16_t(ReadOperand<2>(c));
    uint32_t& dn = DataReg(c, RegField(c));
    dn = uint32_t(int32_t(int16_t(dn)) * s);
    SetLogicFlags<4>(c, dn);
    c.cycles -= 38;
}

namespace
{
// Division by zero takes the chip's divide-by-zero exception (vector 5) with the address of
// the next instruction on the stack.
constexpr uint32_t kDivideByZeroVector = 0x14;

// Packs the remainder above the quotient. N comes from bit 15 of the quotient, not from bit 31 of
// dn: 0x00010005 / 2 has quotient 0x8002 and remainder 1, which gives 0x00018002 with N set.
inline void StoreQuotient(M68000Cpu& c, uint32_t& dn, uint32_t quotient, uint32_t remainder)
{
    dn = (remainder << 16) | (quotient & 0xFFFF);
    c.flagN = (quotient & 0x8000) ? 1 : 0;
    c.flagZ = (quotient & 0xFFFF) == 0 ? 1 : 0;
    c.flagV = 0;
    c.flagC = 0;
}

// On overflow the register stays and N and Z keep their values.
inline void SetDivideOverflow(M68000Cpu& c)
{
    c.flagV = 1;
    c.flagC = 0;
}
}  // namespace

void Divu(M68000Cpu& c)
{
    uint32_t s = ReadOperand<2>(c);
    if (s == 0)
    {
        // The operand has been read by now, so pc is already past its extension words. Dn keeps
        // its value, and the division cycles below are not charged.
        c.TakeException(kDivideByZeroVector, c.pc);
        return;
    }
    c.cycles -= 104;
    uint32_t& dn = DataReg(c, RegField(c));
    uint32_t quotient = dn / s;
    if (quotient > 0xFFFF)
    {
        SetDivideOverflow(c);
        return;
    }
    StoreQuotient(c, dn, quotient, dn % s);
}

void Divs(M68000Cpu& c)
{
    int64_t s = int16_t(ReadOperand<2>(c));
    if (s == 0)
    {
        c.TakeException(kDivideByZeroVector, c.pc);
        return;
    }
    c.cycles -= 118;
    uint32_t& dn = DataReg(c, RegField(c));
    // 64-bit arithmetic keeps 0x80000000 / -1 defined: the quotient 2147483648 is then caught by
    // the range check, whereas a 32-bit division would overflow, which C++ leaves undefined.
    int64_t dividend = int32_t(dn);
    int64_t quotient = dividend / s;
    if (quotient < -32768 || quotient > 32767)
    {
        SetDivideOverflow(c);
        return;
    }
    // C++ division truncates toward zero and the remainder takes the dividend's sign, as DIVS
    // does: -7 / 2 stores quotient 0xFFFD and remainder 0xFFFF.
    StoreQuotient(c, dn, uint32_t(quotient), uint32_t(dividend % s));
}

// Decimal add of the low bytes with X; the upper bytes of both registers take no part.
void Abcd(M68000Cpu& c)
{
    int nx = RegField(c);
    uint32_t dx = DataReg(c, nx) & 0xFF;
    uint32_t dy = DataReg(c, EaReg(c)) & 0xFF;
    uint32_t x = c.flagX & 1;
    uint32_t sum = dx + dy;
    // The low digit is corrected first, with X counted in: 9 + 0 with X set passes 9, so 6 is
    // added and the carry moves into the high digit.
    if ((dx & 0xF) + (dy & 0xF) + x > 9)
        sum += 6;
    sum += x;
    int carry = 0;
    // A high digit above 9 becomes the decimal carry: 0x99 + 0x01 is corrected to 0xA0, which
    // leaves 0x00 with C and X set.
    if (sum > 0x9F)
    {
        sum -= 0xA0;
        carry = 1;
    }
    c.flagX = carry;
    c.flagC = carry;
    // As in AddX, Z is cleared but not set, so it covers a whole chain of bytes.
    if ((sum & 0xFF) != 0)
        c.flagZ = 0;
    SetDataReg<1>(c, nx, sum);
    c.cycles -= 2;
}

void TestByteAbsoluteLong(M68000Cpu& c)
{
    SetLogicFlags<1>(c, c.Read8(c.FetchLong()));
}
}  // namespace M68000Ops
