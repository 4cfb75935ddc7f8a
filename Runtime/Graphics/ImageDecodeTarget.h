#pragma once
// Where a decoder writes its rows: the texture's level 0, re-initialised to the picture's size and
// format when they differ, or a scratch RGBA32 buffer for a compressed load.

#include <cstdint>

#include "Runtime/Graphics/ImageReference.h"

class Texture2D;

// False, with nothing written, when the texture cannot take the picture (too large, no memory,
// no pixel data) or a scratch size overflows.
bool PrepareDecodeTarget(Texture2D& texture, int width, int height, TextureFormat format, bool compress,
                         uint8_t** scratch, ImageReference& target);
