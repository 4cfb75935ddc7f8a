#pragma once

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapMachine.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoBoard.h"

#include <cstdint>

// The Plenzo machine: a 6809 on the Plenzo board, run line by line, with its bitmap
// converted to colour bytes every eight lines.
class PlenzoMachine : public M6809BitmapMachine
{
public:
    static constexpr int kRenderColumns = 308;
    static constexpr uint16_t kBootAddress = 0xE07C;

    PlenzoMachine();
    virtual ~PlenzoMachine();

    void ConvertVideoLine(int line) override;

    bool InitializeMemory();
    void PatchCmos();
    // Players 0 and 1 only; others are ignored.
    void AddCoin(int player);
    void PressStart(int player);
    void ReadHighScores(uint8_t* out) const override;
    void WriteHighScores(const uint8_t* in) override;

    PlenzoBoard& Board() { return board; }

private:
    PlenzoBoard board;
};
