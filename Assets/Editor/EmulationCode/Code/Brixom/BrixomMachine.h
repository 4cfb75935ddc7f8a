#pragma once
// The Brixom machine: board type 1, variant 1, a 400 x 256 display, 10 high-score entries.

#include "Assets/Editor/EmulationCode/Code/Tms34010Board/Tms34010Machine.h"

class BrixomMachine : public Tms34010Machine
{
public:
    BrixomMachine();

protected:
    void PatchBoardMemory() override;
    void WriteHighScoreExtras(const uint8_t* in) override;
};
