/*
 * Draws the parts of a video frame from a big-endian memory image. Each layer's Render first has
 * its mapper pick up changed palette words through the colour lookup table, so that table must be
 * filled beforehand. The two playfield layers then redraw only visible tiles whose map word
 * differs from the one last drawn, and the colour layer copies its wrapped window to the target.
 * Motion objects take pixels from a cache of assembled blocks and shadows from the index layer,
 * which therefore has to be rendered before them for the same scroll position. Text is written
 * straight over what the target already holds.
 */
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelVideo.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Framework/CopyRect2D.h"

using namespace MorbrelVideo;

namespace
{
// Holds the RGB565 value of each palette word. It is all zero until FillMorbrelColourLookup runs,
// and a mapper updated before then would keep zeros, because Update converts a word again only
// when it changes.
uint16_t s_ColourLookup[65536];

inline uint16_t BigEndianWord(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}
} // namespace

// ---- colours ----------------------------------------------------------------------------------------

void FillMorbrelColourLookup()
{
    // The counter is wider than 16 bits so that it can reach 65536 and end the loop.
    for (uint32_t w = 0; w < 65536; ++w)
    {
        // The factor runs from 1 to 16, so intensity 0 dims without blanking: 0x0F00 still gives
        // red 1. A component reaches at most 15 * 16 = 240, so 0xFFFF becomes 30, 60 and 30,
        // packed as 0xF79E.
        const uint32_t scale = (w >> 12) + 1;
        const uint32_t r = ((w >> 8) & 15) * scale;
        const uint32_t g = ((w >> 4) & 15) * scale;
        const uint32_t b = (w & 15) * scale;
        s_ColourLookup[w] = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
}

uint16_t MorbrelColour(uint16_t paletteWord)
{
    return s_ColourLookup[paletteWord];
}

// Keeps the pointers, not the words behind them, so Update sees later writes. The palette memory
// must outlive the mapper, while the pointer array may go once the constructor returns.
MorbrelPaletteMapper::MorbrelPaletteMapper(int paletteCount, int colourCount, const uint8_t* const* paletteWords)
    : palettes(paletteCount), colours(colourCount), entries(paletteCount * colourCount)
{
    for (int p = 0; p < palettes; ++p)
        words[p] = paletteWords[p];
}

// Palettes follow one another at two bytes per colour: with 16 colours, palette 3 starts at first
// + 96. paletteCount may be at most 32, the size of the local table.
MorbrelPaletteMapper* MorbrelPaletteMapper::Contiguous(int paletteCount, int colourCount, const uint8_t* first)
{
    const uint8_t* starts[32];
    for (int p = 0; p < paletteCount; ++p)
        starts[p] = first + 2 * p * colourCount;
    return new MorbrelPaletteMapper(paletteCount, colourCount, starts);
}

// Bit p of the result is set when a colour of palette p changed. With 16 colours, a new word for
// colour 5 of palette 2 updates entry 37 and adds 4 to the result.
int MorbrelPaletteMapper::Update()
{
    int changed = 0;
    for (int p = 0; p < palettes; ++p)
    {
        for (int c = 0; c < colours; ++c)
        {
            const int e = p * colours + c;
            const uint16_t w = BigEndianWord(words[p] + 2 * c);
            if (w == lastWord[e])
                continue;
            lastWord[e] = w;
            colour[e] = s_ColourLookup[w];
            changed |= 1 << p;
        }
    }
    return changed;
}

// ---- playfield --------------------------------------------------------------------------------------

MorbrelTileCacheLayer::MorbrelTileCacheLayer()
{
    // The derived part does not exist yet while this constructor runs, so only this class's
    // version can be called; the derived constructor fills its own array.
    MorbrelTileCacheLayer::Invalidate();
}

void MorbrelTileCacheLayer::Invalidate()
{
    for (uint16_t& w : drawnWords)
        w = 0xFFFF;
}

MorbrelScrollingLayer::MorbrelScrollingLayer()
{
    // With all eight bits set, a position whose palette is not known yet counts as touched by a
    // change in any of the eight playfield palettes.
    std::memset(paletteBits, 0xFF, sizeof(paletteBits));
}

void MorbrelScrollingLayer::Invalidate()
{
    MorbrelTileCacheLayer::Invalidate();
    std::memset(paletteBits, 0xFF, sizeof(paletteBits));
}

// The map is stored column by column: tile (2, 3) is word 131, at byte 0x900106. Both coordinates
// must already be wrapped to 0 to 63.
uint16_t MorbrelScrollingLayer::MapWord(int x, int y) const
{
    return BigEndianWord(static_cast<const uint8_t*>(videoRam) + kPlayfieldMap + 2 * (64 * x + y));
}

// Frame pixel (i, j) = playfield pixel ((scrollX + i) & 511, (scrollY + j) & 511), as up to four rectangles.
void MorbrelScrollingLayer::CopyVisibleWindow(const uint8_t* from, uint8_t* to, int toPitch, int scrollXIn,
                                              int scrollYIn)
{
    const int sx = scrollXIn & 511;
    const int sy = scrollYIn & 511;
    const int leftWidth = sx + kFrameWidth <= 512 ? kFrameWidth : 512 - sx;
    const int topHeight = sy + kFrameHeight <= 512 ? kFrameHeight : 512 - sy;
    const int toRowBytes = toPitch * 2;
    const int fromRowBytes = 512 * 2;
    // Each triple is source start, destination start and length. With scrollX 400, the first strip
    // copies columns 400 to 511 to frame column 0, and the second copies columns 0 to 223 to frame
    // column 112. Without a wrap the second length is 0 and the loops skip it.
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

// Takes tile coordinates, unlike the index layer's DrawTile, which takes pixels. Bit 15 mirrors
// left to right, bits 12 to 14 choose the palette and the low 11 bits the tile: 0xB005 is tile 5,
// mirrored, in palette 3, read from graphics offset 320.
void MorbrelPlayfieldLayer::DrawTile(int x, int y, uint16_t word)
{
    const auto& m = *static_cast<const MorbrelPaletteMapper*>(mapper);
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
    // The update has to come before any drawing, because the buffer stores finished colours and a
    // tile drawn earlier would keep the old ones.
    const int mask = mapper->Update();
    if (mask != 0)
    {
        for (int pos = 0; pos < 4096; ++pos)
        {
            // Marks tiles across the whole map, but only those in view are redrawn below; the
            // others keep the mark until they scroll in.
            if (paletteBits[pos] & mask)
                drawnWords[pos] = 0xFFFF;
        }
    }
    // The frame covers 42 x 30 tiles, and one more column and row are needed when the scroll is
    // not a multiple of 8: at scrollX 7 the window ends at pixel 342, inside the 43rd column.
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
            paletteBits[pos] = uint8_t(1 << ((word >> 12) & 7));
            DrawTile(x, y, word);
        }
    }
    // Without a target the tile buffer has still been brought up to date, so a later call has only
    // newer changes to draw.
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
    // The extra 64 pixels match the largest motion object, 8 tiles wide or high. One that starts
    // at pixel 511 reaches 574, so the shadow lookup can run on without wrapping for each pixel.
    index = new uint8_t[kIndexSize * kIndexSize]();
}

