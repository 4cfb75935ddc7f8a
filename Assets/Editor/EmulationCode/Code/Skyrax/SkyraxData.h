#pragma once

#include <cstdint>

// RGB of each colour byte: red = L3[b & 7], green = L3[(b >> 3) & 7], blue = L2[b >> 6].
struct SkyraxColourTable
{
    uint8_t rgb[256][3];
};
extern const SkyraxColourTable skyraxColourTable;

// The CMOS image a fresh machine starts with: one 4-bit cell per byte, as 0xF0 | nibble.
struct SkyraxCmosImage
{
    uint8_t cells[256];
};
extern const SkyraxCmosImage skyraxDefaultCmos;
