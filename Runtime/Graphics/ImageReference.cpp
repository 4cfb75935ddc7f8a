/*
 * Builds bounded views of pixel memory and hands them to the pixel-format blitter. The constructor
 * decides once whether a view has data, and the other methods test only the pointer. Clipping
 * makes a new view over the same memory, so the memory must outlive each view made from it.
 */
#include "Runtime/Graphics/ImageReference.h"

#include "Runtime/GfxDevice/Blitter.h"
#include "Runtime/GfxDevice/PixelFormatLayout.h"

#include <algorithm>

namespace
{
BlitImageDesc MakeBlitDesc(const ImageReference& image)
{
    return BlitImageDesc(image.GetWidth(), image.GetHeight(), image.GetRowBytes(),
                         GetBlitPixelFormatForTextureFormat(image.GetFormat()), image.GetImageData());
}
} // namespace

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    // Size, stride and format are kept even when this test fails; only the pointer stays null.
    if (data != nullptr && width >= 1 && height >= 1 && IsPlainTextureFormat(format))
        m_Image = static_cast<uint8_t*>(data);
}

ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const
{
    if (m_Image == nullptr)
        return ImageReference(0, 0, m_RowBytes, m_Format, nullptr);
    const int clippedX = std::min(std::max(x, 0), m_Width);
    // The size counts from the clamped corner, so a negative start does not shorten it. In an
    // image 8 wide, x = 6 with width 5 leaves 2 columns, and x = -2 with width 5 gives columns 0
    // to 4. A start past the edge gives size 0, and the constructor then drops the pointer.
    const int clippedY = std::min(std::max(y, 0), m_Height);
    // In 64 bits: a requested size from a script may be anything.
    const int64_t clippedWidth = std::max<int64_t>(std::min<int64_t>(int64_t(width) + clippedX, m_Width) - clippedX, 0);
    const int64_t clippedHeight =
        std::max<int64_t>(std::min<int64_t>(int64_t(height) + clippedY, m_Height) - clippedY, 0);
    uint8_t* corner = m_Image + static_cast<intptr_t>(clippedX) * GetBytesFromTextureFormat(m_Format) +
                      static_cast<intptr_t>(clippedY) * m_RowBytes;
    // The parent's stride is kept, since the rows of the part still lie a full parent row apart.
    return ImageReference(static_cast<int>(clippedWidth), static_cast<int>(clippedHeight), m_RowBytes, m_Format,
                          corner);
}

void ImageReference::BlitImage(const ImageReference& source, int mode) const
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    ::BlitImage(MakeBlitDesc(*this), MakeBlitDesc(source), mode);
}

void ImageReference::BlitRect(int x, int y, const ImageReference& source) const
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    BlitImageRect(MakeBlitDesc(*this), x, y, MakeBlitDesc(source));
}
