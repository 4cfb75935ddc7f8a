// The Velgard tile video: background refresh of dirty tiles, scrolling with wrap-around, the sprite pass,
// the alphanumerics layer and the extra palette entries.

#include "Assets/Editor/EmulationCode/Code/Velgard/Tests/VelgardTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardTileVideo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Gives each test a newly initialised video with generated tile, sprite and glyph ROMs already
// decoded, plus an all-zero tile map and sprite list that the test edits before it renders.
class VelgardTileVideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion, since the decoders below write into buffers that Initialize
        // allocates.
        ASSERT_EQ(video.Initialize(0), 1);
        const std::vector<uint8_t> tiles = EncodeVelgardTileRom();
        const std::vector<uint8_t> sprites = EncodeTestSpriteRom(256);
        const std::vector<uint8_t> alpha = EncodeVelgardAlphaRom();
        video.DecodeTiles(tiles.data(), int(tiles.size()));
        video.DecodeSprites(sprites.data(), int(sprites.size()));
        video.DecodeAlpha(alpha.data(), int(alpha.size()));
    }
    // Reads the live frame buffer, 512 bytes to a row, so the result changes with the next Render
    // or DrawAlphaLayer. A test that compares before and after has to copy the frame first.
    uint8_t At(int x, int y) const { return video.FrameBuffer()[y * 512 + x]; }
    // Leaves out the alphanumerics, which tests add with a separate DrawAlphaLayer call.
    void Render() { video.RenderFrame(tileMap.data(), spriteList.data()); }

    VelgardTileVideo video;
    std::vector<uint8_t> tileMap = std::vector<uint8_t>(2048, 0);
    // 128 entries of four bytes. A zero first byte means no sprite, so the default list leaves the
    // background bare.
    std::vector<uint8_t> spriteList = std::vector<uint8_t>(512, 0);
};

TEST_F(VelgardTileVideoTest, DecodedTilesAndGlyphsAreDoubled)
{
    EXPECT_EQ(video.TileCount(), 128);
    EXPECT_EQ(video.TileWidth(), 64);
    EXPECT_EQ(video.TileHeight(), 32);
    // Each ROM pixel fills a 2 by 2 block, hence the halved coordinates: output pixel (7, 5) must
    // equal source pixel (3, 2).
    for (int t : {0, 5, 0x45, 127})
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(video.TilePixels(t)[y * 64 + x], TestVelgardTilePixel(t, x / 2, y / 2)) << t;
    for (int g : {0, 1, 0x55, 255})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(video.GetAlphaGlyph(g)[y * 16 + x], TestGlyphPixel(g, x / 2, y / 2)) << g;
    EXPECT_EQ(video.GetAlphaGlyph(256), nullptr);
    EXPECT_EQ(video.GetAlphaGlyph(-1), nullptr);
}

TEST_F(VelgardTileVideoTest, OnlyDirtyTilesAreRedrawn)
{
    tileMap[0x123] = 0xC5; // row 3, column 18: tile 0x45 flipped vertically
    Render();
    // Initialize marks the whole map dirty, so the first frame paints all 64 by 32 cells and the
    // second has nothing left to do.
    EXPECT_EQ(video.TilesRedrawn(), 2048);
    Render();
    EXPECT_EQ(video.TilesRedrawn(), 0);
    const uint8_t* bg = video.Background();
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(bg[(3 * 32 + k) * 4096 + 18 * 64 + 6], TestVelgardTilePixel(0x45, 3, (k ^ 31) / 2) | 0x10) << k;
    // A change without a mark is not seen; the mark redraws that one tile.
    tileMap[0x123] = 0x01;
    Render();
    EXPECT_EQ(bg[(3 * 32) * 4096 + 18 * 64], TestVelgardTilePixel(0x45, 0, 15) | 0x10);
    video.MarkTileDirty(0x123);
    EXPECT_TRUE(video.TileDirty(0x123));
    Render();
    EXPECT_EQ(video.TilesRedrawn(), 1);
    EXPECT_EQ(bg[(3 * 32) * 4096 + 18 * 64], TestVelgardTilePixel(1, 0, 0) | 0x10);
    // Tile-map offset of row 16, column 0 is 0x400.
    tileMap[0x400] = 0x80 | 0x02; // code 0x42
    // 0xC00 & 0x7FF is 0x400. Map byte 0x82 gives code 2 from its low six bits, and its bit 7
    // becomes code bit 6, making 0x42.
    video.MarkTileDirty(0x400 | 0x800); // masked into the map
    Render();
    EXPECT_EQ(bg[(16 * 32) * 4096], TestVelgardTilePixel(0x42, 0, 0) | 0x10);
}

