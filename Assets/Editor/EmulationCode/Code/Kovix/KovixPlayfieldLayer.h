#pragma once

// The scrolling playfield: tiles drawn into the plane buffer, then the visible window
// copied into the frame with wrap-around on both axes.

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixTileMapLayer.h"

class KovixPlayfieldLayer : public KovixTileMapLayer
{
public:
    using KovixTileMapLayer::KovixTileMapLayer;
    int Render(int sx, int sy) override;

protected:
    void DrawTile(uint8_t* block, const uint8_t* tile, uint16_t word) override;
};
