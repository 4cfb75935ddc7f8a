#pragma once
// Morbrel palette RAM words (intensity, red, green, blue) converted to RGB565, tracked per colour entry.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"

// The shared palette-word -> RGB565 table (65,536 entries), filled by every board construction.
void FillMorbrelColourLookup();
uint16_t MorbrelColour(uint16_t paletteWord);

// Keeps, per colour entry, the palette word last seen and its converted colour.
class MorbrelPaletteMapper : public PaletteMapper
{
public:
    static constexpr int kMaxEntries = 256;

    // palettes x colours entries, palette p's words starting at paletteWords[p] (big-endian).
    MorbrelPaletteMapper(int palettes, int colours, const uint8_t* const* paletteWords);
    // Palette p's words start at first + p x colours x 2.
    MorbrelPaletteMapper(int palettes, int colours, const uint8_t* first);
    static MorbrelPaletteMapper* Contiguous(int palettes, int colours, const uint8_t* first)
    {
        return new MorbrelPaletteMapper(palettes, colours, first);
    }

    int Update() override;
    int ColorBase(int palette) override { return Base(palette); }
    int Base(int palette) const { return palette * colours; }
    // The colour of entry `index`; black past the mapper's entries (pixel values beyond a palette's size).
    uint16_t Colour(int index) const { return index < entries ? colour[index] : 0; }
    int Entries() const { return entries; }

private:
    int palettes;
    int colours;
    int entries;
    const uint8_t* words[32] = {};
    uint16_t lastWord[kMaxEntries] = {};
    uint16_t colour[kMaxEntries] = {};
};

// The three mappers of the board: 32 alphanumerics palettes of 4 colours (through the machine's palette
// pointers), 16 motion-object palettes of 16, and 8 playfield palettes of 16 (colour or shadow palettes).
class AlphaPaletteMapper final : public MorbrelPaletteMapper
{
public:
    explicit AlphaPaletteMapper(const uint8_t* const* palettePointers) : MorbrelPaletteMapper(32, 4, palettePointers) {}
};

class MotionObjectPaletteMapper final : public MorbrelPaletteMapper
{
public:
    explicit MotionObjectPaletteMapper(const uint8_t* paletteRam) : MorbrelPaletteMapper(16, 16, paletteRam) {}
};

class PlayfieldPaletteMapper final : public MorbrelPaletteMapper
{
public:
    explicit PlayfieldPaletteMapper(const uint8_t* paletteRam) : MorbrelPaletteMapper(8, 16, paletteRam) {}
};
