/*
 * Translates colour RAM words into 4-byte colour-table entries through a lookup table. Update
 * rereads the whole group on each call, and ColorBase gives the first entry of a palette, to which
 * pixel values are added.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixPaletteMapper.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixGraphics.h"

KovixPaletteMapper::KovixPaletteMapper(const uint8_t* ram, uint8_t* table, int first, int count, int words,
                                       bool reverse)
    : paletteRam(ram), colorTable(table), firstEntry(first), palettes(count), wordsPerPalette(words),
      reversed(reverse)
{
}

int KovixPaletteMapper::Update()
{
    const uint8_t* conversion = KovixGraphics::ColorConversionTable();
    for (int p = 0; p < palettes; ++p)
        for (int k = 0; k < wordsPerPalette; ++k)
        {
            const uint8_t* w = paletteRam + 2 * (p * wordsPerPalette + k);
            const uint32_t word = static_cast<uint32_t>(w[0] | (w[1] << 8));
            // With 16 words per palette, word 0 of palette 1 goes to firstEntry + 16, or to
            // firstEntry + 31 when reversed.
            const int entry = firstEntry + p * wordsPerPalette + (reversed ? wordsPerPalette - 1 - k : k);
            memcpy(colorTable + entry * 4, conversion + word * 4, 4);
        }
    return 0;
}

int KovixPaletteMapper::ColorBase(int palette)
{
    return firstEntry + wordsPerPalette * palette;
}
