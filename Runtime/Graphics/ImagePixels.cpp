/*
 * Turns floating-point colours into stored pixels, and fills the unused border of an image with
 * copies of its last used pixels. The single-pixel writer and the block writer both end in
 * WritePixel, which picks the byte layout from the format and rounds channels through
 * QuantizeChannel. WritePixel checks neither pointer nor position, so its callers settle data,
 * format and coordinates first. The single-pixel writer brings stray coordinates back into the
 * image, while the block writer rejects a rectangle that does not fit.
 */
#include "Runtime/Graphics/ImagePixels.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Graphics/ImageReference.h"

#include <algorithm>
#include <cstring>

namespace
{
const char kUnsupportedFormat[] = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

bool IsWritableFormat(TextureFormat format)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatRGB565;
}

// A channel to an integer of full scale `scale`; NaN counts as below range.
uint32_t QuantizeChannel(float c, uint32_t scale)
{
    // Negated on purpose: NaN fails every ordered comparison, so a plain c < 0 test would let it
    // through to the integer cast, whose result would be undefined.
    if (!(c >= 0.0f))
        return 0;
    if (c > 1.0f)
        return scale;
    // Adding one half before the cast truncates gives rounding to nearest: 0.5 becomes 128 at
    // scale 255 and 16 at scale 31.
    return static_cast<uint32_t>(c * static_cast<float>(scale) + 0.5f);
}

// Writes one pixel of a writable format.
void WritePixel(uint8_t* p, TextureFormat format, const ColorRGBAf& color)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        p[0] = static_cast<uint8_t>(QuantizeChannel(color.a, 255));
        break;
    case kTexFormatRGB24:
        p[0] = static_cast<uint8_t>(QuantizeChannel(color.r, 255));
        p[1] = static_cast<uint8_t>(QuantizeChannel(color.g, 255));
        p[2] = static_cast<uint8_t>(QuantizeChannel(color.b, 255));
        break;
    case kTexFormatRGBA32:
        p[0] = static_cast<uint8_t>(QuantizeChannel(color.r, 255));
        p[1] = static_cast<uint8_t>(QuantizeChannel(color.g, 255));
        p[2] = static_cast<uint8_t>(QuantizeChannel(color.b, 255));
        p[3] = static_cast<uint8_t>(QuantizeChannel(color.a, 255));
        break;
    case kTexFormatARGB32:
        p[0] = static_cast<uint8_t>(QuantizeChannel(color.a, 255));
        p[1] = static_cast<uint8_t>(QuantizeChannel(color.r, 255));
        p[2] = static_cast<uint8_t>(QuantizeChannel(color.g, 255));
        p[3] = static_cast<uint8_t>(QuantizeChannel(color.b, 255));
        break;
    case kTexFormatRGB565:
    {
        // Red takes the top 5 bits, green the middle 6 and blue the low 5. The word is stored low
        // byte first whatever the host's byte order: (1, 0.5, 0) gives 31, 32 and 0, hence 0xFC00,
        // stored as 00 FC.
        const uint32_t word =
            (QuantizeChannel(color.r, 31) << 11) | (QuantizeChannel(color.g, 63) << 5) | QuantizeChannel(color.b, 31);
        p[0] = static_cast<uint8_t>(word);
        p[1] = static_cast<uint8_t>(word >> 8);
        break;
    }
    default:
        break;
    }
}

int ClampCoordinate(int value, int size)
{
    if (size <= 0 || value < 0)
        return 0;
    return std::min(value, size - 1);
}

int WrapCoordinate(int value, int size)
{
    if (size <= 0)
        return 0;
    int64_t v = value;
    // The remainder of a negative number is negative in C++, so v is first lifted by enough whole
    // sizes to be positive. With size 4, -5 gains (1 + 1) * 4 and becomes 3. The 64-bit type keeps
    // the sum from overflowing near the int limits.
    if (v < 0)
        v += (1 - v / size) * static_cast<int64_t>(size);
    return static_cast<int>(v % size);
}
} // namespace

void SetImagePixel(ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color)
{
    if (image.GetImageData() == nullptr)
        return;
    const int width = image.GetWidth(), height = image.GetHeight();
    if (x < 0 || x >= width || y < 0 || y >= height)
    {
        // Both axes are folded even when only one was outside; either helper returns an in-range
        // value unchanged.
        x = clamp ? ClampCoordinate(x, width) : WrapCoordinate(x, width);
        y = clamp ? ClampCoordinate(y, height) : WrapCoordinate(y, height);
    }
    if (!IsWritableFormat(image.GetFormat()))
    {
        ErrorString(kUnsupportedFormat);
        return;
    }
    WritePixel(image.GetRowPtr(y) + static_cast<intptr_t>(x) * GetBytesFromTextureFormat(image.GetFormat()),
               image.GetFormat(), color);
}

bool SetImagePixelBlock(uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                        int blockHeight, int colorCount, const ColorRGBAf* colors)
{
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedFormat);
        return false;
    }
    if (blockWidth < 1 || blockHeight < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // Multiplied in 64 bits, since a block of 65536 x 65536 would overflow an int and could slip
    // past the comparison. Surplus colours are allowed and ignored.
    if (static_cast<int64_t>(blockWidth) * blockHeight > colorCount || colors == nullptr)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + blockWidth > width ||
        static_cast<int64_t>(y) + blockHeight > height)
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    if (!IsWritableFormat(format))
    {
        ErrorString(kUnsupportedFormat);
        return false;
    }
    // A null destination fails without a message, unlike the argument errors above.
    if (data == nullptr)
        return false;
    const int bpp = GetBytesFromTextureFormat(format);
    // Rows are taken as tightly packed, width * bpp apart; there is no stride parameter for levels
    // with padded rows.
    const intptr_t rowBytes = static_cast<intptr_t>(width) * bpp;
    for (int row = 0; row < blockHeight; ++row)
    {
        uint8_t* p = data + (y + row) * rowBytes + static_cast<intptr_t>(x) * bpp;
        const ColorRGBAf* source = colors + static_cast<intptr_t>(row) * blockWidth;
        for (int column = 0; column < blockWidth; ++column, p += bpp)
            WritePixel(p, format, source[column]);
    }
    return true;
}

void PadImageEdges(ImageReference& image, int usedWidth, int usedHeight)
{
    if (image.GetImageData() == nullptr || usedWidth < 1 || usedHeight < 1)
        return;
    const int width = image.GetWidth(), height = image.GetHeight();
    usedWidth = std::min(usedWidth, width);
    usedHeight = std::min(usedHeight, height);
    const int bpp = GetBytesFromTextureFormat(image.GetFormat());
    // Columns are padded before rows, because the row pass copies whole rows and relies on the
    // last used one being filled to full width. In a 4 x 4 image with 3 x 2 used, column 3 of rows
    // 0 and 1 is filled first, then row 1 is copied to rows 2 and 3.
    for (int y = 0; y < usedHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        const uint8_t* last = row + static_cast<intptr_t>(usedWidth - 1) * bpp;
        for (int x = usedWidth; x < width; ++x)
            memcpy(row + static_cast<intptr_t>(x) * bpp, last, bpp);
    }
    const uint8_t* lastRow = image.GetRowPtr(usedHeight - 1);
    for (int y = usedHeight; y < height; ++y)
        memcpy(image.GetRowPtr(y), lastRow, static_cast<size_t>(width) * bpp);
}
