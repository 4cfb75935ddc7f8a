// The PDP-11 instruction subset the Kovix program uses, as handlers indexed by the whole
// instruction word. Condition codes follow the PDP-11 definitions; traps do not exist on
// this core, so trap-raising and reserved words are one-word no-ops.

#include <type_traits>

#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11SoundPort.h"

namespace
{
using u16 = uint16_t;

// Must stay equal to kSoundAnswer in T11Cpu.cpp, which fills the same byte on a sound reset.
constexpr u16 kSoundAnswerAddress = 0x1C00;
// The one-word TST at 0x8154 in the game program doubles as a window switch by R0.
constexpr u16 kWindowTstPcAfter = 0x8156;

// ---------------------------------------------------------------------------------------
// Operand addressing

enum class Access : uint8_t
{
    Mapped,     // through the memory map: registers, window triggers, ROM protection
    Stack,      // through SP: straight to the page, reads and writes
    Immediate,  // the word in the instruction stream: read straight, written through the map
};

// A resolved memory operand. Read-modify-write handlers resolve once and use the same Ea for both
// accesses, because resolving again would repeat the register step or fetch another index word.
struct Ea
{
    uint32_t address;
    Access access;
};

// Pointers fetched through SP bypass the window triggers, as other stack reads do; the rest go
// through Read16 and may switch the window.
inline u16 ReadPointer(T11Cpu& c, int reg, uint32_t address)
{
    return reg == 6 ? c.ReadDirect16(address) : c.Read16(address);
}

// Effective address of a memory operand (mode 1-7). `step` is the autoincrement and
// autodecrement amount for R0-R5; SP and PC always step by 2.
inline Ea Resolve(T11Cpu& c, int spec, int step)
{
    // Mode 0 must be handled by the caller: here it would fall into the default case and consume
    // an index word as mode 7 does.
    int mode = (spec >> 3) & 7;
    int reg = spec & 7;
    // Byte operations pass a step of 1, but SP and PC have to stay on word boundaries.
    if (reg >= 6)
        step = 2;
    Access viaReg = reg == 6 ? Access::Stack : Access::Mapped;
    switch (mode)
    {
    case 1:
        return {c.r[reg], viaReg};
    case 2:
    {
        u16 address = c.r[reg];
        c.r[reg] = static_cast<u16>(c.r[reg] + step);
        // With PC as the register, the operand is the word after the opcode, and the increment has
        // already moved PC past it.
        return {address, reg == 7 ? Access::Immediate : viaReg};
    }
    case 3:
    {
        u16 pointer = c.r[reg];
        c.r[reg] = static_cast<u16>(c.r[reg] + 2);
        // With PC this is the absolute form: the address itself lies in the instruction stream.
        // Whatever register supplied the pointer, the operand it leads to is accessed through the
        // memory map.
        u16 address = reg == 7 ? c.ReadDirect16(pointer) : ReadPointer(c, reg, pointer);
        return {address, Access::Mapped};
    }
    case 4:
        c.r[reg] = static_cast<u16>(c.r[reg] - step);
        return {c.r[reg], viaReg};
    case 5:
        c.r[reg] = static_cast<u16>(c.r[reg] - 2);
        return {ReadPointer(c, reg, c.r[reg]), Access::Mapped};
    case 6:
    {
        // The fetch must come before the register is read, since PC-relative operands count from
        // after the index word. With the opcode at 0x8000 and an index of 0x0010, PC is 0x8004 and
        // the address 0x8014.
        u16 index = c.FetchWord();
        return {static_cast<u16>(c.r[reg] + index), viaReg};
    }
    default:  // 7
    {
        u16 index = c.FetchWord();
        u16 pointer = static_cast<u16>(c.r[reg] + index);
        return {ReadPointer(c, reg, pointer), Access::Mapped};
    }
    }
}

inline u16 ReadWord(T11Cpu& c, const Ea& ea)
{
    return ea.access == Access::Mapped ? c.Read16(ea.address) : c.ReadDirect16(ea.address);
}

inline uint8_t ReadByte(T11Cpu& c, const Ea& ea)
{
    // Read8 has no trigger check, so all access kinds can share it and a byte read never switches
    // the window.
    return c.Read8(ea.address);
}

inline void WriteWord(T11Cpu& c, const Ea& ea, u16 value)
{
    // Immediate operands go through the map on writing, so a write to an operand word in ROM is
    // ignored instead of altering the image.
    if (ea.access == Access::Stack)
        c.WriteDirect16(ea.address, value);
    else
        c.Write16(ea.address, value);
}

inline void WriteByte(T11Cpu& c, const Ea& ea, uint8_t value)
{
    if (ea.access == Access::Stack)
        c.WriteDirect8(ea.address, value);
    else
        c.Write8(ea.address, value);
}

inline u16 ReadOperandWord(T11Cpu& c, int spec)
{
    // Octal 070 masks the three mode bits; zero means the register itself is the operand.
    if ((spec & 070) == 0)
        return c.r[spec & 7];
    return ReadWord(c, Resolve(c, spec, 2));
}

inline uint8_t ReadOperandByte(T11Cpu& c, int spec)
{
    if ((spec & 070) == 0)
        return static_cast<uint8_t>(c.r[spec & 7]);
    return ReadByte(c, Resolve(c, spec, 1));
}

inline void SetNZ16(T11Cpu& c, u16 v)
{
    c.flagN = v >> 15;
    c.flagZ = v == 0;
}

inline void SetNZ8(T11Cpu& c, uint8_t v)
{
    c.flagN = v >> 7;
    c.flagZ = v == 0;
}

// ---------------------------------------------------------------------------------------
// Operations. Each computes its result and sets the flags the PDP-11 defines for it.
// W is the operand width: uint16_t or uint8_t.

template <class W>
struct Width;
template <>
struct Width<uint16_t>
{
    static constexpr uint32_t kSign = 0x8000;
    static constexpr uint32_t kMask = 0xFFFF;
    static constexpr int kBits = 16;
};
template <>
struct Width<uint8_t>
{
    static constexpr uint32_t kSign = 0x80;
    static constexpr uint32_t kMask = 0xFF;
    static constexpr int kBits = 8;
};

template <class W>
inline void SetNZ(T11Cpu& c, uint32_t v)
{
    // Reduces each flag to 0 or 1, which PackedPsw and the signed branches depend on.
    c.flagN = (v & Width<W>::kSign) != 0;
    c.flagZ = (v & Width<W>::kMask) == 0;
}

// Double-operand operations: Apply(cpu, src, dst) returns the result.
struct OpMov
{
    // Not reading the destination matters beyond speed: a word read at a trigger address would
    // switch the window. C is left as it was.
    static constexpr bool kReadsDst = false, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t src, uint32_t)
    {
        SetNZ<W>(c, src);
        c.flagV = 0;
        return src;
    }
};
struct OpCmp
{
    // With kWrites false the handlers skip the store, so a compare against an I/O register cannot
    // set off its write action.
    static constexpr bool kReadsDst = true, kWrites = false;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t src, uint32_t dst)
    {
        uint32_t result = (src - dst) & Width<W>::kMask;
        SetNZ<W>(c, result);
        // The order is source minus destination, the opposite of SUB. Overflow needs operands of
        // different sign and a result with the destination's sign. Byte 0x80 against 0x01 gives
        // 0x7F with V set and N clear, so BLT sees -128 as less than 1.
        c.flagV = (((src ^ dst) & (~dst ^ result)) & Width<W>::kSign) != 0;
        c.flagC = src < dst;
        return dst;
    }
};
struct OpBit
{
    static constexpr bool kReadsDst = true, kWrites = false;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t src, uint32_t dst)
    {
        SetNZ<W>(c, src & dst);
        c.flagV = 0;
        return dst;
    }
};
struct OpBic
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t src, uint32_t dst)
    {
        // Source bits that are set clear the same destination bits: source 0x0F and destination
        // 0x3C leave 0x30. C is not touched.
        uint32_t result = dst & ~src & Width<W>::kMask;
        SetNZ<W>(c, result);
        c.flagV = 0;
        return result;
    }
};
struct OpBis
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t src, uint32_t dst)
    {
        uint32_t result = (dst | src) & Width<W>::kMask;
        SetNZ<W>(c, result);
        c.flagV = 0;
        return result;
    }
};
struct OpAdd
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t src, uint32_t dst)
    {
        uint32_t sum = src + dst;
        uint32_t result = sum & 0xFFFF;
        SetNZ16(c, static_cast<u16>(result));
        // Overflow means both operands share a sign that the result lacks: 1 + 0x7FFF gives 0x8000
        // with V set and C clear.
        c.flagV = (((~(src ^ dst)) & (src ^ result)) & 0x8000) != 0;
        c.flagC = sum > 0xFFFF;
        return result;
    }
};
struct OpSub
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t src, uint32_t dst)
    {
        // Always 16 bits wide whatever W is; the table installs it in word handlers only.
        uint32_t result = (dst - src) & 0xFFFF;
        SetNZ16(c, static_cast<u16>(result));
        c.flagV = (((src ^ dst) & (~src ^ result)) & 0x8000) != 0;
        // C is a borrow: 1 minus 2 leaves 0xFFFF with C set.
        c.flagC = dst < src;
        return result;
    }
};
struct OpXor
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t src, uint32_t dst)
    {
        uint32_t result = (dst ^ src) & 0xFFFF;
        SetNZ16(c, static_cast<u16>(result));
        c.flagV = 0;
        return result;
    }
};

