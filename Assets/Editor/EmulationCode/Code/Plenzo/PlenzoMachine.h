#pragma once

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoBoard.h"

#include <cstdint>

class M6809Cpu;
struct RenderTarget;

// The Plenzo machine: a 6809 on the Plenzo board, run line by line, with its bitmap
// converted to colour bytes every eight lines.
class PlenzoMachine : public ArcadeMachine
{
public:
    static constexpr int kBitmapColumns = 308;
    static constexpr int kBitmapRows = 256;
    static constexpr int kRenderColumns = 308;
    static constexpr int kRenderRows = 240;
    static constexpr int kFirstRenderedRow = 8;
    static constexpr int kLinesPerFrame = 256;
    static constexpr int kCyclesPerLine = 65;
    static constexpr uint16_t kBootAddress = 0xE07C;
    // A program that never reaches the boot address is stopped rather than spun forever.
    static constexpr uint32_t kBootStepLimit = 20000000;

    PlenzoMachine() = default;
    virtual ~PlenzoMachine();

    bool Initialize() override;
    void Shutdown() override;
    void RunFrame() override;
    void UpdateControls(int player, unsigned bits) override;
    void ConvertVideoLine(int line);

    bool InitializeMemory();
    void InitializeCpu();
    bool RunToAddress(uint16_t address, uint32_t limit, uint32_t* steps = nullptr);
    void PatchCmos();
    // Players 0 and 1 only; others are ignored.
    void AddCoin(int player);
    void PressStart(int player);
    void ReadHighScores(uint8_t* out) const;
    void WriteHighScores(const uint8_t* in);
    void ConvertFrame(const RenderTarget& target) const;

    PlenzoBoard& Board() { return board; }
    M6809Cpu* Cpu() const { return cpu; }
    const uint8_t* Pixels() const { return pixels; }

private:
    void ReleaseCpu();

    PlenzoBoard board;
    M6809Cpu* cpu = nullptr;   // owned
    uint8_t* pixels = nullptr; // owned: kBitmapRows rows of kBitmapColumns colour bytes
};
