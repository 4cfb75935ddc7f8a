/*
 * Keeps the whole 512 x 512 playfield drawn between frames and redraws only visible cells whose
 * map word changed. One layer holds finished colours and copies the scrolled window into the
 * frame. The other holds palette entry numbers, which the motion objects read for their shadows.
 * Both compare the live map with the words they last drew, so Invalidate is needed when anything
 * but map or palettes changes.
 */
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelPlayfieldLayers.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Framework/CopyRect2D.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelVideoMemory.h"

using namespace MorbrelVideo;

MorbrelTileCacheLayer::MorbrelTileCacheLayer()
{
    MorbrelTileCacheLayer::Invalidate();
}

void MorbrelTileCacheLayer::Invalidate()
{
    // This value marks a cell as not drawn; Render compares it with the live map word.
    for (uint16_t& w : drawnWords)
        w = 0xFFFF;
}

MorbrelScrollingLayer::MorbrelScrollingLayer()
{
    // All bits set means the cell counts as using every palette, until its first drawing records
    // the real one.
    std::memset(paletteBits, 0xFF, sizeof(paletteBits));
}

void MorbrelScrollingLayer::Invalidate()
{
    MorbrelTileCacheLayer::Invalidate();
    std::memset(paletteBits, 0xFF, sizeof(paletteBits));
}

uint16_t MorbrelScrollingLayer::MapWord(int x, int y) const
{
    // The map is stored column by column: cell (2, 3) is word 131, at byte 262.
    return MorbrelWord(static_cast<const uint8_t*>(videoRam) + kPlayfieldMap + 2 * (64 * x + y));
}

// Frame pixel (i, j) = playfield pixel ((scrollX + i) & 511, (scrollY + j) & 511), as up to four rectangles.
void MorbrelScrollingLayer::CopyVisibleWindow(const uint8_t* from, uint8_t* to, int toPitch, int scrollXIn,
                                              int scrollYIn)
{
    const int sx = scrollXIn & 511;
    const int sy = scrollYIn & 511;
    // With sx = 400 the first strip is 112 pixels wide, and the other 224 come from column 0. With
    // sy = 300 the bands are 212 and 28 rows. Without wrapping the second strip or band is empty
    // and is skipped.
    const int leftWidth = sx + kFrameWidth <= 512 ? kFrameWidth : 512 - sx;
    const int topHeight = sy + kFrameHeight <= 512 ? kFrameHeight : 512 - sy;
    const int toRowBytes = toPitch * 2;
    const int fromRowBytes = 512 * 2;
    const int strips[2][3] = {{sx, 0, leftWidth}, {0, leftWidth, kFrameWidth - leftWidth}};
    const int bands[2][3] = {{sy, 0, topHeight}, {0, topHeight, kFrameHeight - topHeight}};
    for (const auto& band : bands)
    {
        if (band[2] <= 0)
            continue;
        for (const auto& strip : strips)
        {
            if (strip[2] <= 0)
                continue;
            CopyRect2D(to + band[1] * toRowBytes + strip[1] * 2, toRowBytes,
                       from + band[0] * fromRowBytes + strip[0] * 2, fromRowBytes, strip[2] * 2, band[2]);
        }
    }
}

MorbrelPlayfieldLayer::MorbrelPlayfieldLayer(const uint8_t* memory, const uint8_t* graphics,
                                             MorbrelPaletteMapper* owned)
{
    videoRam = const_cast<uint8_t*>(memory);
    source = graphics;
    SetMapper(owned);
    width = 512;
    height = 512;
    bytesPerPixel = 2;
    pixels = new uint8_t[512 * 512 * 2]();
}

void MorbrelPlayfieldLayer::DrawTile(int x, int y, uint16_t word)
{
    const auto& m = *static_cast<const MorbrelPaletteMapper*>(mapper);
    // For word 0x9005, the tile is 5, at byte 320, the palette is 1, so colours start at entry 16,
    // and the top bit mirrors each row, taking its pixel 7 first.
    const int base = m.Base((word >> 12) & 7);
    const uint8_t* tile = static_cast<const uint8_t*>(source) + 64 * (word & 0x7FF);
    const bool mirror = (word & 0x8000) != 0;
    uint16_t* out = reinterpret_cast<uint16_t*>(pixels) + (8 * y) * 512 + 8 * x;
    for (int i = 0; i < 8; ++i, out += 512)
        for (int j = 0; j < 8; ++j)
            out[j] = m.Colour(base + tile[8 * i + (mirror ? 7 - j : j)]);
}

