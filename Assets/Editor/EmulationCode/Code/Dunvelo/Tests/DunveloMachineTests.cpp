// The Dunvelo machine: palette, playfield tiles with their cache, sprites, the two renders, the input
// mapping and the boot patches.
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloMachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloBoard.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"

namespace
{
struct MachineFixture
{
    DunveloMachine machine;
    MachineFixture() { EXPECT_TRUE(machine.Initialize()); }
    uint8_t* M() { return machine.Memory(); }
    void PaletteWord(int i, uint16_t w)
    {
        M()[0x90000 + 2 * i] = uint8_t(w >> 8);
        M()[0x90001 + 2 * i] = uint8_t(w);
    }
    void Sprite(int n, uint8_t y, uint8_t f, uint8_t c, uint8_t x)
    {
        uint8_t* e = M() + 0x80000 + 8 * n;
        e[1] = y;
        e[3] = f;
        e[5] = c;
        e[7] = x;
    }
    std::vector<uint8_t> Rgba(uint32_t packed)
    {
        std::vector<uint8_t> v(4);
        std::memcpy(v.data(), &packed, 4);
        return v;
    }
};

std::vector<uint8_t> Bytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return {r, g, b, a};
}
} // namespace

TEST(DunveloMachine, PaletteWordsSelectNineBitColours)
{
    MachineFixture f;
    f.PaletteWord(0, 0x01FF);
    f.PaletteWord(1, 0x0007);
    f.PaletteWord(2, 0xFE38); // only bit 0 of the high byte counts: index 0x038
    f.PaletteWord(63, 0x01C0);
    f.machine.RenderLayers();
    EXPECT_EQ(f.Rgba(f.machine.PaletteEntry(64)), Bytes(252, 252, 252, 255));
    EXPECT_EQ(f.Rgba(f.machine.PaletteEntry(65)), Bytes(0, 252, 0, 255));
    EXPECT_EQ(f.Rgba(f.machine.PaletteEntry(66)), Bytes(0, 0, 252, 255));
    EXPECT_EQ(f.Rgba(f.machine.PaletteEntry(127)), Bytes(252, 0, 0, 255));
    EXPECT_EQ(f.machine.PaletteEntry(63), 0u);
    EXPECT_EQ(f.machine.PaletteEntry(128), 0u);
}

TEST(DunveloMachine, TilesUseTheirAttributeAndAreRedrawnOnlyWhenTheirWordChanges)
{
    MachineFixture f;
    uint8_t* tile5 = f.machine.Graphics() + DunveloMachine::kTileGraphics + 5 * 64;
    for (int i = 0; i < 64; ++i)
        tile5[i] = uint8_t(i & 0xF);
    // Tile 33 (tile row 1, column 1): code 5, attribute 0x30 (colour base 0x40) with both mirrors (0x0C).
    f.M()[0x70001 + 4 * 33] = 5;
    f.M()[0x70003 + 4 * 33] = 0x3C;
    f.machine.RenderLayers();
    for (int i = 0; i < 8; ++i)
    {
        const uint8_t* row = f.machine.LayerRow(512 + 16 + 2 * i) + 16;
        for (int j = 0; j < 8; ++j)
        {
            const uint8_t expected = uint8_t(((8 * (7 - i) + (7 - j)) & 0xF) | 0x40);
            EXPECT_EQ(row[2 * j], expected) << i << "," << j;
            EXPECT_EQ(row[2 * j + 1], expected);
        }
        EXPECT_EQ(f.machine.LayerRow(512 + 16 + 2 * i + 1)[16], 0) << "odd rows are never written";
    }
    // New graphics alone do not redraw the tile; a changed attribute does.
    std::memset(tile5, 0xF, 64);
    f.machine.RenderLayers();
    EXPECT_EQ(f.machine.LayerRow(512 + 16)[16], uint8_t(((56 + 7) & 0xF) | 0x40));
    f.M()[0x70003 + 4 * 33] = 0x00;
    f.machine.RenderLayers();
    EXPECT_EQ(f.machine.LayerRow(512 + 16)[16], 0x7F);
}

TEST(DunveloMachine, TileNumberTakesItsHighBitsFromTheAttribute)
{
    MachineFixture f;
    // Attribute 0xC3: bits 0-1 = 3 and bits 6-7 = 3 -> tile 0xF00 | code.
    const int tile = 0xF12;
    std::memset(f.machine.Graphics() + DunveloMachine::kTileGraphics + tile * 64, 0x3, 64);
    f.M()[0x70001] = 0x12;
    f.M()[0x70003] = 0xC3;
    f.machine.RenderLayers();
    EXPECT_EQ(f.machine.LayerRow(512)[0], 0x73);
}

