#pragma once
// The Saldrin test ROM set: the assembled test program (SaldrinTestProgram.asm) padded to the 56 KB
// program image, and tile and sprite ROMs built from the formulas of TileSpriteTestGraphics.h.
// Header-only so that arcade-run builds the same set.

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteTestGraphics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SaldrinTestRoms
{
    std::vector<uint8_t> program; // 0xE000 bytes
    std::vector<uint8_t> tiles;   // 0x8000 bytes
    std::vector<uint8_t> sprites; // 0x20000 bytes
};

inline SaldrinTestRoms BuildSaldrinTestRoms(const unsigned char* program, size_t programSize)
{
    SaldrinTestRoms roms;
    roms.program.assign(program, program + programSize);
    roms.program.resize(0xE000, 0);
    roms.tiles = EncodeTestTileRom(1024, false);
    roms.sprites = EncodeTestSpriteRom(256);
    return roms;
}
