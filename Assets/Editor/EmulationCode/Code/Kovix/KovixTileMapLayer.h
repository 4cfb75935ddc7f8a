#pragma once

// Playfield map positions drawn into a 1024 x 512 plane buffer, redrawing only positions
// whose map word or graphics banks changed since the layer last drew them. The plane is
// kept in the frame's orientation: plane point (u, v) is byte (1023 - u) * 512 + v.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

struct T11Cpu;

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
