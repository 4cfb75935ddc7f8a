#pragma once

// The four video layers of the Kovix board. The frame they draw into is kept rotated:
// native column U (0-511) and row V (0-383) appear at frame pixel (x = V, y = 511 - U),
// 384 bytes per line, one colour-table index per pixel.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

struct T11Cpu;

namespace KovixFrame
{
constexpr int kWidth = 384;
constexpr int kHeight = 512;
} // namespace KovixFrame

// Playfield map positions drawn into a 1024 x 512 plane buffer, redrawing only positions
// whose map word or graphics banks changed. The plane buffer is kept in the frame's
// orientation: plane point (u, v) is byte (1023 - u) * 512 + v.
class KovixTileMapLayer : public PalettedVideoLayer
{
public:
    static constexpr int kMapRows = 64;
    static constexpr int kMapColumns = 128;
    static constexpr int kPlaneWidth = 1024;  // u
    static constexpr int kPlaneHeight = 512;  // v

    KovixTileMapLayer(T11Cpu* cpu, const uint8_t* tiles);
    void Invalidate() override;
    uint8_t PlanePoint(int u, int v) const { return pixels[(kPlaneWidth - 1 - u) * kPlaneHeight + v]; }

protected:
    // Redraws the changed map positions around the window that (sx, sy) selects.
    void UpdatePlane(int sx, int sy);
    virtual void DrawTile(uint8_t* block, const uint8_t* tile, uint16_t word) = 0;

    T11Cpu* cpu;

private:
    int32_t cachedWord[kMapRows * kMapColumns];
    int32_t cachedBankA[kMapRows * kMapColumns];
    int32_t cachedBankB[kMapRows * kMapColumns];
};

class KovixPlayfieldLayer : public KovixTileMapLayer
{
public:
    using KovixTileMapLayer::KovixTileMapLayer;
    int Render(int sx, int sy) override;

protected:
    void DrawTile(uint8_t* block, const uint8_t* tile, uint16_t word) override;
};

// The playfield's priority classes per plane point: {1, 2, 4, 8}[class] where the tile
// pixel has bit 3 set, else 0. Draws nothing into the frame.
class KovixPriorityLayer : public KovixTileMapLayer
{
public:
    using KovixTileMapLayer::KovixTileMapLayer;
    int Render(int sx, int sy) override;

protected:
    void DrawTile(uint8_t* block, const uint8_t* tile, uint16_t word) override;
};

// Motion objects from the per-band copies of the motion-object RAM.
class KovixSpriteLayer : public PalettedVideoLayer
{
public:
    static constexpr int kListCapacity = 256;

    KovixSpriteLayer(T11Cpu* cpu, const uint8_t* sprites, const KovixPriorityLayer* priority);
    int Render(int sx, int sy) override;

private:
    struct Item
    {
        const uint8_t* entry;
        int u;
        int vLast;
        int top;
        int bottom;
    };
    void BuildLists();
    void DrawItem(const Item& item, uint8_t* frame, int sx, int sy);

    T11Cpu* cpu;
    const KovixPriorityLayer* priority;
    Item lists[4][kListCapacity];
    int listCount[4];
};

// The 64 x 48 character overlay; ignores the scroll.
class KovixAlphaLayer : public PalettedVideoLayer
{
public:
    KovixAlphaLayer(T11Cpu* cpu, const uint8_t* characters);
    int Render(int sx, int sy) override;

private:
    T11Cpu* cpu;
};
