#pragma once
// An image that owns its pixel memory: one 16-byte aligned block of rowBytes x height bytes plus
// 16 bytes of slack, rows packed at width x bytes per pixel. Images are not copied.

#include "Runtime/Graphics/ImageReference.h"

class Image : public ImageReference
{
public:
    Image() = default;
    Image(int width, int height, TextureFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Takes the new size and format; keeps the old block when it is large enough (or, with
    // `exact`, exactly as large). Pixels are not preserved.
    void ReallocForSize(int width, int height, TextureFormat format, bool exact);

private:
    void Allocate();
    void Release();
};
