#pragma once

// The Kovix game board: a T-11 with paged ROM and video RAM windows, colour RAM, a
// scrolling playfield with priority classes, motion objects, an alphanumerics overlay and
// the sound board. The frame is kept rotated (384 wide, 512 lines) and delivered one
// plane per render mode: 0 playfield, 1 sprites, 2 alphanumerics.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"

struct T11Cpu;
class KovixSoundBoard;
class KovixPlayfieldLayer;
class KovixAlphaLayer;
class KovixSpriteLayer;
class KovixPriorityLayer;

class KovixMachine : public ArcadeMachine
{
public:
    static constexpr int kFixedRomSize = 0x8000;
    static constexpr int kPagedRomKb = 384;
    static constexpr int kHighScoreRecords = 25;  // 7-byte records, 175 bytes

    KovixMachine() = default;
    KovixMachine(const KovixMachine&) = delete;
    KovixMachine& operator=(const KovixMachine&) = delete;
    virtual ~KovixMachine();

    bool Initialize() override;
    void Shutdown() override;
    void RunFrame() override;
    void UpdateControls(int player, unsigned bits) override;

    // Starts the game: layers, board reset, cleared RAM and video RAM, sound settings.
    bool StartGame();
    void SkipStartup();
    // Composes the frame of `mode` (0-2; a negative mode draws no layer).
    void Compose(int mode);
    void GetHighScoreTable(uint8_t* out) const;
    void SetHighScoreTable(const uint8_t* in);
    bool IsInitialized() const { return cpu != nullptr; }

    KovixPlayfieldLayer* playfieldLayer = nullptr;
    KovixAlphaLayer* alphaLayer = nullptr;
    KovixSpriteLayer* spriteLayer = nullptr;
    KovixPriorityLayer* priorityLayer = nullptr;
    T11Cpu* cpu = nullptr;
    KovixSoundBoard* soundBoard = nullptr;
    uint8_t* frame = nullptr;  // 384 x 512 colour-table indices
    uint8_t outputPalette[256 * 4] = {};
    uint8_t colorTable[256 * 4] = {};
    uint8_t* alphaPixels = nullptr;
    uint8_t* playfieldPixels = nullptr;
    uint8_t* spritePixels = nullptr;
    int32_t lastBankA = -1;
    int32_t lastBankB = -1;
    float pedal = 0.0f;
    int32_t wheel = 0;

private:
    void DestroyLayers();
    void CreateLayers();
};
