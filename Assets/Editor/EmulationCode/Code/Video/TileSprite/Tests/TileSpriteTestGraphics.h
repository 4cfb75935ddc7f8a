#pragma once
// Home-made graphics ROMs for the tile-and-sprite boards: pixel formulas, and encoders that lay the
// pixels out in the boards' ROM formats (the inverse of the decoders, written from the formats). Tests
// compute expected frames from the formulas, never from the decoded buffers. Header-only so that the
// arcade-run machine files can build the same images.

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixel (x, y) of 8 x 8 test tile t, 0..15.
inline uint8_t TestTilePixel(int t, int x, int y)
{
    return uint8_t((t * 7 + x + 3 * y + x * y) & 15);
}

// Pixel (x, y) of 32 x 32 test sprite s: 0 (transparent) outside a disc, 8 (blocks, draws nothing) on its
// rim, and an asymmetric pattern inside, so that flips show.
inline uint8_t TestSpritePixel(int s, int x, int y)
{
    const int dx = 2 * x - 31, dy = 2 * y - 31;
    const int d2 = dx * dx + dy * dy;
    if (d2 > 900)
        return 0;
    if (d2 > 700)
        return 8;
    return uint8_t(1 + (s + x / 4 + y / 3) % 15);
}

// The tile ROM of `tiles` 8 x 8 tiles: two low bit-planes in the first half, two high ones in the second,
// 16 bytes per tile, two bytes per row, four pixels per byte from bit pair (7,6) down to (1,0).
// `inverted`: every bit flipped (the Ostrak board stores its tiles so).
inline std::vector<uint8_t> EncodeTestTileRom(int tiles, bool inverted,
                                              uint8_t (*pixel)(int, int, int) = TestTilePixel)
{
    const size_t half = size_t(tiles) * 16;
    std::vector<uint8_t> rom(2 * half, 0);
    for (int t = 0; t < tiles; ++t)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const int v = pixel(t, x, y);
                const size_t b = size_t(t) * 16 + size_t(y) * 2 + size_t(x / 4);
                const int shift = 6 - 2 * (x % 4);
                rom[b] |= uint8_t((v & 3) << shift);
                rom[half + b] |= uint8_t(((v >> 2) & 3) << shift);
            }
    if (inverted)
        for (uint8_t& byte : rom)
            byte = uint8_t(~byte);
    return rom;
}

// The sprite ROM of `sprites` 32 x 32 sprites: four quarters; row r of sprite s takes four bytes of each
// quarter at 128 s + 4 r + m; pair p of the row (pixels 2p, 2p+1) is the byte of quarter p % 4 at
// m = p / 4, high nibble left.
inline std::vector<uint8_t> EncodeTestSpriteRom(int sprites, uint8_t (*pixel)(int, int, int) = TestSpritePixel)
{
    const size_t quarter = size_t(sprites) * 128;
    std::vector<uint8_t> rom(4 * quarter, 0);
    for (int s = 0; s < sprites; ++s)
        for (int r = 0; r < 32; ++r)
            for (int p = 0; p < 16; ++p)
                rom[size_t(p % 4) * quarter + size_t(s) * 128 + size_t(r) * 4 + size_t(p / 4)] =
                    uint8_t(pixel(s, 2 * p, r) << 4 | pixel(s, 2 * p + 1, r));
    return rom;
}

// A board's test ROM set: its assembled test program padded with zeros to the program image, and the
// tile and sprite ROMs of the formulas above.
struct TileSpriteTestRoms
{
    std::vector<uint8_t> program;
    std::vector<uint8_t> tiles;
    std::vector<uint8_t> sprites;
};

inline TileSpriteTestRoms BuildTileSpriteTestRoms(const unsigned char* program, size_t programSize,
                                                  size_t programImageSize, int tiles, bool invertedTiles,
                                                  int sprites)
{
    TileSpriteTestRoms roms;
    roms.program.assign(program, program + programSize);
    roms.program.resize(programImageSize, 0);
    roms.tiles = EncodeTestTileRom(tiles, invertedTiles);
    roms.sprites = EncodeTestSpriteRom(sprites);
    return roms;
}
