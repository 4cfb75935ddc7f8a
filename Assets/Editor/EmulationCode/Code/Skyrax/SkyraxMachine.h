#pragma once

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxBoard.h"

#include <cstdint>

class M6809Cpu;
struct RenderTarget;

// The Skyrax machine: a 6809 on the Skyrax board, run line by line, with its bitmap
// converted to colour bytes every eight lines.
class SkyraxMachine : public ArcadeMachine
{
public:
    static constexpr int kBitmapColumns = 308;
    static constexpr int kBitmapRows = 256;
    static constexpr int kRenderColumns = 300;
    static constexpr int kRenderRows = 240;
    static constexpr int kFirstRenderedRow = 8;
    static constexpr int kLinesPerFrame = 256;
    static constexpr int kCyclesPerLine = 65;
    static constexpr uint16_t kBootAddress = 0xD76C;
    static constexpr int kBootFrames = 500;
    // The power-on code reaches the boot address in far fewer instructions; a program that
    // never gets there is stopped rather than spun forever.
    static constexpr uint32_t kBootStepLimit = 20000000;
    static constexpr int kHighScoreBytes = 96;
    static constexpr int kHighScoreCmosStart = 29;

    SkyraxMachine() = default;
    virtual ~SkyraxMachine();

    // Allocates and zeroes the pixel buffer.
    bool Initialize() override;
    void Shutdown() override;
    void RunFrame() override;
    void UpdateControls(int player, unsigned bits) override;
    virtual void ConvertVideoLine(int line);

    // Board buffers and the default CMOS image.
    bool InitializeMemory();
    // Creates the processor on the board (reads the reset vector from the base ROM).
    void InitializeCpu();
    // Steps one instruction at a time until PC is `address`; false when `limit` steps pass
    // first. `steps` receives the number of instructions run.
    bool RunToAddress(uint16_t address, uint32_t limit, uint32_t* steps = nullptr);
    void PatchBankRom();
    void AddCoin();
    void PressStart();
    void ReadHighScores(uint8_t* out) const;
    void WriteHighScores(const uint8_t* in);
    // Colour bytes of bitmap rows 8-247, columns 0-299, as RGB into the target.
    void ConvertFrame(const RenderTarget& target) const;

    SkyraxBoard& Board() { return board; }
    M6809Cpu* Cpu() const { return cpu; }
    const uint8_t* Pixels() const { return pixels; }

private:
    void ReleaseCpu();

    SkyraxBoard board;
    M6809Cpu* cpu = nullptr;    // owned
    uint8_t* pixels = nullptr;  // owned: kBitmapRows rows of kBitmapColumns colour bytes
};
