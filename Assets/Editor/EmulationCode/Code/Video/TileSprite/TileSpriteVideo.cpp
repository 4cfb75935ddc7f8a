/*
 * Turns tile and sprite ROMs into one byte per pixel and composes a frame of palette indices from
 * a tile map and a sprite list. Initialize has to come first, because it allocates the buffers and
 * sets the capacities that clamp both decoders. Tiles go into a cached layer that is copied over
 * the frame, and sprites are then drawn on top, with the claim mask deciding which sprite owns a
 * pixel. Colours stay in the palette and are not applied to the frame.
 */
#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/TileSpriteVideo.h"

#include <cstring>

namespace
{
constexpr int kFramePixels = TileSpriteVideo::kFrameWidth * TileSpriteVideo::kFrameHeight;

uint8_t* AllocateZeroed(int bytes)
{
    // A size of zero or less still gives one byte, so the pointer is never null and the null tests
    // elsewhere mean only "not initialised".
    uint8_t* buffer = new uint8_t[bytes > 0 ? bytes : 1];
    memset(buffer, 0, bytes > 0 ? size_t(bytes) : 1);
    return buffer;
}

void Free(uint8_t*& buffer)
{
    delete[] buffer;
    // Nulling the caller's pointer makes a second Release harmless and lets the drawing code see
    // that the buffer is gone.
    buffer = nullptr;
}
} // namespace

TileSpriteVideo::TileSpriteVideo()
{
    memset(palette, 0, sizeof(palette));
    memset(drawnEntries, 0, sizeof(drawnEntries));
}

TileSpriteVideo::~TileSpriteVideo()
{
    TileSpriteVideo::Release();
}

int TileSpriteVideo::Initialize(int mask)
{
    // The qualified call bypasses virtual dispatch, so a subclass's Release override does not run
    // from here.
    TileSpriteVideo::Release();
    tileCodeMask = mask;
    tileCount = tileCapacity = tileSlots;
    spriteCount = spriteCapacity = spriteSlots;
    tilePixels = AllocateZeroed(tileCapacity * tileWidth * tileHeight);
    spritePixels = AllocateZeroed(spriteCapacity * spriteWidth * spriteHeight);
    frame = AllocateZeroed(kFramePixels);
    claimMask = AllocateZeroed(kFramePixels);
    tileLayer = AllocateZeroed(kFramePixels);
    tileLayerValid = false;
    memset(palette, 0, sizeof(palette));
    return 1;
}

void TileSpriteVideo::Release()
{
    Free(tilePixels);
    Free(spritePixels);
    Free(frame);
    Free(claimMask);
    Free(tileLayer);
    tileLayerValid = false;
    tileCapacity = 0;
    spriteCapacity = 0;
}

void TileSpriteVideo::DecodeTiles(const uint8_t* rom, int length)
{
    // Cached cells were drawn from the old pixels, and an unchanged map entry would otherwise keep
    // them on screen.
    tileLayerValid = false;
    tileCount = length > 0 ? length / 32 : 0;
    if (tileCount > tileCapacity)
        tileCount = tileCapacity;
    if (rom == nullptr || tilePixels == nullptr)
        return;
    // Taken from the full ROM length, not the clamped count, so the high planes are still found
    // when the ROM holds more tiles than there is room for.
    const int half = length / 2;
    for (int t = 0; t < tileCount; ++t)
    {
        const uint8_t* lo = rom + 16 * t;
        const uint8_t* hi = rom + half + 16 * t;
        uint8_t decoded[8][8];
        for (int b = 0; b < 16; ++b)
            for (int p = 0; p < 4; ++p)
            {
                const int shift = 6 - 2 * p;
                // Each byte holds four 2-bit pieces, leftmost in the top bits. With lo 0x40 and hi
                // 0x80 the first pixel has l = 1 and h = 2, giving 9. Odd bytes fill the right
                // half of the row.
                const int l = (lo[b] >> shift) & 3, h = (hi[b] >> shift) & 3;
                decoded[b / 2][(b & 1) * 4 + p] = uint8_t(h << 2 | l);
            }
        uint8_t* out = tilePixels + size_t(t) * tileWidth * tileHeight;
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column)
                out[row * 16 + column] = decoded[row / 2][column / 2];
    }
}

