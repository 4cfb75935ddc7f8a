#pragma once
// The Quendal test ROM: the assembled test program (QuendalTestProgram.asm) laid out as the board's ROM
// file: an 8-byte header, the 16 KB at 0x0000, another 8-byte header and the 12 KB at 0x8000 (unused by
// the test program, zero). Header-only so that arcade-run builds the same image.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> BuildQuendalTestRom(const unsigned char* program, size_t programSize)
{
    std::vector<uint8_t> rom(0x7010, 0);
    std::copy(program, program + std::min<size_t>(programSize, 0x4000), rom.begin() + 8);
    return rom;
}
