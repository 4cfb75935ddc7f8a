/*
 * Converts palette words to RGB565 through one table shared by all mappers, and tells the layers
 * which palettes changed. The table must be filled before the first Update, because a converted
 * colour is kept until its palette word changes.
 */
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelPaletteMapper.h"

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelVideoMemory.h"

namespace
{
uint16_t s_ColourLookup[65536];

} // namespace

void FillMorbrelColourLookup()
{
    for (uint32_t w = 0; w < 65536; ++w)
    {
        // Intensity scales by 1 to 16, so intensity 0 is dim, not black. The largest product is 15
        // x 16 = 240: 0xFFFF gives 30, 60, 30, or 0xF79E.
        const uint32_t scale = (w >> 12) + 1;
        const uint32_t r = ((w >> 8) & 15) * scale;
        const uint32_t g = ((w >> 4) & 15) * scale;
        const uint32_t b = (w & 15) * scale;
        s_ColourLookup[w] = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
}

uint16_t MorbrelColour(uint16_t paletteWord)
{
    return s_ColourLookup[paletteWord];
}

MorbrelPaletteMapper::MorbrelPaletteMapper(int paletteCount, int colourCount, const uint8_t* const* paletteWords)
    : palettes(paletteCount), colours(colourCount), entries(paletteCount * colourCount)
{
    for (int p = 0; p < palettes; ++p)
        words[p] = paletteWords[p];
}

MorbrelPaletteMapper::MorbrelPaletteMapper(int paletteCount, int colourCount, const uint8_t* first)
    : palettes(paletteCount), colours(colourCount), entries(paletteCount * colourCount)
{
    // Two bytes per colour: with 16 colours, palette 3 starts at first + 96.
    for (int p = 0; p < palettes; ++p)
        words[p] = first + 2 * p * colours;
}

// Bit p of the result is set when palette p changed, so a change in palette 2 alone returns 4.
// Each change is reported once, and the caller has to act on it then.
int MorbrelPaletteMapper::Update()
{
    int changed = 0;
    for (int p = 0; p < palettes; ++p)
    {
        for (int c = 0; c < colours; ++c)
        {
            const int e = p * colours + c;
            const uint16_t w = MorbrelWord(words[p] + 2 * c);
            if (w == lastWord[e])
                continue;
            lastWord[e] = w;
            colour[e] = s_ColourLookup[w];
            changed |= 1 << p;
        }
    }
    return changed;
}
