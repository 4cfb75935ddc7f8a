#pragma once
// The Velgard driving-game board: one Z80 with a 56 KB program, RAM holding a scrolling background tile
// map, an alphanumerics layer, a sprite list and the palette, the counter-timer that paces the
// interrupts, input ports with an analog pedal and wheel, a gear shift turned into a toggle, five
// dashboard lamps, and a sound board replaced by a decoder that turns command bytes into played sounds.

#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardTileVideo.h"
#include "Assets/Editor/EmulationCode/Code/Z80TileBoard/SoundPortLatches.h"
#include "Assets/Editor/EmulationCode/Code/Z80TileBoard/Z80TileBoard.h"

struct RenderTarget;

class VelgardMachine : public Z80TileBoard<VelgardTileVideo>
{
public:
    static constexpr int kProgramSize = 0xE000;
    static constexpr int kTileRomSize = 0x8000;
    static constexpr int kSpriteRomSize = 0x20000; // 256 sprites
    static constexpr int kAlphaRomSize = 0x1000;
    static constexpr int kWriteProtectBelow = 0xE000;
    static constexpr int kTileMapAddress = 0xE000;
    static constexpr int kAlphaAddress = 0xE800;
    static constexpr int kWorkRamAddress = 0xF000;
    static constexpr int kWorkRamSize = 0x800;
    static constexpr int kBestScoreDigits = 0xF43A;
    static constexpr int kInitialsAddress = 0xF440;
    static constexpr int kScoresAddress = 0xF46A;
    static constexpr int kSpriteListAddress = 0xF800;
    static constexpr int kPaletteAddress = 0xFA00;
    static constexpr int kHighScoreEntries = 10;
    static constexpr int kHighScoreBytes = kHighScoreEntries * 7;
    static constexpr int kLamps = 5;
    static constexpr int kBootFrames = 30;
    static constexpr int kRenderColumns = 480;
    static constexpr int kRenderRows = 480;
    static constexpr int kSoundKinds = 153;

    VelgardMachine() = default;

    bool Initialize() override;
    // A rising edge of bit 4 (the gear button) toggles the gear, which the port shows in its place.
    void UpdateControls(int player, unsigned bits) override;

    int ReadPort(int port) override;
    void WritePort(int port, int value) override;
    void OnMemoryWrite(int address, int value) override;

    void LoadProgram(const uint8_t* program);
    void UpdatePedal(bool pressed);
    // value -1..1 (saturating: out-of-range and NaN values clamp to the wheel's ends).
    void UpdateWheel(float value);
    void AddCoin();
    void PressStart();
    void PatchStartupTexts();
    void ConvertFrame(const RenderTarget& target);
    void ReadHighScores(uint8_t* out) const;
    void WriteHighScores(const uint8_t* in);
    // From port 4 (command 0-15) or the sound ports (the byte).
    void Port4SoundCommand(int command);
    void SoundCommand(int command);
    int SelectRamSound() const;
    // The played-sound kind of a sound number; numbers beyond the table (153 and 154) take kind 4, the
    // kind of the group they extend.
    static int SoundKind(int number);

    SoundPortLatches soundPorts;
    uint8_t gear = 0;
    uint8_t lamps[kLamps] = {0, 0, 0, 0, 0};
    uint32_t analogSelect = 0;
    uint8_t previousPort4 = 0;
    int32_t pedal = 48;
    int32_t wheel = 112;
    uint32_t previousInputBits = 0;
    uint8_t trackedSound[3] = {0, 0, 0}; // slots 1, 2, 3
};

// The part of the game's work-RAM image that the machine knows: the default high-score table (ten sets
// of initials at 0xF440, scores 20,000 down to 11,000 at 0xF46A, the best as digits at 0xF43A) and the
// 0xB3, 0xC3 pairs at 0xF15B-0xF261. The rest of the image is game data and stays 0.
void BuildVelgardInitialWorkRam(uint8_t* workRam);
