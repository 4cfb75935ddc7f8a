#pragma once
// The tile-and-sprite video of the Z80 tile boards: a 32 x 32 map of 16 x 16 background tiles and up to
// 128 sprites of 32 x 32 pixels, drawn into a 512 x 512 frame of palette indices, with a 64-entry RGB
// palette. The tile and sprite ROMs are decoded once into one 4-bit pixel per byte; the frame is drawn on
// demand from the tile map and sprite list that the program keeps in its memory image. It knows nothing of
// the processor: the machine passes addresses inside its memory image and forwards palette writes.
//
// Subclasses (the Velgard board) change the tile geometry in their constructor and override the frame
// passes; the buffers are sized from the geometry at Initialize, and every decode and draw stays inside
// what was allocated whatever the ROM length or the codes in memory.

#include <cstdint>

class TileSpriteVideo
{
public:
    static constexpr int kFrameWidth = 512;
    static constexpr int kFrameHeight = 512;
    static constexpr int kPaletteEntries = 64;
    static constexpr int kTileMapBytes = 32 * 32 * 2;
    static constexpr int kSpriteListBytes = 128 * 4;

    TileSpriteVideo();
    // Frees whatever the owner has not released.
    virtual ~TileSpriteVideo();
    TileSpriteVideo(const TileSpriteVideo&) = delete;
    TileSpriteVideo& operator=(const TileSpriteVideo&) = delete;

    // Stores the mask, allocates tile pixels (count x width x height of the current geometry), sprite
    // pixels, frame and claim mask (freeing earlier ones), zeroes them and the palette; returns 1.
    virtual int Initialize(int tileCodeMask);
    virtual void Release();
    // 8 x 8 tiles of 4-bit pixels, low bit-planes in the first half and high ones in the second, stored
    // doubled to 16 x 16. Count = length / 32, at most the tiles Initialize made room for.
    virtual void DecodeTiles(const uint8_t* rom, int length);
    // 32 x 32 sprites of 4-bit pixels spread over the four quarters of the ROM. Count = length / 512, at
    // most the sprites Initialize made room for; a ROM too short for one sprite gives count 0 (no sprites).
    virtual void DecodeSprites(const uint8_t* rom, int length);

    virtual int TileCount() const { return tileCount; }
    virtual int TileWidth() const { return tileWidth; }
    virtual int TileHeight() const { return tileHeight; }
    // Tile n's pixels; null when n lies outside the allocated tiles.
    virtual const uint8_t* TilePixels(int n) const;
    virtual int SpriteCount() const { return spriteCount; }
    virtual int SpriteWidth() const { return spriteWidth; }
    virtual int SpriteHeight() const { return spriteHeight; }
    virtual const uint8_t* SpritePixels(int n) const;

    // Entries outside 0..PaletteSize()-1 read as black and ignore writes.
    virtual void GetPaletteEntry(int n, int* red, int* green, int* blue) const;
    virtual void SetPaletteEntry(int n, int red, int green, int blue);
    virtual int PaletteSize() const { return kPaletteEntries; }

    // Clears the claim mask, then draws the tiles and the sprites. tileMap and spriteList point into the
    // machine's memory image (kTileMapBytes and kSpriteListBytes bytes; a subclass may read more).
    // The tiles are kept drawn in a layer of their own between frames: a frame redraws the cells whose
    // map entry changed (all of them after Initialize or DecodeTiles) and copies the layer into the
    // frame, under the sprites.
    virtual void RenderFrame(const uint8_t* tileMap, const uint8_t* spriteList);
    virtual const uint8_t* FrameBuffer() const { return frame; }
    virtual void DrawTiles(const uint8_t* tileMap);
    virtual void DrawSprites(const uint8_t* spriteList);
    // Draws tile (code & 0x3FF), bank (code >> 12) & 3, x-flip bit 10, y-flip bit 11, opaque, at
    // frame + offset (rows 512 bytes apart).
    virtual void DrawTile(int code, int frameOffset);
    // The next DrawTiles redraws every cell (for a subclass that changes tilePixels itself).
    void InvalidateTileLayer() { tileLayerValid = false; }

    bool HasBuffers() const { return frame != nullptr; }
    int TileCodeMask() const { return tileCodeMask; }

protected:
    uint8_t* tilePixels = nullptr;
    uint8_t* spritePixels = nullptr;
    uint8_t* frame = nullptr;
    uint8_t* claimMask = nullptr;
    // The tiles of the map as DrawTiles last drew them, and each cell's map entry then.
    uint8_t* tileLayer = nullptr;
    uint16_t drawnEntries[kTileMapBytes / 2];
    bool tileLayerValid = false;
    int tileCount = 1024, tileWidth = 16, tileHeight = 16;
    int spriteCount = 512, spriteWidth = 32, spriteHeight = 32;
    uint8_t palette[kPaletteEntries][3];
    int tileCodeMask = 0;
    // The room Initialize allocates (set by the constructors; the counts above shrink to what a ROM holds,
    // so a later session still gets the full room).
    int tileSlots = 1024;
    int spriteSlots = 512;
    // What Initialize allocated room for (decoders and draws never go beyond it).
    int tileCapacity = 0;
    int spriteCapacity = 0;

private:
    void DrawTileInto(uint8_t* target, int code, int frameOffset) const;
};

// The 3-bit colour components of the 9-bit palette words widened to 8 bits: 0, 36, 73, ..., 255.
inline int ExpandColour3(int c)
{
    return (c << 5) | (c << 2) | (c >> 1);
}

// A palette write of byte `value` at `address` on the 9-bit palettes of the Ostrak, Saldrin and Velgard
// boards: entry (address >> 1) & 0x3F, colour word value | (address & 1) << 8 with red in bits 6-8, green
// in bits 0-2 and blue in bits 3-5.
void WriteNineBitPaletteEntry(TileSpriteVideo& video, int address, int value);
