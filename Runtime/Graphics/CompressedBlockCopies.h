#pragma once
// Copies of block-compressed levels between levels of different sizes, block row by block row.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/TextureFormat.h"

// Copies the blocks of a width x height level into a destinationWidth x destinationHeight level;
// with clearRest the destination blocks not copied into are zeroed. Only the blocks that lie wholly
// inside `sourceSize` bytes are read, and only those that fit the destination are written.
void CopyBlockRows(TextureFormat format, const uint8_t* source, int width, int height, size_t sourceSize,
                   uint8_t* destination, int destinationWidth, int destinationHeight, bool clearRest);

// Turns each 8-byte DXT1 block into a 16-byte DXT5 block with fully opaque alpha.
void ConvertDXT1BlocksToDXT5(const uint8_t* source, int width, int height, uint8_t* destination,
                             int destinationWidth);
