#pragma once

#include <cstdint>

// RGB of each colour byte: red = L3[b & 7], green = L3[(b >> 3) & 7], blue = L2[b >> 6].
struct M6809BitmapColourTable
{
    uint8_t rgb[256][3];
};

constexpr M6809BitmapColourTable BuildM6809BitmapColourTable()
{
    constexpr uint8_t kLevels3[8] = {0, 38, 81, 118, 137, 174, 217, 255};
    constexpr uint8_t kLevels2[4] = {0, 95, 160, 255};
    M6809BitmapColourTable t{};
    for (int b = 0; b < 256; ++b)
    {
        t.rgb[b][0] = kLevels3[b & 7];
        t.rgb[b][1] = kLevels3[(b >> 3) & 7];
        t.rgb[b][2] = kLevels2[(b >> 6) & 3];
    }
    return t;
}
