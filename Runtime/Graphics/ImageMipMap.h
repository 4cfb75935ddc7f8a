#pragma once
// Mip-chain generation for images in plain formats.

#include <cstdint>

#include "Runtime/GfxDevice/TextureFormat.h"

// Fills levels 1... of a full chain whose level 0 (width x height x depth, rows packed) starts at
// `data`; the levels lie back to back. Each level is the previous one filtered down by the blitter;
// a volume level's slice v averages the downsampled source slices 2v and 2v + 1 byte by byte.
// Formats without addressable pixels and empty or oversized levels are left alone.
void CreateMipMap(uint8_t* data, int width, int height, int depth, TextureFormat format);
