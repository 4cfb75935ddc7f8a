#pragma once
// The Ostrak board: one Z80 with 56 KB of program ROM and 8 KB of RAM, the counter-timer that raises its
// mode-2 interrupts, the tile-and-sprite video, three players' inputs on four ports, and a sound command
// that is reported as played sounds.

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/TileSpriteVideo.h"
#include "Assets/Editor/EmulationCode/Code/Z80TileBoard/Z80TileBoard.h"

struct RenderTarget;

class OstrakMachine : public Z80TileBoard<TileSpriteVideo>
{
public:
    static constexpr int kProgramSize = 0x10000; // the last 8 KB are the RAM's starting contents
    static constexpr int kTileRomSize = 0x8000;  // 1024 tiles, stored inverted
    static constexpr int kSpriteRomSize = 0x40000; // 512 sprites
    static constexpr int kWriteProtectBelow = 0xE000;
    static constexpr int kSoundNumberAddress = 0xE61D;
    static constexpr int kHighScoreAddress = 0xE638;
    static constexpr int kHighScoreBytes = 21;
    static constexpr int kSpriteListAddress = 0xE800;
    static constexpr int kTileMapAddress = 0xF000;
    static constexpr int kBootFrames = 30;
    static constexpr int kRenderColumns = 512;
    static constexpr int kRenderRows = 512;
    static constexpr int kPlayers = 3;

    OstrakMachine() = default;

    bool Initialize() override;
    void UpdateControls(int player, unsigned bits) override;

    int ReadPort(int port) override;
    void WritePort(int port, int value) override;
    void OnMemoryWrite(int address, int value) override;

    void LoadProgram(const uint8_t* program);
    void LoadTiles(const uint8_t* rom);
    void LoadSprites(const uint8_t* rom);
    // player 0..2 (the entry points refuse others).
    void AddCoin(int player);
    void PressStart(int player);
    void PatchStartupTexts();
    // Draws the frame and converts it, mirrored left to right, through the palette into the target.
    void ConvertFrame(const RenderTarget& target);
    void BuildFrameSchedule(int32_t* schedule) const { counterTimer.BuildFrameSchedule(schedule); }

    int32_t lastSoundNumber = -1;
};
