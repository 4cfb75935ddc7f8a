/*
 * Colours changed tiles into the plane buffer, then copies the scrolled window into the frame.
 * Render refreshes the palette and the plane before copying, so the frame shows the current map.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixPlayfieldLayer.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixFrame.h"
#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

void KovixPlayfieldLayer::DrawTile(uint8_t* block, const uint8_t* tile, uint16_t word)
{
    // Bits 11-13 pick the palette: 0x5800 gives 3.
    const int base = mapper ? mapper->ColorBase((word >> 11) & 7) : 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            block[y * kPlaneHeight + x] = static_cast<uint8_t>(base + tile[y * 8 + x]);
}

int KovixPlayfieldLayer::Render(int sx, int sy)
{
    uint8_t* frame = KovixFrame::Target();
    if (!frame || !pixels)
        return 0;
    if (mapper)
        mapper->Update();
    cpu->scrollSnapshotsA[7] = cpu->scrollSnapshotsA[8];
    cpu->scrollSnapshotsB[7] = cpu->scrollSnapshotsB[8];
    UpdatePlane(sx, sy);
    // Frame line y shows native column U = 511 - y: plane row 1023 - ((sx + U) mod 1024),
    // from plane column (sy mod 512) on, wrapping at 512.
    const int v0 = KovixFrame::Wrap(sy, kPlaneHeight);
    // Bytes available before the plane's right edge. With sy = 300, 212 bytes come from column 300
    // on and the other 172 from column 0.
    const int first = kPlaneHeight - v0 < KovixFrame::kWidth ? kPlaneHeight - v0 : KovixFrame::kWidth;
    for (int y = 0; y < KovixFrame::kHeight; ++y)
    {
        const int u = KovixFrame::Wrap(sx + (KovixFrame::kHeight - 1 - y), kPlaneWidth);
        const uint8_t* row = pixels + (kPlaneWidth - 1 - u) * kPlaneHeight;
        uint8_t* out = frame + y * KovixFrame::kWidth;
        memcpy(out, row + v0, first);
        if (first < KovixFrame::kWidth)
            memcpy(out + first, row, KovixFrame::kWidth - first);
    }
    return 1;
}
