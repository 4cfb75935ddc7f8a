#pragma once
// The Dunvelo machine: owns the board, the memory image and the pre-decoded graphics, and composes two
// 512 x 512 RGBA images per frame, the tile playfield (background) and the 32 x 32 sprites (foreground),
// which the front-end draws one over the other.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"

class DunveloBoard;
struct RenderTarget;

class DunveloMachine final : public ArcadeMachine
{
public:
    static constexpr uint32_t kMemorySize = 0x1000000;
    static constexpr uint32_t kProgramRomSize = 0x60000;
    static constexpr uint32_t kGraphicsSize = 0x140000;
    static constexpr uint32_t kTileGraphics = 0x100000; // 4096 tiles of 8 x 8 after 1024 sprites of 32 x 32
    static constexpr uint32_t kPlayfield = 0x70000;
    static constexpr uint32_t kSpriteTable = 0x80000;
    static constexpr uint32_t kPaletteRam = 0x90000;
    static constexpr uint32_t kInputs = 0xD0000;
    static constexpr uint32_t kJoysticks = 0xE0000;
    static constexpr uint32_t kConfiguration = 0xF0000;
    static constexpr int kLayerRows = 2112;
    static constexpr int kLayerRowBytes = 1280;
    static constexpr int kPlayfieldRow = 512; // first layer row of the playfield
    static constexpr int kSpriteColumn = 64;  // first layer column of the sprite layer
    static constexpr int kOutputBytes = 0x40000;
    static constexpr int kRenderSize = 512;   // each layer converts 512 x 512 pixels
    static constexpr int kBootFrames = 120;

    DunveloMachine() = default;
    ~DunveloMachine();
    DunveloMachine(const DunveloMachine&) = delete;
    DunveloMachine& operator=(const DunveloMachine&) = delete;

    bool Initialize() override;
    void Shutdown() override;
    void RunFrame() override;
    void UpdateControls(int player, unsigned bits) override;

    // The program-ROM load of Dunvelo_InitializeRom: copy, board variant, input presets, reset.
    void LoadProgram(const uint8_t* data, uint32_t length);
    void LoadGraphics(const uint8_t* data, uint32_t length);
    // Coin and start share bit 0 of the input byte; both run one frame.
    void PressCoinOrStart();
    // The ROM patches that take the game past its power-on texts (the frames are run by the caller).
    void PatchBootRom();

    // The video composition at the start of every frame.
    void RenderLayers();
    void ConvertBackground(const RenderTarget& target);
    void ConvertForeground(const RenderTarget& target);

    DunveloBoard* Board() const { return board; }
    uint8_t* Memory() const { return memory; }
    uint8_t* Graphics() const { return graphics; }
    uint8_t* LayerRow(int row) const { return layerRows[row]; }
    uint32_t PaletteEntry(int index) const { return palette[index]; }
    const uint8_t* ColourTable() const { return colourTable; }

private:
    void DrawTile(int k, uint8_t code, uint8_t attribute);
    void DrawSprites();

    DunveloBoard* board = nullptr;
    uint8_t* memory = nullptr;
    uint8_t* graphics = nullptr;
    uint8_t colourTable[512 * 3] = {};
    uint8_t* layerBuffer = nullptr;
    uint8_t* layerRows[kLayerRows] = {};
    uint8_t* outputBuffer = nullptr;
    uint32_t palette[256] = {}; // bytes R, G, B, A in memory order
    uint8_t tileCache[1024 * 4] = {};
};
