#pragma once

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixTileMapLayer.h"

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
