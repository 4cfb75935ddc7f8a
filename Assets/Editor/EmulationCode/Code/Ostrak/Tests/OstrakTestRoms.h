#pragma once
// The Ostrak test ROM set: the assembled test program (OstrakTestProgram.asm) padded to the 64 KB
// program image (0x10000 bytes), 1024 tiles (0x8000 bytes, stored inverted, as the board keeps them) and
// 512 sprites (0x40000 bytes) built from the formulas of TileSpriteTestGraphics.h. Header-only so that
// arcade-run builds the same set.

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteTestGraphics.h"

#include <cstddef>

using OstrakTestRoms = TileSpriteTestRoms;

inline OstrakTestRoms BuildOstrakTestRoms(const unsigned char* program, size_t programSize)
{
    return BuildTileSpriteTestRoms(program, programSize, 0x10000, 1024, true, 512);
}
