#pragma once

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"

// Converts one palette group of colour RAM into the machine's colour table. Sprite
// palettes are stored reversed: colour word k shows for pixel value 15 - k.
class KovixPaletteMapper : public PaletteMapper
{
public:
    KovixPaletteMapper(const uint8_t* paletteRam, uint8_t* colorTable, int firstEntry, int palettes,
                       int wordsPerPalette, bool reversed);
    int Update() override;
    int ColorBase(int palette) override;

private:
    const uint8_t* paletteRam;
    uint8_t* colorTable;
    int firstEntry;
    int palettes;
    int wordsPerPalette;
    bool reversed;
};
