/*
 * Decodes the Velgard graphics ROMs and draws the picture in layers over the shared tile and
 * sprite base class. Tiles are painted into a large background bitmap that persists between
 * frames, and just the cells flagged dirty are repainted. The frame then takes a scrolled,
 * wrapping window from that bitmap, sprites go over it, and the alphanumerics cover both. Each
 * layer marks its pixels with its own palette bits, 0x10 for the background and 0x40 for the
 * alphanumerics. Initialize must succeed before decoding, and after Release the drawing methods
 * return early.
 */
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardTileVideo.h"

#include <cstring>

namespace
{
constexpr int kGlyphBytes = VelgardTileVideo::kGlyphCount * VelgardTileVideo::kGlyphSize * VelgardTileVideo::kGlyphSize;
constexpr int kBackgroundBytes = VelgardTileVideo::kBackgroundWidth * VelgardTileVideo::kBackgroundHeight;
constexpr uint8_t kAlphaColours[4][3] = {{0, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// Tile-map byte of tile row r (0-31) and column c (0-63).
int TileMapOffset(int r, int c)
{
    return ((r & 0x10) << 6) | (c << 4) | (r & 0x0F);
}
} // namespace

VelgardTileVideo::VelgardTileVideo()
{
    tileWidth = 64;
    tileHeight = 32;
    tileCount = tileSlots = 128;
    spriteCount = spriteSlots = 512;
    memset(tileDirty, 1, sizeof(tileDirty));
    // A glyph counts as blank until DecodeAlpha finds a pixel in it.
    memset(glyphBlank, 1, sizeof(glyphBlank));
    memcpy(alphaColours, kAlphaColours, sizeof(alphaColours));
}

VelgardTileVideo::~VelgardTileVideo()
{
    delete[] alphaGlyphs;
    delete[] backgroundBitmap;
}

int VelgardTileVideo::Initialize(int mask)
{
    if (!TileSpriteVideo::Initialize(mask))
        return 0;
    // Frees the earlier buffers, so the video can be initialised more than once.
    delete[] alphaGlyphs;
    delete[] backgroundBitmap;
    alphaGlyphs = new uint8_t[kGlyphBytes];
    memset(alphaGlyphs, 0, kGlyphBytes);
    memset(glyphBlank, 1, sizeof(glyphBlank));
    // Left uncleared: the whole map is marked dirty below, and DrawTiles repaints dirty cells
    // before it copies from here.
    backgroundBitmap = new uint8_t[kBackgroundBytes];
    memset(tileDirty, 1, sizeof(tileDirty));
    memcpy(alphaColours, kAlphaColours, sizeof(alphaColours));
    return 1;
}

void VelgardTileVideo::Release()
{
    TileSpriteVideo::Release();
    delete[] alphaGlyphs;
    // Null tells the drawing methods that there is nothing to draw from, and lets the destructor
    // delete again without effect.
    alphaGlyphs = nullptr;
    delete[] backgroundBitmap;
    backgroundBitmap = nullptr;
}

void VelgardTileVideo::DecodeTiles(const uint8_t* rom, int length)
{
    if (rom == nullptr || tilePixels == nullptr || length <= 0)
        return;
    // The first half of the ROM holds the low two bits of each pixel and the second half the high
    // two. A tile takes 128 bytes in each, so 0x8000 bytes make 128 tiles.
    const int half = length / 2;
    int whole = half / 128;
    if (whole > tileCapacity)
        whole = tileCapacity;
    for (int t = 0; t < whole; ++t)
    {
        const uint8_t* lo = rom + 128 * t;
        const uint8_t* hi = rom + half + 128 * t;
        uint8_t* out = tilePixels + size_t(t) * 64 * 32;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
            {
                // Four pixels share a byte, leftmost in the top bits: x = 5 is in byte 1 at shift
                // 4. A high pair of 2 and a low pair of 1 combine to 9.
                const int b = y * 8 + x / 4, shift = 6 - 2 * (x % 4);
                const uint8_t v = uint8_t(((hi[b] >> shift) & 3) << 2 | ((lo[b] >> shift) & 3));
                uint8_t* p = out + (2 * y) * 64 + 2 * x;
                // Doubles the pixel both ways; 64 is one output row down.
                p[0] = p[1] = p[64] = p[65] = v;
            }
    }
}

void VelgardTileVideo::DecodeAlpha(const uint8_t* rom, int length)
{
    if (rom == nullptr || alphaGlyphs == nullptr || length <= 0)
        return;
    int whole = length / 16;
    if (whole > kGlyphCount)
        whole = kGlyphCount;
    for (int g = 0; g < whole; ++g)
    {
        uint8_t* out = alphaGlyphs + g * kGlyphSize * kGlyphSize;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // Two bytes per glyph row: x = 6, y = 3 reads byte 7 of the glyph at shift 2.
                const uint8_t byte = rom[16 * g + 2 * y + x / 4];
                const uint8_t v = (byte >> (6 - 2 * (x % 4))) & 3;
                uint8_t* p = out + (2 * y) * 16 + 2 * x;
                p[0] = p[1] = p[16] = p[17] = v;
            }
        glyphBlank[g] = 1;
        // Stops at the first set pixel, which leaves the flag at 0. The flag must match the
        // pixels, because drawing skips flagged glyphs without looking at them.
        for (int i = 0; i < kGlyphSize * kGlyphSize && glyphBlank[g]; ++i)
            glyphBlank[g] = out[i] == 0;
    }
}

void VelgardTileVideo::GetPaletteEntry(int n, int* red, int* green, int* blue) const
{
    // The four alphanumeric colours sit directly after the base palette and are kept here; other
    // numbers go to the base class.
    if (n >= kPaletteEntries && n < kPaletteSize)
    {
        *red = alphaColours[n - kPaletteEntries][0];
        *green = alphaColours[n - kPaletteEntries][1];
        *blue = alphaColours[n - kPaletteEntries][2];
        return;
    }
    TileSpriteVideo::GetPaletteEntry(n, red, green, blue);
}

void VelgardTileVideo::SetPaletteEntry(int n, int red, int green, int blue)
{
    if (n >= kPaletteEntries && n < kPaletteSize)
    {
        alphaColours[n - kPaletteEntries][0] = uint8_t(red);
        alphaColours[n - kPaletteEntries][1] = uint8_t(green);
        alphaColours[n - kPaletteEntries][2] = uint8_t(blue);
        return;
    }
    TileSpriteVideo::SetPaletteEntry(n, red, green, blue);
}

const uint8_t* VelgardTileVideo::GetAlphaGlyph(int n) const
{
    if (alphaGlyphs == nullptr || n < 0 || n >= kGlyphCount)
        return nullptr;
    return alphaGlyphs + n * kGlyphSize * kGlyphSize;
}

void VelgardTileVideo::SetScrollRegister(int reg, int value)
{
    switch (reg)
    {
    case 0: scrollX = (scrollX & ~0xFF) | (value & 0xFF); break;
    case 1:
        // X has 11 bits and Y has 9, in source pixels; DrawTiles doubles them. Bits 3-6 of this
        // register are unused.
        scrollX = (scrollX & 0xFF) | (value & 7) << 8;
        scrollY = (scrollY & 0xFF) | ((value >> 7) & 1) << 8;
        break;
    case 2: scrollY = (scrollY & ~0xFF) | (value & 0xFF); break;
    default: break;
    }
}

void VelgardTileVideo::MarkTileDirty(int offset)
{
    // The mask works as a wrap because the map size, 2048, is a power of two.
    tileDirty[offset & (kTileMapBytes - 1)] = 1;
}

void VelgardTileVideo::UpdateBackground(const uint8_t* tileMap)
{
    // Reset before the early return, so the count reads 0 when there is no bitmap.
    tilesRedrawn = 0;
    if (backgroundBitmap == nullptr)
        return;
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 64; ++c)
        {
            const int offset = TileMapOffset(r, c);
            if (!tileDirty[offset])
                continue;
            tileDirty[offset] = 0;
            ++tilesRedrawn;
            const int byte = tileMap[offset];
            // The tile code is split: bits 0-5, then bit 7 moved down to bit 6. Bit 6 of the map
            // byte is the vertical flip.
            const uint8_t* tile = TilePixels((byte & 0x3F) | ((byte >> 1) & 0x40));
            if (tile == nullptr)
                continue;
            const int flip = (byte & 0x40) ? 31 : 0;
            uint8_t* destination = backgroundBitmap + size_t(r) * 32 * kBackgroundWidth + c * 64;
            for (int k = 0; k < 32; ++k)
            {
                // k ^ 31 runs from 31 down to 0, which reads the tile from its bottom line up;
                // with 0 the order is unchanged.
                const uint8_t* source = tile + (k ^ flip) * 64;
                uint8_t* row = destination + size_t(k) * kBackgroundWidth;
                for (int x = 0; x < 64; ++x)
                    row[x] = source[x] | 0x10;
            }
        }
}

