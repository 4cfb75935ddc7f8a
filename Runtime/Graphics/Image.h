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
    // Takes a new block of the given size and format (none for an invalid size or a format without
    // pixels), blits `source` into it with `mode` and adopts it. `source` may be this image.
    void ReformatImage(const ImageReference& source, int width, int height, TextureFormat format, int mode);
    // Reformats this image in place when the size or format differ.
    void ReformatIfNeeded(int width, int height, TextureFormat format, int mode);

private:
    static uint8_t* Allocate(int width, int height, TextureFormat format);
    void Allocate();
    void Release();
};