// Single-operand operations: Apply(cpu, dst) returns the result.
struct OpClr
{
    static constexpr bool kReadsDst = false, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t)
    {
        // The flags are fixed because the result is known. Skipping the read of the old value also
        // avoids a window switch when the destination is a trigger address.
        c.flagN = 0;
        c.flagZ = 1;
        c.flagV = 0;
        c.flagC = 0;
        return 0;
    }
};
struct OpCom
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        uint32_t result = ~dst & Width<W>::kMask;
        SetNZ<W>(c, result);
        c.flagV = 0;
        c.flagC = 1;
        return result;
    }
};
struct OpInc
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        uint32_t result = (dst + 1) & Width<W>::kMask;
        SetNZ<W>(c, result);
        // Only the step from the largest positive value overflows, such as 0x7FFF to 0x8000. C is
        // left alone, so a loop counter can be stepped in the middle of multi-word arithmetic.
        c.flagV = result == Width<W>::kSign;
        return result;
    }
};
struct OpDec
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        uint32_t result = (dst - 1) & Width<W>::kMask;
        SetNZ<W>(c, result);
        // The old value is tested here: 0x8000 down to 0x7FFF is the one overflowing step. C is
        // preserved.
        c.flagV = dst == Width<W>::kSign;
        return result;
    }
};
struct OpNeg
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        uint32_t result = (0u - dst) & Width<W>::kMask;
        SetNZ<W>(c, result);
        // The most negative value is its own negation, so 0x8000 stays 0x8000 with V set. C is
        // clear only for zero.
        c.flagV = result == Width<W>::kSign;
        c.flagC = result != 0;
        return result;
    }
};
struct OpAdc
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        // Saved first, because flagC is overwritten below and both V and C depend on the incoming
        // carry.
        uint32_t carry = c.flagC;
        uint32_t result = (dst + carry) & Width<W>::kMask;
        SetNZ<W>(c, result);
        c.flagV = dst == Width<W>::kSign - 1 && carry;
        // A carry leaves only when the value was all ones: 0xFFFF with C set becomes 0 with C
        // still set. With C clear on entry the value is unchanged and both V and C end clear.
        c.flagC = dst == Width<W>::kMask && carry;
        return result;
    }
};
struct OpSbc
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        uint32_t carry = c.flagC;
        uint32_t result = (dst - carry) & Width<W>::kMask;
        SetNZ<W>(c, result);
        // V only for a real overflow: the most negative value with a carry to subtract. With C clear
        // nothing is subtracted and the value stands unchanged (ADC pairs V with C the same way).
        c.flagV = dst == Width<W>::kSign && carry;
        // A further borrow arises only from zero: 0 with C set becomes 0xFFFF and keeps C set for
        // the next higher word.
        c.flagC = dst == 0 && carry;
        return result;
    }
};
struct OpTst
{
    static constexpr bool kReadsDst = true, kWrites = false;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        SetNZ<W>(c, dst);
        c.flagV = 0;
        c.flagC = 0;
        return dst;
    }
};
struct OpRor
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        // The old C enters at the top before the next line replaces it with the bit shifted out.
        // Byte 0x01 with C set becomes 0x80, again with C set.
        uint32_t result = (dst >> 1) | (c.flagC ? Width<W>::kSign : 0);
        c.flagC = dst & 1;
        SetNZ<W>(c, result);
        // V is the exclusive or of the new N and C, so both must be final before this line; the
        // other shifts and rotates follow the same order.
        c.flagV = c.flagN ^ c.flagC;
        return result;
    }
};
struct OpRol
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        uint32_t result = ((dst << 1) | static_cast<uint32_t>(c.flagC)) & Width<W>::kMask;
        // Tested on the old value, because the mask has already removed the outgoing top bit from
        // the result. Byte 0x81 with C clear gives 0x02 with C and V set.
        c.flagC = (dst & Width<W>::kSign) != 0;
        SetNZ<W>(c, result);
        c.flagV = c.flagN ^ c.flagC;
        return result;
    }
};
struct OpAsr
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        // The sign bit is copied back in, so the shift halves a signed value, rounding down: byte
        // 0x81 (-127) becomes 0xC0 (-64) with C set.
        uint32_t result = (dst >> 1) | (dst & Width<W>::kSign);
        c.flagC = dst & 1;
        SetNZ<W>(c, result);
        c.flagV = c.flagN ^ c.flagC;
        return result;
    }
};
struct OpAsl
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        // Byte 0x40 becomes 0x80 with C clear and N set, so V reports that the sign changed.
        uint32_t result = (dst << 1) & Width<W>::kMask;
        c.flagC = (dst & Width<W>::kSign) != 0;
        SetNZ<W>(c, result);
        c.flagV = c.flagN ^ c.flagC;
        return result;
    }
};
struct OpSwab
{
    static constexpr bool kReadsDst = true, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t dst)
    {
        uint32_t result = ((dst >> 8) | (dst << 8)) & 0xFFFF;
        // Flags come from the low byte of the swapped word only: 0x1200 becomes 0x0012, and N and
        // Z describe 0x12.
        SetNZ8(c, static_cast<uint8_t>(result));
        c.flagV = 0;
        c.flagC = 0;
        return result;
    }
};
struct OpSxt
{
    static constexpr bool kReadsDst = false, kWrites = true;
    template <class W>
    static uint32_t Apply(T11Cpu& c, uint32_t)
    {
        // N is the input here and stays unchanged; the word is filled with it, giving 0xFFFF or 0,
        // and Z follows from that.
        c.flagZ = !c.flagN;
        c.flagV = 0;
        return c.flagN ? 0xFFFF : 0;
    }
};

