// Opcode tables and the program-flow, status and system instructions.

#include <new>
#include <utility>

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Internal.h"

namespace Tms34010
{
// Fills both tables for each opcode that agrees with match on the mask's bits. A slot written
// earlier is replaced, so a narrow family must be installed after a wider one that covers it.
void InstallFamily(Tms34010Cpu& cpu, const Family& family)
{
    // Walk every value of the bits the mask leaves free.
    const uint32_t freeBits = ~(uint32_t)family.mask & 0xFFFF;
    uint32_t sub = 0;
    do
    {
        uint32_t op = (family.match & family.mask) | sub;
        cpu.executeTable[op] = family.handler;
        cpu.decodeTable[op] = family.decoder;
        // Steps to the next combination of free bits, even when they are not adjacent: with 0x1F
        // it counts 0, 1, 2 up to 31, then wraps to 0 and ends the loop. With mask 0xFFFF the body
        // still runs once, for the one opcode.
        sub = (sub - freeBits) & freeBits;
    } while (sub != 0);
}

void InstallFamilies(Tms34010Cpu& cpu, const Family* families, int count)
{
    for (int i = 0; i < count; ++i)
        InstallFamily(cpu, families[i]);
}

void DefaultHandler(Tms34010Cpu& cpu, uint32_t, uint32_t) { EndLine(cpu); }

void IdleCountRead(Tms34010Cpu& cpu, uint32_t operand1, uint32_t)
{
    // A countdown wait loop reads how much of the line is left instead of spinning through it.
    Skip(cpu, 2);
    int found = cpu.scanlineBudget;
    Charge(cpu, 2);
    uint32_t v = (uint32_t)(2 - found);
    Reg(cpu, operand1) = v;
    SetNZ(cpu, v);
    cpu.flagV = 0;
}

void VcountWait(Tms34010Cpu& cpu, uint32_t, uint32_t)
{
    cpu.registers[0] = cpu.IoRegisterWord(Tms34010Cpu::kVCOUNT);
    cpu.scanlineBudget = 0;
}
}

