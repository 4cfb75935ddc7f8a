#pragma once

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapMachine.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxBoard.h"

#include <cstdint>

// The Skyrax machine: a 6809 on the Skyrax board, run line by line, with its bitmap
// converted to colour bytes every eight lines.
class SkyraxMachine : public M6809BitmapMachine
{
public:
    static constexpr int kRenderColumns = 300;
    static constexpr uint16_t kBootAddress = 0xD76C;
    static constexpr int kBootFrames = 500;
    static constexpr int kHighScoreBytes = 96;
    static constexpr int kHighScoreCmosStart = 29;

    SkyraxMachine();
    virtual ~SkyraxMachine();

    void ConvertVideoLine(int line) override;

    // Board buffers and the default CMOS image.
    bool InitializeMemory();
    void PatchBankRom();
    void AddCoin();
    void PressStart();
    void ReadHighScores(uint8_t* out) const override;
    void WriteHighScores(const uint8_t* in) override;

    SkyraxBoard& Board() { return board; }

private:
    SkyraxBoard board;
};
