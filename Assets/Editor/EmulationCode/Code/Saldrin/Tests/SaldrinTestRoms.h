#pragma once
// The Saldrin test ROM set: the assembled test program (SaldrinTestProgram.asm) padded to the 56 KB
// program image (0xE000 bytes), 1024 tiles (0x8000 bytes) and 256 sprites (0x20000 bytes) built from the
// formulas of TileSpriteTestGraphics.h. Header-only so that arcade-run builds the same set.

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteTestGraphics.h"

#include <cstddef>

using SaldrinTestRoms = TileSpriteTestRoms;

inline SaldrinTestRoms BuildSaldrinTestRoms(const unsigned char* program, size_t programSize)
{
    return BuildTileSpriteTestRoms(program, programSize, 0xE000, 1024, false, 256);
}
