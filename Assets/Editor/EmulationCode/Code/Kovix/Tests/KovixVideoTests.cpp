// Kovix video: colour conversion, the graphics decoders against the raw ROM formats, and
// the layers composed by a machine whose video RAM the test writes directly.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixGraphics.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixAlphaLayer.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixPlayfieldLayer.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixPriorityLayer.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixSpriteLayer.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixMachine.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/Tests/KovixReference.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/Tests/KovixTestRom.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

namespace
{
TEST(KovixGraphics, ColorConversion)
{
    const uint8_t* table = KovixGraphics::ColorConversionTable();
    struct Row
    {
        uint16_t word;
        uint8_t r, g, b;
    };
    // component c, intensity I: (16 c) (11 + I) / 26, rounded down
    const Row rows[] = {
        {0xFFFF, 240, 240, 240},  // full scale at intensity 15
        {0xFFF0, 101, 101, 101},  // 240 * 11 / 26 = 101.5
        {0x1230, 6, 13, 20},      // 16 * 11 / 26, 32 * 11 / 26, 48 * 11 / 26
        {0x8008, 93, 0, 0},       // 128 * 19 / 26 = 93.5
        {0x0000, 0, 0, 0},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(table[row.word * 4 + 0], row.r) << std::hex << row.word;
        EXPECT_EQ(table[row.word * 4 + 1], row.g) << std::hex << row.word;
        EXPECT_EQ(table[row.word * 4 + 2], row.b) << std::hex << row.word;
        EXPECT_EQ(table[row.word * 4 + 3], 0);
    }
    for (uint32_t word = 0; word < 65536; word += 97)
    {
        uint8_t rgb[3];
        KovixReference::Color(static_cast<uint16_t>(word), rgb);
        ASSERT_EQ(memcmp(table + word * 4, rgb, 3), 0) << word;
    }
}

TEST(KovixGraphics, DecodersFollowTheRomFormats)
{
    const KovixTestRom::Roms roms = KovixTestRom::Build();
    std::vector<uint8_t> alpha(KovixGraphics::kAlphaPixelsSize), playfield(KovixGraphics::kPlayfieldPixelsSize),
        sprites(KovixGraphics::kSpritePixelsSize);
    KovixGraphics::DecodeAlphaRom(roms.alpha.data(), alpha.data());
    KovixGraphics::DecodePlayfieldRom(roms.playfield.data(), playfield.data());
    KovixGraphics::DecodeSpriteRom(roms.mob.data(), sprites.data());
    // Tiles are stored a quarter turn rotated: stored (y, x) = pixel (row x, column 7 - y).
    for (int c = 0; c < 1024; ++c)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(alpha[c * 64 + y * 8 + x], KovixReference::AlphaPixel(roms.alpha, c, 7 - y, x))
                    << "character " << c;
    for (int t = 0; t < 16384; ++t)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(playfield[t * 64 + y * 8 + x], KovixReference::PlayfieldPixel(roms.playfield, t, 7 - y, x))
                    << "tile " << t;
    for (uint32_t i = 0; i < KovixGraphics::kSpritePixelsSize; i += 7)
        ASSERT_EQ(sprites[i], KovixReference::SpriteByte(roms.mob, i)) << "byte " << i;
}

// A started machine whose video RAM the tests write directly.
class KovixVideo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(machine.Initialize());
        ASSERT_TRUE(machine.StartGame());
        SetScroll(0, 0, 0, 0);
    }

    T11Cpu& Cpu() { return *machine.cpu; }
    uint8_t At(int u, int v) const { return machine.frame[(511 - u) * 384 + v]; }

    void SetScroll(int sx, int sy, int bankA, int bankB)
    {
        Cpu().scrollA = static_cast<uint16_t>(sx << 6 | bankA);
        Cpu().scrollB = static_cast<uint16_t>(sy << 6 | bankB);
        Cpu().bankA = bankA << 10;
        Cpu().bankB = bankB << 10;
        for (int i = 0; i < 9; ++i)
        {
            Cpu().scrollSnapshotsA[i] = Cpu().scrollA;
            Cpu().scrollSnapshotsB[i] = Cpu().scrollB;
        }
    }

    // The same entry in every band's copy of the motion-object RAM.
    void Object(int index, int code, int height, bool flip, bool chained, int u, int vLast, int link, int palette,
                int priority)
    {
        std::vector<uint8_t> rom(0x8000, 0);
        KovixTestRom::PutObject(rom, 0, code, height, flip, chained, u, vLast, link, palette, priority);
        for (int b = 0; b < 6; ++b)
            memcpy(Cpu().lineBuffer + b * 2048 + index * 8, &rom[KovixTestRom::kMotionObjects - 0x8000], 8);
    }

    // Sprite tile rows: pixel (n, k) of code c's object is 1 + (n + k + c) % 15, never 0.
    void SpriteGraphics(int code, int height)
    {
        for (int n = 0; n < 16 * height; ++n)
            for (int k = 0; k < 16; ++k)
                machine.spritePixels[code * 256 + 16 * n + k] = static_cast<uint8_t>(1 + (n + k + code) % 15);
    }
    static int SpritePixel(int code, int n, int k) { return 1 + (n + k + code) % 15; }

    void MapWord(int m, int n, uint16_t word)
    {
        Cpu().windowBufferB[2 * (m * 128 + n)] = static_cast<uint8_t>(word);
        Cpu().windowBufferB[2 * (m * 128 + n) + 1] = static_cast<uint8_t>(word >> 8);
    }
    void FillTile(int tile, uint8_t value) { memset(machine.playfieldPixels + tile * 64, value, 64); }

    KovixMachine machine;
};

