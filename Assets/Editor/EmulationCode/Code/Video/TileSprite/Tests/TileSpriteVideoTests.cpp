// The tile-and-sprite video: ROM decoding, tile and sprite drawing against frames worked out from the
// pixel formulas, the palette, and ROMs of unexpected sizes.

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/TileSpriteVideo.h"
#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteReferenceFrame.h"
#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteTestGraphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TileSpriteVideoTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(video.Initialize(0), 1); }

    void SetSprite(int entry, int vertical, int attributes, int code, int horizontal)
    {
        uint8_t* e = &sprites[4 * entry];
        e[0] = uint8_t(vertical);
        e[1] = uint8_t(attributes);
        e[2] = uint8_t(code);
        e[3] = uint8_t(horizontal);
    }
    void SetTile(int row, int column, int code)
    {
        tileMap[row * 64 + column * 2] = uint8_t(code);
        tileMap[row * 64 + column * 2 + 1] = uint8_t(code >> 8);
    }
    uint8_t At(int x, int y) const { return video.FrameBuffer()[y * 512 + x]; }

    void ExpectFrameMatchesReference(int mask, int tiles, int spriteCount)
    {
        const std::vector<uint8_t> expected =
            ReferenceTileSpriteFrame(tileMap.data(), sprites.data(), mask, tiles, spriteCount);
        int mismatches = 0;
        for (int i = 0; i < 512 * 512 && mismatches < 5; ++i)
            if (video.FrameBuffer()[i] != expected[i])
            {
                ++mismatches;
                ADD_FAILURE() << "pixel " << i % 512 << "," << i / 512 << " is " << int(video.FrameBuffer()[i])
                              << ", expected " << int(expected[i]);
            }
    }

    TileSpriteVideo video;
    std::vector<uint8_t> tileMap = std::vector<uint8_t>(TileSpriteVideo::kTileMapBytes, 0);
    // Byte 0 = 0 puts an entry at top 482: not drawn.
    std::vector<uint8_t> sprites = std::vector<uint8_t>(TileSpriteVideo::kSpriteListBytes, 0);
};

TEST_F(TileSpriteVideoTest, TileDecodingCountsAndBitPlanes)
{
    std::vector<uint8_t> rom(0x8000, 0);
    video.DecodeTiles(rom.data(), int(rom.size()));
    EXPECT_EQ(video.TileCount(), 1024);
    video.DecodeTiles(rom.data(), 31);
    EXPECT_EQ(video.TileCount(), 0);

    // 0xC0 in the low planes: first pixel 3, the next three 0; in the high planes: 12. Doubled to 2 x 2.
    rom[0] = 0xC0;
    video.DecodeTiles(rom.data(), int(rom.size()));
    const uint8_t* tile = video.TilePixels(0);
    EXPECT_EQ(tile[0], 3);
    EXPECT_EQ(tile[1], 3);
    EXPECT_EQ(tile[16], 3);
    EXPECT_EQ(tile[17], 3);
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ(tile[x], 0) << x;
    rom[0] = 0;
    rom[0x4000] = 0xC0;
    video.DecodeTiles(rom.data(), int(rom.size()));
    EXPECT_EQ(video.TilePixels(0)[0], 12);
    EXPECT_EQ(video.TilePixels(0)[2], 0);
}

TEST_F(TileSpriteVideoTest, DecodedTilesAndSpritesFollowTheFormulas)
{
    const std::vector<uint8_t> tileRom = EncodeTestTileRom(1024, false);
    const std::vector<uint8_t> spriteRom = EncodeTestSpriteRom(512);
    video.DecodeTiles(tileRom.data(), int(tileRom.size()));
    video.DecodeSprites(spriteRom.data(), int(spriteRom.size()));
    EXPECT_EQ(video.SpriteCount(), 512);
    for (int t : {0, 1, 513, 1023})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(video.TilePixels(t)[y * 16 + x], TestTilePixel(t, x / 2, y / 2)) << t << " " << x << "," << y;
    for (int s : {0, 7, 300, 511})
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(video.SpritePixels(s)[y * 32 + x], TestSpritePixel(s, x, y)) << s << " " << x << "," << y;
}

