#pragma once
// How each plain texture format's pixel is laid out, as the pixel-format blitter reads it: the
// flags-and-bits word, the red, green, blue and alpha masks, and the widths and top-bit indices
// (in blue, green, red, alpha order) that the record's constructor derives from the masks.

#include "Runtime/GfxDevice/BlitPixelFormat.h"
#include "Runtime/GfxDevice/TextureFormat.h"

// The layout of a plain format; any other format gives an all-zero record, which the blitter
// refuses for every blit that is not a plain copy.
BlitPixelFormat GetBlitPixelFormatForTextureFormat(TextureFormat format);
