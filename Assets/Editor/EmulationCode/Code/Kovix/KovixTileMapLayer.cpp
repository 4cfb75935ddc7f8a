/*
 * Keeps a plane of 8 x 8 tiles current. UpdatePlane visits the map positions around the scroll
 * window, compares each with its cached map word and banks, and calls the subclass's DrawTile only
 * where one differs.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixTileMapLayer.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixFrame.h"
#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

namespace
{
// 384 / 8 is 48; the extra row covers a scroll that starts partway through a tile.
constexpr int kVisibleRows = 49;     // map rows around the 384 visible lines
constexpr int kVisibleColumns = 65;  // map columns around the 512 visible columns
} // namespace

KovixTileMapLayer::KovixTileMapLayer(T11Cpu* owner, const uint8_t* tiles)
    : cpu(owner)
{
    source = tiles;
    videoRam = owner->windowBufferB;
    // Width and height are swapped because the plane is stored turned, in rows of 512 bytes.
    width = kPlaneHeight;
    height = kPlaneWidth;
    bytesPerPixel = 1;
    pixels = new uint8_t[kPlaneWidth * kPlaneHeight]();
    Invalidate();
}

void KovixTileMapLayer::Invalidate()
{
    for (int i = 0; i < kMapRows * kMapColumns; ++i)
    {
        // No 16-bit map word equals -1, so each position is redrawn at its next visit.
        cachedWord[i] = -1;
        cachedBankA[i] = -1;
        cachedBankB[i] = -1;
    }
}

void KovixTileMapLayer::UpdatePlane(int sx, int sy)
{
    const uint8_t* map = static_cast<const uint8_t*>(videoRam);
    const uint8_t* tiles = static_cast<const uint8_t*>(source);
    const int firstRow = KovixFrame::Wrap(sy, kPlaneHeight) / 8;
    const int firstColumn = KovixFrame::Wrap(sx, kPlaneWidth) / 8;
    int bankA = 0;
    int bankB = 0;
    for (int i = 0; i < kVisibleRows; ++i)
    {
        // Each group of 8 rows uses the banks recorded at the end of its time slice.
        if (i % 8 == 0)
        {
            const int g = i / 8;
            // The group follows the screen row, not the map row: rows 0-7 use snapshot 2 and row
            // 48 uses snapshot 8.
            bankA = (cpu->scrollSnapshotsA[2 + g] & 0xF) * 0x400;
            bankB = (cpu->scrollSnapshotsB[2 + g] & 0xF) * 0x400;
        }
        const int m = (firstRow + i) % kMapRows;
        for (int j = 0; j < kVisibleColumns; ++j)
        {
            const int n = (firstColumn + j) % kMapColumns;
            const int position = m * kMapColumns + n;
            const uint16_t word = KovixFrame::Word(map + 2 * position);
            if (cachedWord[position] == word && cachedBankA[position] == bankA && cachedBankB[position] == bankB)
                continue;
            cachedWord[position] = word;
            cachedBankA[position] = bankA;
            cachedBankB[position] = bankB;
            const int tile = ((word & 0x400) ? bankB : bankA) + (word & 0x3FF);
            // Columns run backwards: n 127 starts at plane row 0 and n 0 at row 1016.
            uint8_t* block = pixels + (8 * (kMapColumns - 1 - n)) * kPlaneHeight + 8 * m;
            DrawTile(block, tiles + tile * 64, word);
        }
    }
}
