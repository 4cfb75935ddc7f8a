/*
 * Decodes the 6809's address space into RAM, a switchable bank ROM, I/O and a fixed ROM, with byte
 * and word paths that must agree. I/O accesses go on to the PIA registers, palette, bank switch,
 * blitter, scanline counter and CMOS. The PIA callbacks run the other way, handing the input word
 * to the chips and taking the input selector from them. Sound commands pass through a latch that
 * decides when one is reported as played.
 */
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoBoard.h"

#include "Assets/Editor/EmulationCode/Code/Chips/ByteBlitter/ByteBlitter.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"

#include <cstring>

namespace
{
constexpr int kInputPia = 0;
constexpr uint8_t kSoundIdle = 0xFF;
} // namespace

PlenzoBoard::~PlenzoBoard()
{
    Release();
}

int PlenzoBoard::Initialize()
{
    // Frees what an earlier Initialize allocated, so the board can be initialised again.
    Release();
    AllocateMemory(kRamSize, kBankRomSize, kBaseRomSize, kCmosSize);
    // The blitter is given the RAM pointer, so it has to be created after AllocateMemory.
    blitter = new ByteBlitter(this, ram);
    return Create(2);
}

void PlenzoBoard::Release()
{
    // The blitter goes before the RAM it was given.
    delete blitter;
    blitter = nullptr;
    ReleaseMemory();
    Pia6821::Release();
}

uint8_t PlenzoBoard::Read8(uint32_t address)
{
    // Only bank value 1 shows the ROM here; RAM from 0x9000 up is visible in either bank.
    if (address < 0x9000)
        return bank == 1 ? bankRom[address] : ram[address];
    if (address < 0xC000)
        return ram[address];
    if (address < 0xD000)
        return ReadIo(address);
    if (address <= 0xFFFF)
        return baseRom[address - 0xD000];
    return 0xFF;
}

void PlenzoBoard::Write8(uint32_t address, uint8_t value)
{
    // The bank ROM only answers reads: writes below 0xC000 always reach the RAM.
    if (address < 0xC000)
        ram[address] = value;
    else if (address < 0xD000)
        WriteIo(address, value);
}

uint16_t PlenzoBoard::Read16(uint32_t address)
{
    // Words are big-endian: bytes 0x12, 0x34 give 0x1234. The limit stops at 0x8FFF because that
    // word's second byte is at 0x9000, outside the bank window.
    if (address < 0x8FFF)
    {
        const uint8_t* image = bank == 1 ? bankRom : ram;
        return uint16_t((image[address] << 8) | image[address + 1]);
    }
    if (address >= 0x9000 && address < 0xBFFF)
        return uint16_t((ram[address] << 8) | ram[address + 1]);
    if (address >= 0xD000 && address < 0xFFFF)
        return uint16_t((baseRom[address - 0xD000] << 8) | baseRom[address + 1 - 0xD000]);
    // Words that straddle two regions (0x8FFF, 0xBFFF-0xCFFF, 0xFFFF) read byte by byte.
    return uint16_t((Read8(address) << 8) | Read8(address + 1));
}

void PlenzoBoard::Write16(uint32_t address, uint16_t value)
{
    // No bank test is needed, as writes ignore the bank. A word at 0xBFFF takes the next branch,
    // since its second byte belongs to I/O.
    if (address < 0xBFFF)
    {
        ram[address] = uint8_t(value >> 8);
        ram[address + 1] = uint8_t(value);
    }
    else if (address < 0xCFFF)
    {
        Write8(address, uint8_t(value >> 8));
        Write8(address + 1, uint8_t(value));
    }
}

uint8_t PlenzoBoard::ReadIo(uint32_t address)
{
    // Address bit 3 picks the PIA and the low two bits its register: 0xC80E is chip 1, register 2.
    if (address >= 0xC800 && address <= 0xC8FF)
        return ReadRegister(int((address >> 3) & 1), int(address & 3));
    if (address >= 0xCB00 && address <= 0xCBFF)
        return (address & 0x0F) == 0 ? uint8_t(scanline & 0xFC) : 0xFF;
    if (address >= 0xCC00)
        return cmos[address & 0x3FF];
    return 0xFF;
}

void PlenzoBoard::WriteIo(uint32_t address, uint8_t value)
{
    if (address <= 0xC00F)
        paletteRegisters[address & 15] = value;
    else if (address >= 0xC800 && address <= 0xC8FF)
        WriteRegister(int((address >> 3) & 1), int(address & 3), value);
    else if (address >= 0xC900 && address <= 0xC9FF)
        bank = value & 1;
    else if (address >= 0xCA00 && address <= 0xCAFF)
    {
        // A transfer stalls the processor for as long as the chip takes.
        const int cost = blitter->WriteRegister(address, value);
        if (cost != 0 && processor != nullptr)
            processor->ConsumeCycles(cost);
    }
    else if (address >= 0xCC00)
        cmos[address & 0x3FF] = value;
}

uint8_t PlenzoBoard::ReadPortA(int chip)
{
    // With inputWord 0x00030201, chip 0 reads 0x01 or, when inputSelect is set, 0x02; chip 1 reads
    // 0x03.
    if (chip == kInputPia)
        return inputSelect ? uint8_t(inputWord >> 8) : uint8_t(inputWord);
    if (chip == 1)
        return uint8_t(inputWord >> 16);
    return 0;
}

void PlenzoBoard::SetCB2Output(int chip, uint8_t level)
{
    if (chip == kInputPia)
        inputSelect = level;
}

void PlenzoBoard::SoundPortWrite(uint8_t value)
{
    // A command starts only from the idle latch. From idle, a new command 0x05 starts sound 5 and
    // leaves 0xC5, so later writes only change the latch. Writing 0x3F then gives 0xFF, which is
    // idle again.
    if (soundLatch == kSoundIdle)
    {
        const int command = value & 0x3F;
        // A command is never started twice in a row; the repeat leaves the latch idle.
        if (command == currentSound)
            return;
        currentSound = command;
        // The stop is added before the start, so that a reader taking the list in order does not
        // end the new sound.
        playedSounds.Add(kPlayedSoundEndAll, 0);
        playedSounds.Add(kPlayedSoundStart, command);
    }
    soundLatch = value | 0xC0;
}
