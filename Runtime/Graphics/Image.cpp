/*
 * Keeps one owned pixel block in step with the size and format the image claims. Sizes go through
 * PixelBytes before the static Allocate asks for memory, and the member Allocate stores the result
 * without looking at the old pointer, so Release has to run first. A size or format that gets no
 * memory still leaves its width, height and format on the image with a null pixel pointer, so the
 * pointer, not the size, tells whether there are pixels.
 */
#include "Runtime/Graphics/Image.h"

#include "Runtime/Core/Memory/MemoryManager.h"

#include <climits>

namespace
{
constexpr int kImageSlackBytes = 16;

// Bytes of pixel memory for a size, or -1 when no memory can be had for it: an empty or negative
// size, a format without addressable pixels, or more than an int can count.
int64_t PixelBytes(int width, int height, TextureFormat format)
{
    if (width < 1 || height < 1 || !IsPlainTextureFormat(format))
        return -1;
    // Widened before multiplying, so the product is not cut to an int. At four bytes a pixel,
    // 16384 x 16384 gives 1073741824 and passes; 32768 x 16384 gives 2147483648 and is refused.
    const int64_t bytes = static_cast<int64_t>(width) * GetBytesFromTextureFormat(format) * height;
    return bytes > INT_MAX - kImageSlackBytes ? -1 : bytes;
}
} // namespace

Image::Image(int width, int height, TextureFormat format)
{
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = GetRowBytesFromWidthAndFormat(width, format);
    Allocate();
}

Image::~Image()
{
    Release();
}

uint8_t* Image::Allocate(int width, int height, TextureFormat format)
{
    const int64_t bytes = PixelBytes(width, height, format);
    return bytes < 0 ? nullptr
                     : static_cast<uint8_t*>(MallocWithLabel(static_cast<size_t>(bytes) + kImageSlackBytes, 16,
                                                             kMemTexture, 0, __FILE__, __LINE__));
}

void Image::Allocate()
{
    m_Image = Allocate(m_Width, m_Height, m_Format);
}

void Image::Release()
{
    if (m_Image != nullptr)
        FreeWithLabel(m_Image, kMemTexture);
    m_Image = nullptr;
}

void Image::ReallocForSize(int width, int height, TextureFormat format, bool exact)
{
    const int newRowBytes = GetRowBytesFromWidthAndFormat(width, format);
    // Taken before the members below are overwritten, since it describes the block still held.
    const int64_t oldSize = static_cast<int64_t>(m_Height) * m_RowBytes + GetBytesFromTextureFormat(m_Format);
    const int64_t newSize = static_cast<int64_t>(height) * newRowBytes + GetBytesFromTextureFormat(format);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = newRowBytes;
    // Going from 64 x 64 to 32 x 32 at four bytes a pixel compares 16388 with 4100: the block
    // stays, unless `exact` is set. An invalid new size never keeps it and ends with a null
    // pointer.
    const bool keep = m_Image != nullptr && PixelBytes(width, height, format) >= 0 &&
                      (exact ? oldSize == newSize : oldSize >= newSize);
    if (keep)
        return;
    Release();
    Allocate();
}

void Image::ReformatImage(const ImageReference& source, int width, int height, TextureFormat format, int mode)
{
    uint8_t* block = Allocate(width, height, format);
    const ImageReference target(width, height, GetRowBytesFromWidthAndFormat(width, format), format, block);
    // Blit before the old block goes: the source may be this image.
    target.BlitImage(source, mode);
    Release();
    // Changed only after the blit: when `source` is this image, these members still have to
    // describe the old pixels while they are read.
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = target.GetRowBytes();
    m_Image = block;
}

void Image::ReformatIfNeeded(int width, int height, TextureFormat format, int mode)
{
    if (width != m_Width || height != m_Height || format != m_Format)
        ReformatImage(*this, width, height, format, mode);
}
