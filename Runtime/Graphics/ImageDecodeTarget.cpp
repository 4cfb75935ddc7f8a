/*
 * Settles where decoded rows go before a decoder writes any. The texture is first brought to the
 * picture's size and final format; then an uncompressed load gets a reference straight to level 0
 * and leaves `scratch` untouched, while a compressed one gets a new RGBA32 block that the caller
 * must free.
 */
#include "Runtime/Graphics/ImageDecodeTarget.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture2D.h"

bool PrepareDecodeTarget(Texture2D& texture, int width, int height, TextureFormat format, bool compress,
                         uint8_t** scratch, ImageReference& target)
{
    const TextureFormat textureFormat = compress ? (format == kTexFormatRGB24 ? kTexFormatDXT1 : kTexFormatDXT5)
                                                 : format;
    if (width != texture.GetDataWidth() || height != texture.GetDataHeight() ||
        texture.GetTextureFormat() != textureFormat || !texture.GetRawImageData())
    {
        // A refused re-initialisation leaves the old, smaller level 0: writing the picture's rows
        // into it would run past its block.
        if (!texture.InitTexture(width, height, textureFormat, texture.HasMipMap() ? 1 : 0, 1))
            return false;
    }
    if (!compress)
        return texture.GetImageReference(&target, 0, 0);

    if ((uint32_t)width > 0xFFFFFFFCu || (uint32_t)height > 0xFFFFFFFCu)
        return false;
    uint64_t total = 0;
    int w = width, h = height;
    // Adds up four bytes a pixel for level 0 and, with mips, each halved level down to 1 x 1: 4 x
    // 4 needs 64 + 16 + 4 = 84 bytes. The limit is tested at each level, before anything is
    // allocated.
    for (;;)
    {
        total += (uint64_t)w * (uint64_t)h * 4;
        if (total > 0x7FFFFFFFu)
            return false;
        if (!texture.HasMipMap() || (w == 1 && h == 1))
            break;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    *scratch = static_cast<uint8_t*>(MallocWithLabel((size_t)total, 16, kMemTexture, 0, __FILE__, __LINE__));
    if (!*scratch)
        return false;
    // Covers level 0 only; the room for smaller levels follows it in the same block.
    target = ImageReference(width, height, width * 4, kTexFormatRGBA32, *scratch);
    return true;
}
