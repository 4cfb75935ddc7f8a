#pragma once

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapColours.h"

#include <cstdint>

using SkyraxColourTable = M6809BitmapColourTable;
extern const SkyraxColourTable skyraxColourTable;

// The CMOS image a fresh machine starts with: one 4-bit cell per byte, as 0xF0 | nibble.
struct SkyraxCmosImage
{
    uint8_t cells[256];
};
extern const SkyraxCmosImage skyraxDefaultCmos;