namespace
{
using namespace Tms34010;
using Cpu = Tms34010Cpu;

// CC is the opcode's four-bit condition field. After a compare, codes 2 and 3 are the unsigned
// tests on borrow and zero, 4 to 7 the signed ones. Those compare N with V directly, so both flags
// must use the same value for "set"; an overflowing compare with N=1 and V=1 still passes code 5,
// greater or equal.
template <int CC> inline bool Condition(const Cpu& c)
{
    switch (CC)
    {
    case 0: return true;
    case 1: return !c.flagN && !c.flagZ;
    case 2: return c.flagC || c.flagZ;
    case 3: return !c.flagC && !c.flagZ;
    case 4: return c.flagN != c.flagV;
    case 5: return c.flagN == c.flagV;
    case 6: return c.flagZ || c.flagN != c.flagV;
    case 7: return !c.flagZ && c.flagN == c.flagV;
    case 8: return c.flagC;
    case 9: return !c.flagC;
    case 10: return c.flagZ;
    case 11: return !c.flagZ;
    case 12: return c.flagV;
    case 13: return !c.flagV;
    case 14: return c.flagN;
    default: return !c.flagN;
    }
}

// Program addresses count bits, so a displacement in 16-bit words is multiplied by 16. Unsigned
// wraparound handles backward jumps: 0xFFFFFFFC moves 64 bits back. The base is NextPc, so
// extension words must be skipped before this is called.
inline void JumpRelative(Cpu& cpu, uint32_t words) { cpu.JumpTo(NextPc(cpu) + 16 * words); }

template <int CC> void JumpShort(Cpu& cpu, uint32_t disp, uint32_t)
{
    Charge(cpu, 1);
    if (Condition<CC>(cpu))
        JumpRelative(cpu, disp);
}

template <int CC> void JumpLong(Cpu& cpu, uint32_t disp, uint32_t)
{
    Skip(cpu, 1);
    Charge(cpu, 2);
    if (Condition<CC>(cpu))
        JumpRelative(cpu, disp);
}

template <int CC> void JumpAbsolute(Cpu& cpu, uint32_t target, uint32_t)
{
    // The 32-bit target is stepped over even when the condition fails, or its two words would run
    // as instructions.
    Skip(cpu, 2);
    if (Condition<CC>(cpu))
    {
        Charge(cpu, 3);
        cpu.JumpTo(target);
    }
    else
        Charge(cpu, 2);
}

void Jump(Cpu& cpu, uint32_t rs, uint32_t)
{
    Charge(cpu, 1);
    cpu.JumpTo(Reg(cpu, rs) & ~15u);
}

void Dsj(Cpu& cpu, uint32_t disp, uint32_t rd)
{
    Skip(cpu, 1);
    Charge(cpu, 1);
    // The decrement comes before the test: a count of 1 falls through, while 0 wraps to 0xFFFFFFFF
    // and jumps.
    if (--Reg(cpu, rd) != 0)
    {
        Charge(cpu, 1);
        JumpRelative(cpu, disp);
    }
}

template <bool WhenZ> void DsjConditional(Cpu& cpu, uint32_t disp, uint32_t rd)
{
    Skip(cpu, 1);
    Charge(cpu, 1);
    // When Z does not match, the counter is left undecremented, but the displacement word has
    // already been skipped.
    if ((cpu.flagZ != 0) != WhenZ)
        return;
    if (--Reg(cpu, rd) != 0)
    {
        Charge(cpu, 1);
        JumpRelative(cpu, disp);
    }
}

void Dsjs(Cpu& cpu, uint32_t op, uint32_t rd)
{
    Charge(cpu, 2);
    uint32_t& r = Reg(cpu, rd);
    int32_t before = (int32_t)r;
    if (--r == 0)
        return;
    // Bits 5 to 9 hold the distance in words and bit 10 the direction: 0x3C43 gives 2 words
    // backward.
    uint32_t disp = (op >> 5) & 31;
    bool backward = (op & 0x400) != 0;
    // One word back from NextPc is this instruction itself. A count of 5 leaves 4 more passes,
    // charged as 3 * (5 - 1) = 12, and the register ends at 0 as if they had run.
    if (disp == 1 && backward)
    {
        // A loop onto itself: charge all its remaining iterations at once.
        Charge(cpu, 3 * ((int64_t)before - 1));
        r = 0;
        return;
    }
    JumpRelative(cpu, backward ? 0u - disp : disp);
}

// Stores 32 bits below the current stack top and moves the stack pointer afterwards. From
// 0x01408000 up, HandleSpecialWrite gets the value first, and the plain store follows when it
// returns true.
void CallPush(Cpu& cpu, uint32_t returnAddress)
{
    uint32_t& sp = cpu.registers[Cpu::kStackRegister];
    uint32_t a = sp - 32;
    if (a < 0x01408000)
        cpu.StoreBits(a & ~7u, returnAddress, 32);
    else if (cpu.HandleSpecialWrite(a, returnAddress))
        cpu.StoreBits(a, returnAddress, 32);
    sp -= 32;
}

void Call(Cpu& cpu, uint32_t rs, uint32_t)
{
    Charge(cpu, 1);
    // Read before the push, because rs may name the stack pointer, which the push lowers by 32.
    uint32_t target = Reg(cpu, rs);
    CallPush(cpu, NextPc(cpu));
    cpu.JumpTo(target);
}

void CallAbsolute(Cpu& cpu, uint32_t target, uint32_t)
{
    Skip(cpu, 2);
    Charge(cpu, 4);
    cpu.Push32(NextPc(cpu));
    cpu.JumpTo(target);
}

void CallRelative(Cpu& cpu, uint32_t disp, uint32_t)
{
    Skip(cpu, 1);
    Charge(cpu, 3);
    uint32_t next = NextPc(cpu);
    cpu.Push32(next);
    cpu.JumpTo(next + 16 * disp);
}

void Rets(Cpu& cpu, uint32_t bits, uint32_t)
{
    Charge(cpu, 6);
    cpu.JumpTo(cpu.Pop32());
    cpu.registers[Cpu::kStackRegister] += bits;
}

void Reti(Cpu& cpu, uint32_t, uint32_t)
{
    Charge(cpu, 10);
    // Status lies on top of the stack with the return address beneath it, so the two pops cannot
    // be swapped. Interrupts are checked last, once both are restored, so that one taken here
    // returns to the restored address.
    cpu.SetStatus(cpu.Pop32());
    cpu.JumpTo(cpu.Pop32());
    cpu.CheckInterrupts();
}

void Trap(Cpu& cpu, uint32_t n, uint32_t) { cpu.TakeInterrupt((int)n); }

void Exgpc(Cpu& cpu, uint32_t rd, uint32_t)
{
    Charge(cpu, 1);
    uint32_t old = NextPc(cpu);
    cpu.JumpTo(Reg(cpu, rd));
    Reg(cpu, rd) = old;
}

void Getpc(Cpu& cpu, uint32_t rd, uint32_t) { Reg(cpu, rd) = NextPc(cpu); }
void Getst(Cpu& cpu, uint32_t rd, uint32_t) { Reg(cpu, rd) = cpu.GetStatus(); }
void Putst(Cpu& cpu, uint32_t rs, uint32_t)
{
    Charge(cpu, 2);
    cpu.SetStatus(Reg(cpu, rs));
}
void Popst(Cpu& cpu, uint32_t, uint32_t)
{
    Charge(cpu, 5);
    cpu.SetStatus(cpu.Pop32());
}
void Pushst(Cpu& cpu, uint32_t, uint32_t)
{
    Charge(cpu, 2);
    cpu.Push32(cpu.GetStatus());
}
void Dint(Cpu& cpu, uint32_t, uint32_t)
{
    Charge(cpu, 2);
    cpu.st &= ~(uint32_t)Cpu::kStatusIE;
}
void Eint(Cpu& cpu, uint32_t, uint32_t)
{
    Charge(cpu, 2);
    cpu.st |= Cpu::kStatusIE;
}
void Setc(Cpu& cpu, uint32_t, uint32_t) { cpu.flagC = 1; }
void Clrc(Cpu& cpu, uint32_t, uint32_t) { cpu.flagC = 0; }
// NextPc is already past the opcode, so subtracting 16 gives this NOP's own address; a hook value
// of 0 turns the test off.
void Nop(Cpu& cpu, uint32_t, uint32_t)
{
    // A board may name one NOP that also steps over the word after it.
    if (cpu.hooks->skippingNopPc != 0 && NextPc(cpu) - 16 == cpu.hooks->skippingNopPc)
        cpu.JumpTo(NextPc(cpu) + 16);
}
void Rev(Cpu& cpu, uint32_t rd, uint32_t) { Reg(cpu, rd) = 8; }
void Emu(Cpu& cpu, uint32_t, uint32_t) { EndLine(cpu); }

void IdleLoopJump(Cpu& cpu, uint32_t disp, uint32_t operand2)
{
    // The program's wait for the next interrupt: end the scanline instead of spinning.
    if (NextPc(cpu) - 16 == cpu.config.idleLoopPc)
    {
        cpu.scanlineBudget = 0;
        // Counted from the word after the jump, so -4 lands three words before the jump itself; a
        // board's hook can choose another distance.
        disp = cpu.hooks->idleLoopDisplacement ? cpu.hooks->idleLoopDisplacement(cpu) : (uint32_t)-4;
    }
    // The saved handler still tests its condition, and for this opcode at other addresses it gets
    // the decoded displacement unchanged.
    cpu.idleJumpHandler(cpu, disp, operand2);
}

void IdleLoopDecode(Cpu& cpu, uint32_t op, uint32_t* operands) { cpu.idleJumpDecoder(cpu, op, operands); }

void DefaultDecode(Cpu&, uint32_t op, uint32_t* operands)
{
    operands[0] = op;
    operands[1] = 0;
}

template <int CC> void InstallJumps(Cpu& cpu)
{
    // The short form claims all 256 low bytes first, then 0x80 and 0x00 are replaced by the
    // absolute and long forms. For condition 10 that is 0xCA00 to 0xCAFF, then 0xCA80 and 0xCA00.
    // Installing the short form last would erase both.
    const uint16_t base = (uint16_t)(0xC000 | CC << 8);
    InstallFamily(cpu, {0xFF00, base, JumpShort<CC>, Decode<kDisp8>});
    InstallFamily(cpu, {0xFFFF, (uint16_t)(base | 0x80), JumpAbsolute<CC>, Decode<kL>});
    InstallFamily(cpu, {0xFFFF, base, JumpLong<CC>, Decode<kW>});
}

template <int... CC> void InstallAllJumps(Cpu& cpu, std::integer_sequence<int, CC...>) { (InstallJumps<CC>(cpu), ...); }

const Family kFlowFamilies[] = {
    {0xFFE0, 0x0160, Jump, Decode<kRd>},
    {0xFFE0, 0x0D80, Dsj, Decode<kW, kRd>},
    {0xFFE0, 0x0DA0, DsjConditional<true>, Decode<kW, kRd>},
    {0xFFE0, 0x0DC0, DsjConditional<false>, Decode<kW, kRd>},
    {0xF800, 0x3800, Dsjs, Decode<kOpcode, kRd>},
    {0xFFE0, 0x0920, Call, Decode<kRd>},
    {0xFFFF, 0x0D5F, CallAbsolute, Decode<kL>},
    {0xFFFF, 0x0D3F, CallRelative, Decode<kW>},
    {0xFFE0, 0x0960, Rets, Decode<k16N>},
    {0xFFFF, 0x0940, Reti, Decode<kNone>},
    {0xFFE0, 0x0900, Trap, Decode<kN>},
    {0xFFE0, 0x0120, Exgpc, Decode<kRd>},
    {0xFFE0, 0x0140, Getpc, Decode<kRd>},
    {0xFFE0, 0x0180, Getst, Decode<kRd>},
    {0xFFE0, 0x01A0, Putst, Decode<kRd>},
    {0xFFFF, 0x01C0, Popst, Decode<kNone>},
    {0xFFFF, 0x01E0, Pushst, Decode<kNone>},
    {0xFFFF, 0x0360, Dint, Decode<kNone>},
    {0xFFFF, 0x0D60, Eint, Decode<kNone>},
    {0xFFFF, 0x0DE0, Setc, Decode<kNone>},
    {0xFFFF, 0x0320, Clrc, Decode<kNone>},
    {0xFFFF, 0x0300, Nop, Decode<kNone>},
    {0xFFE0, 0x0020, Rev, Decode<kRd>},
    {0xFFFF, 0x0100, Emu, Decode<kOpcode>},
};
}

