#pragma once
// The Velgard test ROM set: the assembled test program (VelgardTestProgram.asm) padded to the 56 KB
// program image, and tile, sprite and alphanumeric ROMs built from pixel formulas by encoders written
// from the board's formats. Header-only so that arcade-run builds the same set.

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteTestGraphics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixel (x, y) of 32 x 16 test tile t (before doubling), 0..15.
inline uint8_t TestVelgardTilePixel(int t, int x, int y)
{
    return TestTilePixel(t, x, y);
}

// Pixel (x, y) of 8 x 8 test glyph g (before doubling), 0..3; glyph 0 is empty. The upper four rows
// follow g's low two bits, the lower four the next two, so that glyphs 1 to 16 all differ (a
// program drawing hex digit d as glyph d + 1 shows every digit).
inline uint8_t TestGlyphPixel(int g, int x, int y)
{
    return g == 0 ? 0 : uint8_t(((y < 4 ? g : g >> 2) + x + 2 * y) % 4);
}

struct VelgardTestRoms
{
    std::vector<uint8_t> program; // 0xE000 bytes
    std::vector<uint8_t> tiles;   // 0x8000 bytes
    std::vector<uint8_t> sprites; // 0x20000 bytes
    std::vector<uint8_t> alpha;   // 0x1000 bytes
};

// 128 tiles: low bit-planes in the first 16 KB, high ones in the second, 128 bytes per tile (16 rows of
// 8 bytes), four pixels per byte from bit pair (7,6) down to (1,0).
inline std::vector<uint8_t> EncodeVelgardTileRom()
{
    std::vector<uint8_t> rom(0x8000, 0);
    for (int t = 0; t < 128; ++t)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
            {
                const int v = TestVelgardTilePixel(t, x, y);
                const size_t b = size_t(t) * 128 + size_t(y) * 8 + size_t(x / 4);
                const int shift = 6 - 2 * (x % 4);
                rom[b] |= uint8_t((v & 3) << shift);
                rom[0x4000 + b] |= uint8_t(((v >> 2) & 3) << shift);
            }
    return rom;
}

// 256 glyphs of 16 bytes: 8 rows of two bytes, four two-bit pixels per byte.
inline std::vector<uint8_t> EncodeVelgardAlphaRom()
{
    std::vector<uint8_t> rom(0x1000, 0);
    for (int g = 0; g < 256; ++g)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                rom[size_t(g) * 16 + size_t(y) * 2 + size_t(x / 4)] |=
                    uint8_t(TestGlyphPixel(g, x, y) << (6 - 2 * (x % 4)));
    return rom;
}

inline VelgardTestRoms BuildVelgardTestRoms(const unsigned char* program, size_t programSize)
{
    VelgardTestRoms roms;
    roms.program.assign(program, program + programSize);
    roms.program.resize(0xE000, 0);
    roms.tiles = EncodeVelgardTileRom();
    roms.sprites = EncodeTestSpriteRom(256);
    roms.alpha = EncodeVelgardAlphaRom();
    return roms;
}
