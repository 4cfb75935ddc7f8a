/*
 * Implements the board around the Z80: port reads and writes, memory-write side effects, inputs,
 * sound decoding, high scores and frame conversion. The emulated program drives it through
 * ReadPort, WritePort and OnMemoryWrite while a frame runs, and the host changes the stored inputs
 * between frames. Memory writes mark tiles dirty or update the palette, so the video redraws just
 * what changed when ConvertFrame is called. Sound bytes become entries in playedSounds, with three
 * slots remembering which sounds a later command has to stop.
 */
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardMachine.h"

#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PackedBcd.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"

#include <cstring>

namespace
{
// Played-sound kind of each sound number 0-152, built from the ranges of the game's command table.
struct SoundKindTable
{
    // Numbers outside the ranges below keep kind 0.
    uint8_t kind[VelgardMachine::kSoundKinds] = {};
    constexpr SoundKindTable()
    {
        // Both ends of a range are included, and a single number is written as an equal pair.
        constexpr int start[][2] = {{0, 2},   {7, 7},   {9, 9},   {11, 13}, {15, 15}, {17, 19}, {21, 21},
                                    {23, 23}, {25, 25}, {27, 27}, {29, 29}, {31, 31}, {36, 46}, {48, 49},
                                    {51, 51}, {53, 53}, {55, 55}, {68, 69}, {75, 75}, {77, 77}, {79, 79},
                                    {81, 81}};
        constexpr int group[][2] = {{34, 34}, {47, 47}, {95, 103}, {111, 133}, {141, 152}};
        for (const auto& range : start)
            for (int n = range[0]; n <= range[1]; ++n)
                kind[n] = kPlayedSoundStart;
        for (const auto& range : group)
            for (int n = range[0]; n <= range[1]; ++n)
                kind[n] = kPlayedSoundPerGame4;
    }
};
// Built at compile time, so a range reaching past kSoundKinds would fail to compile.
constexpr SoundKindTable kSoundKindTable;

// Truncates towards zero; out-of-range values saturate and NaN gives 0, as on the original processor.
int32_t SaturatingFloatToInt(float value)
{
    // NaN is the one value that differs from itself.
    if (!(value == value))
        return 0;
    // The limits are tested before the cast because converting an out-of-range float is undefined
    // in C++. INT32_MAX has no exact float, so the bound is 2^31 itself.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}
} // namespace

void BuildVelgardInitialWorkRam(uint8_t* workRam)
{
    memset(workRam, 0, VelgardMachine::kWorkRamSize);
    uint8_t* ram = workRam - VelgardMachine::kWorkRamAddress; // indexed by emulated address
    // The range has an odd length of 263 bytes, so it both starts and ends with 0xB3.
    for (int a = 0xF15B; a <= 0xF261; ++a)
        ram[a] = (a - 0xF15B) % 2 == 0 ? 0xB3 : 0xC3;
    for (int i = 0; i < VelgardMachine::kHighScoreEntries; ++i)
    {
        // Entry 0 becomes AAA with 20,000 points and entry 9 JJJ with 11,000.
        for (int k = 0; k < 3; ++k)
            ram[VelgardMachine::kInitialsAddress + 3 * i + k] = uint8_t('A' + i);
        const uint32_t score = 20000 - 1000 * uint32_t(i);
        WritePackedBcd(ram + VelgardMachine::kScoresAddress + 4 * i, 4, score);
    }
    // One decimal digit per byte, highest first: 020000, matching the top entry of the table.
    const uint8_t best[6] = {0, 2, 0, 0, 0, 0};
    memcpy(ram + VelgardMachine::kBestScoreDigits, best, 6);
}

bool VelgardMachine::Initialize()
{
    analogSelect = 0;
    previousPort4 = 0;
    inputBits = 0;
    pedal = 48;
    wheel = 112;
    previousInputBits = 0;
    memset(trackedSound, 0, sizeof(trackedSound));
    if (!StartProcessor(kWriteProtectBelow))
        return false;
    BuildVelgardInitialWorkRam(memory + kWorkRamAddress);
    return video.Initialize(0) != 0;
}

void VelgardMachine::UpdateControls(int, unsigned bits)
{
    // Compares raw button bits, which is why previousInputBits keeps the bits as passed in and not
    // the version with the gear substituted. Holding the button toggles once; after release, bit 4
    // of inputBits goes on showing the gear.
    if ((bits & 0x10) && !(previousInputBits & 0x10))
        gear ^= 1;
    previousInputBits = bits;
    inputBits = (bits & ~0x10u) | (gear ? 0x10u : 0u);
}

void VelgardMachine::UpdatePedal(bool pressed)
{
    // From rest at 48, twenty pressed calls reach 248 and the next one stops at 255.
    pedal = Clamp(pedal + (pressed ? 10 : -10), 48, 255);
}

void VelgardMachine::UpdateWheel(float value)
{
    // Full right gives 182, held to 180; full left gives 42, held to 52. NaN converts to 0 and so
    // also ends at 52.
    wheel = Clamp(SaturatingFloatToInt(value * 70.0f + 112.0f), 52, 180);
}

int VelgardMachine::ReadPort(int port)
{
    // The Z80 puts a 16-bit value on the address bus for port access; just the low byte selects a
    // port here.
    port &= 0xFF;
    if (SoundPortLatches::Answers(port))
        return soundPorts.Read(port);
    switch (port)
    {
    // Inputs are active low: with gear 0, the coin bit 1 reads as 0xFE. The start bit 0x400
    // appears in port 1 as 0xFB.
    case 0x00: return ~inputBits & 0xFF;
    case 0x01: return (~inputBits >> 8) & 0xFF;
    // Bit 7 of the last write to port 4 picks which analog value appears here.
    case 0x02: return (analogSelect ? wheel : pedal) & 0xFF;
    case 0x03: return 0xFD;
    default: return 0xFF;
    }
}

void VelgardMachine::WritePort(int port, int value)
{
    port &= 0xFF;
    value &= 0xFF;
    if (port == 0x04)
    {
        // Port 4 combines the analog select in bit 7 with two strobes. A lamp is latched when bit
        // 5 falls: 0x2A followed by 0x0A sets lamp 2 to 1, with the number in bits 0-2 and the
        // state in bit 3.
        analogSelect = uint32_t(value >> 7);
        // Lamp numbers 5-7 address no lamp.
        if ((previousPort4 & 0x20) && !(value & 0x20) && (value & 7) < kLamps)
            lamps[value & 7] = (value >> 3) & 1;
        // Sound commands go out when bit 4 rises, so writing 0x00 and then 0x12 issues command 2
        // once, however often 0x12 is repeated.
        if (!(previousPort4 & 0x10) && (value & 0x10))
            Port4SoundCommand(value & 0x0F);
        // Stored last, because both edge tests above need the earlier value.
        previousPort4 = uint8_t(value);
    }
    else if (SoundPortLatches::Holds(port))
    {
        soundPorts.Write(port, value);
        // A write to port 0x1C is latched like the others but does not count as a sound command.
        if (port != 0x1C)
            SoundCommand(value);
    }
    else if (port >= 0x84 && port <= 0x86)
        video.SetScrollRegister(port - 0x84, value);
    else if (port >= 0xF0 && port <= 0xF3)
        counterTimer.Write(port & 3, value);
}

void VelgardMachine::Port4SoundCommand(int command)
{
    if (command <= 2)
        playedSounds.Add(kPlayedSoundStart, command);
    else if (command == 3)
        playedSounds.Add(kPlayedSoundStop, 3);
}

int VelgardMachine::SoundKind(int number)
{
    if (number >= 0 && number < kSoundKinds)
        return kSoundKindTable.kind[number];
    return kPlayedSoundPerGame4;
}

// Picks a sound from 95 to 154 out of work RAM. With 5 at 0xF082 and 0x10 at 0xF083 the result is
// 100, or 129 when 0xF015 is not zero. Any other value at 0xF083 adds 11 first, so the same 5
// becomes 16, then 111, which folds to 104.
int VelgardMachine::SelectRamSound() const
{
    const int a = (memory[0xF082] + (memory[0xF083] == 0x10 ? 0 : 11)) & 0xFF;
    // Selections outside 1-30 fall back to 95 and skip the 0xF015 offset.
    if (a == 0 || a > 30)
        return 95;
    int n = 95 + a;
    if (n >= 105 && n <= 112)
        n = 104;
    if (memory[0xF015] != 0)
        n += 29;
    return n;
}

void VelgardMachine::SoundCommand(int command)
{
    // Stops the sound of a tracked slot (1-3) when it holds one, and empties it.
    auto stopSlot = [this](int slot) {
        if (trackedSound[slot - 1] != 0)
            playedSounds.Add(kPlayedSoundStop, trackedSound[slot - 1]);
        trackedSound[slot - 1] = 0;
    };
    if (command < 6)
        return;
    // Slot 1 is started by 34 and stopped by 35, slot 2 by 47 and 76. Slot 3 is filled by commands
    // with bit 7 set and stopped by 67 or 74; 20 stops all three.
    switch (command)
    {
    case 20:
        for (int slot = 1; slot <= 3; ++slot)
            stopSlot(slot);
        return;
    case 34:
        trackedSound[0] = 34;
        playedSounds.Add(kPlayedSoundPerGame4, 34);
        return;
    case 35: stopSlot(1); return;
    case 47:
        trackedSound[1] = 47;
        playedSounds.Add(kPlayedSoundPerGame4, 47);
        return;
    case 76: stopSlot(2); return;
    case 67:
    case 74: stopSlot(3); return;
    default: break;
    }
    if (command & 0x80)
    {
        if (command == 0xAA || command == 0xFF)
            return;
        // The command byte itself does not name the sound; work RAM does, at the moment the
        // command arrives.
        const int n = SelectRamSound();
        // Repeating the selection already in slot 3 lets it play on without a restart.
        if (n == trackedSound[2])
            return;
        stopSlot(3);
        // Has to follow stopSlot, which reads the old number and then clears the slot. The highest
        // number, 154, fits in the byte.
        trackedSound[2] = uint8_t(n);
        playedSounds.Add(SoundKind(n), n);
        return;
    }
    playedSounds.Add(SoundKind(command), command);
}

void VelgardMachine::OnMemoryWrite(int address, int value)
{
    // A write to 0xE123 marks map offset 0x123. Without this mark the background would keep
    // showing the old tile.
    if (address >= kPaletteAddress)
        WriteNineBitPaletteEntry(video, address, value);
    else if (address >= kTileMapAddress && address < kTileMapAddress + VelgardTileVideo::kTileMapBytes)
        video.MarkTileDirty(address & 0x7FF);
}

void VelgardMachine::LoadProgram(const uint8_t* program)
{
    memcpy(memory, program, kProgramSize);
}

void VelgardMachine::AddCoin()
{
    const FramePlayedSoundList::Keep keep(playedSounds);
    // Replaces the whole input state with the coin bit for this frame. The gear survives because
    // UpdateControls puts it back from its own field.
    UpdateControls(0, 1);
    RunFrame();
}

void VelgardMachine::PressStart()
{
    const FramePlayedSoundList::Keep keep(playedSounds);
    UpdateControls(0, 0x400);
    RunFrame();
}

void VelgardMachine::PatchStartupTexts()
{
    // Writes memory directly, since the program area lies below kWriteProtectBelow. 0x20 is an
    // ASCII space, and loading the program again undoes the patch.
    memset(memory + 0x006B, 0x20, 34);
    memset(memory + 0x981F, 0x20, 58);
    // Both zero bytes lie inside the block just blanked, 0x981F-0x9858, so they must be written
    // after it.
    memory[0x9830] = 0;
    memory[0x9845] = 0;
}

void VelgardMachine::ConvertFrame(const RenderTarget& target)
{
    // Sized for any frame byte; entries beyond the video's palette stay black.
    uint8_t rgb[256][3] = {};
    BuildPaletteRgb(video, rgb);
    // Tiles and sprites come first, because the alphanumerics are laid over the finished picture.
    video.RenderFrame(memory + kTileMapAddress, memory + kSpriteListAddress);
    video.DrawAlphaLayer(memory + kAlphaAddress);
    uint32_t words[256];
    BuildPaletteWords(rgb, words);
    const uint8_t* frame = video.FrameBuffer();
    // The picture starts 16 pixels into the frame and is shown upside down.
    for (int r = 0; r < kRenderRows; ++r)
        ConvertPaletteRow(words, frame + r * TileSpriteVideo::kFrameWidth + 16, 1, kRenderColumns,
                          target.pixels + size_t(kRenderRows - 1 - r) * target.rowBytes);
}

void VelgardMachine::ReadHighScores(uint8_t* out) const
{
    // The caller's buffer is used as ten packed 7-byte records: three initials and a four-byte
    // score. Game memory keeps the two in separate tables, with scores in packed BCD.
    HighScoreRecord* records = reinterpret_cast<HighScoreRecord*>(out);
    for (int i = 0; i < kHighScoreEntries; ++i)
    {
        records[i].SetScore(ReadPackedBcd(memory + kScoresAddress + 4 * i, 4));
        memcpy(records[i].initials, memory + kInitialsAddress + 3 * i, 3);
    }
}

void VelgardMachine::WriteHighScores(const uint8_t* in)
{
    const HighScoreRecord* records = reinterpret_cast<const HighScoreRecord*>(in);
    // Takes record 0 as the best score, so the caller must pass the table sorted from highest to
    // lowest.
    uint32_t best = records[0].Score();
    // Fills the six digits from the lowest upwards: 20000 becomes 0, 2, 0, 0, 0, 0. Digits above
    // the sixth are dropped.
    for (int d = 5; d >= 0; --d, best /= 10)
        memory[kBestScoreDigits + d] = uint8_t(best % 10);
    for (int i = 0; i < kHighScoreEntries; ++i)
    {
        WritePackedBcd(memory + kScoresAddress + 4 * i, 4, records[i].Score());
        memcpy(memory + kInitialsAddress + 3 * i, records[i].initials, 3);
    }
}
