#pragma once
// The Morbrel alphanumerics: 42 x 30 characters of 8 x 8 over everything else, opaque or with transparent
// zero pixels, in 32 palettes of 4 colours.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelPlayfieldLayers.h"

class MorbrelAlphaLayer final : public MorbrelPalettedLayer
{
public:
    MorbrelAlphaLayer(const uint8_t* memory, const uint8_t* alphaGraphics, MorbrelPaletteMapper* mapper);
    int Render(int scrollX, int scrollY) override;
};
