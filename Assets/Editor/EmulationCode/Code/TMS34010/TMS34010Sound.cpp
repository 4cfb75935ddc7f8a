// Turns the program's writes to the sound-board command register into played-sound entries.
// The decoder's state lives in the processor so that each machine has its own and Reset clears it.

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Internal.h"

namespace
{
enum SoundKind
{
    kStart = 3,
    kStop = 10,
    kGroupStart = 14,
    kEndAll = 16,
};

// A sound of a group that plays one at a time: the previous one of the group is stopped first.
void AddGroupSound(Tms34010Cpu& cpu, int n)
{
    if (cpu.lastGroupSound != -1)
        cpu.playedSounds.Add(kStop, cpu.lastGroupSound + 1);
    cpu.playedSounds.Add(kGroupStart, n);
    cpu.lastGroupSound = n;
}

// Boards that send 16-bit commands as two byte writes (high byte, then low byte).
void AssembleCommand(Tms34010Cpu& cpu, uint32_t byte)
{
    if (cpu.soundPhase >= 2)
    {
        // Writes after the 0x55AA or abandon marker are skipped.
        cpu.soundPhase = cpu.soundPhase == 3 ? 2 : 0;
        return;
    }
    if (cpu.soundPhase == 0)
    {
        cpu.soundHighByte = (uint8_t)byte;
        cpu.soundPhase = 1;
        return;
    }
    uint32_t command = (uint32_t)cpu.soundHighByte << 8 | byte;
    cpu.soundPhase = 0;
    if (command == 0x55AA)
    {
        cpu.soundPhase = 3;   // skip the next two writes
        return;
    }
    if (cpu.hooks->soundCommand)
        command = cpu.hooks->soundCommand(command);
    cpu.playedSounds.Add(kStart, (int)command);
}
}

void Tms34010Cpu::DecodeSoundCommand(uint32_t value)
{
    const uint32_t high = (value >> 8) & 0xFF;
    const uint32_t cmd = value & 0xFF;
    switch (config.boardType)
    {
    case 0:
        if (high == 0xFD)
            soundBankFlag = 1;
        else if (high == 0xFE)
            soundBankFlag = 0;
        else if (high == 0xFF)
        {
            int n = (int)cmd + (soundBankFlag ? 0x100 : 0);
            if (n == 0)
            {
                playedSounds.Add(kEndAll, 0);
                lastGroupSound = -1;
            }
            else if (soundBankFlag && cmd < 100)
                AddGroupSound(*this, n);
            else
                playedSounds.Add(kStart, n);
        }
        break;
    case 1:
        if (high == 0xFE)
        {
            soundPrefixFlag = 0;
            playedSounds.Add(kStart, (int)cmd);
        }
        else if (high == 0xFF)
        {
            if (soundPrefixFlag)
            {
                playedSounds.Add(kStop, (int)cmd);
                soundPrefixFlag = 0;
            }
            else if (cmd == 122)
                soundPrefixFlag = 1;
            else if (cmd == 0)
                playedSounds.Add(kStart, 0);
            else if (cmd <= 17)
                AddGroupSound(*this, (int)cmd);
            else
                playedSounds.Add(kStart, (int)cmd);
        }
        break;
    case 2:
        if (high == 0xFF)
            AssembleCommand(*this, cmd);
        else if (high == 0xFE)
            soundPhase = 2;   // abandon a half-assembled command and skip the next write
        break;
    case 3:
        AssembleCommand(*this, cmd);
        break;
    default:
        break;
    }
}
