#pragma once
// The Morbrel video: a 512 x 512 scrolling tile playfield (kept once as colours and once as palette indices
// for motion-object shadows), up to 1024 linked motion objects, and the alphanumerics overlay, composed into
// a 336 x 240 RGB565 frame. Colours come from palette RAM words of intensity, red, green and blue.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"
#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

namespace MorbrelVideo
{
constexpr int kFrameWidth = 336;
constexpr int kFrameHeight = 240;
constexpr uint32_t kPlayfieldMap = 0x900000;
constexpr uint32_t kMotionCodes = 0x902000;
constexpr uint32_t kMotionPositions = 0x902800;
constexpr uint32_t kMotionSizes = 0x903000;
constexpr uint32_t kMotionLinks = 0x903800;
constexpr uint32_t kAlphaMap = 0x905000;
constexpr uint32_t kMotionStartTable = 0x905F80;
constexpr uint32_t kAlphaPalettes = 0x910000;
constexpr uint32_t kAlphaUpperPalettes = 0x910100;
constexpr uint32_t kMotionPalettes = 0x910200;
constexpr uint32_t kShadowPalettes = 0x910400;
constexpr uint32_t kPlayfieldPalettes = 0x910500;
constexpr int kTileCount = 12288;   // in the 0xC0000-byte graphics
constexpr int kCharacterCount = 512; // in the 0x8000-byte alphanumerics graphics
} // namespace MorbrelVideo

// The shared palette-word -> RGB565 table (65,536 entries), filled by every board construction.
void FillMorbrelColourLookup();
uint16_t MorbrelColour(uint16_t paletteWord);

// Keeps, per colour entry, the palette word last seen and its converted colour.
class MorbrelPaletteMapper final : public PaletteMapper
{
public:
    static constexpr int kMaxEntries = 256;

    // palettes x colours entries, palette p's words starting at paletteWords[p] (big-endian).
    MorbrelPaletteMapper(int palettes, int colours, const uint8_t* const* paletteWords);
    // Palette p's words start at first + p x colours x 2.
    static MorbrelPaletteMapper* Contiguous(int palettes, int colours, const uint8_t* first);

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

class MorbrelTileCacheLayer : public PalettedVideoLayer
{
public:
    MorbrelTileCacheLayer();
    void Invalidate() override;
    uint16_t drawnWords[4096];
};

class MorbrelScrollingLayer : public MorbrelTileCacheLayer
{
public:
    MorbrelScrollingLayer();
    void Invalidate() override;
    virtual void CopyVisibleWindow(const uint8_t* from, uint8_t* to, int toPitch, int scrollX, int scrollY);
    uint8_t paletteBits[4096];

protected:
    uint16_t MapWord(int x, int y) const;
};

// The playfield in colours: its own 512 x 512 RGB565 buffer, redrawn per changed tile, windowed into the frame.
class MorbrelPlayfieldLayer final : public MorbrelScrollingLayer
{
public:
    MorbrelPlayfieldLayer(const uint8_t* memory, const uint8_t* graphics, MorbrelPaletteMapper* mapper);
    int Render(int scrollX, int scrollY) override;

private:
    void DrawTile(int x, int y, uint16_t word);
};

// The playfield as bytes (palette << 4) + pixel, with its first 64 columns and rows repeated past the end.
class MorbrelPlayfieldIndexLayer final : public MorbrelScrollingLayer
{
public:
    static constexpr int kIndexSize = 576;
    MorbrelPlayfieldIndexLayer(const uint8_t* memory, const uint8_t* graphics, MorbrelPaletteMapper* mapper);
    ~MorbrelPlayfieldIndexLayer() override;
    int Render(int scrollX, int scrollY) override;
    const uint8_t* Index() const { return index; }
    const MorbrelPaletteMapper& Mapper() const { return *static_cast<const MorbrelPaletteMapper*>(mapper); }

private:
    void DrawTile(int px, int py, uint16_t word);
    uint8_t* index = nullptr;
};

// Tile blocks of motion objects arranged once per (code, width, height) and reused.
class MotionObjectCache
{
public:
    explicit MotionObjectCache(const uint8_t* graphics);
    ~MotionObjectCache();
    MotionObjectCache(const MotionObjectCache&) = delete;
    MotionObjectCache& operator=(const MotionObjectCache&) = delete;
    // 8w x 8h pixel bytes, row by row; null when the tiles code .. code + w h - 1 do not all exist.
    const uint8_t* GetMotionObjectBlock(int code, int w, int h);
    void Clear();

private:
    const uint8_t* graphics;
    uint8_t* storage;
    uint8_t* blocks[MorbrelVideo::kTileCount];
    uint8_t widths[MorbrelVideo::kTileCount];
    uint8_t heights[MorbrelVideo::kTileCount];
    uint32_t allocation = 0;
};

class MorbrelMotionObjectLayer final : public PalettedVideoLayer
{
public:
    MorbrelMotionObjectLayer(const uint8_t* memory, const uint8_t* graphics, MorbrelPaletteMapper* mapper,
                             const MorbrelPlayfieldIndexLayer* indexLayer);
    int Render(int scrollX, int scrollY) override;
    void Invalidate() override { moCache.Clear(); }
    const MorbrelPlayfieldIndexLayer* indexLayer;
    MotionObjectCache moCache;

private:
    void Draw(int m);
    uint16_t Word(uint32_t address) const;
    int scrollX = 0;
    int scrollY = 0;
    uint8_t* destination = nullptr;
    int pitch = 0;
};

class MorbrelAlphaLayer final : public PalettedVideoLayer
{
public:
    MorbrelAlphaLayer(const uint8_t* memory, const uint8_t* alphaGraphics, MorbrelPaletteMapper* mapper);
    int Render(int scrollX, int scrollY) override;
};
