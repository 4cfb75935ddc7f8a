/*
 * Walks linked lists of objects in video memory and draws each one over the playfield already in
 * the frame. Multi-tile objects are first arranged into contiguous pixel blocks, which a cache
 * keeps for later frames. Pixels of value 1 are shadows: they look up the playfield's palette
 * entry in the index layer and take its colour from the shadow palettes. The index layer must
 * therefore have been rendered for the same scroll position earlier in the frame.
 */
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelMotionObjectLayer.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelVideoMemory.h"

using namespace MorbrelVideo;

MotionObjectCache::MotionObjectCache(const uint8_t* tiles)
    : graphics(tiles), storage(new uint8_t[kTileCount * 64])
{
    // Needed because the block and size arrays have no initialisers of their own.
    Clear();
}

MotionObjectCache::~MotionObjectCache()
{
    delete[] storage;
}

// Only the bookkeeping is reset; the storage is reused from its start. Blocks handed out earlier
// will be overwritten, so a returned pointer should not be kept across calls.
void MotionObjectCache::Clear()
{
    std::memset(blocks, 0, sizeof(blocks));
    std::memset(widths, 0, sizeof(widths));
    std::memset(heights, 0, sizeof(heights));
    allocation = 0;
}

// Entries are keyed by the first tile alone, so asking for the same code in another size replaces
// the entry. The old block's storage is not reclaimed until the next Clear.
const uint8_t* MotionObjectCache::GetMotionObjectBlock(int code, int w, int h)
{
    // An object whose tiles run past the graphics has no block (and is not drawn).
    if (code < 0 || w < 1 || h < 1 || code + w * h > kTileCount)
        return nullptr;
    if (blocks[code] != nullptr && widths[code] == w && heights[code] == h)
        return blocks[code];
    // A single tile is already 64 consecutive bytes in row order, so it is used in place and takes
    // no storage.
    if (w == 1 && h == 1)
        return graphics + 64 * code;
    const uint32_t bytes = uint32_t(64 * w * h);
    // When the storage is full everything is dropped and arranged again on demand.
    if (allocation + bytes > uint32_t(kTileCount) * 64)
        Clear();
    uint8_t* block = storage + allocation;
    allocation += bytes;
    blocks[code] = block;
    widths[code] = uint8_t(w);
    heights[code] = uint8_t(h);
    // Tiles follow each other row by row: code 100 at 2 x 2 has 100 and 101 on top, 102 and 103
    // below. Pixel row 1 of that block starts at byte 16, with tile 101 at byte 24.
    for (int r = 0; r < h; ++r)
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < w; ++k)
                std::memcpy(block + (8 * r + j) * 8 * w + 8 * k, graphics + 64 * (code + r * w + k) + 8 * j, 8);
    return block;
}

MorbrelMotionObjectLayer::MorbrelMotionObjectLayer(const uint8_t* memory, const uint8_t* graphics,
                                                   MorbrelPaletteMapper* owned,
                                                   const MorbrelPlayfieldIndexLayer* index)
    : indexLayer(index), moCache(graphics)
{
    videoRam = const_cast<uint8_t*>(memory);
    source = graphics;
    SetMapper(owned);
}

uint16_t MorbrelMotionObjectLayer::Word(uint32_t address) const
{
    return MorbrelWord(static_cast<const uint8_t*>(videoRam) + address);
}

int MorbrelMotionObjectLayer::Render(int scrollXIn, int scrollYIn)
{
    mapper->Update();
    if (targetPixels == nullptr)
        return 0;
    scrollX = scrollXIn & 0x1FF;
    scrollY = scrollYIn & 0x1FF;
    pitch = targetPitch;
    destination = targetPixels;
    uint8_t visited[1024] = {};
    int previous = 0;
    // Equal neighbouring entries start a list only once. As previous begins at 0, leading zero
    // entries draw nothing.
    for (int e = 0; e < 64; ++e)
    {
        const int s = Word(kMotionStartTable + 2 * e) & 0x3FF;
        if (s != previous && !visited[s])
        {
            int m = s;
            for (;;)
            {
                visited[m] = 1;
                Draw(m);
                m = Word(kMotionLinks + 2 * m) & 0x3FF;
                // Ends circular lists and lists that run into one already drawn: 5 -> 9 -> 5 draws
                // 5 and 9 and stops. Without it a loop in the links would never end.
                if (visited[m])
                    break;
            }
        }
        previous = s;
    }
    return 1;
}

