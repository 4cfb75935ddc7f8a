#pragma once
// The Ostrak test ROM set: the assembled test program (OstrakTestProgram.asm) padded to the 64 KB
// program image, and tile and sprite ROMs built from the formulas of TileSpriteTestGraphics.h (tiles
// stored inverted, as the board keeps them). Header-only so that arcade-run builds the same set.

#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteTestGraphics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct OstrakTestRoms
{
    std::vector<uint8_t> program; // 0x10000 bytes
    std::vector<uint8_t> tiles;   // 0x8000 bytes
    std::vector<uint8_t> sprites; // 0x40000 bytes
};

inline OstrakTestRoms BuildOstrakTestRoms(const unsigned char* program, size_t programSize)
{
    OstrakTestRoms roms;
    roms.program.assign(program, program + programSize);
    roms.program.resize(0x10000, 0);
    roms.tiles = EncodeTestTileRom(1024, true);
    roms.sprites = EncodeTestSpriteRom(512);
    return roms;
}
