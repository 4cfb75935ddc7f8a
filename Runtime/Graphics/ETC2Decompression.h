#pragma once
// Software decoders of ETC2 levels into RGBA32 pixels, for devices that cannot sample the format.
// Each walks the 4 x 4 blocks of a width x height level and writes every decoded pixel that falls
// inside destinationWidth x destinationHeight; partial blocks at the edges are clipped, not padded.
//
// `sourceSize` is the number of bytes the caller has: a block that does not lie wholly inside it is
// not decoded and its pixels are left as they were (ETC level sizes are counted without rounding
// up to whole blocks, so a stored level can be shorter than its blocks).

#include <cstddef>
#include <cstdint>

void DecompressETC2RGB(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                       int destinationHeight, size_t sourceSize);
void DecompressETC2RGBA1(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight, size_t sourceSize);
void DecompressETC2RGBA8(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight, size_t sourceSize);