void VelgardTileVideo::DrawTiles(const uint8_t* tileMap)
{
    UpdateBackground(tileMap);
    if (backgroundBitmap == nullptr)
        return;
    const int left = (2 * scrollX) % kBackgroundWidth;
    // Columns available before the bitmap's right edge. With scrollX 1900, left is 3800, so 296
    // columns come from there and the other 216 from column 0. Away from the edge the second copy
    // has length 0.
    const int first = kBackgroundWidth - left < kFrameWidth ? kBackgroundWidth - left : kFrameWidth;
    for (int y = 0; y < kFrameHeight; ++y)
    {
        const uint8_t* source = backgroundBitmap + size_t((y + 2 * scrollY) % kBackgroundHeight) * kBackgroundWidth;
        uint8_t* row = frame + y * kFrameWidth;
        memcpy(row, source + left, size_t(first));
        memcpy(row + first, source, size_t(kFrameWidth - first));
    }
}

void VelgardTileVideo::DrawSprites(const uint8_t* spriteList)
{
    // Protects the modulo below from a zero count when no whole sprite was decoded.
    if (spriteCount <= 0)
        return;
    // Runs from the last entry to the first, and a claimed pixel is never given up, so a higher
    // entry appears in front of a lower one.
    for (int entry = 127; entry >= 0; --entry)
    {
        const uint8_t* e = spriteList + 4 * entry;
        if (e[0] == 0)
            continue;
        const int attributes = e[1];
        const int code = (((attributes << 5) & 0x100) | e[2]) % spriteCount;
        // The subtraction may go negative and the mask wraps it: 0xFF gives -28, which becomes 484
        // and is skipped as lower than 480.
        const int top = ((241 - e[0]) * 2) & 0x1FE;
        if (top > 480)
            continue;
        const int left = e[3] * 2 + 2;
        // Tests the wrapped position: byte 0xFF gives 512, which wraps to 0 and is drawn at the
        // left edge.
        if ((left & 0x1FE) > 480)
            continue;
        const int xFlip = (attributes & 0x10) ? 31 : 0, yFlip = (attributes & 0x20) ? 31 : 0;
        const uint8_t* sprite = SpritePixels(code);
        for (int r = 0; r < 32; ++r)
        {
            const int y = (top + r) & 0x1FF;
            const uint8_t* source = sprite + (r ^ yFlip) * 32;
            for (int c = 0; c < 32; ++c)
            {
                const int x = (left + c) & 0x1FF;
                uint8_t& claim = claimMask[y * kFrameWidth + x];
                if (claim == 0xFF)
                    continue;
                const uint8_t f = source[c ^ xFlip];
                // A zero low nibble is transparent and leaves the pixel free for later entries.
                if ((f & 0x0F) == 0)
                    continue;
                // Claimed before the colour test: a pixel whose low nibble is 8 is not drawn, yet
                // it still hides lower entries, so the background shows through there.
                claim = 0xFF;
                if (f & 7)
                    frame[y * kFrameWidth + x] = f;
            }
        }
    }
}

