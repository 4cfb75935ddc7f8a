#pragma once
// What atlas packing needs of a texture, and of the image and device layers behind it. The
// texture layer implements it for Texture2D; packing calls nothing else of a texture.

#include <cstddef>

#include "Runtime/Core/BaseTypes.h"

// Texture format codes packing tells apart.
enum PackingTextureFormat
{
    kPackingFormatRGBA32 = 4,
    kPackingFormatARGB32 = 5,
    kPackingFormatDXT1 = 10,
    kPackingFormatDXT5 = 12,
};

class PackableTexture
{
public:
    virtual ~PackableTexture() = default;

    virtual const char* GetName() const = 0;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetTextureFormat() const = 0;
    virtual bool HasMipMap() const = 0;
    virtual int CountDataMipmaps() const = 0;
    // Re-creates the texture's storage (options bit 0: mipmaps; bit 2: keep the device texture).
    virtual bool InitTexture(int width, int height, int format, int options, int imageCount) = 0;
    // All levels of image 0 one after another; null when the texture keeps no pixel data.
    virtual UInt8* GetRawImageData() = 0;
    virtual size_t GetRawImageDataSize() const = 0;
    virtual void RebuildMipMap() = 0;
    // Clears the readable flag and the flag that forbids uploading again.
    virtual void MakeNoLongerReadable() = 0;
    // The after-load step with mode 0, which uploads the pixel data to the device.
    virtual void UploadAfterLoad() = 0;

    // Copies this texture's image of the level into atlas's image of the same level clipped to
    // (x, y, width, height): a plain copy when the sizes match, scaled otherwise. Without a readable
    // image of that level, image 0 is extracted into a scratch 32-bit RGBA image of
    // sourceWidth x sourceHeight and blitted the same way. False when no pixels could be read.
    virtual bool BlitLevelInto(PackableTexture& atlas, int level, int sourceWidth, int sourceHeight, int x, int y,
                               int width, int height) = 0;

    // Image layer and device, reached through the texture.
    virtual size_t CalculateImageSize(int width, int height, int format) const = 0;
    // Block rows of a sourceWidth x sourceHeight compressed level into a level destinationWidth wide.
    virtual void CopyCompressedBlockRows(const UInt8* source, int sourceWidth, int sourceHeight, UInt8* destination,
                                         int destinationWidth, int bytesPerBlock) const = 0;
    // The same, from 8-byte colour blocks into 16-byte blocks with an opaque alpha block in front.
    virtual void ConvertDXT1BlocksToDXT5(const UInt8* source, int sourceWidth, int sourceHeight, UInt8* destination,
                                         int destinationWidth) const = 0;
    virtual int GetMaxTextureSize() const = 0;
};
