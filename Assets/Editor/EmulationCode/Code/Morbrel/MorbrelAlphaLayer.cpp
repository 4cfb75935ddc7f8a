/*
 * Draws the character map over the 16-bit target picture, one 8 x 8 glyph per map word, after
 * refreshing the palette mapper. The scroll arguments are ignored, so the text stays fixed on
 * screen.
 */
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelAlphaLayer.h"

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelVideoMemory.h"

using namespace MorbrelVideo;

MorbrelAlphaLayer::MorbrelAlphaLayer(const uint8_t* memory, const uint8_t* alphaGraphics,
                                     MorbrelPaletteMapper* owned)
{
    videoRam = const_cast<uint8_t*>(memory);
    source = alphaGraphics;
    SetMapper(owned);
}

int MorbrelAlphaLayer::Render(int, int)
{
    mapper->Update();
    if (targetPixels == nullptr)
        return 0;
    const auto& colours = *static_cast<const MorbrelPaletteMapper*>(mapper);
    const uint8_t* memory = static_cast<const uint8_t*>(videoRam);
    for (int row = 0; row < 30; ++row)
    {
        for (int column = 0; column < 42; ++column)
        {
            // Map rows are 64 words apart although 42 are shown. Word 0x8C05 means opaque (bit
            // 15), palette 3 (bits 10-14) and character 5 (bits 0-8).
            const uint16_t word = MorbrelWord(memory + kAlphaMap + 2 * (64 * row + column));
            const int character = word & 0x1FF;
            const bool opaque = (word & 0x8000) != 0;
            if (!opaque && character == 0)
                continue;
            const int base = colours.Base((word >> 10) & 31);
            const uint8_t* glyph = static_cast<const uint8_t*>(source) + 64 * character;
            for (int i = 0; i < 8; ++i)
            {
                // The cast comes before the addition, so targetPitch counts 16-bit pixels, not
                // bytes.
                uint16_t* out = reinterpret_cast<uint16_t*>(targetPixels) + (8 * row + i) * targetPitch + 8 * column;
                for (int j = 0; j < 8; ++j)
                {
                    const uint8_t p = glyph[8 * i + j];
                    if (opaque || p != 0)
                        out[j] = colours.Colour(base + p);
                }
            }
        }
    }
    return 1;
}
