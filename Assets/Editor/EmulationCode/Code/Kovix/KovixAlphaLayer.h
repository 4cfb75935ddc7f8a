#pragma once

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

struct T11Cpu;

// The 64 x 48 character overlay; ignores the scroll.
class KovixAlphaLayer : public PalettedVideoLayer
{
public:
    KovixAlphaLayer(T11Cpu* cpu, const uint8_t* characters);
    int Render(int sx, int sy) override;

private:
    T11Cpu* cpu;
};