int MorbrelPlayfieldLayer::Render(int scrollX, int scrollY)
{
    const int mask = mapper->Update();
    if (mask != 0)
    {
        // All 4096 cells are marked, not just the visible ones, because Update reports a change
        // only once. A cell off screen would otherwise scroll in later with its old colours.
        for (int pos = 0; pos < 4096; ++pos)
        {
            if (paletteBits[pos] & mask)
                drawnWords[pos] = 0xFFFF;
        }
    }
    // One tile more than the frame's 42 x 30 each way, since a scroll position within a tile shows
    // part of an extra one: at scrollX = 5, pixels 5 to 340 touch tiles 0 to 42.
    for (int tx = 0; tx < 43; ++tx)
    {
        const int x = ((scrollX >> 3) + tx) & 63;
        for (int ty = 0; ty < 31; ++ty)
        {
            const int y = ((scrollY >> 3) + ty) & 63;
            const uint16_t word = MapWord(x, y);
            const int pos = 64 * x + y;
            if (word == drawnWords[pos])
                continue;
            drawnWords[pos] = word;
            // Recorded at drawing time, so that a later change of this palette finds the cell;
            // eight palettes fit the eight bits.
            paletteBits[pos] = uint8_t(1 << ((word >> 12) & 7));
            DrawTile(x, y, word);
        }
    }
    if (targetPixels == nullptr)
        return 0;
    CopyVisibleWindow(pixels, targetPixels, targetPitch, scrollX, scrollY);
    return 1;
}

MorbrelPlayfieldIndexLayer::MorbrelPlayfieldIndexLayer(const uint8_t* memory, const uint8_t* graphics,
                                                       MorbrelPaletteMapper* owned)
{
    videoRam = const_cast<uint8_t*>(memory);
    source = graphics;
    SetMapper(owned);
    index = new uint8_t[kIndexSize * kIndexSize]();
}

MorbrelPlayfieldIndexLayer::~MorbrelPlayfieldIndexLayer()
{
    delete[] index;
}

// Stores entry numbers rather than colours: palette 3 with pixel 5 gives 53. A palette change
// therefore needs no redraw here, as the colour is looked up when a shadow is drawn.
void MorbrelPlayfieldIndexLayer::DrawTile(int px, int py, uint16_t word)
{
    const uint8_t* tile = static_cast<const uint8_t*>(source) + 64 * (word & 0x7FF);
    const int palette = ((word >> 12) & 7) << 4;
    uint8_t* out = index + py * kIndexSize + px;
    for (int i = 0; i < 8; ++i, out += kIndexSize)
        for (int j = 0; j < 8; ++j)
            out[j] = uint8_t(palette + (tile[8 * i + j] & 0xF));
}

int MorbrelPlayfieldIndexLayer::Render(int scrollX, int scrollY)
{
    mapper->Update(); // keeps the shadow colours current
    for (int tx = 0; tx < 43; ++tx)
    {
        const int x = ((scrollX >> 3) + tx) & 63;
        for (int ty = 0; ty < 31; ++ty)
        {
            const int y = ((scrollY >> 3) + ty) & 63;
            const uint16_t word = MapWord(x, y);
            const int pos = 64 * x + y;
            if (word == drawnWords[pos])
                continue;
            drawnWords[pos] = word;
            DrawTile(8 * x, 8 * y, word);
            // The first eight columns and rows are drawn again past 511, and the corner with them,
            // so that an object up to 64 pixels wide or high can cross the wrap without masking
            // each pixel.
            if (x < 8)
                DrawTile(8 * (x + 64), 8 * y, word);
            if (y < 8)
                DrawTile(8 * x, 8 * (y + 64), word);
            if (x < 8 && y < 8)
                DrawTile(8 * (x + 64), 8 * (y + 64), word);
        }
    }
    // Succeeds even without a render target, since only the layer's own index is written.
    return 1;
}