void VelgardTileVideo::DrawAlphaCharacters(const uint8_t* alpha)
{
    if (alphaGlyphs == nullptr)
        return;
    // Row by row of the frame, each glyph row one select the compiler widens; blank glyphs (no pixel in
    // a glyph) are skipped. A pixel at a time, this layer cost more than the rest of the conversion.
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
        {
            // Cells run down each column: column 2, row 3 is byte 67.
            const int g = alpha[c * 32 + r];
            if (glyphBlank[g])
                continue;
            const uint8_t* glyph = alphaGlyphs + g * kGlyphSize * kGlyphSize;
            uint8_t* destination = frame + (r * kGlyphSize) * kFrameWidth + c * kGlyphSize;
            for (int y = 0; y < kGlyphSize; ++y)
            {
                // Local copies cannot overlap each other, which leaves the compiler free to handle
                // the 16 pixels together.
                uint8_t in[kGlyphSize], row[kGlyphSize];
                memcpy(in, glyph + y * kGlyphSize, kGlyphSize);
                memcpy(row, destination + y * kFrameWidth, kGlyphSize);
                // Glyph values 1-3 become palette entries 65-67; 0 keeps the pixel underneath.
                for (int x = 0; x < kGlyphSize; ++x)
                    row[x] = in[x] != 0 ? uint8_t(0x40 | in[x]) : row[x];
                memcpy(destination + y * kFrameWidth, row, kGlyphSize);
            }
        }
}
