#pragma once
// A view of pixel memory that it does not own. It has data only over a positive size in a plain
// format with a non-null pointer; every operation on a reference without data does nothing.
// Row 0 is the bottom row of a texture image; rows follow upwards, rowBytes apart.

#include <cstdint>

#include "Runtime/GfxDevice/TextureFormat.h"

class ImageReference
{
public:
    ImageReference() = default;
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* data);

    // The part of this image inside (x, y, width, height), measured from the clamped corner.
    ImageReference ClipImage(int x, int y, int width, int height) const;

    // Converts `source` into this image through the pixel-format blitter. kBlitModeCopy copies the common
    // lower-left area, kBlitModeNearest and kBlitModeFiltered resample the source to this size (filtered only
    // between equal formats; nearest otherwise). Nothing happens when either side has no data.
    enum BlitMode
    {
        kBlitModeCopy = 0,
        kBlitModeNearest = 1,
        kBlitModeFiltered = 2
    };
    void BlitImage(const ImageReference& source, int mode) const;
    // All of `source` into this image with its lower-left corner at (x, y), clipped, not scaled.
    void BlitRect(int x, int y, const ImageReference& source) const;

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int y) const { return m_Image + static_cast<intptr_t>(y) * m_RowBytes; }

protected:
    TextureFormat m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};