// ---------------------------------------------------------------------------------------
// Handler shapes. `Reg` marks the register-destination form, installed separately so the
// common register case needs no address computation.

template <class Op, bool Reg>
void DoubleWord(T11Cpu& c)
{
    int srcSpec = (c.opcode >> 6) & 077;
    int dstSpec = c.opcode & 077;
    // The source is resolved completely before the destination, so an autoincrement in the source
    // is already visible when the destination uses the same register.
    uint32_t src = ReadOperandWord(c, srcSpec);
    if (Reg || (dstSpec & 070) == 0)
    {
        u16& reg = c.r[dstSpec & 7];
        uint32_t result = Op::template Apply<u16>(c, src, reg);
        if (Op::kWrites)
            reg = static_cast<u16>(result);
        return;
    }
    Ea ea = Resolve(c, dstSpec, 2);
    // Read and write share one Ea, which keeps the register stepping to a single time per
    // instruction.
    uint32_t dst = Op::kReadsDst ? ReadWord(c, ea) : 0;
    uint32_t result = Op::template Apply<u16>(c, src, dst);
    if (Op::kWrites)
        WriteWord(c, ea, static_cast<u16>(result));
}

template <class Op, bool Reg>
void DoubleByte(T11Cpu& c)
{
    int srcSpec = (c.opcode >> 6) & 077;
    int dstSpec = c.opcode & 077;
    uint32_t src = ReadOperandByte(c, srcSpec);
    if (Reg || (dstSpec & 070) == 0)
    {
        u16& reg = c.r[dstSpec & 7];
        uint32_t result = Op::template Apply<uint8_t>(c, src, reg & 0xFF);
        if (Op::kWrites)
        {
            // MOVB into a register is the exception that fills the whole word by sign extension:
            // 0x80 arrives as 0xFF80. Other byte operations keep the register's high byte.
            if constexpr (std::is_same_v<Op, OpMov>)
                reg = static_cast<u16>(static_cast<int16_t>(static_cast<int8_t>(result)));
            else
                reg = static_cast<u16>((reg & 0xFF00) | (result & 0xFF));
        }
        return;
    }
    // The step of 1 applies to R0-R5 only; Resolve raises it to 2 for SP and PC.
    Ea ea = Resolve(c, dstSpec, 1);
    uint32_t dst = Op::kReadsDst ? ReadByte(c, ea) : 0;
    uint32_t result = Op::template Apply<uint8_t>(c, src, dst);
    if (Op::kWrites)
        WriteByte(c, ea, static_cast<uint8_t>(result));
}