MorbrelPlayfieldIndexLayer::~MorbrelPlayfieldIndexLayer()
{
    delete[] index;
}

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
    // The returned mask can be ignored here: the buffer holds palette indices, which stay right
    // when a colour changes.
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
            // Tiles in the first eight columns or rows are drawn again 512 pixels further on, and
            // those in the corner need all four copies. Leaving one out would give shadows across
            // the wrap stale indices.
            if (x < 8)
                DrawTile(8 * (x + 64), 8 * y, word);
            if (y < 8)
                DrawTile(8 * x, 8 * (y + 64), word);
            if (x < 8 && y < 8)
                DrawTile(8 * (x + 64), 8 * (y + 64), word);
        }
    }
    return 1;
}

// ---- motion objects ---------------------------------------------------------------------------------

MotionObjectCache::MotionObjectCache(const uint8_t* tiles)
    : graphics(tiles), storage(new uint8_t[kTileCount * 64])
{
    Clear();
}

MotionObjectCache::~MotionObjectCache()
{
    delete[] storage;
}

// The storage bytes stay, but it is handed out again from the start. A block pointer obtained
// earlier may therefore be overwritten by later requests and should not be kept.
void MotionObjectCache::Clear()
{
    std::memset(blocks, 0, sizeof(blocks));
    std::memset(widths, 0, sizeof(widths));
    std::memset(heights, 0, sizeof(heights));
    allocation = 0;
}

