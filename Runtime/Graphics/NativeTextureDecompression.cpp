/*
 * Chooses the ETC2 decoder that matches a texture format and lets it write the pixels straight
 * into the caller's buffer.
 */
#include "Runtime/Graphics/NativeTextureDecompression.h"

#include "Runtime/Graphics/ETC2Decompression.h"

bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, int mipLevel, const uint8_t* source,
                                   size_t sourceSize, int destinationWidth, int destinationHeight,
                                   uint8_t* destination)
{
    (void)mipLevel;
    // Only the pointers and source size are checked here; the destination must have room for
    // destinationWidth x destinationHeight x 4 bytes.
    if (!source || !destination || width <= 0 || height <= 0)
        return false;
    switch (format)
    {
    case kTexFormatETC2_RGB:
        DecompressETC2RGB(destination, source, width, height, destinationWidth, destinationHeight, sourceSize);
        return true;
    case kTexFormatETC2_RGBA1:
        DecompressETC2RGBA1(destination, source, width, height, destinationWidth, destinationHeight, sourceSize);
        return true;
    case kTexFormatETC2_RGBA8:
        DecompressETC2RGBA8(destination, source, width, height, destinationWidth, destinationHeight, sourceSize);
        return true;
    // Other formats leave the destination untouched, so the caller can try another way.
    default:
        return false;
    }
}
