#pragma once

// Kovix colour RAM conversion, palette mappers and the graphics ROM decoders.

#include <cstdint>

namespace KovixGraphics
{
constexpr uint32_t kAlphaRomSize = 16384;
constexpr uint32_t kPlayfieldRomSize = 524288;
constexpr uint32_t kSpriteRomSize = 1048576;
constexpr uint32_t kAlphaPixelsSize = 1024 * 64;       // 64 KB
constexpr uint32_t kPlayfieldPixelsSize = 16384 * 64;  // 1 MB
constexpr uint32_t kSpritePixelsSize = 32768 * 64;     // 2 MB
constexpr int kSpriteTiles = 8192;                     // 256 bytes each

// Colour-table entries of the three palette groups.
constexpr int kAlphaColorBase = 0;
constexpr int kPlayfieldColorBase = 32;
constexpr int kSpriteColorBase = 160;

// RGBA bytes (alpha 0) for every possible colour RAM word; built on first use.
const uint8_t* ColorConversionTable();
void BuildColorTable();

// Decode a full-size ROM image into the decoded graphics buffer (sizes above).
void DecodeAlphaRom(const uint8_t* rom, uint8_t* out);
void DecodePlayfieldRom(const uint8_t* rom, uint8_t* out);
void DecodeSpriteRom(const uint8_t* rom, uint8_t* out);
} // namespace KovixGraphics
