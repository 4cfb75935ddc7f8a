#pragma once
// Decoding block-compressed levels into 32-bit RGBA pixels for code that needs plain pixels.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Decodes the width x height level at `source` (sourceSize bytes) into destinationWidth x
// destinationHeight RGBA32 pixels; false when the format has no decoder here.
bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, int mipLevel, const uint8_t* source,
                                   size_t sourceSize, int destinationWidth, int destinationHeight,
                                   uint8_t* destination);