TEST_F(KovixVideo, SpriteWalkChainsWrapsAndStopsAtASelfLink)
{
    for (int code = 1; code <= 5; ++code)
        SpriteGraphics(code, 1);
    Object(0, 1, 1, false, false, 40, 15, 1, 0, 0);
    Object(1, 2, 1, false, true, 0, 15, 2, 1, 0);     // 16 columns right of entry 0
    Object(2, 3, 1, false, false, 1016, 15, 4, 0, 0); // last 8 columns at U 0-7
    Object(4, 5, 1, true, false, 300, 15, 4, 2, 0);   // links to itself: the walk ends here
    Object(3, 4, 1, false, false, 200, 15, 3, 0, 0);  // never reached
    machine.Compose(1);
    for (int n = 0; n < 16; ++n)
        for (int k = 0; k < 16; ++k)
        {
            EXPECT_EQ(At(40 + k, n), 160 + SpritePixel(1, n, k));
            EXPECT_EQ(At(56 + k, n), 160 + 16 + SpritePixel(2, n, k));
            if (k >= 8)
            {
                EXPECT_EQ(At(k - 8, n), 160 + SpritePixel(3, n, k));
            }
            EXPECT_EQ(At(300 + k, n), 160 + 32 + SpritePixel(5, n, 15 - k)) << "flipped";
            EXPECT_EQ(At(200 + k, n), 0) << "entry 3 is not linked";
        }
    EXPECT_EQ(At(8, 0), 0);
    EXPECT_EQ(At(40, 16), 0);
    // Entry 0 of mode 1's palette is transparent, the others opaque.
    EXPECT_EQ(machine.outputPalette[3], 0);
    EXPECT_EQ(machine.outputPalette[4 * 161 + 3], 0xFF);
}

