#pragma once
// The frame a tile-and-sprite board shows for a tile map and sprite list, worked out in the tests straight
// from the pixel formulas of TileSpriteTestGraphics.h and the board's rules: 16 x 16 doubled tiles with
// code bits (tile 0-9, x-flip 10, y-flip 11, bank 12-13) after the board's xor mask; sprites from entry 127
// down to 0, each pixel claiming its position when its low four bits are set and drawing when its low
// three bits are set, in bank (attributes 0-1 inverted).

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteTestGraphics.h"

#include <array>
#include <cstdint>
#include <vector>

// The RGB of palette entry i as the boards' test programs set it: byte (11 + 37 i) & 0xFF at an address
// whose bit 0 is i & 1, so the 9-bit word is that byte with bit 8 = i & 1; red bits 6-8, green 0-2,
// blue 3-5.
inline std::array<uint8_t, 3> TestProgramColour(int i)
{
    static const uint8_t levels[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    const int word = ((11 + 37 * i) & 0xFF) | (i & 1) << 8;
    return {levels[(word >> 6) & 7], levels[word & 7], levels[(word >> 3) & 7]};
}

inline std::vector<uint8_t> ReferenceTileSpriteFrame(const uint8_t* tileMap, const uint8_t* spriteList, int mask,
                                                     int tiles, int sprites)
{
    std::vector<uint8_t> frame(512 * 512, 0);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
        {
            const int code = (tileMap[r * 64 + 2 * c] | tileMap[r * 64 + 2 * c + 1] << 8) ^ mask;
            const int tile = code & 0x3FF;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                {
                    const int sy = (code & 0x800) ? 15 - y : y, sx = (code & 0x400) ? 15 - x : x;
                    const int pixel = tile < tiles ? TestTilePixel(tile, sx / 2, sy / 2) : 0;
                    frame[(r * 16 + y) * 512 + c * 16 + x] = uint8_t(pixel + 16 * ((code >> 12) & 3));
                }
        }
    if (sprites <= 0)
        return frame;
    std::vector<bool> claimed(512 * 512, false);
    for (int e = 127; e >= 0; --e)
    {
        const uint8_t* s = spriteList + 4 * e;
        const int top = ((241 - s[0]) * 2) & 0x1FE;
        const int left = 506 + 2 * s[3];
        if (top > 480 || (left & 0x1FE) > 480)
            continue;
        const int code = (((s[1] >> 3) & 1) * 256 + s[2]) % sprites;
        for (int j = 0; j < 32; ++j)
            for (int k = 0; k < 32; ++k)
            {
                const int y = (top + j) % 512, x = (left + k) % 512;
                if (claimed[y * 512 + x])
                    continue;
                const int f = TestSpritePixel(code, (s[1] & 0x10) ? 31 - k : k, (s[1] & 0x20) ? 31 - j : j);
                if (f == 0)
                    continue;
                claimed[y * 512 + x] = true;
                if (f != 8)
                    frame[y * 512 + x] = uint8_t(f | (3 - (s[1] & 3)) << 4);
            }
    }
    return frame;
}
