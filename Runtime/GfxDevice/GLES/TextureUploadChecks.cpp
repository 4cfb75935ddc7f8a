/*
 * Tests the description of a texture upload against the data given for it and logs the reason when
 * it does not fit. The full check runs from format and size through level counts and the data
 * pointer to face distance and byte count; the first failure ends it, so later steps can rely on
 * the earlier ones. Byte counts are added up over the mip chain in 64-bit arithmetic that sticks
 * at its limit.
 */
#include "Runtime/GfxDevice/GLES/TextureUploadChecks.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
// Halves the largest dimension down to 1: 256 x 64 x 1 gives 9 levels. Sizes must be positive,
// which the caller checks first.
int MaxLevels(int width, int height, int depth)
{
    int size = std::max(width, std::max(height, depth));
    int levels = 1;
    while (size > 1)
    {
        size >>= 1;
        ++levels;
    }
    return levels;
}

// Sizes from asset files can be as large as an int allows in every dimension: the byte counts saturate
// at the largest 64-bit value instead of wrapping round to a small number that short data would meet.
constexpr int64_t kSaturated = INT64_MAX;

int64_t SaturatingMultiply(int64_t a, int64_t b)
{
    // Also keeps the division below away from a zero divisor.
    if (a <= 0 || b <= 0)
        return 0;
    // Dividing the limit tests for overflow without causing one.
    return a > kSaturated / b ? kSaturated : a * b;
}

// `b` must not be negative, or the subtraction itself would overflow. The sums here are built from
// products that are never below 0.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    return a > kSaturated - b ? kSaturated : a + b;
}

void Refuse(const char* operation, int textureID, const std::string& why)
{
    ErrorString(FormatString("%s: texture ID %d not uploaded: %s", operation, textureID, why.c_str()));
}
} // namespace

// Only logs; stopping the upload is left to the caller.
void RefuseTextureFormat(const char* operation, int textureID, int format)
{
    Refuse(operation, textureID, FormatString("format %d cannot be handed to this device", format));
}

int64_t TextureChainBytes(const TextureUploadShape& shape)
{
    int64_t total = 0;
    // The limit of 32 keeps the shifts below defined, as an int cannot be shifted by 32 or more.
    for (int i = 0; i < shape.mipCount && i < 32; ++i)
    {
        // Each dimension stops at 1 on its own: 8 x 2 goes on to 4 x 1, 2 x 1 and 1 x 1. At four
        // bytes a pixel that chain is 64 + 16 + 8 + 4 = 92 bytes.
        const int w = std::max(shape.width >> i, 1);
        const int h = std::max(shape.height >> i, 1);
        const int d = std::max(shape.depth >> i, 1);
        // Plain levels in 64 bits: the shared size saturates at 2 GB, which must not pass for enough data.
        const int64_t level =
            IsPlainTextureFormat(shape.format)
                ? SaturatingMultiply(static_cast<int64_t>(w) * h, GetBytesFromTextureFormat(shape.format))
                : CalculateImageSize(w, h, shape.format);
        total = SaturatingAdd(total, SaturatingMultiply(level, d));
    }
    return total;
}

size_t TextureUploadDataSize(const TextureUploadShape& shape, int faces, int64_t faceStride)
{
    if (shape.width <= 0 || shape.height <= 0 || shape.depth <= 0 || shape.mipCount < 1 || faces < 1 || faceStride < 0)
        return 0;
    // The last face counts its chain only, not a full stride: six faces 100 bytes apart with
    // chains of 84 make 5 * 100 + 84 = 584.
    const int64_t bytes = SaturatingAdd(SaturatingMultiply(faces - 1, faceStride), TextureChainBytes(shape));
    return bytes > static_cast<int64_t>(SIZE_MAX) ? SIZE_MAX : static_cast<size_t>(bytes);
}

bool CheckTextureUpload(const char* operation, int textureID, const TextureUploadShape& s, const void* data,
                        size_t dataSize, int faces, int64_t faceStride)
{
    // Comes first because the format is passed on to the size functions further down.
    if (s.format < 0 || s.format >= kTexFormatTotalCount)
    {
        Refuse(operation, textureID, FormatString("format %d is not a texture format", s.format));
        return false;
    }
    if (s.width <= 0 || s.height <= 0 || s.depth <= 0)
    {
        Refuse(operation, textureID,
               FormatString("size %d x %d x %d of format %d is empty", s.width, s.height, s.depth, s.format));
        return false;
    }
    const int maxLevels = MaxLevels(s.width, s.height, s.depth);
    // Sizes are known to be positive here. The largest int has 31 levels, so a count that passes
    // also stays within the loop limit of the chain calculation.
    if (s.mipCount < 1 || s.mipCount > maxLevels)
    {
        Refuse(operation, textureID,
               FormatString("%d mip levels given, a %d x %d x %d texture has 1 to %d", s.mipCount, s.width, s.height,
                            s.depth, maxLevels));
        return false;
    }
    if (s.skipMipLevels < 0)
    {
        Refuse(operation, textureID, FormatString("skipMipLevels %d is below 0", s.skipMipLevels));
        return false;
    }
    if (data == nullptr)
    {
        Refuse(operation, textureID, "no data given");
        return false;
    }
    const int64_t chain = TextureChainBytes(s);
    // Faces closer together than one chain would overlap. With a single face the stride is not
    // used, so it only has to be 0 or more.
    if (faceStride < 0 || (faces > 1 && faceStride < chain))
    {
        Refuse(operation, textureID,
               FormatString("faces are %lld bytes apart, each needs %lld", static_cast<long long>(faceStride),
                            static_cast<long long>(chain)));
        return false;
    }
    const int64_t needed = SaturatingAdd(SaturatingMultiply(faces - 1, faceStride), chain);
    // The count is never negative, so the cast keeps its value.
    if (static_cast<uint64_t>(needed) > dataSize)
    {
        Refuse(operation, textureID,
               FormatString("%zu bytes given, format %d at %d x %d x %d with %d levels needs %lld", dataSize, s.format,
                            s.width, s.height, s.depth, s.mipCount, static_cast<long long>(needed)));
        return false;
    }
    return true;
}

// The texture's own size is not a parameter, so the rectangle's far edges are not compared with
// it; keeping them inside the level is up to the caller.
bool CheckTextureSubRect(const char* operation, int textureID, int format, int mipLevel, int x, int y, int width,
                         int height, const void* data, size_t dataSize)
{
    if (data == nullptr)
    {
        Refuse(operation, textureID, "no data given");
        return false;
    }
    if (format < 0 || format >= kTexFormatTotalCount)
    {
        Refuse(operation, textureID, FormatString("format %d is not a texture format", format));
        return false;
    }
    if (mipLevel < 0 || mipLevel > 31 || x < 0 || y < 0 || width <= 0 || height <= 0)
    {
        Refuse(operation, textureID,
               FormatString("rectangle (%d, %d) %d x %d of level %d is outside the texture", x, y, width, height,
                            mipLevel));
        return false;
    }
    const int64_t needed = CalculateImageSize(width, height, format);
    if (static_cast<uint64_t>(needed) > dataSize)
    {
        Refuse(operation, textureID,
               FormatString("%zu bytes given, a %d x %d rectangle of format %d needs %lld", dataSize, width, height,
                            format, static_cast<long long>(needed)));
        return false;
    }
    return true;
}