// XOR R,DD: the source is always a register.
template <bool Reg>
void XorHandler(T11Cpu& c)
{
    // Captured before the destination is resolved, so in XOR R1,(R1)+ the old R1 is the source
    // value.
    uint32_t src = c.r[(c.opcode >> 6) & 7];
    int dstSpec = c.opcode & 077;
    if (Reg || (dstSpec & 070) == 0)
    {
        u16& reg = c.r[dstSpec & 7];
        reg = static_cast<u16>(OpXor::Apply<u16>(c, src, reg));
        return;
    }
    Ea ea = Resolve(c, dstSpec, 2);
    WriteWord(c, ea, static_cast<u16>(OpXor::Apply<u16>(c, src, ReadWord(c, ea))));
}

template <class Op, bool Reg>
void SingleWord(T11Cpu& c)
{
    int dstSpec = c.opcode & 077;
    if (Reg || (dstSpec & 070) == 0)
    {
        u16& reg = c.r[dstSpec & 7];
        // The operation sees the register by value; the write-back is skipped for TST, which only
        // sets flags.
        uint32_t result = Op::template Apply<u16>(c, reg);
        if (Op::kWrites)
            reg = static_cast<u16>(result);
        return;
    }
    Ea ea = Resolve(c, dstSpec, 2);
    uint32_t dst = Op::kReadsDst ? ReadWord(c, ea) : 0;
    uint32_t result = Op::template Apply<u16>(c, dst);
    if (Op::kWrites)
        WriteWord(c, ea, static_cast<u16>(result));
}