TEST(DunveloMachine, SpritesSkipTopRowsAtOrBelowOneAndWrapTheLayer)
{
    MachineFixture f;
    std::memset(f.machine.Graphics() + 1024, 0x1, 1024); // sprite 1: every pixel 1
    f.Sprite(0, 100, 0, 1, 10); // entry 0 is never drawn
    f.Sprite(1, 1, 0, 1, 20);
    f.Sprite(2, 0, 0, 1, 30);
    f.Sprite(3, 2, 0x02, 1, 250); // top row 510, colour base 0x50, left column 500
    f.machine.RenderLayers();
    int drawnRows = 0;
    for (int r = 0; r < 512; ++r)
    {
        const uint8_t* row = f.machine.LayerRow(r) + DunveloMachine::kSpriteColumn;
        int drawn = 0;
        for (int c = 0; c < 512; ++c)
            drawn += row[c] != 0;
        if (drawn != 0)
        {
            ++drawnRows;
            EXPECT_TRUE(r >= 510 || r < 30) << "row " << r;
            EXPECT_EQ(drawn, 32);
            EXPECT_EQ(row[500], 0x51);
            EXPECT_EQ(row[511], 0x51);
            EXPECT_EQ(row[0], 0x51);
            EXPECT_EQ(row[19], 0x51);
            EXPECT_EQ(row[20], 0);
        }
    }
    EXPECT_EQ(drawnRows, 32);
}

TEST(DunveloMachine, SpritePixelsWithZeroLowNibbleAreTransparentAndFlipsMirror)
{
    MachineFixture f;
    uint8_t* sprite2 = f.machine.Graphics() + 2 * 1024;
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            sprite2[32 * i + j] = uint8_t(j == 0 && i == 0 ? 0x10 : (i == 0 ? j : 0));
    f.Sprite(1, 200, 0x30 | 0x01, 2, 0); // both mirrors, colour base 0x60
    f.machine.RenderLayers();
    const int top = 514 - 400;
    const uint8_t* bottom = f.machine.LayerRow(top + 31) + DunveloMachine::kSpriteColumn;
    for (int j = 0; j < 31; ++j)
    {
        const int p = 31 - j; // 16 has a zero low nibble too
        EXPECT_EQ(bottom[j], (p & 0xF) ? uint8_t(p | 0x60) : 0) << j;
    }
    EXPECT_EQ(bottom[31], 0) << "0x10 has a zero low nibble";
    EXPECT_EQ(f.machine.LayerRow(top)[DunveloMachine::kSpriteColumn + 5], 0);
}

TEST(DunveloMachine, ForegroundAndBackgroundRendersConvertThroughThePalette)
{
    MachineFixture f;
    f.PaletteWord(0x30, 0x0007); // index 0x70: green
    f.PaletteWord(0x31, 0x01C0); // index 0x71: red
    std::memset(f.machine.Graphics() + DunveloMachine::kTileGraphics + 64, 0x1, 64); // tile 1: pixel 1
    f.M()[0x70001 + 4 * 32] = 1; // tile row 1, column 0
    std::memset(f.machine.Graphics() + 1024, 0x1, 1024);
    f.Sprite(1, 200, 0, 1, 0); // rows 114-145 of the layer -> output rows 82-113
    f.machine.RenderLayers();
    std::vector<uint8_t> pixels(512 * 512 * 4, 0xEE);
    RenderTarget target{pixels.data(), 512 * 4, 4, 512, 512};
    f.machine.ConvertBackground(target);
    auto at = [&](int r, int c) { return std::vector<uint8_t>(&pixels[(r * 512 + c) * 4], &pixels[(r * 512 + c) * 4 + 4]); };
    // Playfield tile row 1 is layer rows 528-542 (even ones), shown on output rows 16-31.
    // Every background pixel gets its palette entry's alpha, whatever the staging buffer held (0xEE).
    EXPECT_EQ(at(16, 0), Bytes(252, 0, 0, 255));
    EXPECT_EQ(at(31, 15), Bytes(252, 0, 0, 255));
    EXPECT_EQ(at(31, 16), Bytes(0, 0, 0, 0));
    EXPECT_EQ(at(480, 0), Bytes(0, 0, 0, 0));
    EXPECT_EQ(at(511, 511), Bytes(0, 0, 0, 0));
    f.machine.ConvertForeground(target);
    EXPECT_EQ(at(82, 0), Bytes(252, 0, 0, 255));
    EXPECT_EQ(at(113, 31), Bytes(252, 0, 0, 255));
    EXPECT_EQ(at(81, 0), Bytes(0, 0, 0, 0));
    EXPECT_EQ(at(82, 32), Bytes(0, 0, 0, 0));
    EXPECT_EQ(at(500, 3), Bytes(0, 0, 0, 0));
}

