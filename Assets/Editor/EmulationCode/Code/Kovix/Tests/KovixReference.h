#pragma once

// Pixels of the Kovix video computed straight from the raw ROM formats, one pixel at a
// time, for the tests to compare the machine's decoded and composed output with.

#include <cstdint>
#include <vector>

namespace KovixReference
{
// Pixel x (0-3) of a two-plane byte: leftmost pixel from the highest bit of each nibble.
inline int Planes(uint8_t byte, int x)
{
    return ((byte >> (3 - x)) & 1) | (((byte >> (7 - x)) & 1) << 1);
}

// Character `code`, native column `col` (0-7), row `row` (0-7).
inline int AlphaPixel(const std::vector<uint8_t>& rom, int code, int col, int row)
{
    return Planes(rom[code * 16 + 2 * row + col / 4], col % 4);
}

inline int PlayfieldPixel(const std::vector<uint8_t>& rom, int tile, int col, int row)
{
    const int base = tile * 32 + 4 * row + (col >= 4 ? 2 : 0);
    return Planes(rom[base], col % 4) | Planes(rom[base + 1], col % 4) << 2;
}

// Byte `index` of the motion-object graphics as the machine addresses them
// (code c, row n, column k is index c * 256 + 16 n + k).
inline int SpriteByte(const std::vector<uint8_t>& rom, uint32_t index)
{
    static const int kOutputBlockOf[16] = {4, 0, 5, 1, 6, 2, 7, 3, 12, 8, 13, 9, 14, 10, 15, 11};
    const uint32_t decodedUnit = index / 64;
    const int b = index % 64;
    const int unitRow = b / 8;
    const int unitCol = b % 8;
    const int outputBlock = decodedUnit / 2048;
    int inputBlock = 0;
    for (int n = 0; n < 16; ++n)
        if (kOutputBlockOf[n] == outputBlock)
            inputBlock = n;
    const uint32_t inputUnit = inputBlock * 2048 + decodedUnit % 2048;
    const uint32_t at = inputUnit * 16 + 2 * unitRow + unitCol / 4;
    return Planes(rom[at], unitCol % 4) | Planes(rom[at + 512 * 1024], unitCol % 4) << 2;
}

// RGB of a colour RAM word.
inline void Color(uint16_t word, uint8_t rgb[3])
{
    const int i = word & 0xF;
    const int c[3] = {(word >> 12) & 0xF, (word >> 8) & 0xF, (word >> 4) & 0xF};
    for (int k = 0; k < 3; ++k)
        rgb[k] = static_cast<uint8_t>(c[k] * 16 * (11 + i) / 26);
}
} // namespace KovixReference
