/*
 * Draws motion objects as palette indices into an 8-bit frame. Render clears the frame, has
 * BuildLists follow the linked entries in six copies of the object RAM and sort them into four
 * lists, then passes the lists to DrawItem from 0 to 3, so later lists paint over earlier ones.
 * Items point into the CPU's line buffer, which must stay unchanged between building and drawing.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixSpriteLayer.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixFrame.h"
#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixGraphics.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixPriorityLayer.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

namespace
{
constexpr int kBandCount = 6;
constexpr int kBandEntries = 256;
// Rows [top, bottom) each band's copy of the motion-object RAM is drawn in.
constexpr int kBandTop[kBandCount] = {256, 320, 0, 64, 128, 192};
constexpr int kBandBottom[kBandCount] = {384, 64, 128, 192, 256, 320};
// Playfield classes that hide a sprite of each priority.
constexpr uint8_t kHiddenBy[4] = {0xF, 0xE, 0xC, 0x8};
} // namespace

KovixSpriteLayer::KovixSpriteLayer(T11Cpu* owner, const uint8_t* sprites, const KovixPriorityLayer* priorityLayer)
    : cpu(owner), priority(priorityLayer)
{
    source = sprites;
    videoRam = owner->lineBuffer;
    memset(listCount, 0, sizeof(listCount));
}

void KovixSpriteLayer::BuildLists()
{
    memset(listCount, 0, sizeof(listCount));
    const uint8_t* bands = cpu->lineBuffer;
    // The counts are already zero here, so a missing or smaller buffer gives a frame without
    // sprites.
    if (!bands || cpu->bands < kBandCount || cpu->entriesPerBand < kBandEntries)
        return;
    for (int b = 0; b < kBandCount; ++b)
    {
        const uint8_t* ram = bands + b * cpu->entriesPerBand * 8;
        bool visited[kBandEntries] = {};
        int index = 0;
        int u = 0;
        // The links can form a loop; stopping at the first repeated entry limits a band to 256
        // steps.
        while (!visited[index])
        {
            visited[index] = true;
            const uint8_t* entry = ram + index * 8;
            const uint16_t w0 = KovixFrame::Word(entry), w1 = KovixFrame::Word(entry + 2), w2 = KovixFrame::Word(entry + 4), w3 = KovixFrame::Word(entry + 6);
            // A chained entry sits 16 columns after the previous one, for example 100 then 116.
            // This runs before the code test, so entries with code 0 still move the position.
            u = (w1 & 0x8000) ? u + 16 : (w2 >> 6);
            const int code = (w1 & 0x7FF) | ((w0 & 7) << 11);
            if (code != 0)
            {
                const int list = (w3 >> 14) & 3;
                // All six bands share these lists; items past the capacity are dropped.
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
    const uint16_t w0 = KovixFrame::Word(item.entry), w1 = KovixFrame::Word(item.entry + 2), w3 = KovixFrame::Word(item.entry + 6);
    const int code = (w1 & 0x7FF) | ((w0 & 7) << 11);
    const int h = ((w1 >> 11) & 7) + 1;
    // Keeps a tall sprite near the end of the graphics from reading past them.
    if (code + h > KovixGraphics::kSpriteTiles)
        return;
    const bool flip = (w1 & 0x4000) != 0;
    const int base = mapper ? mapper->ColorBase((w3 >> 12) & 3) : 0;
    const uint8_t hiddenBy = kHiddenBy[(w3 >> 14) & 3];
    // With vLast 7 and h 1 the start is -8, wrapped to 504 and brought back to -8, so the lower 8
    // rows show at the top.
    int s = KovixFrame::Wrap(item.vLast + 1 - 16 * h, 512);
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
            // At u 1020 the first four columns are off screen and the other twelve land on 0 to
            // 11.
            const int column = (item.u + k) & 1023;
            if (column >= 512)
                continue;
            const uint8_t p = row[flip ? 15 - k : k];
            if (p == 0)
                continue;
            // Only the lookup is scrolled; the sprite's own position is not.
            if (priority && (priority->PlanePoint(KovixFrame::Wrap(sx + column, 1024), KovixFrame::Wrap(sy + v, 512)) & hiddenBy))
                continue;
            // The frame is stored turned: column 0 is the last frame row and v runs along a row.
            frame[(511 - column) * KovixFrame::kWidth + v] = static_cast<uint8_t>(base + p);
        }
    }
}

int KovixSpriteLayer::Render(int sx, int sy)
{
    uint8_t* frame = KovixFrame::Target();
    if (!frame)
        return 0;
    if (mapper)
        mapper->Update();
    memset(frame, 0, KovixFrame::kWidth * KovixFrame::kHeight);
    BuildLists();
    for (int list = 0; list < 4; ++list)
        for (int i = 0; i < listCount[list]; ++i)
            DrawItem(lists[list][i], frame, sx, sy);
    return 1;
}
