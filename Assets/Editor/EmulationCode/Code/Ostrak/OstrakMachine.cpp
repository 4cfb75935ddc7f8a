/*
 * Adds the Ostrak's ports, palette hook, ROM loading and frame conversion to the shared Z80 tile
 * board. One 32-bit input word, set from outside, is what the program reads through the ports. In
 * the other direction, port writes reach the counter-timer or the played sounds, and memory writes
 * reach the palette.
 */
#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakMachine.h"

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"

#include <cstring>
#include <vector>

bool OstrakMachine::Initialize()
{
    inputBits = 0;
    // No byte equals -1, so the first sound number counts as a change even when it is 0.
    lastSoundNumber = -1;
    if (!StartProcessor(kWriteProtectBelow))
        return false;
    return video.Initialize(0x3000) != 0;
}

void OstrakMachine::UpdateControls(int, unsigned bits)
{
    inputBits = bits;
}

int OstrakMachine::ReadPort(int port)
{
    switch (port & 0xFF)
    {
    // Inputs are active low: the word 0x04030201 reads as 0xFE, 0xFD, 0xFC and 0xFB on ports 0, 1,
    // 2 and 4.
    case 0x00: return ~inputBits & 0xFF;
    case 0x01: return (~inputBits >> 8) & 0xFF;
    case 0x02: return (~inputBits >> 16) & 0xFF;
    case 0x04: return (~inputBits >> 24) & 0xFF;
    default: return 0xFF;
    }
}

void OstrakMachine::WritePort(int port, int value)
{
    port &= 0xFF;
    if (port >= 0xF0)
    {
        counterTimer.Write(port & 3, value);
        return;
    }
    if (port != 0x06)
        return;
    if (value & 0x20)
    {
        const int t = memory[kSoundNumberAddress];
        // The program must store the number before writing the port; an unchanged number is not
        // reported again.
        if (t != lastSoundNumber)
        {
            if (t != 0)
                playedSounds.Add(kPlayedSoundEndAll, t);
            else
                playedSounds.Add(kPlayedSoundStart, 0);
            lastSoundNumber = t;
        }
    }
    else
        playedSounds.Add(kPlayedSoundEndAll, 0);
}

void OstrakMachine::OnMemoryWrite(int address, int value)
{
    if ((address & 0xFC00) == 0xEC00)
        WriteNineBitPaletteEntry(video, address, value);
}

void OstrakMachine::LoadProgram(const uint8_t* program)
{
    memcpy(memory, program, kProgramSize);
}

void OstrakMachine::LoadTiles(const uint8_t* rom)
{
    // The caller's image is const, so the bits are flipped in a copy.
    std::vector<uint8_t> inverted(rom, rom + kTileRomSize);
    for (uint8_t& byte : inverted)
        byte = uint8_t(~byte);
    video.DecodeTiles(inverted.data(), kTileRomSize);
}

void OstrakMachine::LoadSprites(const uint8_t* rom)
{
    video.DecodeSprites(rom, kSpriteRomSize);
}

void OstrakMachine::AddCoin(int player)
{
    if (player >= 0 && player < kPlayers)
        inputBits |= 1;
}

void OstrakMachine::PressStart(int player)
{
    static const uint32_t kStartBits[kPlayers] = {0x2000, 0x200000, 0x20000000};
    // Assigns rather than ORs, dropping a pending coin. Player 1's 0x200000 makes port 2 read
    // 0xDF.
    if (player >= 0 && player < kPlayers)
        inputBits = kStartBits[player];
}

void OstrakMachine::PatchStartupTexts()
{
    // Starts just past 0x0066, the Z80's non-maskable interrupt entry, which must stay intact. The
    // "//" marks lie inside the second blanked range, so they are written last.
    memset(memory + 0x0067, 0x20, 32);
    memset(memory + 0xB097, 0x20, 61);
    memcpy(memory + 0xB0AB, "//", 2);
    memcpy(memory + 0xB0C0, "//", 2);
}

void OstrakMachine::ConvertFrame(const RenderTarget& target)
{
    ConvertMirroredFrame(target, kTileMapAddress, kSpriteListAddress, kRenderRows, kRenderColumns);
}
