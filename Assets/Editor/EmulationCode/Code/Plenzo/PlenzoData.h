#pragma once

#include <cstdint>

// RGB of each colour byte: red = L3[b & 7], green = L3[(b >> 3) & 7], blue = L2[b >> 6].
struct PlenzoColourTable
{
    uint8_t rgb[256][3];
};
extern const PlenzoColourTable plenzoColourTable;

// The CMOS image a fresh machine starts with: 1024 cells, each 0xF0 | nibble.
struct PlenzoCmosImage
{
    uint8_t cells[1024];
};
extern const PlenzoCmosImage plenzoDefaultCmos;

// The high-score transfer: 260 bytes, each two CMOS cells (high nibble first). Returns the
// first of the two cells of transfer byte `index` (0-259).
int PlenzoHighScoreCell(int index);
constexpr int kPlenzoHighScoreBytes = 260;
