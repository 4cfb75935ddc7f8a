#pragma once
// The Velgard board's video: the tile-and-sprite video with a scrolling background of 64 x 32 large
// tiles kept pre-drawn in a 4096 x 1024 bitmap (redrawn tile by tile when the program writes the tile
// map), its own sprite pass, a layer of 32 x 32 alphanumeric characters over everything with four fixed
// colours (palette entries 64-67), and three scroll registers.

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/TileSpriteVideo.h"

class VelgardTileVideo : public TileSpriteVideo
{
public:
    static constexpr int kBackgroundWidth = 4096;
    static constexpr int kBackgroundHeight = 1024;
    static constexpr int kTileMapBytes = 2048;
    static constexpr int kAlphaBytes = 1024;
    static constexpr int kGlyphCount = 256;
    static constexpr int kGlyphSize = 16;
    static constexpr int kPaletteSize = 68;

    VelgardTileVideo();
    ~VelgardTileVideo() override;

    // The base's buffers, then the glyphs (zeroed) and the background bitmap; every tile marked dirty;
    // the four alphanumeric colours set.
    int Initialize(int tileCodeMask) override;
    void Release() override;
    // 128 tiles of 32 x 16 pixels, the two low bit-planes in the first half of the ROM and the high ones
    // in the second, 128 bytes per tile in each half, doubled to 64 x 32. Only tiles the ROM holds whole
    // are decoded.
    void DecodeTiles(const uint8_t* rom, int length) override;
    // 256 glyphs of 8 x 8 two-bit pixels, 16 bytes each, doubled to 16 x 16.
    void DecodeAlpha(const uint8_t* rom, int length);

    void GetPaletteEntry(int n, int* red, int* green, int* blue) const override;
    void SetPaletteEntry(int n, int red, int green, int blue) override;
    int PaletteSize() const override { return kPaletteSize; }

    // Redraws the dirty tiles, then copies the scrolled 512 x 512 window of the background.
    void DrawTiles(const uint8_t* tileMap) override;
    void DrawSprites(const uint8_t* spriteList) override;

    int GlyphCount() const { return kGlyphCount; }
    int GlyphWidth() const { return kGlyphSize; }
    int GlyphHeight() const { return kGlyphSize; }
    // Glyph n's 16 x 16 pixels; null outside 0..255 or before Initialize.
    const uint8_t* GetAlphaGlyph(int n) const;
    // Register 0: scrollX bits 0-7; 1: scrollX bits 8-10 from value bits 0-2 and scrollY bit 8 from value
    // bit 7; 2: scrollY bits 0-7. Others are ignored.
    void SetScrollRegister(int reg, int value);
    // offset: a byte of the tile map (masked to 0..2047).
    void MarkTileDirty(int offset);
    // Draws the alphanumerics (kAlphaBytes, column-major) over the frame.
    void DrawAlphaLayer(const uint8_t* alpha) { DrawAlphaCharacters(alpha); }
    void UpdateBackground(const uint8_t* tileMap);
    void DrawAlphaCharacters(const uint8_t* alpha);

    int ScrollX() const { return scrollX; }
    int ScrollY() const { return scrollY; }
    bool TileDirty(int offset) const { return tileDirty[offset & (kTileMapBytes - 1)] != 0; }
    // Tiles redrawn by the last UpdateBackground.
    int TilesRedrawn() const { return tilesRedrawn; }
    const uint8_t* Background() const { return backgroundBitmap; }

private:
    uint8_t* alphaGlyphs = nullptr;
    uint8_t* backgroundBitmap = nullptr;
    int scrollX = 0;
    int scrollY = 0;
    uint8_t tileDirty[kTileMapBytes];
    // 1 for each glyph with no pixel set: the alphanumeric pass skips it.
    uint8_t glyphBlank[kGlyphCount];
    uint8_t alphaColours[4][3];
    int tilesRedrawn = 0;
};