void TileSpriteVideo::DecodeSprites(const uint8_t* rom, int length)
{
    spriteCount = length > 0 ? length / 512 : 0;
    if (spriteCount > spriteCapacity)
        spriteCount = spriteCapacity;
    if (rom == nullptr || spritePixels == nullptr)
        return;
    const int quarter = length / 4;
    for (int s = 0; s < spriteCount; ++s)
    {
        uint8_t* out = spritePixels + size_t(s) * spriteWidth * spriteHeight;
        for (int r = 0; r < 32; ++r)
            for (int pair = 0; pair < 16; ++pair)
            {
                // Neighbouring pixel pairs come from successive quarters. For s = 1, r = 2, pair =
                // 5 this reads quarter 1 at offset 128 + 8 + 1 = 137 and fills columns 10 and 11.
                const uint8_t byte = rom[(pair % 4) * quarter + 128 * s + 4 * r + pair / 4];
                out[r * 32 + 2 * pair] = byte >> 4;
                out[r * 32 + 2 * pair + 1] = byte & 0x0F;
            }
    }
}

const uint8_t* TileSpriteVideo::TilePixels(int n) const
{
    // The limit is the capacity, not the decoded count, so a tile the ROM did not fill still
    // returns its buffer contents.
    if (tilePixels == nullptr || n < 0 || n >= tileCapacity)
        return nullptr;
    return tilePixels + size_t(n) * tileWidth * tileHeight;
}

const uint8_t* TileSpriteVideo::SpritePixels(int n) const
{
    if (spritePixels == nullptr || n < 0 || n >= spriteCapacity)
        return nullptr;
    return spritePixels + size_t(n) * spriteWidth * spriteHeight;
}

void TileSpriteVideo::GetPaletteEntry(int n, int* red, int* green, int* blue) const
{
    const bool inside = n >= 0 && n < kPaletteEntries;
    *red = inside ? palette[n][0] : 0;
    *green = inside ? palette[n][1] : 0;
    *blue = inside ? palette[n][2] : 0;
}

void TileSpriteVideo::SetPaletteEntry(int n, int red, int green, int blue)
{
    if (n < 0 || n >= kPaletteEntries)
        return;
    palette[n][0] = uint8_t(red);
    palette[n][1] = uint8_t(green);
    palette[n][2] = uint8_t(blue);
}

void TileSpriteVideo::RenderFrame(const uint8_t* tileMap, const uint8_t* spriteList)
{
    if (frame == nullptr)
        return;
    // Claims left from the previous frame would keep sprites from drawing at those pixels.
    memset(claimMask, 0, kFramePixels);
    DrawTiles(tileMap);
    DrawSprites(spriteList);
}

void TileSpriteVideo::DrawTiles(const uint8_t* tileMap)
{
    if (frame == nullptr || tileLayer == nullptr)
        return;
    // Most frames change a few map entries or none: redrawing all 1,024 tiles each frame cost more
    // than the rest of the frame's conversion.
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
        {
            const uint16_t entry = uint16_t(tileMap[r * 64 + c * 2] | tileMap[r * 64 + c * 2 + 1] << 8);
            uint16_t& drawn = drawnEntries[r * 32 + c];
            // The comparison uses the raw entry, before the mask. Entries remembered from an
            // invalid layer are ignored, even when they match.
            if (tileLayerValid && drawn == entry)
                continue;
            drawn = entry;
            DrawTileInto(tileLayer, entry ^ tileCodeMask, r * kFrameWidth * tileHeight + c * tileWidth);
        }
    tileLayerValid = true;
    // Copying the whole layer also wipes the previous frame's sprites, so sprites must be drawn
    // after this.
    memcpy(frame, tileLayer, kFramePixels);
}

void TileSpriteVideo::DrawTile(int code, int frameOffset)
{
    // Draws past the layer, so the next DrawTiles overwrites the result.
    if (frame != nullptr)
        DrawTileInto(frame, code, frameOffset);
}

