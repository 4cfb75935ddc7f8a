#pragma once
// Writing floating-point colours into image pixels, and padding the unused edge of an image.

#include <cstdint>

#include "Runtime/GfxDevice/TextureFormat.h"

class ImageReference;
struct ColorRGBAf;

// Writes one pixel; coordinates outside the image wrap, or clamp with `clamp` set. Formats other
// than Alpha8, RGB24, RGBA32, ARGB32 and RGB565 are refused with an error.
void SetImagePixel(ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color);

// Writes colors[row * blockWidth + column] to pixel (x + column, y + row) of one image level of
// width x height at `data`; false, with an error and nothing written, for a bad format, rectangle
// or colour count.
bool SetImagePixelBlock(uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                        int blockHeight, int colorCount, const ColorRGBAf* colors);

// Replicates the last used column and row into the unused right and top of the image.
void PadImageEdges(ImageReference& image, int usedWidth, int usedHeight);