namespace Tms34010
{
void InstallFlowFamilies(Tms34010Cpu& cpu)
{
    InstallAllJumps(cpu, std::make_integer_sequence<int, 16>());
    InstallFamilies(cpu, kFlowFamilies, (int)(sizeof(kFlowFamilies) / sizeof(kFlowFamilies[0])));
}
}

void Tms34010Cpu::BuildOpcodeTables()
{
    executeTable = new ExecuteHandler[0x10000];
    decodeTable = new OperandDecoder[0x10000];
    for (uint32_t op = 0; op < 0x10000; ++op)
    {
        executeTable[op] = DefaultHandler;
        decodeTable[op] = DefaultDecode;
    }
    InstallFlowFamilies(*this);
    InstallDataFamilies(*this);
    InstallGraphicsFamilies(*this);
    // Must follow the installs, which would overwrite the wrapper, and must save the old entries
    // before replacing them, or IdleLoopJump would call itself without end. 0xCAF9 is the short
    // jump on condition 10 (Z set) with displacement byte 0xF9.
    idleJumpHandler = executeTable[0xCAF9];
    idleJumpDecoder = decodeTable[0xCAF9];
    executeTable[0xCAF9] = IdleLoopJump;
    decodeTable[0xCAF9] = IdleLoopDecode;
}
