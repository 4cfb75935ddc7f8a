// Uploading a Texture2D's data to the device, and the level extraction and mip rebuilding that
// prepare it.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CompressedBlockCopies.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageMipMap.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSizes.h"

namespace
{
// Halves until 1 is left, so the result is rounded down: 256 and 300 both give 8. Zero, one and
// negative values never enter the loop and give 0.
int FloorLog2(int value)
{
    int result = 0;
    while (value > 1)
    {
        value >>= 1;
        ++result;
    }
    return result;
}

// A side stops shrinking at 1 while the other goes on: a 64 x 8 image has the size 2 x 1 at level
// 5.
int LevelSize(int size, int level) { return std::max(size >> level, 1); }

// A buffer of image count images in the given size and format, freed with the scope.
struct UploadBuffer
{
    uint8_t* data = nullptr;
    // Bytes of one image with its mip levels; image n starts at n times this offset in data.
    int imageSize = 0;
    ~UploadBuffer()
    {
        if (data)
            FreeWithLabel(data, kMemTexture);
    }
};
} // namespace

bool Texture2D::ExtractImage(ImageReference& image, int imageIndex) const
{
    return ExtractImageInternal(image, true, imageIndex);
}

// Fills the destination from the stored level nearest above its size, so a small request doesn't
// filter down from the full image. With scale the level is resampled to the destination's size;
// without it the texels are copied one to one and PadImageEdges receives the level's size to
// handle the rest. Returns false without pixel data or when decompression fails.
bool Texture2D::ExtractImageInternal(ImageReference& destination, bool scale, int imageIndex) const
{
    if (!m_Data)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    const int lastLevel = CountDataMipmaps() - 1;
    // The axis that shrinks most decides. From 1024 x 256 to 64 x 64 the differences are 10 - 6 =
    // 4 and 8 - 6 = 2, so level 4 is wanted, which is 64 x 16. A destination larger than the
    // texture gives 0, and the inner max keeps a zero-sized one at 1.
    const int wanted = std::max({0, FloorLog2(m_Width) - FloorLog2(std::max(destination.GetWidth(), 1)),
                                 FloorLog2(m_Height) - FloorLog2(std::max(destination.GetHeight(), 1))});
    // A texture that stores fewer levels than wanted supplies its last one, and the blit covers
    // the remaining difference.
    const int level = std::min(lastLevel, wanted);
    const int width = LevelSize(m_Width, level);
    const int height = LevelSize(m_Height, level);
    uint8_t* levelData = m_Data + GetLevelOffset(imageIndex, level);

    auto blitInto = [&](const ImageReference& source) {
        if (scale)
            destination.BlitImage(source, ImageReference::kBlitModeFiltered);
        else
        {
            destination.BlitImage(source, ImageReference::kBlitModeCopy);
            PadImageEdges(destination, width, height);
        }
    };
    if (!IsCompressedTextureFormat(m_Format))
    {
        blitInto(ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_Format), m_Format, levelData));
        return true;
    }
    // Decoding writes whole 4 x 4 blocks, so both sides round up: 10 becomes 12, and a 2 x 2 level
    // still needs room for 4 x 4.
    const int paddedWidth = (width + 3) / 4 * 4;
    const int paddedHeight = (height + 3) / 4 * 4;
    Image decoded(paddedWidth, paddedHeight, kTexFormatRGBA32);
    // Counts from the level's start to the end of the last image, not just of this one. The cast
    // comes before the multiplication so that the product is formed in size_t rather than int.
    const size_t available = (size_t)m_ImageSize * m_ImageCount - (size_t)GetLevelOffset(imageIndex, level);
    const bool ok = DecompressNativeTextureFormatWithMipLevel(m_Format, width, height, level, levelData, available, paddedWidth,
                                                  paddedHeight, decoded.GetImageData());
    // Clipping to the level's real size keeps the texels that only fill up the last blocks out of
    // the blit. After a failed decode the destination is not written.
    if (ok)
        blitInto(decoded.ClipImage(0, 0, width, height));
    return ok;
}

