#include "Runtime/GfxDevice/TextureFormat.h"

#include <algorithm>
#include <climits>

namespace
{
// Bytes per pixel by format value; BGRA32's entry is 0 and answered by rule instead.
const uint8_t kBytesPerPixel[kTexFormatTotalCount] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, 0, // 0-14
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 15-29
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 30-44
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 45-59
};

// Footprint of the ASTC formats 48-59 (RGB then RGBA, same six sizes).
const uint8_t kASTCFootprint[6] = {4, 5, 6, 8, 10, 12};

int SaturateToInt(int64_t bytes)
{
    if (bytes <= 0)
        return 0;
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

int64_t BlocksAlong(int size, int blockSize)
{
    return size > 0 ? (static_cast<int64_t>(size) + blockSize - 1) / blockSize : 0;
}

bool InRange(TextureFormat format, int first, int last)
{
    return format >= first && format <= last;
}

// Bytes of a level stored at a fixed bit rate over a minimum footprint (PVRTC, ETC, EAC).
int BitRateSize(int width, int height, int minWidth, int minHeight, int bitsPerPixel)
{
    const int64_t w = std::max(width, minWidth);
    const int64_t h = std::max(height, minHeight);
    const int64_t pixels = w * h; // at most 2^62
    if (pixels > (INT64_MAX - 7) / bitsPerPixel)
        return INT_MAX;
    return SaturateToInt((pixels * bitsPerPixel + 7) / 8);
}
} // namespace

bool IsValidTextureFormat(TextureFormat format)
{
    return InRange(format, 1, 14) || InRange(format, 30, 36) || InRange(format, 38, 59);
}

bool IsPlainTextureFormat(TextureFormat format)
{
    return InRange(format, 1, 8) || format == kTexFormatRGBA4444 || format == kTexFormatBGRA32;
}

// IsCompressedTextureFormat is defined once, with the core's atlas packing, which needs it below
// this library.

int GetBytesFromTextureFormat(TextureFormat format)
{
    if (format == kTexFormatBGRA32)
        return 4;
    return InRange(format, 0, kTexFormatTotalCount - 1) ? kBytesPerPixel[format] : 0;
}

int GetRowBytesFromWidthAndFormat(int width, TextureFormat format)
{
    return SaturateToInt(static_cast<int64_t>(width) * GetBytesFromTextureFormat(format));
}

int GetTextureFormatBlockSize(TextureFormat format)
{
    if (InRange(format, 10, 12) || InRange(format, 34, 36) || InRange(format, 41, 47))
        return 4;
    return 1;
}

int GetTextureFormatMinMipSize(TextureFormat format)
{
    if (InRange(format, 30, 31))
        return 16;
    if (InRange(format, 32, 33))
        return 8;
    return GetTextureFormatBlockSize(format);
}

int CalculateImageSize(int width, int height, TextureFormat format)
{
    const int64_t blocks = BlocksAlong(width, 4) * BlocksAlong(height, 4);
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
        return SaturateToInt(blocks * 8);
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
        return SaturateToInt(blocks * 16);
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return BitRateSize(width, height, 8, 8, 4);
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        return BitRateSize(width, height, 16, 8, 2);
    // ETC levels are counted at 4 bits per pixel without rounding up to whole blocks (a 5 x 5
    // level counts 13 bytes): stored image sizes depend on it, so readers must clip to the data.
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return BitRateSize(width, height, 4, 4, 4);
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return BitRateSize(width, height, 4, 4, 8);
    case 38:
    case 39:
    case 40:
        return 0;
    default:
        break;
    }
    if (InRange(format, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGBA_12x12))
    {
        const int n = kASTCFootprint[(format - kTexFormatASTC_RGB_4x4) % 6];
        return SaturateToInt(BlocksAlong(width, n) * BlocksAlong(height, n) * 16);
    }
    if (height <= 0)
        return 0;
    return SaturateToInt(static_cast<int64_t>(height) * GetRowBytesFromWidthAndFormat(width, format));
}

int CalculateMipMapCount3D(int width, int height, int depth)
{
    // floor(log2) of a nibble; 0 has none.
    static const int8_t kNibbleLog2[16] = {-1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    const int largest = std::max(width, std::max(height, depth));
    if (largest <= 0)
        return 0;
    uint32_t v = static_cast<uint32_t>(largest);
    int shift = 0;
    while (v > 15)
    {
        v >>= 4;
        shift += 4;
    }
    return shift + kNibbleLog2[v] + 1;
}

int CalculateMipChainSize(int width, int height, TextureFormat format, int levels)
{
    if (width == 0 || height == 0 || levels <= 0)
        return 0;
    // Shift counts stop at 31, so every level from the 32nd on has the same size: count those at
    // once rather than walking a level count that came from data.
    int64_t total = 0;
    const int walked = std::min(levels, 31);
    for (int i = 0; i < walked; ++i)
        total += CalculateImageSize(std::max(width >> i, 1), std::max(height >> i, 1), format);
    if (levels > walked)
        total += static_cast<int64_t>(levels - walked) *
                 CalculateImageSize(std::max(width >> 31, 1), std::max(height >> 31, 1), format);
    return SaturateToInt(total);
}

int CalculateFullMipChainSize(int width, int height, TextureFormat format)
{
    return CalculateMipChainSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}
