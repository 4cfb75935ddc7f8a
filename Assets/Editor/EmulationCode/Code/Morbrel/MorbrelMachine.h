#pragma once
// The Morbrel machine: owns the board, the 16 MB memory image, the pre-decoded graphics and the four video
// layers, and composes the 336 x 240 RGB565 frame that _Render converts to RGB.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"

class MorbrelBoard;
class VideoLayer;
class MorbrelPlayfieldIndexLayer;
struct RenderTarget;

class MorbrelMachine final : public ArcadeMachine
{
public:
    static constexpr uint32_t kGraphicsSize = 0xC0000;
    static constexpr uint32_t kAlphaGraphicsSize = 0x8000;
    static constexpr uint32_t kProgramSize = 0x60000;
    static constexpr uint32_t kEepromSize = 0x1000;
    static constexpr uint32_t kHighScores = 0x904DE8;
    static constexpr int kHighScoreBytes = 200;
    static constexpr int kPlayers = 4;
    static constexpr int kBootFrames = 160;
    static constexpr int kFrameWidth = 336;
    static constexpr int kFrameHeight = 240;

    MorbrelMachine() = default;
    ~MorbrelMachine();
    MorbrelMachine(const MorbrelMachine&) = delete;
    MorbrelMachine& operator=(const MorbrelMachine&) = delete;

    bool Initialize() override;
    void Shutdown() override;
    void RunFrame() override;
    // Stores NOT bits (low byte) as the input byte of player 0-3; the caller checks the player.
    void UpdateControls(int player, unsigned bits) override;

    // Program load of Morbrel_InitializeFixedCPU (0x60000 bytes; mode 0 or 2).
    void LoadProgram(const uint8_t* data, int mode);
    void LoadGraphics(const uint8_t* data, uint32_t length);
    void LoadAlphaGraphics(const uint8_t* data, uint32_t length);
    void LoadEeprom(const uint8_t* data);
    // Morbrel_PressStart: the player's input byte 0xFE, one Execute, then a frame.
    void PressStart(int player);
    // Mode 2's boot patch of the alphanumerics graphics.
    void PatchAlphaGraphics();

    void ComposeFrame();
    // RGB565 to RGB into the staging target; mode 0 blacks out the bottom-right 96 x 16 box.
    void ConvertFrame(const RenderTarget& target) const;

    MorbrelBoard* Board() const { return board; }
    uint8_t* Memory() const { return memory; }
    uint16_t* Frame() const { return frame; }
    uint8_t* Graphics() const { return graphics; }
    uint8_t* AlphaGraphics() const { return alphaGraphics; }
    int Mode() const { return mode; }
    bool HasLayers() const { return playfieldLayer != nullptr && alphaLayer != nullptr; }

private:
    void DeleteLayers();

    VideoLayer* playfieldLayer = nullptr;
    VideoLayer* alphaLayer = nullptr;
    VideoLayer* motionObjectLayer = nullptr;
    MorbrelPlayfieldIndexLayer* playfieldIndexLayer = nullptr;
    MorbrelBoard* board = nullptr;
    uint8_t* memory = nullptr;
    uint16_t* frame = nullptr;
    const uint8_t* alphaPalettePointers[32] = {};
    uint8_t* alphaGraphics = nullptr;
    uint8_t* graphics = nullptr;
    int32_t mode = 0;
};
