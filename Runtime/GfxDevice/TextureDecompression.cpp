/*
 * Turns a format number into a decoder through a small table, checks the request, then hands the
 * level to the PVRTC or ETC2 routines. DecompressNativeTextureFormat checks in a fixed order:
 * unknown format, negative sizes, empty level, PVRTC shape and fit, and last the source length, so
 * decoding starts only once they have all passed. An unknown format is refused silently, while the
 * other refusals log an error. The mip-level variant forwards to the same path.
 */
#include "Runtime/GfxDevice/TextureDecompression.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/PVRTCDecompression.h"
#include "Runtime/Graphics/ETC2Decompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
enum class Decoder
{
    kNone,
    kPVRTC2,
    kPVRTC4,
    kETC2RGB,
    kETC2RGBA1,
    kETC2RGBA8,
};

struct DispatchRow
{
    int format;
    Decoder decoder;
};

// Formats not listed have no software decoder here.
constexpr DispatchRow kDispatch[] = {
    {kTexFormatPVRTC_RGB2, Decoder::kPVRTC2},   {kTexFormatPVRTC_RGBA2, Decoder::kPVRTC2},
    {kTexFormatPVRTC_RGB4, Decoder::kPVRTC4},   {kTexFormatPVRTC_RGBA4, Decoder::kPVRTC4},
    {kTexFormatETC2_RGB, Decoder::kETC2RGB},     {kTexFormatETC2_RGBA1, Decoder::kETC2RGBA1},
    {kTexFormatETC2_RGBA8, Decoder::kETC2RGBA8},
};

Decoder FindDecoder(int format)
{
    for (const DispatchRow& row : kDispatch)
        if (row.format == format)
            return row.decoder;
    return Decoder::kNone;
}

bool IsPowerOfTwo(int value)
{
    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 12 & 11 is
    // 8. The test for a positive value comes first, which rejects 0 and keeps the subtraction from
    // overflowing at the lowest int.
    return value > 0 && (value & (value - 1)) == 0;
}

// Bytes the level's data must hold: the whole block grid for PVRTC; for ETC2 the stored level size
// (the ETC2 decoders themselves skip blocks that lie past the bytes given).
uint64_t RequiredSourceBytes(Decoder decoder, int format, int width, int height)
{
    if (decoder == Decoder::kPVRTC2 || decoder == Decoder::kPVRTC4)
    {
        const bool twoBits = decoder == Decoder::kPVRTC2;
        // The first factor is widened so that the whole product is computed in 64 bits; each block
        // takes 8 bytes.
        return static_cast<uint64_t>(PVRTCBlocksWide(width, twoBits)) * PVRTCBlocksHigh(height) * 8;
    }
    // A 5 x 5 ETC2_RGBA8 level needs 25 bytes by this count, although its four 16-byte blocks
    // would fill 64.
    return static_cast<uint64_t>(CalculateImageSize(width, height, static_cast<TextureFormat>(format)));
}

bool CheckPVRTCLevel(int format, int width, int height, int dstWidth, int dstHeight)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
    {
        ErrorString(FormatString("Cannot decompress PVRTC texture data (format %d) of %d x %d: width and height must "
                                 "be powers of two",
                                 format, width, height));
        return false;
    }
    // DecompressPVRTC is given the destination width as its pitch but no destination height, so
    // the fit has to be settled here.
    if (dstWidth < width || dstHeight < height)
    {
        ErrorString(FormatString("Cannot decompress PVRTC texture data (format %d) of %d x %d into a %d x %d image",
                                 format, width, height, dstWidth, dstHeight));
        return false;
    }
    return true;
}
} // namespace

int DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* src, size_t srcSize, int dstWidth,
                                  int dstHeight, uint8_t* dst)
{
    const Decoder decoder = FindDecoder(format);
    if (decoder == Decoder::kNone)
        return 0;
    if (width < 0 || height < 0 || dstWidth < 0 || dstHeight < 0)
    {
        ErrorString(FormatString("Cannot decompress texture data (format %d) of %d x %d into a %d x %d image: "
                                 "negative size",
                                 format, width, height, dstWidth, dstHeight));
        return 0;
    }
    // An empty level succeeds with nothing written, even when src is null. This has to come before
    // the PVRTC check, which would refuse 0 as not being a power of two.
    if (width == 0 || height == 0)
        return 1;

    const bool pvrtc = decoder == Decoder::kPVRTC2 || decoder == Decoder::kPVRTC4;
    if (pvrtc && !CheckPVRTCLevel(format, width, height, dstWidth, dstHeight))
        return 0;
    const uint64_t required = RequiredSourceBytes(decoder, format, width, height);
    if (src == nullptr || srcSize < required)
    {
        // A null source is reported as 0 bytes, whatever srcSize says.
        ErrorString(FormatString("Cannot decompress texture data (format %d) of %d x %d: %zu bytes given, %llu needed",
                                 format, width, height, src == nullptr ? size_t{0} : srcSize,
                                 static_cast<unsigned long long>(required)));
        return 0;
    }

    switch (decoder)
    {
    case Decoder::kPVRTC2:
    case Decoder::kPVRTC4:
        // The PVRTC decoder receives no source length and relies on the check above; the ETC2
        // decoders take srcSize and the destination height and do their own clipping.
        DecompressPVRTC(src, width, height, decoder == Decoder::kPVRTC2, dstWidth, dst);
        break;
    case Decoder::kETC2RGB:
        DecompressETC2RGB(dst, src, width, height, dstWidth, dstHeight, srcSize);
        break;
    case Decoder::kETC2RGBA1:
        DecompressETC2RGBA1(dst, src, width, height, dstWidth, dstHeight, srcSize);
        break;
    case Decoder::kETC2RGBA8:
        DecompressETC2RGBA8(dst, src, width, height, dstWidth, dstHeight, srcSize);
        break;
    case Decoder::kNone:
        break;
    }
    return 1;
}

int DecompressNativeTextureFormatWithMipLevel(int format, int width, int height, int /*mipLevel*/, const uint8_t* src,
                                              size_t srcSize, int dstWidth, int dstHeight, uint8_t* dst)
{
    return DecompressNativeTextureFormat(format, width, height, src, srcSize, dstWidth, dstHeight, dst);
}
