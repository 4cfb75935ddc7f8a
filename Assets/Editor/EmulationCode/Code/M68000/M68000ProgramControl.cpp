// Branches, loops, Scc, jumps, subroutines, returns, traps and the status-register instructions.
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Handlers.h"
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Internal.h"

namespace M68000Ops
{
namespace
{
constexpr uint32_t kTrapvVector = 0x1C;
constexpr uint32_t kTrapVectorBase = 0x80;

// Condition 0 is BRA and condition 1 BSR for the branches.
template <int CC>
void BranchShort(M68000Cpu& c)
{
    uint32_t displacement = SignExtend<1>(c.opcode);
    if constexpr (CC == 1)
    {
        c.Push32(c.pc);
        c.pc += displacement;
    }
    else if (ConditionHolds(c, CC))
    {
        c.pc += displacement;
        c.cycles -= 6;
    }
}

template <int CC>
void BranchWord(M68000Cpu& c)
{
    uint32_t p = c.pc;
    uint32_t displacement = SignExtend<2>(c.FetchWord());
    c.cycles -= 2;
    if constexpr (CC == 1)
    {
        c.Push32(c.pc);
        c.pc = p + displacement;
    }
    else if (ConditionHolds(c, CC))
    {
        c.pc = p + displacement;
    }
}

template <int CC>
void DecrementBranch(M68000Cpu& c)
{
    uint32_t p = c.pc;
    uint32_t displacement = SignExtend<2>(c.FetchWord());
    c.cycles -= 2;
    if (ConditionHolds(c, CC))
    {
        c.cycles -= 6;
        return;
    }
    uint32_t& dn = DataReg(c, EaReg(c));
    uint32_t low = (dn - 1) & 0xFFFF;
    dn = (dn & 0xFFFF0000u) | low;
    if (low == 0xFFFF)
        c.cycles -= 6;
    else
        c.pc = p + displacement;
}

template <int CC>
void SetCondition(M68000Cpu& c)
{
    StoreConditionByte(c, ConditionHolds(c, CC) ? 0xFF : 0x00);
}

// Lowers the flag words into a new CCR byte under the kept upper byte.
inline void LoadCcrOnly(M68000Cpu& c, uint16_t value)
{
    c.sr = uint16_t((c.sr & 0xFF00) | (value & 0xFF));
    c.LoadConditionCodes(uint8_t(value));
}
}  // namespace

#define M68000_CONDITIONS(F)                                                                         \
    {F<0>, F<1>, F<2>, F<3>, F<4>, F<5>, F<6>, F<7>, F<8>, F<9>, F<10>, F<11>, F<12>, F<13>, F<14>, F<15>}

const M68000Handler kBranchShort[16] = M68000_CONDITIONS(BranchShort);
const M68000Handler kBranchWord[16] = M68000_CONDITIONS(BranchWord);
const M68000Handler kSetCondition[16] = M68000_CONDITIONS(SetCondition);
const M68000Handler kDecrementBranch[16] = M68000_CONDITIONS(DecrementBranch);

#undef M68000_CONDITIONS

// Memory is written without being read first.
void StoreConditionByte(M68000Cpu& c, uint8_t value)
{
    if (EaMode(c) == 0)
    {
        SetDataReg<1>(c, EaReg(c), value);
        return;
    }
    c.WriteByteMasked(c.EffectiveAddressByte(EaMode(c), EaReg(c)), value);
}

void Jmp(M68000Cpu& c)
{
    c.pc = c.EffectiveAddressLong(EaMode(c), EaReg(c));
}

void Jsr(M68000Cpu& c)
{
    uint32_t target = c.EffectiveAddressLong(EaMode(c), EaReg(c));
    c.Push32(c.pc);
    c.pc = target;
}

void JsrAbsoluteLong(M68000Cpu& c)
{
    c.Push32(c.pc + 4);
    c.pc = c.Read32(c.pc);
}

void Reset(M68000Cpu&) {}

void Nop(M68000Cpu&) {}

// STOP loads the status register and waits: Execute lets time pass until an interrupt is
// taken. The stop flag is set first, so that an interrupt the new mask lets in ends it at once.
void Stop(M68000Cpu& c)
{
    uint16_t value = c.FetchWord();
    c.stopped = 1;
    c.LoadStatusRegister(value);
}

void Rte(M68000Cpu& c)
{
    c.BuildStatusRegister();
    uint16_t value = c.Pop16();
    c.pc = c.Pop32();
    c.cycles -= 4;
    c.LoadStatusRegister(value);
}

void Rtd(M68000Cpu& c)
{
    uint32_t displacement = SignExtend<2>(c.FetchWord());
    c.pc = c.Pop32();
    c.registers[15] += displacement;
}

void Rts(M68000Cpu& c)
{
    c.pc = c.Pop32();
    c.cycles -= 4;
}

void Trapv(M68000Cpu& c)
{
    if (c.flagV)
        c.TakeException(kTrapvVector, c.pc);
}

// Pops the condition codes, then the return address.
void Rtr(M68000Cpu& c)
{
    c.BuildStatusRegister();
    uint16_t ccr = c.Pop16();
    c.pc = c.Pop32();
    LoadCcrOnly(c, ccr);
    c.cycles -= 4;
}

void Trap(M68000Cpu& c)
{
    c.TakeException(kTrapVectorBase + 4 * (c.opcode & 15), c.pc);
}

void OriToCcr(M68000Cpu& c)
{
    uint16_t imm = c.FetchWord();
    LoadCcrOnly(c, uint16_t(c.BuildStatusRegister() | (imm & 0xFF)));
    c.cycles -= 8;
}

void AndiToCcr(M68000Cpu& c)
{
    uint16_t imm = c.FetchWord();
    LoadCcrOnly(c, uint16_t(c.BuildStatusRegister() & (imm | 0xFF00)));
    c.cycles -= 8;
}

void EoriToCcr(M68000Cpu& c)
{
    uint16_t imm = c.FetchWord();
    LoadCcrOnly(c, uint16_t(c.BuildStatusRegister() ^ (imm & 0xFF)));
    c.cycles -= 8;
}

// The SR forms exchange the stack pointers when S changes and let in an interrupt that a
// lowered mask now allows.
void OriToSr(M68000Cpu& c)
{
    uint16_t imm = c.FetchWord();
    c.cycles -= 8;
    c.LoadStatusRegister(uint16_t(c.BuildStatusRegister() | imm));
}

void AndiToSr(M68000Cpu& c)
{
    uint16_t imm = c.FetchWord();
    c.cycles -= 8;
    c.LoadStatusRegister(uint16_t(c.BuildStatusRegister() & imm));
}

void EoriToSr(M68000Cpu& c)
{
    uint16_t imm = c.FetchWord();
    c.cycles -= 8;
    c.LoadStatusRegister(uint16_t(c.BuildStatusRegister() ^ imm));
}

void MoveToSr(M68000Cpu& c)
{
    uint16_t value = uint16_t(ReadOperand<2>(c));
    c.cycles -= 8;
    c.BuildStatusRegister();
    c.LoadStatusRegister(value);
}

void MoveToCcr(M68000Cpu& c)
{
    uint16_t value = uint16_t(ReadOperand<2>(c));
    c.BuildStatusRegister();
    LoadCcrOnly(c, value);
    c.cycles -= 8;
}

void MoveFromSrMemory(M68000Cpu& c)
{
    uint32_t address = c.EffectiveAddressWord(EaMode(c), EaReg(c));
    c.WriteWordMasked(address, c.BuildStatusRegister());
}

void MoveFromSrDataReg(M68000Cpu& c)
{
    SetDataReg<2>(c, EaReg(c), c.BuildStatusRegister());
}

void MoveToUsp(M68000Cpu& c)
{
    c.usp = AddrReg(c, EaReg(c));
    c.cycles -= 2;
}

void MoveFromUsp(M68000Cpu& c)
{
    AddrReg(c, EaReg(c)) = c.usp;
    c.cycles -= 2;
}

// Board variant 4: a branch to itself that the board wants to cost nothing.
void BranchToSelfDoesNothing(M68000Cpu&) {}

// Board variant 4: at one place in the program the chip read a stack byte before looping.
void BraShortWithStackRead(M68000Cpu& c)
{
    if (c.pc == 0x1A3B0 && c.registers[0] != 0)
        c.Read8(c.registers[15] + 27);
    c.pc += SignExtend<1>(c.opcode);
    c.cycles -= 6;
}
}  // namespace M68000Ops
