/*
 * Draws the machine's picture layers into a rotated 384 x 512 frame of palette indices. The two
 * tile map layers share a cached plane of decoded tiles: the playfield copies a scrolled window of
 * it to the frame, while the priority layer fills its plane with class bits that the sprite layer
 * reads to hide pixels. Sprites are collected from banded RAM into four lists and then drawn list
 * by list. The priority plane must therefore be up to date, for the same scroll, before sprites
 * are rendered.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixLayers.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixGraphics.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"
#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"

namespace
{
// 384 / 8 = 48 rows, plus one because a scroll that is not a multiple of 8 shows part of a row at
// both edges. The 65 columns follow from 512 in the same way.
constexpr int kVisibleRows = 49;     // map rows around the 384 visible lines
constexpr int kVisibleColumns = 65;  // map columns around the 512 visible columns
constexpr int kBandCount = 6;
constexpr int kBandEntries = 256;
// Rows [top, bottom) each band's copy of the motion-object RAM is drawn in.
constexpr int kBandTop[kBandCount] = {256, 320, 0, 64, 128, 192};
constexpr int kBandBottom[kBandCount] = {384, 64, 128, 192, 256, 320};
// One bit per class lets a sprite test a whole set with one AND: priority 0 is hidden by all four
// classes (0xF), priority 3 by class 3 alone (0x8).
constexpr uint8_t kClassBits[4] = {1, 2, 4, 8};
// Playfield classes that hide a sprite of each priority.
constexpr uint8_t kHiddenBy[4] = {0xF, 0xE, 0xC, 0x8};

inline int Wrap(int value, int size)
{
    int r = value % size;
    return r < 0 ? r + size : r;
}

inline uint16_t Word(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The 384 x 512 one-byte-per-pixel render target, or null when the machine set none.
uint8_t* FrameTarget()
{
    if (!VideoLayer::targetPixels || VideoLayer::targetBytesPerPixel != 1 || VideoLayer::targetPitch != KovixFrame::kWidth)
        return nullptr;
    return VideoLayer::targetPixels;
}
} // namespace

// ---------------------------------------------------------------------------------------

KovixTileMapLayer::KovixTileMapLayer(T11Cpu* owner, const uint8_t* tiles)
    : cpu(owner)
{
    source = tiles;
    videoRam = owner->windowBufferB;
    // Width and height are swapped because the plane is stored rotated, like the frame.
    width = kPlaneHeight;
    height = kPlaneWidth;
    bytesPerPixel = 1;
    pixels = new uint8_t[kPlaneWidth * kPlaneHeight]();
    Invalidate();
}

// Bank bases are multiples of 0x400, so -1 matches none of them and each cell is redrawn when
// UpdatePlane next reaches it. The cache does not record the mapper's colour bases, so a change of
// those needs this call.
void KovixTileMapLayer::Invalidate()
{
    for (int i = 0; i < kMapRows * kMapColumns; ++i)
    {
        cachedWord[i] = -1;
        cachedBankA[i] = -1;
        cachedBankB[i] = -1;
    }
}

// Refreshes the 49 x 65 cells around the visible window and redraws those whose word or bank
// changed. Cells outside the window may be stale, which is harmless since they are compared again
// once they scroll in.
void KovixTileMapLayer::UpdatePlane(int sx, int sy)
{
    const uint8_t* map = static_cast<const uint8_t*>(videoRam);
    const uint8_t* tiles = static_cast<const uint8_t*>(source);
    const int firstRow = Wrap(sy, kPlaneHeight) / 8;
    const int firstColumn = Wrap(sx, kPlaneWidth) / 8;
    int bankA = 0;
    int bankB = 0;
    for (int i = 0; i < kVisibleRows; ++i)
    {
        // Each group of 8 rows uses the banks recorded at the end of its time slice.
        if (i % 8 == 0)
        {
            // g runs from 0 to 6, so snapshots 2 to 8 are read.
            const int g = i / 8;
            bankA = (cpu->scrollSnapshotsA[2 + g] & 0xF) * 0x400;
            bankB = (cpu->scrollSnapshotsB[2 + g] & 0xF) * 0x400;
        }
        const int m = (firstRow + i) % kMapRows;
        for (int j = 0; j < kVisibleColumns; ++j)
        {
            const int n = (firstColumn + j) % kMapColumns;
            const int position = m * kMapColumns + n;
            const uint16_t word = Word(map + 2 * position);
            if (cachedWord[position] == word && cachedBankA[position] == bankA && cachedBankB[position] == bankB)
                continue;
            cachedWord[position] = word;
            cachedBankA[position] = bankA;
            cachedBankB[position] = bankB;
            // Bit 10 picks the bank: word 0x405 with bankB at 0xC00 selects tile 0xC05.
            const int tile = ((word & 0x400) ? bankB : bankA) + (word & 0x3FF);
            // Columns run upwards in the rotated plane: map column 0 occupies its last eight
            // lines, and each map row is an 8-pixel strip across.
            uint8_t* block = pixels + (8 * (kMapColumns - 1 - n)) * kPlaneHeight + 8 * m;
            DrawTile(block, tiles + tile * 64, word);
        }
    }
}

void KovixPlayfieldLayer::DrawTile(uint8_t* block, const uint8_t* tile, uint16_t word)
{
    const int base = mapper ? mapper->ColorBase((word >> 11) & 7) : 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            block[y * kPlaneHeight + x] = static_cast<uint8_t>(base + tile[y * 8 + x]);
}

int KovixPlayfieldLayer::Render(int sx, int sy)
{
    uint8_t* frame = FrameTarget();
    if (!frame || !pixels)
        return 0;
    if (mapper)
        mapper->Update();
    // Must precede UpdatePlane, which uses entry 7 for visible rows 40-47. The change stays in the
    // CPU's snapshots, so a layer rendered later sees it too.
    cpu->scrollSnapshotsA[7] = cpu->scrollSnapshotsA[8];
    cpu->scrollSnapshotsB[7] = cpu->scrollSnapshotsB[8];
    UpdatePlane(sx, sy);
    // Frame line y shows native column U = 511 - y: plane row 1023 - ((sx + U) mod 1024),
    // from plane column (sy mod 512) on, wrapping at 512.
    const int v0 = Wrap(sy, kPlaneHeight);
    // With sy = 200, 312 pixels come from plane column 200 on and the remaining 72 from column 0.
    const int first = kPlaneHeight - v0 < KovixFrame::kWidth ? kPlaneHeight - v0 : KovixFrame::kWidth;
    for (int y = 0; y < KovixFrame::kHeight; ++y)
    {
        const int u = Wrap(sx + (KovixFrame::kHeight - 1 - y), kPlaneWidth);
        const uint8_t* row = pixels + (kPlaneWidth - 1 - u) * kPlaneHeight;
        uint8_t* out = frame + y * KovixFrame::kWidth;
        memcpy(out, row + v0, first);
        if (first < KovixFrame::kWidth)
            memcpy(out + first, row, KovixFrame::kWidth - first);
    }
    return 1;
}

void KovixPriorityLayer::DrawTile(uint8_t* block, const uint8_t* tile, uint16_t word)
{
    // Pixels with bit 3 set carry the class bit; the others stay 0 and hide no sprite.
    const uint8_t classBits = kClassBits[(word >> 14) & 3];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            block[y * kPlaneHeight + x] = (tile[y * 8 + x] & 8) ? classBits : 0;
}

int KovixPriorityLayer::Render(int sx, int sy)
{
    if (!pixels)
        return 0;
    // Updates the plane and leaves the frame alone; the sprite layer reads the result through
    // PlanePoint.
    UpdatePlane(sx, sy);
    return 1;
}

// ---------------------------------------------------------------------------------------

KovixSpriteLayer::KovixSpriteLayer(T11Cpu* owner, const uint8_t* sprites, const KovixPriorityLayer* priorityLayer)
    : cpu(owner), priority(priorityLayer)
{
    source = sprites;
    videoRam = owner->lineBuffer;
    memset(listCount, 0, sizeof(listCount));
}

// Follows each band's chain of links from entry 0 and sorts the entries by priority. The walk ends
// at the first entry already visited, so a looping chain stops after 256 steps at most. If the RAM
// has fewer bands or entries than expected, the lists stay empty.
void KovixSpriteLayer::BuildLists()
{
    memset(listCount, 0, sizeof(listCount));
    const uint8_t* bands = cpu->lineBuffer;
    if (!bands || cpu->bands < kBandCount || cpu->entriesPerBand < kBandEntries)
        return;
    for (int b = 0; b < kBandCount; ++b)
    {
        const uint8_t* ram = bands + b * cpu->entriesPerBand * 8;
        bool visited[kBandEntries] = {};
        int index = 0;
        int u = 0;
        while (!visited[index])
        {
            visited[index] = true;
            const uint8_t* entry = ram + index * 8;
            const uint16_t w0 = Word(entry), w1 = Word(entry + 2), w2 = Word(entry + 4), w3 = Word(entry + 6);
            // With bit 15 set, the entry sits 16 columns after the one before it in the chain. u
            // is therefore updated even for entries with code 0, which are not listed.
            u = (w1 & 0x8000) ? u + 16 : (w2 >> 6);
            const int code = (w1 & 0x7FF) | ((w0 & 7) << 11);
            if (code != 0)
            {
                const int list = (w3 >> 14) & 3;
                if (listCount[list] < kListCapacity)
                    lists[list][listCount[list]++] = {entry, u, 0x1FF - ((w0 >> 6) & 0x1FF), kBandTop[b], kBandBottom[b]};
            }
            index = (w3 >> 3) & 0xFF;
        }
    }
}

void KovixSpriteLayer::DrawItem(const Item& item, uint8_t* frame, int sx, int sy)
{
    const uint8_t* sprites = static_cast<const uint8_t*>(source);
    const uint16_t w0 = Word(item.entry), w1 = Word(item.entry + 2), w3 = Word(item.entry + 6);
    const int code = (w1 & 0x7FF) | ((w0 & 7) << 11);
    const int h = ((w1 >> 11) & 7) + 1;
    // A tall sprite uses h consecutive tiles; one that would run past the last decoded tile is
    // skipped whole.
    if (code + h > KovixGraphics::kSpriteTiles)
        return;
    const bool flip = (w1 & 0x4000) != 0;
    const int base = mapper ? mapper->ColorBase((w3 >> 12) & 3) : 0;
    const uint8_t hiddenBy = kHiddenBy[(w3 >> 14) & 3];
    // vLast is the bottom line: 411 with h = 2 starts at 380. A start of 384 or more becomes
    // negative, so vLast = 20 with h = 2 gives 501, then -11, and the sprite enters from the top
    // edge.
    int s = Wrap(item.vLast + 1 - 16 * h, 512);
    if (s >= 384)
        s -= 512;
    const uint8_t* graphics = sprites + code * 256;
    for (int n = 0; n < 16 * h; ++n)
    {
        const int v = s + n;
        if (v < item.top || v >= item.bottom || v < 0)
            continue;
        const uint8_t* row = graphics + 16 * n;
        for (int k = 0; k < 16; ++k)
        {
            // Wrapping at 1024 lets a sprite enter from the left: u = 1020 puts its fifth pixel at
            // column 0.
            const int column = (item.u + k) & 1023;
            if (column >= 512)
                continue;
            const uint8_t p = row[flip ? 15 - k : k];
            if (p == 0)
                continue;
            // The plane is in playfield coordinates, so the scroll is added to the screen position
            // before the lookup.
            if (priority && (priority->PlanePoint(Wrap(sx + column, 1024), Wrap(sy + v, 512)) & hiddenBy))
                continue;
            frame[(511 - column) * KovixFrame::kWidth + v] = static_cast<uint8_t>(base + p);
        }
    }
}

int KovixSpriteLayer::Render(int sx, int sy)
{
    uint8_t* frame = FrameTarget();
    if (!frame)
        return 0;
    if (mapper)
        mapper->Update();
    // Clears the whole target, so whatever was drawn into it earlier is lost; index 0 then marks
    // pixels without a sprite.
    memset(frame, 0, KovixFrame::kWidth * KovixFrame::kHeight);
    BuildLists();
    // Later lists overwrite earlier ones, so priority 3 ends up on top; within a list the later
    // entry wins.
    for (int list = 0; list < 4; ++list)
        for (int i = 0; i < listCount[list]; ++i)
            DrawItem(lists[list][i], frame, sx, sy);
    return 1;
}

// ---------------------------------------------------------------------------------------

KovixAlphaLayer::KovixAlphaLayer(T11Cpu* owner, const uint8_t* characters)
    : cpu(owner)
{
    source = characters;
    videoRam = owner->windowBufferA;
}

int KovixAlphaLayer::Render(int, int)
{
    uint8_t* frame = FrameTarget();
    if (!frame)
        return 0;
    if (mapper)
        mapper->Update();
    const uint8_t* map = static_cast<const uint8_t*>(videoRam);
    const uint8_t* characters = static_cast<const uint8_t*>(source);
    for (int row = 0; row < 48; ++row)
        for (int column = 0; column < 64; ++column)
        {
            const uint16_t word = Word(map + 2 * (row * 64 + column));
            const int code = word & 0x3FF;
            // Native cell (column, row) is the frame block at x = 8 row, y = 8 (63 - column);
            // the decoded character is already stored in the frame's orientation.
            uint8_t* block = frame + (8 * (63 - column)) * KovixFrame::kWidth + 8 * row;
            const int base = mapper ? mapper->ColorBase((word >> 13) & 7) : 0;
            const uint8_t* ch = characters + code * 64;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    // Code 0 is blank whatever its character data holds. Zeros are written as
                    // well, so the 48 x 64 cells replace the entire frame and no old pixels
                    // remain.
                    const uint8_t p = code ? ch[y * 8 + x] : 0;
                    block[y * KovixFrame::kWidth + x] = p ? static_cast<uint8_t>(base + p) : 0;
                }
        }
    return 1;
}