void MorbrelMotionObjectLayer::Draw(int m)
{
    const uint16_t code = Word(kMotionCodes + 2 * m);
    const uint16_t position = Word(kMotionPositions + 2 * m);
    const uint16_t size = Word(kMotionSizes + 2 * m);
    const int w = ((size >> 3) & 7) + 1;
    const int h = (size & 7) + 1;
    const int x = position >> 7;
    // The size word gives the height of the bottom edge, counted upwards. For 0x320A, w is 2, h is
    // 3 and the field is 100, so top is 512 - 100 - 24 = 388. The result can be negative, hence
    // the masks with 511.
    const int top = 512 - (size >> 7) - 8 * h;
    const int palette = position & 15;

    int x0 = (x - scrollX) & 511;
    int y0 = (top - scrollY) & 511;
    int visibleWidth = 8 * w;
    const int rightEnd = (x - scrollX + 8 * w) & 511;
    // Clips on the right: 16 pixels from column 330 end at 346, leaving 16 + 336 - 346 = 6.
    // Objects wholly beyond the edge come out at zero or less.
    if (rightEnd > kFrameWidth)
        visibleWidth = 8 * w + kFrameWidth - rightEnd;
    int visibleHeight = 8 * h;
    const int bottomEnd = (top - scrollY + 8 * h) & 511;
    if (bottomEnd > kFrameHeight)
        visibleHeight = 8 * h + kFrameHeight - bottomEnd;
    if (visibleWidth <= 0 || visibleHeight <= 0)
        return;
    int skipColumns = 0;
    int skipRows = 0;
    // A start beyond the frame that got this far wraps round to the left edge: 16 pixels from 508
    // skip 4 and show 12 from column 0. An 8-pixel object at 504 ends up with none, so the test is
    // repeated below.
    if (x0 >= kFrameWidth)
    {
        skipColumns = 512 - x0;
        visibleWidth -= skipColumns;
        x0 = 0;
    }
    if (y0 >= kFrameHeight)
    {
        skipRows = 512 - y0;
        visibleHeight -= skipRows;
        y0 = 0;
    }
    if (visibleWidth <= 0 || visibleHeight <= 0)
        return;
    const uint8_t* block = moCache.GetMotionObjectBlock(code & 0x7FFF, w, h);
    if (block == nullptr)
        return;
    const auto& colours = *static_cast<const MorbrelPaletteMapper*>(mapper);
    const int base = colours.Base(palette);
    const uint8_t* shadowIndex = indexLayer != nullptr ? indexLayer->Index() : nullptr;
    const int blockWidth = 8 * w;
    for (int i = 0; i < visibleHeight; ++i)
    {
        const int row = skipRows + i;
        uint16_t* out = reinterpret_cast<uint16_t*>(destination) + (y0 + i) * pitch + x0;
        const uint8_t* pixelsIn = block + row * blockWidth + skipColumns;
        for (int j = 0; j < visibleWidth; ++j)
        {
            const uint8_t v = pixelsIn[j];
            // Value 0 is transparent, 1 is a shadow, and 2 upwards are colours of the object's
            // palette.
            if (v >= 2)
                out[j] = colours.Colour(base + v);
            else if (v == 1 && shadowIndex != nullptr)
            {
                // The index is in playfield coordinates, not frame coordinates, so scrolling is
                // not applied. A start of 511 plus 63 pixels reaches 574, which is why the index
                // layer repeats its first 64 columns and rows past 511.
                const int shadow = shadowIndex[((top & 511) + row) * MorbrelPlayfieldIndexLayer::kIndexSize +
                                               (x & 511) + skipColumns + j];
                out[j] = indexLayer->Mapper().Colour(shadow);
            }
        }
    }
}