template <class Op, bool Reg>
void SingleByte(T11Cpu& c)
{
    int dstSpec = c.opcode & 077;
    if (Reg || (dstSpec & 070) == 0)
    {
        u16& reg = c.r[dstSpec & 7];
        uint32_t result = Op::template Apply<uint8_t>(c, reg & 0xFF);
        // Byte results replace only the low half, so CLRB on 0x1234 leaves 0x1200.
        if (Op::kWrites)
            reg = static_cast<u16>((reg & 0xFF00) | (result & 0xFF));
        return;
    }
    Ea ea = Resolve(c, dstSpec, 1);
    uint32_t dst = Op::kReadsDst ? ReadByte(c, ea) : 0;
    uint32_t result = Op::template Apply<uint8_t>(c, dst);
    if (Op::kWrites)
        WriteByte(c, ea, static_cast<uint8_t>(result));
}

// TST of a memory word; the game's one-word TST at 0x8154 also switches the window by R0.
void TstMemory(T11Cpu& c)
{
    int dstSpec = c.opcode & 077;
    Ea ea = Resolve(c, dstSpec, 2);
    OpTst::Apply<u16>(c, ReadWord(c, ea));
    // After the one-word form PC is two past the opcode at 0x8154. The absolute form takes two
    // words, so one starting at 0x8152 ends at the same PC and must be excluded.
    if (dstSpec != 037 && c.r[7] == kWindowTstPcAfter)
        c.SelectPagedBank(c.r[0]);
}

// BISB @#addr,R: reading the sound board's answer byte fetches it from the board first.
void BisbAbsoluteToRegister(T11Cpu& c)
{
    // The opcode is fixed as absolute source and register destination, so the word after it is the
    // address and no operand decoding is needed.
    u16 address = c.FetchWord();
    // The fresh answer has to be in low memory before Read8 below picks it up. Without a sound
    // port the byte already stored there is used.
    if (address == kSoundAnswerAddress && c.soundPort)
        c.LowMemory()[kSoundAnswerAddress] = c.soundPort->ReadByte();
    u16& reg = c.r[c.opcode & 7];
    uint32_t result = OpBis::Apply<uint8_t>(c, c.Read8(address), reg & 0xFF);
    reg = static_cast<u16>((reg & 0xFF00) | result);
}

// ---------------------------------------------------------------------------------------
// Program control

void NoOp(T11Cpu&)
{
}

inline void BranchBy(T11Cpu& c)
{
    // The offset is a signed count of words from the instruction after the branch. An offset byte
    // of 0xFF moves PC back 2, onto the branch itself.
    c.r[7] = static_cast<u16>(c.r[7] + 2 * static_cast<int8_t>(c.opcode & 0xFF));
}

// Kind is the high byte of the opcode. The signed conditions compare N with V, the unsigned ones
// use C and Z, and the flags themselves are left unchanged.
template <int Kind>
void Branch(T11Cpu& c)
{
    bool taken;
    switch (Kind)
    {
    case 0x01: taken = true; break;                                        // BR
    case 0x02: taken = !c.flagZ; break;                                    // BNE
    case 0x03: taken = c.flagZ; break;                                     // BEQ
    case 0x04: taken = c.flagN == c.flagV; break;                          // BGE
    case 0x05: taken = c.flagN != c.flagV; break;                          // BLT
    case 0x06: taken = !c.flagZ && c.flagN == c.flagV; break;              // BGT
    case 0x07: taken = c.flagZ || c.flagN != c.flagV; break;               // BLE
    case 0x80: taken = !c.flagN; break;                                    // BPL
    case 0x81: taken = c.flagN; break;                                     // BMI
    case 0x82: taken = !c.flagC && !c.flagZ; break;                        // BHI
    case 0x83: taken = c.flagC || c.flagZ; break;                          // BLOS
    case 0x84: taken = !c.flagV; break;                                    // BVC
    case 0x85: taken = c.flagV; break;                                     // BVS
    case 0x86: taken = !c.flagC; break;                                    // BCC
    default: taken = c.flagC; break;                                       // BCS
    }
    if (taken)
        BranchBy(c);
}

