/*
 * Keeps a plane of priority bits in step with the map, leaving the frame untouched.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixPriorityLayer.h"

namespace
{
constexpr uint8_t kClassBits[4] = {1, 2, 4, 8};
} // namespace

void KovixPriorityLayer::DrawTile(uint8_t* block, const uint8_t* tile, uint16_t word)
{
    // Bits 14-15 pick the class: 0x8000 is class 2, stored as 4.
    const uint8_t classBits = kClassBits[(word >> 14) & 3];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            block[y * kPlaneHeight + x] = (tile[y * 8 + x] & 8) ? classBits : 0;
}

int KovixPriorityLayer::Render(int sx, int sy)
{
    if (!pixels)
        return 0;
    UpdatePlane(sx, sy);
    return 1;
}
