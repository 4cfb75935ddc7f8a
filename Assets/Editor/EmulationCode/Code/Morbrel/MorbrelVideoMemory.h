#pragma once
// Where the Morbrel video reads the machine's memory image (big-endian 16-bit words), and the plane sizes.

#include <cstdint>

namespace MorbrelVideo
{
constexpr int kFrameWidth = 336;
constexpr int kFrameHeight = 240;
constexpr uint32_t kPlayfieldMap = 0x900000;
constexpr uint32_t kMotionCodes = 0x902000;
constexpr uint32_t kMotionPositions = 0x902800;
constexpr uint32_t kMotionSizes = 0x903000;
constexpr uint32_t kMotionLinks = 0x903800;
constexpr uint32_t kAlphaMap = 0x905000;
constexpr uint32_t kMotionStartTable = 0x905F80;
constexpr uint32_t kAlphaPalettes = 0x910000;
constexpr uint32_t kAlphaUpperPalettes = 0x910100;
constexpr uint32_t kMotionPalettes = 0x910200;
constexpr uint32_t kShadowPalettes = 0x910400;
constexpr uint32_t kPlayfieldPalettes = 0x910500;
constexpr int kTileCount = 12288;   // in the 0xC0000-byte graphics
constexpr int kCharacterCount = 512; // in the 0x8000-byte alphanumerics graphics
} // namespace MorbrelVideo

inline uint16_t MorbrelWord(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}