TEST_F(VelgardTileVideoTest, ScrollRegistersAndWrapAround)
{
    video.SetScrollRegister(0, 0x34);
    video.SetScrollRegister(2, 0x56);
    // Register 1 holds the high bits of both axes: 0x87 & 7 gives 0x700 for X, and bit 7 gives
    // 0x100 for Y.
    video.SetScrollRegister(1, 0x87);
    EXPECT_EQ(video.ScrollX(), 0x734);
    EXPECT_EQ(video.ScrollY(), 0x156);
    // Clearing register 1 must leave the low bytes set through registers 0 and 2 alone.
    video.SetScrollRegister(1, 0x00);
    EXPECT_EQ(video.ScrollX(), 0x034);
    EXPECT_EQ(video.ScrollY(), 0x056);
    // A register number past 2 is ignored.
    video.SetScrollRegister(3, 0xFF);
    EXPECT_EQ(video.ScrollX(), 0x034);

    // Gives neighbouring cells different bytes, so that a wrong wrap shows up as a mismatch. No
    // marks are needed because nothing has been rendered yet and the whole map is still dirty.
    for (int i = 0; i < 2048; ++i)
        tileMap[i] = uint8_t(i * 13);
    // The largest scroll on both axes. Drawing doubles it to 4094 and 1022, which puts the wrap
    // after two columns and two rows.
    video.SetScrollRegister(0, 0xFF);
    video.SetScrollRegister(1, 0x87);
    video.SetScrollRegister(2, 0xFF);
    EXPECT_EQ(video.ScrollX(), 2047);
    EXPECT_EQ(video.ScrollY(), 511);
    Render();
    const uint8_t* bg = video.Background();
    // Frame column 0 shows bitmap column 4094, column 2 shows column 0; row 0 shows bitmap row 1022.
    for (int x : {0, 1, 2, 3, 511})
        for (int y : {0, 1, 2, 511})
            EXPECT_EQ(At(x, y), bg[((y + 1022) % 1024) * 4096 + (x + 4094) % 4096]) << x << "," << y;
}