void TileSpriteVideo::DrawTileInto(uint8_t* target, int code, int frameOffset) const
{
    const uint8_t* tile = TilePixels(code & 0x3FF);
    // Only the 16 x 16 geometry tiles the 32 x 32 map over the frame; anything else draws nothing.
    if (tile == nullptr || tileWidth != 16 || tileHeight != 16 || frameOffset < 0 ||
        frameOffset + (tileHeight - 1) * kFrameWidth + tileWidth > kFramePixels)
        return;
    // Moves the 4-bit pixel into one of four 16-colour banks: code 0x2005 selects bank 2, so pixel
    // 5 becomes index 37.
    const int bank = 16 * ((code >> 12) & 3);
    const bool xFlip = (code & 0x400) != 0, yFlip = (code & 0x800) != 0;
    uint8_t* destination = target + frameOffset;
    // The flips are decided once per tile, so that each row is a plain loop the compiler widens.
    for (int i = 0; i < 16; ++i)
    {
        // Through a local row: source and frame are both bytes, and the compiler could not tell that
        // they never overlap.
        uint8_t in[16], out[16];
        memcpy(in, tile + (yFlip ? 15 - i : i) * 16, 16);
        if (xFlip)
            for (int j = 0; j < 16; ++j)
                out[j] = uint8_t(in[15 - j] + bank);
        else
            for (int j = 0; j < 16; ++j)
                out[j] = uint8_t(in[j] + bank);
        memcpy(destination + i * kFrameWidth, out, 16);
    }
}

void TileSpriteVideo::DrawSprites(const uint8_t* spriteList)
{
    // A ROM too short for one sprite leaves nothing to draw (and nothing to take the code modulo).
    if (spriteCount <= 0 || spriteWidth != 32 || spriteHeight != 32)
        return;
    // The first sprite to claim a pixel keeps it, so higher-numbered entries appear in front of
    // lower ones.
    for (int entry = 127; entry >= 0; --entry)
    {
        const uint8_t* e = spriteList + 4 * entry;
        const int attributes = e[1];
        // Attribute bit 3 becomes code bit 8. The modulo keeps the code within the decoded
        // sprites: with 256 of them, 0x105 draws sprite 5.
        const int code = (((attributes & 0x08) << 5) | e[2]) % spriteCount;
        // Position byte 241 gives row 0 and byte 1 gives row 480, the last where 32 rows fit. Byte
        // 0 gives 482 and is skipped.
        const int top = ((241 - e[0]) * 2) & 0x1FE;
        if (top > 480)
            continue;
        // Byte 3 gives 512, which wraps to column 0; bytes 0 to 2 give 506 to 510 and are skipped.
        const int left = 506 + 2 * e[3];
        if ((left & 0x1FE) > 480)
            continue;
        const bool xFlip = (attributes & 0x10) != 0, yFlip = (attributes & 0x20) != 0;
        // The bank bits are stored inverted: attribute bits 00 select indices from 48, and 11
        // select those from 0.
        const int colour = ((~attributes) & 3) << 4;
        const uint8_t* sprite = SpritePixels(code);
        for (int j = 0; j < 32; ++j)
        {
            const int y = (top + j) & 0x1FF;
            const uint8_t* source = sprite + (yFlip ? 31 - j : j) * 32;
            for (int k = 0; k < 32; ++k)
            {
                const int x = (left + k) & 0x1FF;
                uint8_t& claim = claimMask[y * kFrameWidth + x];
                if (claim == 0xFF)
                    continue;
                const uint8_t f = source[xFlip ? 31 - k : k];
                if ((f & 0x0F) == 0)
                    continue;
                claim = 0xFF;
                // Pixel value 8 claims its place without drawing, so the tile shows through and
                // later sprites are held back there. Value 0 neither claims nor draws.
                if ((f & 7) != 0)
                    frame[y * kFrameWidth + x] = uint8_t(f | colour);
            }
        }
    }
}

void WriteNineBitPaletteEntry(TileSpriteVideo& video, int address, int value)
{
    // The ninth bit travels in the address, so one write sets a whole entry. Address 5 with value
    // 0xC7 gives word 0x1C7: entry 2, red 7, green 7, blue 0.
    const int word = (value & 0xFF) | (address & 1) << 8;
    video.SetPaletteEntry((address >> 1) & 0x3F, ExpandColour3((word >> 6) & 7), ExpandColour3(word & 7),
                          ExpandColour3((word >> 3) & 7));
}