void Jsr(T11Cpu& c)
{
    int link = (c.opcode >> 6) & 7;
    int dstSpec = c.opcode & 077;
    // A register destination jumps to the value held in that register.
    u16 target = (dstSpec & 070) == 0 ? c.r[dstSpec & 7] : static_cast<u16>(Resolve(c, dstSpec, 2).address);
    // The target must be worked out before this push, since resolving may step SP or read the link
    // register, and it moves PC past any index word. A two-word JSR PC,@#0x9000 at 0x8000
    // therefore pushes 0x8004 and continues at 0x9000.
    c.Push(c.r[link]);
    c.r[link] = c.r[7];
    c.r[7] = target;
}

void Rts(T11Cpu& c)
{
    int reg = c.opcode & 7;
    // PC takes the link before the link is restored. When the link register is PC itself, the
    // first line changes nothing and the pop supplies the return address.
    c.r[7] = c.r[reg];
    c.r[reg] = c.Pop();
}

void Jmp(T11Cpu& c)
{
    // The effective address itself becomes PC; nothing is read from it. The table keeps the
    // register form away from here, because Resolve has no mode 0.
    c.r[7] = static_cast<u16>(Resolve(c, c.opcode & 077, 2).address);
}

void Rti(T11Cpu& c)
{
    // PC must be restored first: SetPsw may take a waiting interrupt at once, and that pushes the
    // current PC as its return address.
    c.r[7] = c.Pop();
    c.SetPsw(c.Pop());
}

void Sob(T11Cpu& c)
{
    u16& reg = c.r[(c.opcode >> 6) & 7];
    reg = static_cast<u16>(reg - 1);
    // The branch only goes backwards, by up to 63 words, and no flags change. A count of 3 runs
    // the body three times, while a count of 0 wraps to 0xFFFF and runs it 65536 times.
    if (reg != 0)
        c.r[7] = static_cast<u16>(c.r[7] - 2 * (c.opcode & 077));
}

void ClearFlags(T11Cpu& c)
{
    // The low four opcode bits select the flags, in the order they hold in the PSW, and several
    // can be changed at once. Only the flag fields change; psw catches up when PackedPsw is next
    // used.
    if (c.opcode & 1) c.flagC = 0;
    if (c.opcode & 2) c.flagV = 0;
    if (c.opcode & 4) c.flagZ = 0;
    if (c.opcode & 8) c.flagN = 0;
}

void SetFlags(T11Cpu& c)
{
    if (c.opcode & 1) c.flagC = 1;
    if (c.opcode & 2) c.flagV = 1;
    if (c.opcode & 4) c.flagZ = 1;
    if (c.opcode & 8) c.flagN = 1;
}

// MFPS: the PSW's low byte, refreshed from the flags, to a byte destination; a register
// destination receives it sign-extended.
template <bool Reg>
void Mfps(T11Cpu& c)
{
    c.psw = c.PackedPsw();
    // Taken before the flags are updated below, so the program receives the state that held before
    // this instruction. With priority 7 and all flags clear, a register gets 0xFFE0 and N becomes
    // set.
    uint8_t value = static_cast<uint8_t>(c.psw);
    int dstSpec = c.opcode & 077;
    if (!Reg && (dstSpec & 070) != 0)
    {
        Ea ea = Resolve(c, dstSpec, 1);
        WriteByte(c, ea, value);
    }
    else
        c.r[dstSpec & 7] = static_cast<u16>(static_cast<int16_t>(static_cast<int8_t>(value)));
    SetNZ8(c, value);
    c.flagV = 0;
}

// MTPS: a byte instruction; only the PSW's low byte is loaded, then pending interrupts
// are looked at again.
template <bool Reg>
void Mtps(T11Cpu& c)
{
    uint8_t value = ReadOperandByte(c, c.opcode & 077);
    // SetPsw splits the new low bits into the flag fields. If the priority drops, a waiting
    // interrupt is taken inside this call, returning to the instruction after this one.
    c.SetPsw((c.psw & 0xFF00) | value);
}

// ---------------------------------------------------------------------------------------
// The table: each row installs its handler at every opcode with (opcode & mask) == match,
// in order, later rows replacing earlier ones. Everything not installed is a no-op.

struct Row
{
    // A match value must have no bits outside its mask, or the row would select no opcode at all.
    u16 mask;
    u16 match;
    T11Handler handler;
};

