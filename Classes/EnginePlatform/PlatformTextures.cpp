/*
 * Builds textures along one shared path: create the object, run its after-load step, then
 * initialise its pixel storage. The placeholder and platform-image makers both go this way, and
 * both destroy the object when initialisation fails, so the caller gets an initialised texture or
 * null.
 */
#include "Classes/EnginePlatform/PlatformTextures.h"

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/ImageDecoders.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
constexpr int kPlaceholderSize = 76;
} // namespace

Texture2D* CreateTexture2D(int afterLoadMode, int memoryLabel)
{
    Texture2D* texture = CreateTexture2D(memoryLabel);
    if (texture)
        texture->OnAfterLoad(afterLoadMode);
    return texture;
}

Texture2D* CreatePlaceholderUserImage()
{
    Texture2D* texture = CreateTexture2D(4, kMemTexture);
    // A texture that could not be created skips this block and reaches the final return, which
    // then hands back null.
    if (texture && !texture->InitTexture(kPlaceholderSize, kPlaceholderSize, kTexFormatARGB32, 0, 1, 0))
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    return texture;
}

Texture2D* TextureFromPlatformImage(const PlatformImage& image)
{
    Texture2D* texture = CreateTexture2D(4, kMemTexture);
    if (!texture)
        return nullptr;
    if (!texture->InitTexture(image.width, image.height, kTexFormatARGB32, 0, 1, 0))
    {
        // The object already exists by now, so returning null without destroying it would leave it
        // with no owner.
        DestroySingleObject(texture);
        return nullptr;
    }
    LoadImageIntoTexture(*texture, image.png.data(), image.png.size(), false, false);
    return texture;
}
