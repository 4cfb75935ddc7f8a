// MOVE and its relatives: MOVEA, MOVEQ, LEA, PEA, EXG, SWAP, EXT, LINK, UNLK, MOVEP, MOVEM, MOVES.
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Handlers.h"
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Internal.h"

namespace M68000Ops
{
namespace
{
// The source is read before the destination address is computed, as the chip does.
template <int S>
void MoveToMemory(M68000Cpu& c)
{
    uint32_t value = ReadOperand<S>(c);
    int mode = (c.opcode >> 6) & 7;
    uint32_t address = c.EffectiveAddress(mode, RegField(c), S);
    WriteAt<S>(c, address, value);
    SetLogicFlags<S>(c, value);
}

template <int S>
void MoveToDataReg(M68000Cpu& c)
{
    uint32_t value = ReadOperand<S>(c);
    SetDataReg<S>(c, RegField(c), value);
    SetLogicFlags<S>(c, value);
}

// Register order of the MOVEM mask: D0-D7 then A0-A7, bit 0 first.
template <int S>
void MovemToMemory(M68000Cpu& c)
{
    uint16_t mask = c.FetchWord();
    uint32_t address = c.EffectiveAddress(EaMode(c), EaReg(c), 4) & c.memoryMap.addressMask();
    for (int i = 0; i < 16; ++i)
    {
        if (!(mask & (1 << i)))
            continue;
        WriteAt<S>(c, address, c.registers[i]);
        address += S;
    }
}

// -(An): the mask is reversed (bit 0 is A7); the base register keeps its old value until the
// end, so it is stored as it was before the instruction.
template <int S>
void MovemToMemoryPredecrement(M68000Cpu& c)
{
    uint16_t mask = c.FetchWord();
    uint32_t& base = AddrReg(c, EaReg(c));
    uint32_t address = base;
    for (int i = 0; i < 16; ++i)
    {
        if (!(mask & (1 << i)))
            continue;
        address -= S;
        WriteAt<S>(c, address, c.registers[15 - i]);
    }
    base = address;
}

template <int S>
uint32_t LoadForMovem(M68000Cpu& c, uint32_t address)
{
    return S == 2 ? SignExtend<2>(c.Read16(address)) : c.Read32(address);
}

template <int S>
void MovemToRegisters(M68000Cpu& c)
{
    c.cycles -= 4;
    uint16_t mask = c.FetchWord();
    uint32_t address = c.EffectiveAddress(EaMode(c), EaReg(c), 4) & c.memoryMap.addressMask();
    for (int i = 0; i < 16; ++i)
    {
        if (!(mask & (1 << i)))
            continue;
        c.registers[i] = LoadForMovem<S>(c, address);
        address += S;
    }
}

template <int S>
void MovemToRegistersPostincrement(M68000Cpu& c)
{
    c.cycles -= 4;
    uint16_t mask = c.FetchWord();
    int baseIndex = 8 + EaReg(c);
    if (mask & (1 << baseIndex))
        c.Halt("strange movem");
    uint32_t address = c.registers[baseIndex];
    for (int i = 0; i < 16; ++i)
    {
        if (!(mask & (1 << i)))
            continue;
        c.registers[i] = LoadForMovem<S>(c, address);
        address += S;
    }
    c.registers[baseIndex] = address;
}
}  // namespace

const M68000Handler kMoveToMemory[3] = {MoveToMemory<1>, MoveToMemory<2>, MoveToMemory<4>};
const M68000Handler kMoveToDataReg[3] = {MoveToDataReg<1>, MoveToDataReg<2>, MoveToDataReg<4>};

void MoveaWord(M68000Cpu& c)
{
    AddrReg(c, RegField(c)) = SignExtend<2>(ReadOperand<2>(c));
}

void MoveaLong(M68000Cpu& c)
{
    AddrReg(c, RegField(c)) = ReadOperand<4>(c);
}

void Moveq(M68000Cpu& c)
{
    uint32_t value = SignExtend<1>(c.opcode & 0xFF);
    DataReg(c, RegField(c)) = value;
    SetLogicFlags<4>(c, value);
}

void Lea(M68000Cpu& c)
{
    AddrReg(c, RegField(c)) = c.EffectiveAddressLong(EaMode(c), EaReg(c));
}

void Pea(M68000Cpu& c)
{
    c.Push32(c.EffectiveAddressLong(EaMode(c), EaReg(c)));
}

void ExgDataData(M68000Cpu& c)
{
    uint32_t& x = DataReg(c, RegField(c));
    uint32_t& y = DataReg(c, EaReg(c));
    uint32_t t = x;
    x = y;
    y = t;
}

void ExgAddrAddr(M68000Cpu& c)
{
    uint32_t& x = AddrReg(c, RegField(c));
    uint32_t& y = AddrReg(c, EaReg(c));
    uint32_t t = x;
    x = y;
    y = t;
    c.cycles -= 2;
}

void ExgDataAddr(M68000Cpu& c)
{
    uint32_t& x = DataReg(c, RegField(c));
    uint32_t& y = AddrReg(c, EaReg(c));
    uint32_t t = x;
    x = y;
    y = t;
    c.cycles -= 2;
}

void Swap(M68000Cpu& c)
{
    uint32_t& r = DataReg(c, EaReg(c));
    r = (r >> 16) | (r << 16);
    SetLogicFlags<4>(c, r);
}

void ExtWord(M68000Cpu& c)
{
    uint32_t value = SignExtend<1>(DataReg(c, EaReg(c)));
    SetDataReg<2>(c, EaReg(c), value);
    SetLogicFlags<2>(c, value);
}

void ExtLong(M68000Cpu& c)
{
    uint32_t value = SignExtend<2>(DataReg(c, EaReg(c)));
    DataReg(c, EaReg(c)) = value;
    SetLogicFlags<4>(c, value);
}

void Link(M68000Cpu& c)
{
    uint32_t& an = AddrReg(c, EaReg(c));
    c.Push32(an);
    an = c.registers[15];
    uint32_t displacement = SignExtend<2>(c.FetchWord());
    c.registers[15] += displacement;
}

void Unlk(M68000Cpu& c)
{
    int index = 8 + EaReg(c);
    c.registers[15] = c.registers[index];
    uint32_t value = c.Pop32();
    c.registers[index] = value;
}

// Moves a register to or from every other byte, as for an 8-bit peripheral on the bus.
void Movep(M68000Cpu& c)
{
    uint32_t address = AddrReg(c, EaReg(c)) + SignExtend<2>(c.FetchWord());
    uint32_t& dn = DataReg(c, RegField(c));
    bool toMemory = (c.opcode & 0x80) != 0;
    int bytes = (c.opcode & 0x40) ? 4 : 2;
    if (toMemory)
    {
        for (int i = 0; i < bytes; ++i)
            c.WriteByteMasked(address + 2 * i, uint8_t(dn >> (8 * (bytes - 1 - i))));
        return;
    }
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | c.Read8(address + 2 * i);
    if (bytes == 2)
        dn = (dn & 0xFFFF0000u) | value;
    else
        dn = value;
}

// The boards never use the 68010's address-space moves; the core reports and moves nothing.
void Moves(M68000Cpu& c)
{
    c.Halt("moves!");
}

void MovemWordToMemory(M68000Cpu& c) { MovemToMemory<2>(c); }
void MovemLongToMemory(M68000Cpu& c) { MovemToMemory<4>(c); }
void MovemWordToMemoryPredecrement(M68000Cpu& c) { MovemToMemoryPredecrement<2>(c); }
void MovemLongToMemoryPredecrement(M68000Cpu& c) { MovemToMemoryPredecrement<4>(c); }
void MovemWordToRegisters(M68000Cpu& c) { MovemToRegisters<2>(c); }
void MovemLongToRegisters(M68000Cpu& c) { MovemToRegisters<4>(c); }
void MovemWordToRegistersPostincrement(M68000Cpu& c) { MovemToRegistersPostincrement<2>(c); }
void MovemLongToRegistersPostincrement(M68000Cpu& c) { MovemToRegistersPostincrement<4>(c); }

// Dedicated forms of frequent MOVEs; the reporting ones tell the board about reads inside the
// bank window (its bank-switching chip watches those).
void MoveWordD0ToAbsoluteLong(M68000Cpu& c)
{
    uint32_t value = c.registers[0] & 0xFFFF;
    uint32_t address = c.FetchLong();
    c.WriteWordMasked(address, uint16_t(value));
    SetLogicFlags<2>(c, value);
}

void MoveLongA0IndirectToDn(M68000Cpu& c)
{
    uint32_t a0 = c.registers[8];
    uint32_t value = c.Read32(a0);
    DataReg(c, RegField(c)) = value;
    SetLogicFlags<4>(c, value);
    c.ReportBankRead(a0);
    c.ReportBankRead(a0 + 2);
}

void MoveByteA0IndirectToD0(M68000Cpu& c)
{
    uint32_t a0 = c.registers[8];
    uint32_t value = c.Read8(a0);
    SetDataReg<1>(c, 0, value);
    SetLogicFlags<1>(c, value);
    c.ReportBankRead(a0);
}

void MoveByteA1IndirectToD0(M68000Cpu& c)
{
    uint32_t a1 = c.registers[9];
    uint32_t value = c.Read8(a1);
    SetDataReg<1>(c, 0, value);
    SetLogicFlags<1>(c, value);
    c.ReportBankRead(a1);
}

void MoveWordAbsoluteLongToDn(M68000Cpu& c)
{
    uint32_t address = c.FetchLong();
    uint32_t value = c.Read16(address);
    SetDataReg<2>(c, RegField(c), value);
    SetLogicFlags<2>(c, value);
}

void MoveWordA1IndirectToA2Indirect(M68000Cpu& c)
{
    uint32_t value = c.Read16(c.registers[9]);
    c.WriteWordMasked(c.registers[10], uint16_t(value));
    SetLogicFlags<2>(c, value);
}

// Addressed through EffectiveAddress, so it is charged that path's indexed-mode cost.
void MoveWordIndexedA0ToD0(M68000Cpu& c)
{
    uint32_t address = c.EffectiveAddressWord(6, 0);
    uint32_t value = c.Read16(address);
    SetDataReg<2>(c, 0, value);
    SetLogicFlags<2>(c, value);
}

void MoveWordAnIndirectToD0(M68000Cpu& c)
{
    uint32_t an = AddrReg(c, EaReg(c));
    uint32_t value = c.Read16(an);
    SetDataReg<2>(c, 0, value);
    SetLogicFlags<2>(c, value);
    c.ReportBankRead(an);
}

// Reports before the read, so that a bank switch the report causes is seen in the value moved.
void MoveWordA0IndirectToA1Indirect(M68000Cpu& c)
{
    uint32_t a0 = c.registers[8];
    c.ReportBankRead(a0);
    uint32_t value = c.Read16(a0);
    c.WriteWordMasked(c.registers[9], uint16_t(value));
    SetLogicFlags<2>(c, value);
}

void MoveWordToDataReg(M68000Cpu& c)
{
    MoveToDataReg<2>(c);
}

void MoveByteAbsoluteLongToD7(M68000Cpu& c)
{
    MoveToDataReg<1>(c);
}

namespace
{
// The looping sounds of the board that uses this variant.
bool IsLoopingSound(uint32_t command)
{
    return (command >= 1 && command <= 3) || command == 6 || command == 7 || (command >= 0x30 && command <= 0x34);
}
}  // namespace

// The board's program loads each sound command with this instruction at one place; the byte it
// reads there is captured for the front-end. A new looping sound is preceded by a stop entry.
void MoveByteAbsoluteLongToD7SoundCapture(M68000Cpu& c)
{
    MoveToDataReg<1>(c);
    if (c.pc != 0xBB7A)
        return;
    uint32_t command = c.registers[7] & 0xFF;
    if (IsLoopingSound(command))
    {
        if (c.lastLoopingSound != 0)
            c.soundLatch.playedSounds.Add(kPlayedSoundStop, int(command));
        c.lastLoopingSound = int32_t(command);
    }
    c.soundLatch.playedSounds.Add(kPlayedSoundStart, int(command));
}
}  // namespace M68000Ops