// Order matters: a general row comes first and its register row, whose mask also tests the
// destination mode bits, then overrides part of it. Likewise 0x00A0 goes from ClearFlags to NoOp,
// and the last row takes 0xD7C0-0xD7C7 from BISB. Moving a general row below its special case
// would undo the special case.
const Row kRows[] = {
    // 1: ADD, SUB
    {0xF000, 0x6000, DoubleWord<OpAdd, false>},
    {0xF038, 0x6000, DoubleWord<OpAdd, true>},
    {0xF000, 0xE000, DoubleWord<OpSub, false>},
    {0xF038, 0xE000, DoubleWord<OpSub, true>},
    // 2, 3: branches
    {0xFF00, 0x0100, Branch<0x01>},
    {0xFF00, 0x0200, Branch<0x02>},
    {0xFF00, 0x0300, Branch<0x03>},
    {0xFF00, 0x0400, Branch<0x04>},
    {0xFF00, 0x0500, Branch<0x05>},
    {0xFF00, 0x0600, Branch<0x06>},
    {0xFF00, 0x0700, Branch<0x07>},
    {0xFF00, 0x8000, Branch<0x80>},
    {0xFF00, 0x8100, Branch<0x81>},
    {0xFF00, 0x8200, Branch<0x82>},
    {0xFF00, 0x8300, Branch<0x83>},
    {0xFF00, 0x8400, Branch<0x84>},
    {0xFF00, 0x8500, Branch<0x85>},
    {0xFF00, 0x8600, Branch<0x86>},
    {0xFF00, 0x8700, Branch<0x87>},
    // 4: BPT
    {0xFFFF, 0x0003, NoOp},
    // 5: BIC(B), BIS(B), BIT(B), CMP(B)
    {0xF000, 0x4000, DoubleWord<OpBic, false>},
    {0xF038, 0x4000, DoubleWord<OpBic, true>},
    {0xF000, 0xC000, DoubleByte<OpBic, false>},
    {0xF038, 0xC000, DoubleByte<OpBic, true>},
    {0xF000, 0x5000, DoubleWord<OpBis, false>},
    {0xF038, 0x5000, DoubleWord<OpBis, true>},
    {0xF000, 0xD000, DoubleByte<OpBis, false>},
    {0xF038, 0xD000, DoubleByte<OpBis, true>},
    {0xF000, 0x3000, DoubleWord<OpBit, false>},
    {0xF038, 0x3000, DoubleWord<OpBit, true>},
    {0xF000, 0xB000, DoubleByte<OpBit, false>},
    {0xF038, 0xB000, DoubleByte<OpBit, true>},
    {0xF000, 0x2000, DoubleWord<OpCmp, false>},
    {0xF038, 0x2000, DoubleWord<OpCmp, true>},
    {0xF000, 0xA000, DoubleByte<OpCmp, false>},
    {0xF038, 0xA000, DoubleByte<OpCmp, true>},
    // 6: JSR
    {0xFE00, 0x0800, Jsr},
    // 7: clear / set condition codes
    {0xFFF0, 0x00A0, ClearFlags},
    {0xFFF0, 0x00B0, SetFlags},
    // 8: single-operand word and byte instructions
    {0xFFC0, 0x0A00, SingleWord<OpClr, false>},
    {0xFFF8, 0x0A00, SingleWord<OpClr, true>},
    {0xFFC0, 0x0A40, SingleWord<OpCom, false>},
    {0xFFF8, 0x0A40, SingleWord<OpCom, true>},
    {0xFFC0, 0x0A80, SingleWord<OpInc, false>},
    {0xFFF8, 0x0A80, SingleWord<OpInc, true>},
    {0xFFC0, 0x0AC0, SingleWord<OpDec, false>},
    {0xFFF8, 0x0AC0, SingleWord<OpDec, true>},
    {0xFFC0, 0x0B00, SingleWord<OpNeg, false>},
    {0xFFF8, 0x0B00, SingleWord<OpNeg, true>},
    {0xFFC0, 0x0B40, SingleWord<OpAdc, false>},
    {0xFFF8, 0x0B40, SingleWord<OpAdc, true>},
    {0xFFC0, 0x0B80, SingleWord<OpSbc, false>},
    {0xFFF8, 0x0B80, SingleWord<OpSbc, true>},
    {0xFFC0, 0x0BC0, TstMemory},
    {0xFFF8, 0x0BC0, SingleWord<OpTst, true>},
    {0xFFC0, 0x0C00, SingleWord<OpRor, false>},
    {0xFFF8, 0x0C00, SingleWord<OpRor, true>},
    {0xFFC0, 0x0C40, SingleWord<OpRol, false>},
    {0xFFF8, 0x0C40, SingleWord<OpRol, true>},
    {0xFFC0, 0x0C80, SingleWord<OpAsr, false>},
    {0xFFF8, 0x0C80, SingleWord<OpAsr, true>},
    {0xFFC0, 0x0CC0, SingleWord<OpAsl, false>},
    {0xFFF8, 0x0CC0, SingleWord<OpAsl, true>},
    {0xFFC0, 0x8A00, SingleByte<OpClr, false>},
    {0xFFF8, 0x8A00, SingleByte<OpClr, true>},
    {0xFFC0, 0x8A40, SingleByte<OpCom, false>},
    {0xFFF8, 0x8A40, SingleByte<OpCom, true>},
    {0xFFC0, 0x8A80, SingleByte<OpInc, false>},
    {0xFFF8, 0x8A80, SingleByte<OpInc, true>},
    {0xFFC0, 0x8AC0, SingleByte<OpDec, false>},
    {0xFFF8, 0x8AC0, SingleByte<OpDec, true>},
    {0xFFC0, 0x8B00, SingleByte<OpNeg, false>},
    {0xFFF8, 0x8B00, SingleByte<OpNeg, true>},
    {0xFFC0, 0x8B40, SingleByte<OpAdc, false>},
    {0xFFF8, 0x8B40, SingleByte<OpAdc, true>},
    {0xFFC0, 0x8B80, SingleByte<OpSbc, false>},
    {0xFFF8, 0x8B80, SingleByte<OpSbc, true>},
    {0xFFC0, 0x8BC0, SingleByte<OpTst, false>},
    {0xFFF8, 0x8BC0, SingleByte<OpTst, true>},
    {0xFFC0, 0x8C00, SingleByte<OpRor, false>},
    {0xFFF8, 0x8C00, SingleByte<OpRor, true>},
    {0xFFC0, 0x8C40, SingleByte<OpRol, false>},
    {0xFFF8, 0x8C40, SingleByte<OpRol, true>},
    {0xFFC0, 0x8C80, SingleByte<OpAsr, false>},
    {0xFFF8, 0x8C80, SingleByte<OpAsr, true>},
    {0xFFC0, 0x8CC0, SingleByte<OpAsl, false>},
    {0xFFF8, 0x8CC0, SingleByte<OpAsl, true>},
    // 9: SWAB, SXT
    {0xFFC0, 0x00C0, SingleWord<OpSwab, false>},
    {0xFFF8, 0x00C0, SingleWord<OpSwab, true>},
    {0xFFC0, 0x0DC0, SingleWord<OpSxt, false>},
    {0xFFF8, 0x0DC0, SingleWord<OpSxt, true>},
    // 10: EMT, TRAP: no traps on this core
    {0xFFC0, 0x8800, NoOp},
    {0xFFC0, 0x8900, NoOp},
    // 11: HALT, WAIT, IOT, NOP, RESET, RTT are no-ops; RTI returns from an interrupt
    {0xFFFF, 0x0000, NoOp},
    {0xFFFF, 0x0001, NoOp},
    {0xFFFF, 0x0004, NoOp},
    {0xFFFF, 0x00A0, NoOp},
    {0xFFFF, 0x0005, NoOp},
    {0xFFFF, 0x0002, Rti},
    {0xFFFF, 0x0006, NoOp},
    // 12: RTS
    {0xFFF8, 0x0080, Rts},
    // 13: JMP; a register destination does nothing
    {0xFFC0, 0x0040, Jmp},
    {0xFFF8, 0x0040, NoOp},
    // 14: XOR
    {0xFE00, 0x7800, XorHandler<false>},
    {0xFE38, 0x7800, XorHandler<true>},
    // 15: MFPS
    {0xFFC0, 0x8DC0, Mfps<false>},
    {0xFFF8, 0x8DC0, Mfps<true>},
    // 16: MOVB, MOV
    {0xF000, 0x9000, DoubleByte<OpMov, false>},
    {0xF038, 0x9000, DoubleByte<OpMov, true>},
    {0xF000, 0x1000, DoubleWord<OpMov, false>},
    {0xF038, 0x1000, DoubleWord<OpMov, true>},
    // 17: MTPS
    {0xFFC0, 0x8D00, Mtps<false>},
    {0xFFF8, 0x8D00, Mtps<true>},
    // 18: SOB
    {0xFE00, 0x7E00, Sob},
    // 19: BISB @#addr,R (the sound-board read)
    {0xFFF8, 0xD7C0, BisbAbsoluteToRegister},
};
} // namespace

void T11Cpu::BuildOpcodeTable()
{
    // Allows a rebuild, but opcodeTable must hold null or an earlier table by then; the record has
    // no initialisers of its own.
    delete[] opcodeTable;
    opcodeTable = new T11Handler[0x10000];
    // Filling every entry first means Step can call through any instruction word without a null
    // check.
    for (uint32_t op = 0; op < 0x10000; ++op)
        opcodeTable[op] = NoOp;
    for (const Row& row : kRows)
    {
        for (uint32_t op = 0; op < 0x10000; ++op)
        {
            // The whole opcode range is scanned once per row, so the decoding cost is paid here
            // and not on each instruction.
            if ((op & row.mask) == row.match)
                opcodeTable[op] = row.handler;
        }
    }
}
