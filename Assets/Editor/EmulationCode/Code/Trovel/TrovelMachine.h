#pragma once
// The Trovel machine: board type 0, variant 0, a 512 x 400 display, 20 high-score entries.

#include "Assets/Editor/EmulationCode/Code/Tms34010Board/Tms34010Machine.h"

class TrovelMachine : public Tms34010Machine
{
public:
    static constexpr uint32_t kScoreTableOffset = 0x33E02;   // the program's default table, 8-byte records
    static constexpr int kScoreTableRecords = 40;

    TrovelMachine();

protected:
    void PatchProgramImage(uint8_t* image, uint32_t length) override;
    void WriteHighScoreExtras(const uint8_t* in) override;
};