// The counterpart of ExtractImageInternal for block formats that must stay compressed: it picks
// the level by the same rule but copies blocks instead of decoding and filtering them. Without
// pixel data the destination is left as it was.
void Texture2D::CopyCompressedLevel(uint8_t* destination, int destinationWidth, int destinationHeight,
                                    int imageIndex) const
{
    if (!m_Data)
    {
        ErrorStringObject("Texture data can not be accessed", GetInstanceID());
        return;
    }
    const int lastLevel = CountDataMipmaps() - 1;
    const int wanted = std::max({0, FloorLog2(m_Width) - FloorLog2(std::max(destinationWidth, 1)),
                                 FloorLog2(m_Height) - FloorLog2(std::max(destinationHeight, 1))});
    const int level = std::min(lastLevel, wanted);
    const int offset = GetLevelOffset(imageIndex, level);
    const size_t available = (size_t)m_ImageSize * m_ImageCount - (size_t)offset;
    CopyBlockRows(m_Format, m_Data + offset, LevelSize(m_Width, level), LevelSize(m_Height, level), available,
                  destination, destinationWidth, destinationHeight, true);
}

// Works only on uncompressed pixel data in CPU memory; the device sees the new levels at the next
// upload. A texture without data or without mipmaps is left alone silently, while a compressed one
// logs an error.
void Texture2D::RebuildMipMap()
{
    if (!m_Data || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // Images lie m_ImageSize bytes apart, and each has its own chain, so each is rebuilt
    // separately.
    for (int image = 0; image < m_ImageCount; ++image)
        CreateMipMap(m_Data + (size_t)image * m_ImageSize, m_Width, m_Height, 1, m_Format);
}

// Sends one set of images to the device under the given id, then ties the id to this texture and
// applies its sampling settings. UploadTexture calls it for both the main and the unscaled
// version, so the two share mip count, usage mode and colour space.
void Texture2D::UploadImage(TextureID id, const uint8_t* data, int width, int height, TextureFormat format,
                            uint32_t flags)
{
    const int mipCount = CountMipmaps();
    // The global limit may drop large levels but at least one has to remain: with 5 levels a limit
    // of 2 skips 2, and a limit of 10 skips 4. A texture with a single level skips none.
    const int skip = std::max(0, std::min(GetMasterTextureLimit(), mipCount - 1));
    GetRealGfxDevice().UploadTexture2D(id, GetDimension(), data, width, height, format, mipCount, flags, skip,
                                       m_UsageMode, GetActiveTextureColorSpace());
    RegisterTextureID(id, this);
    m_TextureSettings.Apply(id, GetDimension(), m_MipMap, GetActiveTextureColorSpace());
}

// Uploads the main version under m_TexID and, where the device size differs from the texture's
// own, a second one under m_UnscaledTexID. If the device can't take the stored size, both are
// first built in temporary buffers: the main one filtered to the new size, the unscaled one with
// its texels copied unfiltered. Needs pixel data in memory; an empty size returns without an
// error.
void Texture2D::UploadTexture(bool forced)
{
    if (!m_Data)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0)
        return;
    if (m_TextureDimension == 1)
        m_TextureDimension = 2;

    const int block = GetTextureFormatBlockSize(m_Format);
    // Both sides must consist of whole blocks: 10 x 8 in a format of 4 x 4 blocks fails because 10
    // % 4 is 2.
    const bool blockMultiple = m_Width % block == 0 && m_Height % block == 0;
    const bool ownSizeFits = blockMultiple && (m_PowerOfTwo || IsNonPowerOfTwoAllowed());
    const uint8_t* mainData = m_Data;
    int mainWidth = m_Width, mainHeight = m_Height;
    TextureFormat mainFormat = m_Format;
    const uint8_t* unscaledData = m_Data;
    int unscaledWidth = m_Width, unscaledHeight = m_Height;
    UploadBuffer mainBuffer, unscaledBuffer;

    if (ownSizeFits)
        SetTexelSize(1.0f / (float)m_Width, 1.0f / (float)m_Height);
    else
    {
        // Filtering needs plain texels, so the main version of a compressed texture becomes
        // RGBA32. The unscaled version keeps the stored format, and its size is therefore computed
        // separately, with that format's block rounding.
        mainFormat = IsCompressedTextureFormat(m_Format) ? kTexFormatRGBA32 : m_Format;
        mainWidth = CalculateGLTextureSize(m_Width, m_MipMap, mainFormat);
        mainHeight = CalculateGLTextureSize(m_Height, m_MipMap, mainFormat);
        unscaledWidth = CalculateGLTextureSize(m_Width, m_MipMap, m_Format);
        unscaledHeight = CalculateGLTextureSize(m_Height, m_MipMap, m_Format);
        auto allocate = [&](UploadBuffer& buffer, int width, int height, TextureFormat format) {
            buffer.imageSize = m_MipMap ? CalculateFullMipChainSize(width, height, format)
                                        : CalculateImageSize(width, height, format);
            buffer.data = static_cast<uint8_t*>(MallocWithLabel((size_t)buffer.imageSize * m_ImageCount + 32, 32,
                                                                 kMemTexture, 0, __FILE__, __LINE__));
        };
        allocate(mainBuffer, mainWidth, mainHeight, mainFormat);
        allocate(unscaledBuffer, unscaledWidth, unscaledHeight, m_Format);
        // Leaves before anything is uploaded; the UploadBuffer destructors release whichever
        // allocation succeeded.
        if (!mainBuffer.data || !unscaledBuffer.data)
            return;
        const int levels = CountMipmaps();
        for (int image = 0; image < m_ImageCount; ++image)
        {
            // Each level is extracted from the stored data on its own, not reduced from the
            // buffer's previous level.
            for (int level = 0; level < levels; ++level)
            {
                const int w = LevelSize(mainWidth, level), h = LevelSize(mainHeight, level);
                uint8_t* mainLevel = mainBuffer.data + (size_t)image * mainBuffer.imageSize +
                                     CalculateMipChainSize(mainWidth, mainHeight, mainFormat, level);
                ImageReference mainRef(w, h, GetRowBytesFromWidthAndFormat(w, mainFormat), mainFormat, mainLevel);
                ExtractImageInternal(mainRef, true, image);

                const int uw = LevelSize(unscaledWidth, level), uh = LevelSize(unscaledHeight, level);
                uint8_t* unscaledLevel = unscaledBuffer.data + (size_t)image * unscaledBuffer.imageSize +
                                         CalculateMipChainSize(unscaledWidth, unscaledHeight, m_Format, level);
                // Blocks can be copied as they are, which spares a decode and a second, lossy
                // compression.
                if (IsCompressedTextureFormat(m_Format))
                    CopyCompressedLevel(unscaledLevel, uw, uh, image);
                else
                {
                    ImageReference unscaledRef(uw, uh, GetRowBytesFromWidthAndFormat(uw, m_Format), m_Format,
                                               unscaledLevel);
                    ExtractImageInternal(unscaledRef, false, image);
                }
            }
        }
        mainData = mainBuffer.data;
        unscaledData = unscaledBuffer.data;
    }

    // The conditional takes the whole "forced || !m_Uploaded" as its test, so the flag is 1 for a
    // forced or first upload and 0 for a later update.
    UploadImage(m_TexID, mainData, mainWidth, mainHeight, mainFormat, forced || !m_Uploaded ? 1u : 0u);
    m_Uploaded = true;

    if (m_Width != m_GLWidth || m_Height != m_GLHeight)
    {
        const uint32_t flags = forced || !m_UnscaledUploaded ? 1u : 0u;
        m_UnscaledUploaded = true;
        UploadImage(m_UnscaledTexID, unscaledData, unscaledWidth, unscaledHeight, m_Format, flags);
    }

    // Freeing has to wait until here, since both uploads may read straight from m_Data.
    if (!m_IsReadable)
    {
        FreePixelData();
        m_ImageSize = 0;
    }
}