TEST_F(TileSpriteVideoTest, TileCodeMaskFlipsAndBanks)
{
    const std::vector<uint8_t> tileRom = EncodeTestTileRom(1024, false);
    video.DecodeTiles(tileRom.data(), int(tileRom.size()));
    ASSERT_EQ(video.Initialize(0x3000), 1);
    video.DecodeTiles(tileRom.data(), int(tileRom.size()));
    // 0x3C05 ^ 0x3000 = 0x0C05: tile 5, bank 0, x- and y-flipped.
    SetTile(0, 0, 0x3C05);
    // 0x1203 ^ 0x3000 = 0x2203: tile 0x203, bank 2.
    SetTile(3, 7, 0x1203);
    video.RenderFrame(tileMap.data(), sprites.data());
    EXPECT_EQ(At(0, 0), TestTilePixel(5, 7, 7));
    EXPECT_EQ(At(15, 15), TestTilePixel(5, 0, 0));
    EXPECT_EQ(At(7 * 16 + 4, 3 * 16 + 2), TestTilePixel(0x203, 2, 1) + 32);
    // Entries 0 elsewhere become 0x3000: tile 0 in bank 3.
    EXPECT_EQ(At(100, 100), TestTilePixel(0, (100 % 16) / 2, (100 % 16) / 2) + 48);
    ExpectFrameMatchesReference(0x3000, 1024, 512);
}

TEST_F(TileSpriteVideoTest, SpritePlacementClippingAndPriority)
{
    const std::vector<uint8_t> tileRom = EncodeTestTileRom(1024, false);
    const std::vector<uint8_t> spriteRom = EncodeTestSpriteRom(512);
    video.DecodeTiles(tileRom.data(), int(tileRom.size()));
    video.DecodeSprites(spriteRom.data(), int(spriteRom.size()));
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            SetTile(r, c, r * 32 + c);

    SetSprite(10, 241, 0x03, 4, 3);  // top 0, left 0, bank 0
    SetTile(0, 0, 0);
    SetSprite(20, 200, 0x00, 9, 60); // bank 3, at (126, 82)
    SetSprite(21, 195, 0x3A, 9, 65); // code 0x109, both flips, bank 1, overlaps 20 from behind entry 21
    SetSprite(30, 0, 0x03, 1, 100);  // byte 0 = 0: top 482, skipped
    SetSprite(31, 120, 0x03, 2, 0);  // byte 3 = 0: left 506, skipped
    SetSprite(40, 20, 0x02, 3, 250); // wraps off the right edge into the left columns
    video.RenderFrame(tileMap.data(), sprites.data());

    // Sprite 10's centre pixel (16, 16) in bank 0.
    EXPECT_EQ(At(16, 16), TestSpritePixel(4, 16, 16));
    // The higher entry (21) is in front where both draw.
    const int x21 = (506 + 2 * 65) & 0x1FF, y21 = ((241 - 195) * 2) & 0x1FE;
    EXPECT_EQ(At(x21 + 16, y21 + 16), TestSpritePixel(0x109, 15, 15) | 0x10);
    ExpectFrameMatchesReference(0, 1024, 512);
}

TEST_F(TileSpriteVideoTest, BlockingPixelShowsTheTileBelowNotTheSpriteBehind)
{
    // Sprite 0: all 8 (claims, draws nothing); sprite 1: all 5.
    static uint8_t (*const pixel)(int, int, int) = [](int s, int, int) -> uint8_t { return s == 0 ? 8 : 5; };
    const std::vector<uint8_t> spriteRom = EncodeTestSpriteRom(2, pixel);
    video.DecodeSprites(spriteRom.data(), int(spriteRom.size()));
    EXPECT_EQ(video.SpriteCount(), 2);
    SetSprite(100, 241, 0x03, 0, 3); // in front
    SetSprite(50, 241, 0x03, 1, 3);
    SetSprite(49, 241, 0x03, 1, 11); // 16 pixels to the right: half behind the blocker
    video.RenderFrame(tileMap.data(), sprites.data());
    // Blank tiles (no tile ROM), so the tile below shows index 0 through the blocker.
    EXPECT_EQ(At(5, 5), 0);
    EXPECT_EQ(At(20, 5), 0);
    EXPECT_EQ(At(40, 5), 5);
}