TEST_F(KovixVideo, SpriteBandsAndVerticalPlacement)
{
    SpriteGraphics(7, 2);
    SpriteGraphics(9, 1);
    // Vlast 10, height 2: first row (11 - 32) mod 512 = 491, taken as -21: rows 0-10 show.
    Object(0, 7, 2, false, false, 100, 10, 1, 0, 0);
    // Rows 120-135 cross from band 2 (0-128) into band 3 (64-192): all 16 rows drawn.
    Object(1, 9, 1, false, false, 200, 135, 1, 0, 0);
    machine.Compose(1);
    for (int v = 0; v <= 10; ++v)
        EXPECT_EQ(At(100, v), 160 + SpritePixel(7, v + 21, 0)) << v;
    EXPECT_EQ(At(100, 11), 0);
    for (int v = 120; v < 136; ++v)
        EXPECT_EQ(At(200 + 3, v), 160 + SpritePixel(9, v - 120, 3)) << v;
}

TEST_F(KovixVideo, SpriteCodePastTheLastTileIsNotDrawn)
{
    SpriteGraphics(8189, 3);
    Object(0, 8190, 3, false, false, 10, 100, 1, 0, 0);  // tiles 8190-8192
    Object(1, 8189, 3, false, false, 40, 100, 1, 0, 0);  // tiles 8189-8191
    machine.Compose(1);
    EXPECT_EQ(At(10, 60), 0);
    // Entry 1's 48 rows end at V 100, so they start at V 53: V 60 is row 7 of code 8189, palette 0.
    EXPECT_EQ(At(40, 60), 160 + SpritePixel(8189, 60 - (100 + 1 - 48), 0));
}

TEST_F(KovixVideo, SpritePriorityAgainstPlayfieldClasses)
{
    SpriteGraphics(1, 1);
    FillTile(7, 8);   // every pixel has bit 3: the class counts
    FillTile(6, 7);   // no pixel has bit 3: never hides
    // Map positions under sprites at U 0, 64, 128, 192 (rows 0-15): classes 1, 2, 3, and class 3 without bit 3.
    for (int m = 0; m < 4; ++m)
        for (int n = 0; n < 2; ++n)
        {
            MapWord(m, n, 1 << 14 | 7);
            MapWord(m, 8 + n, 2 << 14 | 7);
            MapWord(m, 16 + n, 3 << 14 | 7);
            MapWord(m, 24 + n, 3 << 14 | 6);
        }
    Object(0, 1, 1, false, false, 0, 15, 1, 0, 2);
    Object(1, 1, 1, false, false, 64, 15, 2, 0, 2);
    Object(2, 1, 1, false, false, 128, 15, 3, 0, 2);
    Object(3, 1, 1, false, false, 192, 15, 4, 0, 0);
    Object(4, 1, 1, false, false, 256, 15, 5, 0, 1);  // over class 0 (map word 0, empty tile)
    Object(5, 1, 1, false, false, 8, 31, 5, 0, 0);    // priority 0 over class 1: hidden
    machine.Compose(1);
    EXPECT_EQ(At(3, 3), 160 + SpritePixel(1, 3, 3)) << "priority 2 over class 1 is drawn";
    EXPECT_EQ(At(64 + 3, 3), 0) << "class 2 hides priority 2";
    EXPECT_EQ(At(128 + 3, 3), 0) << "class 3 hides priority 2";
    EXPECT_EQ(At(192 + 3, 3), 160 + SpritePixel(1, 3, 3)) << "pixels without bit 3 hide nothing";
    EXPECT_EQ(At(256 + 3, 3), 160 + SpritePixel(1, 3, 3));
    EXPECT_EQ(At(8 + 3, 16 + 3), 0) << "priority 0 is hidden by class 1";
    EXPECT_EQ(At(8 + 3, 3), 160 + SpritePixel(1, 3, 11));
}

