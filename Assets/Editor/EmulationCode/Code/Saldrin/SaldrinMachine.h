#pragma once
// The Saldrin board: one Z80 with a 56 KB program and 8 KB of RAM holding the tile map, the sprite list
// and the palette, the counter-timer that paces its interrupts, input ports, and a sound board replaced by
// turning the sound-latch writes into played sounds.

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/TileSpriteVideo.h"
#include "Assets/Editor/EmulationCode/Code/Z80TileBoard/SoundPortLatches.h"
#include "Assets/Editor/EmulationCode/Code/Z80TileBoard/Z80TileBoard.h"

struct RenderTarget;

class SaldrinMachine : public Z80TileBoard<TileSpriteVideo>
{
public:
    static constexpr int kProgramSize = 0xE000;
    static constexpr int kTileRomSize = 0x8000;    // 1024 tiles
    static constexpr int kSpriteRomSize = 0x20000; // 256 sprites
    static constexpr int kWriteProtectBelow = 0xE000;
    static constexpr int kHighScoreAddress = 0xE014; // 10 x (3 initials, 3 BCD bytes)
    static constexpr int kHighScoreEntries = 10;
    static constexpr int kHighScoreBytes = kHighScoreEntries * 7;
    static constexpr int kSpriteListAddress = 0xE800;
    static constexpr int kTileMapAddress = 0xF000;
    static constexpr int kPaletteAddress = 0xF800;
    static constexpr int kBootFramesBeforePatch = 14;
    static constexpr int kBootFramesAfterPatch = 126;
    static constexpr int kRenderColumns = 512;
    static constexpr int kRenderRows = 480;

    SaldrinMachine() = default;

    bool Initialize() override;
    // The coin (bit 0) reaches the port only on a rising edge; the other bits pass through.
    void UpdateControls(int player, unsigned bits) override;

    int ReadPort(int port) override;
    void WritePort(int port, int value) override;
    void OnMemoryWrite(int address, int value) override;

    void LoadProgram(const uint8_t* program);
    void LoadTiles(const uint8_t* rom);
    void LoadSprites(const uint8_t* rom);
    // Player 0 (the entry points accept player <= 0): one update and one frame for a coin, two frames for
    // a start.
    void AddCoin();
    void PressStart();
    void PatchStartupTexts();
    void ConvertFrame(const RenderTarget& target);
    // 10 HighScoreRecords (70 bytes).
    void ReadHighScores(uint8_t* out) const;
    void WriteHighScores(const uint8_t* in);
    void SoundCommand(int channel, int command);

    SoundPortLatches soundPorts;
    uint32_t previousInputBits = 0;
    int32_t channelSound[4] = {0, 0, 0, 0};
};
