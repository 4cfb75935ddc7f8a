#pragma once
// The Morbrel playfield: a 64 x 64 map of 8 x 8 tiles (512 x 512 pixels) that scrolls with wrap-around,
// redrawn per changed map word or palette, kept once in colours and once as palette indices for shadows.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelPaletteMapper.h"
#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

// The base of the Morbrel layers: a video layer with the palette mapper it owns.
class MorbrelPalettedLayer : public PalettedVideoLayer
{
};

class MorbrelTileCacheLayer : public MorbrelPalettedLayer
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