TEST_F(KovixVideo, SpritePriorityFollowsTheScroll)
{
    SpriteGraphics(1, 1);
    FillTile(7, 8);
    MapWord(10, 20, 3 << 14 | 7);  // plane u 160-167, v 80-87
    SetScroll(150, 75, 0, 0);      // native (10, 5) shows plane point (160, 80)
    Object(0, 1, 1, false, false, 8, 20, 1, 0, 3);
    machine.Compose(1);
    EXPECT_EQ(At(10, 5), 0);
    EXPECT_EQ(At(9, 5), 160 + SpritePixel(1, 0, 1));
    EXPECT_EQ(At(10, 13), 160 + SpritePixel(1, 8, 2));
}

TEST_F(KovixVideo, PlayfieldBanksPerRowGroup)
{
    // Tile t shows pixel value (bank number + 1) everywhere.
    for (int bank = 0; bank < 16; ++bank)
        for (int t = 0; t < 8; ++t)
            FillTile(bank * 0x400 + t, static_cast<uint8_t>(bank + 1));
    for (int m = 0; m < 64; ++m)
        for (int n = 0; n < 128; ++n)
            MapWord(m, n, static_cast<uint16_t>((n == 1 ? 0x400 : 0) | (3 << 11) | 5));
    SetScroll(0, 0, 1, 2);
    Cpu().scrollSnapshotsA[3] = 3;  // bank A changes after the first group of 8 map rows
    machine.Compose(0);
    const int base = 32 + 16 * 3;
    EXPECT_EQ(At(0, 0), base + 2);      // bank A 1, rows 0-63
    EXPECT_EQ(At(0, 63), base + 2);
    EXPECT_EQ(At(0, 64), base + 4);     // bank A 3, rows 64-127
    EXPECT_EQ(At(0, 128), base + 2);
    EXPECT_EQ(At(8, 0), base + 3);      // bit 10: bank B 2
    EXPECT_EQ(At(8, 64), base + 3);
    // Only bank A changes: bank-B positions still draw from bank B.
    SetScroll(0, 0, 4, 2);
    machine.Compose(0);
    EXPECT_EQ(At(0, 0), base + 5);
    EXPECT_EQ(At(8, 0), base + 3);
}

TEST_F(KovixVideo, PlayfieldScrollWrapsBothWays)
{
    for (int m = 0; m < 64; ++m)
        for (int n = 0; n < 128; ++n)
            MapWord(m, n, static_cast<uint16_t>((m * 128 + n) % 1024));
    for (int t = 0; t < 1024; ++t)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                machine.playfieldPixels[t * 64 + y * 8 + x] = static_cast<uint8_t>((t + x + 3 * y) & 15);
    const int scrolls[][2] = {{0, 0}, {1000, 500}, {-24, -8}, {517, 130}};
    for (const auto& s : scrolls)
    {
        SetScroll(s[0], s[1], 0, 0);
        machine.Compose(0);
        for (int u = 0; u < 512; u += 37)
            for (int v = 0; v < 384; v += 29)
            {
                const int pu = ((s[0] + u) % 1024 + 1024) % 1024;
                const int pv = ((s[1] + v) % 512 + 512) % 512;
                const int tile = ((pv / 8) * 128 + pu / 8) % 1024;
                // Stored (y, x) holds native (column 7 - y, row x).
                const int y = 7 - pu % 8, x = pv % 8;
                ASSERT_EQ(At(u, v), 32 + ((tile + x + 3 * y) & 15)) << s[0] << "," << s[1] << " at " << u << "," << v;
            }
    }
}

TEST_F(KovixVideo, PlayfieldRedrawsOnlyChangedPositionsUntilInvalidated)
{
    FillTile(3, 5);
    MapWord(0, 0, 3);
    machine.Compose(0);
    EXPECT_EQ(At(0, 0), 32 + 5);
    FillTile(3, 6);  // graphics change without a map change: the cached position stays
    machine.Compose(0);
    EXPECT_EQ(At(0, 0), 32 + 5);
    machine.playfieldLayer->Invalidate();
    machine.Compose(0);
    EXPECT_EQ(At(0, 0), 32 + 6);
    FillTile(3, 7);
    MapWord(0, 0, 3 | 1 << 11);  // a new map word redraws the position
    machine.Compose(0);
    EXPECT_EQ(At(0, 0), 48 + 7);
}

