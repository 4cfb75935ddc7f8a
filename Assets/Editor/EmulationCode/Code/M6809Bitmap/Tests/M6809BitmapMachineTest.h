#pragma once

// What the 6809 bitmap machine tests share: the colour a colour byte should show, worked out
// from the boards' resistor levels, and the check of a rendered frame against the colours a
// test expects.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

inline std::array<uint8_t, 3> ExpectedColour(uint8_t b)
{
    static const uint8_t levels3[8] = {0, 38, 81, 118, 137, 174, 217, 255};
    static const uint8_t levels2[4] = {0, 95, 160, 255};
    return {levels3[b & 7], levels3[(b >> 3) & 7], levels2[b >> 6]};
}

// Compares the top-left columns x rows pixels of an RGBA read-back `textureWidth` pixels wide
// with `expected` (row by row, columns wide); stops after five mismatches, each reported.
inline void ExpectRenderedFrame(const std::vector<uint8_t>& rgba, int textureWidth, int columns, int rows,
                                const std::vector<std::array<uint8_t, 3>>& expected)
{
    int mismatches = 0;
    for (int y = 0; y < rows && mismatches < 5; ++y)
        for (int x = 0; x < columns && mismatches < 5; ++x)
        {
            const uint8_t* p = &rgba[(y * textureWidth + x) * 4];
            const auto& e = expected[y * columns + x];
            if (p[0] != e[0] || p[1] != e[1] || p[2] != e[2])
            {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << "," << int(p[1]) << ","
                              << int(p[2]) << ", expected " << int(e[0]) << "," << int(e[1]) << "," << int(e[2]);
            }
        }
}
