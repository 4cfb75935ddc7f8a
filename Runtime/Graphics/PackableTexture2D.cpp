/*
 * Carries atlas packing's requests over to a Texture2D and to the free image helpers. Most methods
 * forward directly, casting the interface's plain integer formats to TextureFormat and turning
 * signed sizes into unsigned ones. The real work is in BlitLevelInto, which draws a source level
 * into a rectangle of the atlas and falls back to a scratch texture when the source cannot be
 * read.
 */
#include "Runtime/Graphics/PackableTexture2D.h"

#include <algorithm>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/CompressedBlockCopies.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

const char* PackableTexture2D::GetName() const
{
    return m_Texture->GetName();
}

int PackableTexture2D::GetDataWidth() const
{
    return m_Texture->GetDataWidth();
}

int PackableTexture2D::GetDataHeight() const
{
    return m_Texture->GetDataHeight();
}

int PackableTexture2D::GetTextureFormat() const
{
    return m_Texture->GetTextureFormat();
}

bool PackableTexture2D::HasMipMap() const
{
    return m_Texture->HasMipMap();
}

int PackableTexture2D::CountDataMipmaps() const
{
    return m_Texture->CountDataMipmaps();
}

bool PackableTexture2D::InitTexture(int width, int height, int format, int options, int imageCount)
{
    return m_Texture->InitTexture(width, height, (TextureFormat)format, options, imageCount);
}

UInt8* PackableTexture2D::GetRawImageData()
{
    return m_Texture->GetRawImageData();
}

size_t PackableTexture2D::GetRawImageDataSize() const
{
    // Negative sizes are raised to 0 first; cast directly, they would become huge unsigned values.
    return (size_t)std::max(m_Texture->GetImageDataSize(), 0);
}

void PackableTexture2D::RebuildMipMap()
{
    m_Texture->RebuildMipMap();
}

void PackableTexture2D::MakeNoLongerReadable()
{
    m_Texture->MarkNoLongerReadable();
}

void PackableTexture2D::UploadAfterLoad()
{
    m_Texture->OnAfterLoad(0);
}

bool PackableTexture2D::BlitLevelInto(PackableTexture& atlas, int level, int sourceWidth, int sourceHeight, int x,
                                      int y, int width, int height)
{
    ImageReference target;
    // The atlas must itself be a PackableTexture2D, as the cast is unchecked.
    if (!static_cast<PackableTexture2D&>(atlas).GetTexture().GetImageReference(&target, 0, level))
        return false;
    const ImageReference area = target.ClipImage(x, y, width, height);
    ImageReference source;
    if (m_Texture->IsReadable() && m_Texture->GetImageReference(&source, 0, level))
    {
        // Compared with the clipped area, not the requested size, so a rectangle cut off by the
        // atlas edge is resampled to what remains. Equal sizes need only a copy.
        const bool same = source.GetWidth() == area.GetWidth() && source.GetHeight() == area.GetHeight();
        area.BlitImage(source, same ? ImageReference::kBlitModeCopy : ImageReference::kBlitModeFiltered);
        return true;
    }
    // No readable level: image 0 through a scratch 32-bit image of the asked size.
    Texture2D* scratch = CreateTexture2D(kMemTexture);
    if (!scratch)
        return false;
    bool done = false;
    ImageReference extracted;
    // Sizes are raised to at least 1, so that a level reduced to 0 still gives a valid scratch
    // image. A failure in any of the three steps leaves the atlas unchanged and returns false.
    if (scratch->InitTexture(std::max(sourceWidth, 1), std::max(sourceHeight, 1), kTexFormatRGBA32, 0, 1) &&
        scratch->GetImageReference(&extracted, 0, 0) && m_Texture->ExtractImage(extracted, 0))
    {
        const bool same = extracted.GetWidth() == area.GetWidth() && extracted.GetHeight() == area.GetHeight();
        area.BlitImage(extracted, same ? ImageReference::kBlitModeCopy : ImageReference::kBlitModeNearest);
        done = true;
    }
    // Reached on success and failure alike, so the scratch texture is not leaked.
    DestroySingleObject(scratch);
    return done;
}

size_t PackableTexture2D::CalculateImageSize(int width, int height, int format) const
{
    // The leading :: selects the free function; without it the name would find this member, which
    // would call itself.
    return (size_t)std::max(::CalculateImageSize(width, height, (TextureFormat)format), 0);
}

void PackableTexture2D::CopyCompressedBlockRows(const UInt8* source, int sourceWidth, int sourceHeight,
                                                UInt8* destination, int destinationWidth, int bytesPerBlock) const
{
    // A block size of 8 bytes means DXT1; any other value is treated as DXT5.
    const TextureFormat format = bytesPerBlock == 8 ? kPackingFormatDXT1 : kPackingFormatDXT5;
    // Partial blocks count as whole ones: 10 x 5 pixels make 3 x 2 = 6 blocks, or 48 bytes at 8
    // bytes each. A side of 0 still counts as one block.
    const size_t blocks = (size_t)std::max((sourceWidth + 3) / 4, 1) * (size_t)std::max((sourceHeight + 3) / 4, 1);
    CopyBlockRows(format, source, sourceWidth, sourceHeight, blocks * (size_t)bytesPerBlock, destination,
                  destinationWidth, sourceHeight, false);
}

void PackableTexture2D::ConvertDXT1BlocksToDXT5(const UInt8* source, int sourceWidth, int sourceHeight,
                                                UInt8* destination, int destinationWidth) const
{
    ::ConvertDXT1BlocksToDXT5(source, sourceWidth, sourceHeight, destination, destinationWidth);
}

int PackableTexture2D::GetMaxTextureSize() const
{
    // Both the device's limit and the texture class's own must hold, so the smaller one wins.
    return std::min(GetGraphicsCaps().maxTextureSize, Texture2D::kMaxTextureSize);
}