TEST_F(KovixVideo, AlphanumericsCells)
{
    auto cell = [&](int column, int row, uint16_t word) {
        Cpu().windowBufferA[2 * (row * 64 + column)] = static_cast<uint8_t>(word);
        Cpu().windowBufferA[2 * (row * 64 + column) + 1] = static_cast<uint8_t>(word >> 8);
    };
    for (int i = 0; i < 64; ++i)
        machine.alphaPixels[5 * 64 + i] = static_cast<uint8_t>(i % 4);  // value 0 where i % 4 == 0
    memset(machine.frame, 0x77, 384 * 512);
    cell(0, 0, 0xE000);           // blank code, palette 7: cleared
    cell(1, 0, 2 << 13 | 5);      // character 5, palette 2
    cell(63, 47, 7 << 13 | 5);    // the last cell
    machine.Compose(2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            EXPECT_EQ(At(x, y), 0);
            // stored (ty, tx) is native (column 7 - ty, row tx)
            const int p = (y * 8 + x) % 4;
            EXPECT_EQ(At(8 + 7 - y, x), p ? 8 + p : 0);
            EXPECT_EQ(At(504 + 7 - y, 376 + x), p ? 28 + p : 0);
        }
    EXPECT_EQ(At(100, 100), 0);
}

TEST_F(KovixVideo, PaletteMappersFillTheColourTable)
{
    uint8_t* low = Cpu().LowMemory();
    auto word = [&](uint32_t address, uint16_t value) {
        low[address] = static_cast<uint8_t>(value);
        low[address + 1] = static_cast<uint8_t>(value >> 8);
    };
    word(0x1080 + 2 * (4 * 1 + 2), 0xF00F);   // alphanumerics palette 1, word 2 -> entry 6
    word(0x1100 + 2 * (16 * 7 + 15), 0x0F0F);  // playfield palette 7, word 15 -> entry 159
    word(0x1000 + 2 * (16 * 3 + 0), 0x00FF);   // sprite palette 3, word 0 -> entry 160 + 48 + 15
    // Each mode's palette already holds the colours its layer converted in the same call.
    machine.Compose(2);
    EXPECT_EQ(machine.outputPalette[6 * 4 + 0], 240);
    EXPECT_EQ(machine.outputPalette[6 * 4 + 3], 0xFF);
    machine.Compose(0);
    EXPECT_EQ(machine.outputPalette[159 * 4 + 1], 240);
    machine.Compose(1);
    EXPECT_EQ(machine.outputPalette[159 * 4 + 1], 240);
    EXPECT_EQ(machine.outputPalette[223 * 4 + 2], 240);
    EXPECT_EQ(machine.outputPalette[223 * 4 + 3], 0xFF);
}

TEST(KovixLayersAlone, NoTargetDrawsNothing)
{
    KovixMachine machine;
    ASSERT_TRUE(machine.Initialize());
    ASSERT_TRUE(machine.StartGame());
    VideoLayer::SetRenderTarget(nullptr, 0, 0);
    EXPECT_EQ(machine.alphaLayer->Render(0, 0), 0);
    EXPECT_EQ(machine.spriteLayer->Render(0, 0), 0);
    EXPECT_EQ(machine.playfieldLayer->Render(0, 0), 0);
    EXPECT_EQ(machine.priorityLayer->Render(0, 0), 1) << "the priority map is its own buffer";
    std::vector<uint8_t> wrongShape(16 * 16);
    VideoLayer::SetRenderTarget(wrongShape.data(), 16, 1);
    EXPECT_EQ(machine.alphaLayer->Render(0, 0), 0);
    VideoLayer::SetRenderTarget(nullptr, 0, 0);
}
} // namespace
