#pragma once
// The Morbrel motion objects: up to 1024 objects of 1-8 x 1-8 tiles chained in linked lists, drawn over the
// playfield, with shadow pixels that darken the playfield through its shadow palettes.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelPlayfieldLayers.h"

// Tile blocks of motion objects arranged once per (code, width, height) and reused.
class MotionObjectCache
{
public:
    static constexpr int kTiles = 12288; // the tiles of the 0xC0000-byte graphics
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
    uint8_t* blocks[kTiles];
    uint8_t widths[kTiles];
    uint8_t heights[kTiles];
    uint32_t allocation = 0;
};

class MorbrelMotionObjectLayer final : public MorbrelPalettedLayer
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
