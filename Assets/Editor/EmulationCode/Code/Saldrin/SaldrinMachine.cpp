/*
 * Supplies what is particular to this board on top of the shared Z80 tile board. While a frame
 * runs, the program's port and memory accesses arrive in the overrides here: stored controls are
 * read back inverted, sound writes become entries in playedSounds, and palette writes go to the
 * video. Program, high scores, sprite list and tile map all lie in the one memory array.
 */
#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinMachine.h"

#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PackedBcd.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"

#include <cstring>

bool SaldrinMachine::Initialize()
{
    inputBits = 0;
    previousInputBits = 0;
    if (!StartProcessor(kWriteProtectBelow))
        return false;
    return video.Initialize(0) != 0;
}

void SaldrinMachine::UpdateControls(int, unsigned bits)
{
    inputBits = bits & ~1u;
    if ((bits & 1) && !(previousInputBits & 1))
        inputBits |= 1;
    // Keeps the raw bits, not the filtered ones, so a held coin stays known as held. Updates of 1,
    // 1, 0, 1 give a coin on the first and the last.
    previousInputBits = bits;
}

int SaldrinMachine::ReadPort(int port)
{
    port &= 0xFF;
    if (SoundPortLatches::Answers(port))
        return soundPorts.Read(port);
    switch (port)
    {
    // Inputs are active low: bits 0x0301 read as 0xFE here and 0xFC on port 1.
    case 0x00: return ~inputBits & 0xFF;
    case 0x01: return (~inputBits >> 8) & 0xFF;
    case 0x03: return 0xFB;
    default: return 0xFF;
    }
}

void SaldrinMachine::WritePort(int port, int value)
{
    port &= 0xFF;
    value &= 0xFF;
    if (port >= 0xF0 && port <= 0xF3)
        counterTimer.Write(port & 3, value);
    else if (SoundPortLatches::Holds(port))
    {
        soundPorts.Write(port, value);
        // Ports 0x1D, 0x1E and 0x1F are channels 0, 1 and 2. Channel 3 is reached only through the
        // command numbers listed in SoundCommand.
        if (port != 0x1C)
            SoundCommand(port - 0x1D, value);
    }
}

void SaldrinMachine::SoundCommand(int channel, int command)
{
    if (command == 2)
    {
        // Stops the sound of channel 3; with nothing playing there, there is nothing to stop.
        if (channelSound[3] != 0)
            playedSounds.Add(kPlayedSoundStop, channelSound[3]);
        return;
    }
    int kind = kPlayedSoundStart;
    switch (command)
    {
    case 11:
    case 12:
    case 34:
    case 35:
    case 36:
    case 46:
        channel = 3;
        kind = kPlayedSoundPerGame4;
        break;
    default:
        if (command < 7)
            return;
    }
    // Stored commands are 7 or more and 0 means silent. Command 41 after 40 adds a stop for 40,
    // then a start for 41.
    if (channelSound[channel] >= 7)
        playedSounds.Add(kPlayedSoundStop, channelSound[channel]);
    channelSound[channel] = command;
    playedSounds.Add(kind, command);
}

void SaldrinMachine::OnMemoryWrite(int address, int value)
{
    if (address >= kPaletteAddress)
        WriteNineBitPaletteEntry(video, address, value);
}

void SaldrinMachine::LoadProgram(const uint8_t* program)
{
    memcpy(memory, program, kProgramSize);
}

void SaldrinMachine::LoadTiles(const uint8_t* rom)
{
    video.DecodeTiles(rom, kTileRomSize);
}

void SaldrinMachine::LoadSprites(const uint8_t* rom)
{
    video.DecodeSprites(rom, kSpriteRomSize);
}

void SaldrinMachine::AddCoin()
{
    const FramePlayedSoundList::Keep keep(playedSounds);
    // Counts as a coin only if the update before had bit 0 clear.
    UpdateControls(0, 1);
    RunFrame();
}

void SaldrinMachine::PressStart()
{
    const FramePlayedSoundList::Keep keep(playedSounds);
    UpdateControls(0, 4);
    RunFrame();
    RunFrame();
}

void SaldrinMachine::PatchStartupTexts()
{
    memset(memory + 0x006B, 0x20, 31);
    memset(memory + 0x3CB4, 0x20, 57);
    // Must follow the fill, which covers 0x3CB4 to 0x3CEC and so both of these bytes.
    memory[0x3CC9] = 0;
    memory[0x3CDA] = 0;
}

void SaldrinMachine::ConvertFrame(const RenderTarget& target)
{
    ConvertMirroredFrame(target, kTileMapAddress, kSpriteListAddress, kRenderRows, kRenderColumns);
}

void SaldrinMachine::ReadHighScores(uint8_t* out) const
{
    HighScoreRecord* records = reinterpret_cast<HighScoreRecord*>(out);
    for (int i = 0; i < kHighScoreEntries; ++i)
    {
        // Entries take 6 bytes in RAM but 7 in a record: entry 2 is at 0xE014 + 12 = 0xE020.
        const uint8_t* entry = memory + kHighScoreAddress + 6 * i;
        records[i].SetScore(ReadPackedBcd(entry + 3, 3));
        memcpy(records[i].initials, entry, 3);
    }
}

void SaldrinMachine::WriteHighScores(const uint8_t* in)
{
    const HighScoreRecord* records = reinterpret_cast<const HighScoreRecord*>(in);
    for (int i = 0; i < kHighScoreEntries; ++i)
    {
        uint8_t* entry = memory + kHighScoreAddress + 6 * i;
        memcpy(entry, records[i].initials, 3);
        WritePackedBcd(entry + 3, 3, records[i].Score());
    }
}