// The tiles stay drawn between frames: a frame after the map, the sprites or the tile ROM changed must
// still be the one the new map, sprites and tiles give, with nothing left of the frame before.
TEST_F(TileSpriteVideoTest, FramesAfterChangesShowOnlyTheNewMapSpritesAndTiles)
{
    const std::vector<uint8_t> tileRom = EncodeTestTileRom(1024, false);
    const std::vector<uint8_t> spriteRom = EncodeTestSpriteRom(512);
    video.DecodeTiles(tileRom.data(), int(tileRom.size()));
    video.DecodeSprites(spriteRom.data(), int(spriteRom.size()));
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            SetTile(r, c, r * 32 + c);
    SetSprite(10, 200, 0x03, 4, 60);
    SetSprite(11, 150, 0x01, 7, 100);
    video.RenderFrame(tileMap.data(), sprites.data());
    ExpectFrameMatchesReference(0, 1024, 512);

    // Entries changed (a flip, a bank, another tile), one sprite moved off the tiles it covered and the
    // other gone.
    SetTile(0, 0, 0x0C05);
    SetTile(5, 9, 0x2203);
    SetTile(31, 31, 17);
    SetSprite(10, 120, 0x03, 4, 150);
    SetSprite(11, 0, 0, 0, 0);
    video.RenderFrame(tileMap.data(), sprites.data());
    ExpectFrameMatchesReference(0, 1024, 512);

    // A new tile ROM under the same map: every tile shows its new pixels (the inverted ROM gives
    // 15 - v), with no sprite left.
    const std::vector<uint8_t> invertedRom = EncodeTestTileRom(1024, true);
    video.DecodeTiles(invertedRom.data(), int(invertedRom.size()));
    SetSprite(10, 0, 0, 0, 0);
    video.RenderFrame(tileMap.data(), sprites.data());
    int mismatches = 0;
    for (int y = 0; y < 512 && mismatches < 5; ++y)
        for (int x = 0; x < 512 && mismatches < 5; ++x)
        {
            const int code = tileMap[(y / 16) * 64 + (x / 16) * 2] | tileMap[(y / 16) * 64 + (x / 16) * 2 + 1] << 8;
            const int sx = (code & 0x400) ? 15 - x % 16 : x % 16, sy = (code & 0x800) ? 15 - y % 16 : y % 16;
            const int expected = 15 - TestTilePixel(code & 0x3FF, sx / 2, sy / 2) + 16 * ((code >> 12) & 3);
            if (At(x, y) != expected)
            {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(At(x, y)) << ", expected " << expected;
            }
        }
}

TEST_F(TileSpriteVideoTest, PaletteEntriesAndNineBitWrites)
{
    video.SetPaletteEntry(5, 0x1FF, 36, 2);
    int r = -1, g = -1, b = -1;
    video.GetPaletteEntry(5, &r, &g, &b);
    EXPECT_EQ(r, 0xFF);
    EXPECT_EQ(g, 36);
    EXPECT_EQ(b, 2);
    for (int bad : {64, -1, 1000})
    {
        video.SetPaletteEntry(bad, 1, 2, 3);
        video.GetPaletteEntry(bad, &r, &g, &b);
        EXPECT_EQ(r + g + b, 0) << bad;
    }
    // 0xC7 at an odd address: word 0x1C7, red 7, green 7, blue 0; entry (0xEC03 >> 1) & 0x3F = 1.
    WriteNineBitPaletteEntry(video, 0xEC03, 0xC7);
    video.GetPaletteEntry(1, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    const int levels[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(ExpandColour3(c), levels[c]);
}

TEST_F(TileSpriteVideoTest, RomsOfUnexpectedSizeStayInsideTheBuffers)
{
    // Too short for one sprite: no sprites, and drawing divides by nothing.
    std::vector<uint8_t> shortRom(511, 0xFF);
    video.DecodeSprites(shortRom.data(), int(shortRom.size()));
    EXPECT_EQ(video.SpriteCount(), 0);
    SetSprite(0, 241, 0, 5, 3);
    video.SetPaletteEntry(0, 1, 1, 1);
    video.RenderFrame(tileMap.data(), sprites.data());
    EXPECT_EQ(At(16, 16), 0) << "only the (blank) tile";
    video.DecodeSprites(shortRom.data(), 0);
    video.DecodeTiles(shortRom.data(), 0);
    EXPECT_EQ(video.SpriteCount(), 0);
    EXPECT_EQ(video.TileCount(), 0);
    video.DecodeTiles(nullptr, 100);
    video.DecodeSprites(shortRom.data(), -5);
    EXPECT_EQ(video.SpriteCount(), 0);

    // Longer than the room Initialize made: only the room is decoded.
    std::vector<uint8_t> longTiles = EncodeTestTileRom(2048, false);
    std::vector<uint8_t> longSprites = EncodeTestSpriteRom(600);
    video.DecodeTiles(longTiles.data(), int(longTiles.size()));
    video.DecodeSprites(longSprites.data(), int(longSprites.size()));
    EXPECT_EQ(video.TileCount(), 1024);
    EXPECT_EQ(video.SpriteCount(), 512);
    EXPECT_EQ(video.TilePixels(1024), nullptr);
    EXPECT_EQ(video.SpritePixels(512), nullptr);

    // A new session gets the full room again after a short ROM.
    video.DecodeTiles(shortRom.data(), 64);
    EXPECT_EQ(video.TileCount(), 2);
    ASSERT_EQ(video.Initialize(0), 1);
    EXPECT_EQ(video.TileCount(), 1024);
    EXPECT_NE(video.TilePixels(1023), nullptr);

    // Without buffers nothing is drawn or decoded.
    video.Release();
    video.DecodeTiles(longTiles.data(), 0x8000);
    video.RenderFrame(tileMap.data(), sprites.data());
    EXPECT_EQ(video.FrameBuffer(), nullptr);
}
} // namespace
