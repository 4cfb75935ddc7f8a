#pragma once

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapColours.h"

#include <cstdint>

using PlenzoColourTable = M6809BitmapColourTable;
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