const uint8_t* MotionObjectCache::GetMotionObjectBlock(int code, int w, int h)
{
    // An object whose tiles run past the graphics has no block (and is not drawn).
    if (code < 0 || w < 1 || h < 1 || code + w * h > kTileCount)
        return nullptr;
    // There is one entry per code, so asking for the same code in another size builds a new block
    // and replaces the entry. The old block's space comes back only with Clear.
    if (blocks[code] != nullptr && widths[code] == w && heights[code] == h)
        return blocks[code];
    // A single tile already has the layout of a block, so it is used in place and takes no
    // storage.
    if (w == 1 && h == 1)
        return graphics + 64 * code;
    const uint32_t bytes = uint32_t(64 * w * h);
    // After Clear the request is sure to fit, because the range check above limits w * h to
    // kTileCount tiles.
    if (allocation + bytes > uint32_t(kTileCount) * 64)
        Clear();
    uint8_t* block = storage + allocation;
    allocation += bytes;
    blocks[code] = block;
    widths[code] = uint8_t(w);
    heights[code] = uint8_t(h);
    // Tiles are numbered row by row, and their lines are interleaved into one image 8 * w bytes
    // wide. For w = 3, tile code + 5 (r = 1, k = 2) lands at row 8, column 16.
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
    return BigEndianWord(static_cast<const uint8_t*>(videoRam) + address);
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
    // Starting from 0 means leading zero entries begin no chain, so a table of zeros draws
    // nothing. A zero after another value does start at object 0.
    int previous = 0;
    for (int e = 0; e < 64; ++e)
    {
        const int s = Word(kMotionStartTable + 2 * e) & 0x3FF;
        if (s != previous && !visited[s])
        {
            int m = s;
            for (;;)
            {
                // Marking before following the link ends circular chains, including an object
                // linked to itself, and keeps each object to one drawing per frame. Later objects
                // cover earlier ones.
                visited[m] = 1;
                Draw(m);
                m = Word(kMotionLinks + 2 * m) & 0x3FF;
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
    // The vertical field counts upwards from the bottom edge of the playfield: a value of 100 with
    // two tiles of height gives top 396. The result can be negative and is wrapped where it is
    // used.
    const int top = 512 - (size >> 7) - 8 * h;
    const int palette = position & 15;

    int x0 = (x - scrollX) & 511;
    int y0 = (top - scrollY) & 511;
    int visibleWidth = 8 * w;
    const int rightEnd = (x - scrollX + 8 * w) & 511;
    // Cuts off what lies beyond the right edge. A 16-pixel object at x0 = 330 has rightEnd 346 and
    // keeps 6 columns; at x0 = 400 the result is negative and nothing is drawn.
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
    // What gets here with x0 past the frame wraps round to the left edge. At x0 = 500 with width
    // 16, 12 columns are skipped and the last 4 appear at column 0.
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
    // Fetched only after clipping, so objects out of view use no cache space.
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
            // Values from 2 up are solid, 1 is shadow and 0 leaves the frame as it is. Without an
            // index layer, shadow pixels are left alone too.
            if (v >= 2)
                out[j] = colours.Colour(base + v);
            else if (v == 1 && shadowIndex != nullptr)
            {
                // The lookup uses playfield coordinates, before scrolling, because that is how the
                // index is laid out. An index byte of 0x35, palette 3 and pixel 5, selects colour
                // 53 of the index layer's own mapper.
                const int shadow = shadowIndex[((top & 511) + row) * MorbrelPlayfieldIndexLayer::kIndexSize +
                                               (x & 511) + skipColumns + j];
                out[j] = indexLayer->Mapper().Colour(shadow);
            }
        }
    }
}

// ---- alphanumerics ----------------------------------------------------------------------------------

MorbrelAlphaLayer::MorbrelAlphaLayer(const uint8_t* memory, const uint8_t* alphaGraphics,
                                     MorbrelPaletteMapper* owned)
{
    videoRam = const_cast<uint8_t*>(memory);
    source = alphaGraphics;
    SetMapper(owned);
}

int MorbrelAlphaLayer::Render(int, int)
{
    mapper->Update();
    if (targetPixels == nullptr)
        return 0;
    const auto& colours = *static_cast<const MorbrelPaletteMapper*>(mapper);
    const uint8_t* memory = static_cast<const uint8_t*>(videoRam);
    for (int row = 0; row < 30; ++row)
    {
        for (int column = 0; column < 42; ++column)
        {
            // Unlike the playfield map, this one runs row by row, 64 words to a row of which 42
            // are shown. Row 31 would start at 0x905F80, which is the motion start table, so the
            // row limit matters.
            const uint16_t word = BigEndianWord(memory + kAlphaMap + 2 * (64 * row + column));
            const int character = word & 0x1FF;
            const bool opaque = (word & 0x8000) != 0;
            if (!opaque && character == 0)
                continue;
            // Example: 0x8441 is character 65 in palette 1 with the opaque bit set, so its zero
            // pixels are painted as well instead of showing the layers below.
            const int base = colours.Base((word >> 10) & 31);
            const uint8_t* glyph = static_cast<const uint8_t*>(source) + 64 * character;
            for (int i = 0; i < 8; ++i)
            {
                uint16_t* out = reinterpret_cast<uint16_t*>(targetPixels) + (8 * row + i) * targetPitch + 8 * column;
                for (int j = 0; j < 8; ++j)
                {
                    const uint8_t p = glyph[8 * i + j];
                    if (opaque || p != 0)
                        out[j] = colours.Colour(base + p);
                }
            }
        }
    }
    return 1;
}
