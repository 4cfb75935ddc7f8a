#include "Runtime/Graphics/ImageDecoders.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
// A red question mark on white, written top row first for reading; stored bottom row first.
const char* const kErrorPictureRows[kErrorPictureSize] = {
    "WWRRRRWW", "WRRWWRRW", "WRRWWRRW", "WWWWRRWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWRRWWW",
};

struct ErrorPicture
{
    uint8_t pixels[kErrorPictureSize * kErrorPictureSize * 3];
    ErrorPicture()
    {
        for (int row = 0; row < kErrorPictureSize; ++row)
        {
            const char* text = kErrorPictureRows[kErrorPictureSize - 1 - row];
            for (int x = 0; x < kErrorPictureSize; ++x)
            {
                uint8_t* pixel = pixels + (row * kErrorPictureSize + x) * 3;
                const bool red = text[x] == 'R';
                pixel[0] = 255;
                pixel[1] = red ? 0 : 255;
                pixel[2] = red ? 0 : 255;
            }
        }
    }
};

bool IsDXTFormat(TextureFormat format) { return format >= kTexFormatDXT1 && format <= kTexFormatDXT5; }
} // namespace

const uint8_t* GetErrorPicturePixels()
{
    static const ErrorPicture picture;
    return picture.pixels;
}

void FreeImageScratch(uint8_t*& scratch)
{
    if (scratch)
        FreeWithLabel(scratch, kMemTexture);
    scratch = nullptr;
}

bool LoadImageIntoTexture(Texture2D& texture, const void* data, size_t size, bool compress, bool markNonReadable)
{
    // Neither GL ES device can compress on load, so every load is uncompressed.
    compress = false;
    uint8_t* scratch = nullptr;
    bool decoded = LoadJPEGIntoTexture(texture, data, size, compress, &scratch);
    if (!decoded)
    {
        FreeImageScratch(scratch);
        decoded = LoadPNGIntoTexture(texture, data, size, compress, &scratch);
    }
    if (!decoded)
    {
        FreeImageScratch(scratch);
        if (texture.InitTexture(kErrorPictureSize, kErrorPictureSize, kTexFormatRGB24, 0, 1) &&
            texture.GetRawImageData())
            memcpy(texture.GetRawImageData(), GetErrorPicturePixels(), kErrorPictureSize * kErrorPictureSize * 3);
    }
    if (IsDXTFormat(texture.GetTextureFormat()))
    {
        FreeImageScratch(scratch);
        return false;
    }
    FreeImageScratch(scratch);
    if (markNonReadable)
        texture.MarkNoLongerReadable();
    texture.UpdateImageData();
    // The error picture stands in so the texture is never empty, but the caller learns the
    // bytes were not a picture.
    return decoded;
}