TEST_F(VelgardTileVideoTest, SpritesAlphanumericsAndPalette)
{
    // Byte 0 = 0: not drawn whatever the rest; byte 0 = 1: top 480; 0xF0: top 2.
    uint8_t* e = spriteList.data();
    // Entry 0 has a code and a position but a zero first byte, so it must be skipped.
    e[0] = 0, e[1] = 0, e[2] = 4, e[3] = 10;
    // Top is (241 - 1) * 2 = 480, the lowest position still drawn, and left is 100 * 2 + 2 = 202.
    e[4] = 1, e[5] = 0, e[6] = 4, e[7] = 100;
    // Top is (241 - 240) * 2 = 2 and left is 42. In attribute byte 0x38, bit 3 adds 0x100 to the
    // code, while bits 4 and 5 flip horizontally and vertically.
    e[8] = 0xF0, e[9] = 0x38, e[10] = 2, e[11] = 20; // code 0x102 % 256 = 2, both flips
    Render();
    EXPECT_EQ(At(202 + 16, 480 + 16), TestSpritePixel(4, 16, 16));
    EXPECT_EQ(At(42 + 15, 2 + 15), TestSpritePixel(2, 31 - 15, 31 - 15));
    EXPECT_EQ(At(42 + 16, 2 + 20), TestSpritePixel(2, 15, 11));

    std::vector<uint8_t> alpha(1024, 0);
    // The layer is stored column by column, 32 rows to a column, so this cell lands at pixel (32,
    // 48).
    alpha[2 * 32 + 3] = 0x55; // column 2, row 3
    // Copied because the layer is drawn in place over the finished frame.
    const std::vector<uint8_t> before(video.FrameBuffer(), video.FrameBuffer() + 512 * 512);
    video.DrawAlphaLayer(alpha.data());
    EXPECT_EQ(At(0, 0), before[0]) << "glyph 0 is empty";
    // The glyph's set pixels in the alphanumeric colours, its clear ones showing what was below.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int p = TestGlyphPixel(0x55, x / 2, y / 2);
            EXPECT_EQ(At(32 + x, 48 + y), p != 0 ? 0x40 | p : before[(48 + y) * 512 + 32 + x]) << x << "," << y;
        }

    int r, g, b;
    // Colours of entries 64-67, which Initialize sets; glyph pixel values 1-3 select the last
    // three through 0x40 | p.
    const int fixed[4][3] = {{0, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int n = 64; n < 68; ++n)
    {
        video.GetPaletteEntry(n, &r, &g, &b);
        EXPECT_EQ(r, fixed[n - 64][0]);
        EXPECT_EQ(g, fixed[n - 64][1]);
        EXPECT_EQ(b, fixed[n - 64][2]);
    }
    EXPECT_EQ(video.PaletteSize(), 68);
    // One past the last entry: the write must have no effect, and reading it back must give black.
    video.SetPaletteEntry(68, 9, 9, 9);
    video.GetPaletteEntry(68, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
    video.SetPaletteEntry(65, 1, 2, 3);
    video.GetPaletteEntry(65, &r, &g, &b);
    EXPECT_EQ(g, 2);
}

// Glyphs with no pixel set draw nothing; the same codes draw once a ROM gives them pixels.
TEST_F(VelgardTileVideoTest, GlyphsDrawWhatTheLastDecodedRomHolds)
{
    Render();
    const std::vector<uint8_t> tilesOnly(video.FrameBuffer(), video.FrameBuffer() + 512 * 512);
    // Code 0x21 in each of the 1024 cells covers the whole frame with one glyph.
    std::vector<uint8_t> alpha(1024, 0x21);
    // 256 glyphs of 16 bytes, so each code, 0x21 included, is decoded again as blank.
    const std::vector<uint8_t> blank(4096, 0);
    video.DecodeAlpha(blank.data(), int(blank.size()));
    video.DrawAlphaLayer(alpha.data());
    EXPECT_TRUE(std::equal(tilesOnly.begin(), tilesOnly.end(), video.FrameBuffer())) << "blank glyphs drew";

    const std::vector<uint8_t> glyphs = EncodeVelgardAlphaRom();
    video.DecodeAlpha(glyphs.data(), int(glyphs.size()));
    // No new Render is needed: the blank layer left the frame as it was, so tilesOnly still
    // describes what lies below.
    video.DrawAlphaLayer(alpha.data());
    for (int y : {0, 7, 200, 511})
        for (int x : {0, 9, 300, 511})
        {
            // Every cell repeats the same glyph, so the position within 16 pixels is enough: x =
            // 300 is 12 into its cell, glyph column 6.
            const int p = TestGlyphPixel(0x21, (x % 16) / 2, (y % 16) / 2);
            EXPECT_EQ(At(x, y), p != 0 ? 0x40 | p : tilesOnly[y * 512 + x]) << x << "," << y;
        }
}

TEST_F(VelgardTileVideoTest, ShortRomsDecodeOnlyWhatTheyHold)
{
    VelgardTileVideo fresh;
    ASSERT_EQ(fresh.Initialize(0), 1);
    std::vector<uint8_t> rom(300, 0xFF);
    fresh.DecodeTiles(rom.data(), int(rom.size())); // one tile per half: 150 / 128
    // All bits set give 3 from each half of the ROM, and 3 << 2 | 3 is 15. Tile 1 lies beyond the
    // data and stays 0.
    EXPECT_EQ(fresh.TilePixels(0)[0], 15);
    EXPECT_EQ(fresh.TilePixels(1)[0], 0);
    // 20 / 16 leaves one whole glyph; the four spare bytes are ignored.
    fresh.DecodeAlpha(rom.data(), 20); // one glyph
    EXPECT_EQ(fresh.GetAlphaGlyph(0)[0], 3);
    EXPECT_EQ(fresh.GetAlphaGlyph(1)[0], 0);
    fresh.DecodeSprites(rom.data(), 100);
    EXPECT_EQ(fresh.SpriteCount(), 0);
    // A list full of ones makes every entry look active, so the sprite pass would reach its modulo
    // by the sprite count if it did not return early for a count of 0.
    std::vector<uint8_t> map(2048, 0), list(512, 1);
    fresh.RenderFrame(map.data(), list.data()); // no sprites to draw, nothing to divide by
    // A null ROM or a zero length must leave the decoded graphics alone.
    fresh.DecodeTiles(nullptr, 0x8000);
    fresh.DecodeAlpha(rom.data(), 0);
    fresh.Release();
    // After Release the buffers are gone, and both drawing calls must return without touching
    // them.
    fresh.RenderFrame(map.data(), list.data());
    fresh.DrawAlphaLayer(map.data());
    EXPECT_EQ(fresh.FrameBuffer(), nullptr);
}
} // namespace
