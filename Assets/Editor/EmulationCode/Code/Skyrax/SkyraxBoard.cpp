#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxBoard.h"


#include <cstring>

namespace
{
constexpr uint8_t kSoundIdle = 0xFF; // latch value after a byte with all six command bits set
constexpr int kStopAllCommand = 44;
} // namespace

SkyraxBoard::~SkyraxBoard()
{
    Release();
}

int SkyraxBoard::Initialize()
{
    Release();
    AllocateMemory(kRamSize, kBankRomSize, kBaseRomSize, kCmosSize);
    memset(secondRegisters, 0, sizeof(secondRegisters));
    return Create(2);
}

void SkyraxBoard::Release()
{
    ReleaseMemory();
    Pia6821::Release();
}

uint8_t SkyraxBoard::Read8(uint32_t address)
{
    if (address < 0xC000)
        return ram[address];
    if (address < 0xD000)
    {
        if (bank != 0)
            return bankRom[(bank - 1) * 0x1000u + (address - 0xC000)];
        return ReadIo(address);
    }
    if (address <= 0xFFFF)
        return baseRom[address - 0xD000];
    return 0xFF;
}

void SkyraxBoard::Write8(uint32_t address, uint8_t value)
{
    if (address < 0xC000)
        ram[address] = value;
    else if (address < 0xD000)
    {
        if (bank == 0)
            WriteIo(address, value);
    }
    else if (address < 0xE000)
        bank = value & 0x0F;
}

uint16_t SkyraxBoard::Read16(uint32_t address)
{
    if (address < 0xBFFF)
        return uint16_t((ram[address] << 8) | ram[address + 1]);
    if (address < 0xD000)
        return uint16_t((Read8(address) << 8) | Read8(address + 1));
    if (address > 0xFFFF)
        return 0xFFFF;
    // The byte after 0xFFFF lies beyond the base ROM and reads as open bus.
    const uint8_t low = address < 0xFFFF ? baseRom[address + 1 - 0xD000] : ReadOpenBus();
    return uint16_t((baseRom[address - 0xD000] << 8) | low);
}

void SkyraxBoard::Write16(uint32_t address, uint16_t value)
{
    if (address < 0xBFFF)
    {
        ram[address] = uint8_t(value >> 8);
        ram[address + 1] = uint8_t(value);
    }
    else if (address <= 0xDFFF)
    {
        Write8(address, uint8_t(value >> 8));
        Write8(address + 1, uint8_t(value));
    }
}

uint8_t SkyraxBoard::ReadIo(uint32_t address)
{
    if (address >= 0xC400 && address <= 0xC4FF)
        return cmos[address & 0xFF];
    if (address >= 0xC800 && address <= 0xCBFF)
        return scanline & 0xFC;
    if (address >= 0xCC00)
        return ReadRegister((address & 4) ? 0 : 1, int(address & 3));
    return 0xFF;
}

void SkyraxBoard::WriteIo(uint32_t address, uint8_t value)
{
    if (address <= 0xC00F)
        paletteRegisters[address & 15] = value;
    else if (address <= 0xC01F)
        secondRegisters[address & 15] = value;
    else if (address >= 0xC400 && address <= 0xC4FF)
        cmos[address & 0xFF] = value;
    else if (address >= 0xCC00)
        WriteRegister((address & 4) ? 0 : 1, int(address & 3), value);
}

uint8_t SkyraxBoard::ReadPortA(int chip)
{
    return chip == 0 ? uint8_t(inputWord) : uint8_t(inputWord >> 8);
}

uint8_t SkyraxBoard::ReadPortB(int chip)
{
    return chip == 0 ? uint8_t(inputWord >> 16) : 0;
}

void SkyraxBoard::SoundPortWrite(uint8_t value)
{
    if (soundLatch == kSoundIdle)
    {
        const int command = value & 0x3F;
        if (command == kStopAllCommand)
        {
            playedSounds.Add(kPlayedSoundEndAll, 0);
            currentSound = -1;
        }
        else
        {
            if (currentSound != -1)
                playedSounds.Add(kPlayedSoundStop, currentSound);
            if (command == 41 || command == 48 || command == 49)
            {
                // These three end one another.
                playedSounds.Add(kPlayedSoundStop, 41);
                playedSounds.Add(kPlayedSoundStop, 48);
                playedSounds.Add(kPlayedSoundStop, 49);
                currentSound = -1;
            }
            else
                currentSound = command;
            playedSounds.Add(kPlayedSoundStart, command);
        }
    }
    soundLatch = value | 0xC0;
}