TEST(DunveloMachine, ControlBitsMapToInputAndJoystickBytes)
{
    struct Case
    {
        unsigned bits;
        uint8_t d0, e0, e1;
    };
    const Case cases[] = {
        {0x0000, 0xFF, 0x88, 0x88}, {0x0003, 0xFF, 0x88, 0x88}, {0x0004, 0xFE, 0x88, 0x88},
        {0x0008, 0xFD, 0x88, 0x88}, {0x0010, 0xFF, 0x88, 0x8F}, {0x0020, 0xFF, 0x88, 0x87},
        {0x0030, 0xFF, 0x88, 0x87}, {0x0040, 0xFF, 0x88, 0xF8}, {0x00C0, 0xFF, 0x88, 0x78},
        {0x0100, 0xEF, 0x88, 0x88}, {0x0200, 0xDF, 0x88, 0x88}, {0x0400, 0xFF, 0x8F, 0x88},
        {0x0800, 0xFF, 0x87, 0x88}, {0x1000, 0xFF, 0xF8, 0x88}, {0x3000, 0xFF, 0x78, 0x88},
        {0x4000, 0xBF, 0x88, 0x88}, {0x8000, 0x7F, 0x88, 0x88}, {0xFFFF, 0x0C, 0x77, 0x77},
    };
    MachineFixture f;
    for (const Case& c : cases)
    {
        f.M()[0xD0001] = 0;
        f.machine.UpdateControls(1, c.bits);
        EXPECT_EQ(f.M()[0xD0000], c.d0) << std::hex << c.bits;
        EXPECT_EQ(f.M()[0xD0001], 0xFF) << std::hex << c.bits;
        EXPECT_EQ(f.M()[0xE0000], c.e0) << std::hex << c.bits;
        EXPECT_EQ(f.M()[0xE0001], c.e1) << std::hex << c.bits;
    }
}

TEST(DunveloMachine, BootPatchWritesSpacesTheTileTableAndTheName)
{
    MachineFixture f;
    f.machine.PatchBootRom();
    const uint8_t* m = f.M();
    EXPECT_EQ(m[0x1AD7], 0);
    EXPECT_EQ(m[0x1AD8], 0x20);
    EXPECT_EQ(m[0x1AE6], 0x20);
    EXPECT_EQ(m[0x1AE7], 0) << "the byte between the two runs is kept";
    EXPECT_EQ(m[0x1BA5], 0x20);
    EXPECT_EQ(m[0x1BA6], 0);
    EXPECT_EQ(m[0x3BD62], 0);
    EXPECT_EQ(m[0x3BE20], 0x20);
    EXPECT_EQ(m[0x3BE21], 0);
    EXPECT_EQ(std::memcmp(m + 0x397BD, "   VORLEK   ", 12), 0);
    // The table: 178 words, the same at both places; first, a few run boundaries, last.
    auto word = [&](uint32_t base, int i) { return uint16_t(m[base + 2 * i] << 8 | m[base + 2 * i + 1]); };
    for (uint32_t base : {0x2F4D8u, 0x2FD58u})
    {
        EXPECT_EQ(word(base, 0), 0x2030);
        EXPECT_EQ(word(base, 8), 0x2030);
        EXPECT_EQ(word(base, 9), 0x9BB0);
        EXPECT_EQ(word(base, 16), 0x9B80);
        EXPECT_EQ(word(base, 17), 0x0910);
        EXPECT_EQ(word(base, 84), 0x9BB4);
        EXPECT_EQ(word(base, 177), 0x2030);
        EXPECT_EQ(word(base, 170), 0x2030);
        EXPECT_EQ(word(base, 169), 0x9BB0);
        EXPECT_EQ(m[base + 356], 0) << "nothing past the 356 bytes";
    }
}

TEST(DunveloMachine, WiderStagingRowsStillReadTheScratchBufferWithItsOwnStride)
{
    // The converted area is 512 x 512 whatever the caller's width: a 1024-pixel staging row must not make
    // the conversion read the 512-pixel scratch rows with the wider stride (past the end of the buffer).
    MachineFixture f;
    f.PaletteWord(0x31, 0x01C0); // index 0x71: red
    std::memset(f.machine.Graphics() + DunveloMachine::kTileGraphics + 64, 0x1, 64);
    f.M()[0x70001 + 4 * 32 * 29] = 1; // tile row 29: output rows 464-479
    f.machine.RenderLayers();
    std::vector<uint8_t> wide(1024 * 512 * 4, 0xEE);
    RenderTarget target{wide.data(), 1024 * 4, 4, 1024, 512};
    f.machine.ConvertBackground(target);
    EXPECT_EQ(wide[(464 * 1024) * 4], 252);
    EXPECT_EQ(wide[(479 * 1024 + 15) * 4], 252);
    EXPECT_EQ(wide[(463 * 1024) * 4], 0);
    EXPECT_EQ(wide[(480 * 1024) * 4], 0);
    EXPECT_EQ(wide[(464 * 1024 + 512) * 4], 0xEE) << "columns past the 512 converted ones are left alone";
    f.machine.ConvertForeground(target);
    EXPECT_EQ(wide[(511 * 1024 + 511) * 4 + 3], 0);
    EXPECT_EQ(wide[(511 * 1024 + 512) * 4 + 3], 0xEE);
}
