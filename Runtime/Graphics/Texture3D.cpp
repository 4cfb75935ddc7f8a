/*
 * Keeps a volume texture's texels and mip levels in one block of CPU memory and copies them to the
 * device. The block comes either from InitTexture or from reading in Transfer, and both take its
 * size from CalculateDataSize and drop the previous block and device texture. UploadTexture then
 * sends it, after loading, after an image update or on request. A null m_Data means there is
 * nothing to extract, rebuild or upload, while m_Uploaded records whether a device texture exists
 * to be deleted.
 */
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Graphics/Texture3D.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/ImageMipMap.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/TextureSizes.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Texture3D, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(Texture3D)

namespace
{
const UInt32 kMetaHide = 16;
// Clearing the lowest set bit leaves nothing for a power of two: 8 & 7 is 0, but 6 & 5 is 4. Zero
// passes as well.
bool IsPowerOfTwoOrZero(int n) { return (n & (n - 1)) == 0; }
} // namespace

Texture3D::Texture3D(int memoryLabel, ObjectCreationMode mode) : Texture(memoryLabel, mode) {}

Texture3D::~Texture3D()
{
    FreeData();
    DeleteDeviceTexture();
}

bool Texture3D::ReleaseMainThreadResources()
{
    DeleteDeviceTexture();
    return Texture::ReleaseMainThreadResources();
}

void Texture3D::FreeData()
{
    if (m_Data)
        FreeWithLabel(m_Data, kMemTexture);
    m_Data = nullptr;
}

// Clearing m_Uploaded makes a second call do nothing, so the destructor may follow an earlier
// unload or release. It also makes the next upload count as a first one.
void Texture3D::DeleteDeviceTexture()
{
    if (!m_Uploaded)
        return;
    GetRealGfxDevice().DeleteTexture(m_TexID);
    m_Uploaded = false;
}

void Texture3D::ResetToDefaults()
{
    Texture::ResetToDefaults();
    m_TextureSettings.Reset();
}

int Texture3D::CountMipmaps() const { return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1; }

// Sums the levels, each side held at 1 or more, so a zero side counts as 1. Without mipmaps, 4 x 4
// x 4 texels of 4 bytes take 256 bytes.
uint32_t Texture3D::CalculateDataSize(int width, int height, int depth, TextureFormat format, bool mipMap)
{
    const int levels = mipMap ? CalculateMipMapCount3D(width, height, depth) : 1;
    uint64_t total = 0;
    // The cast on the first factor carries the whole product in 64 bits; 1024 x 1024 x 1024 texels
    // of 4 bytes would overflow 32.
    for (int level = 0; level < levels; ++level)
        total += (uint64_t)std::max(width >> level, 1) * std::max(height >> level, 1) * std::max(depth >> level, 1) *
                 GetBytesFromTextureFormat(format);
    // Saturates instead of wrapping: that same volume takes 4294967296 bytes, one more than fits,
    // and a wrapped result would be 0.
    return total > 0xFFFFFFFFull ? 0xFFFFFFFFu : (uint32_t)total;
}

// Every check and the allocation come before the first member changes, so a false return leaves
// the old size, texels and device texture in place. Success only fills CPU memory; the caller
// still has to upload.
bool Texture3D::InitTexture(int width, int height, int depth, TextureFormat format, bool mipMap)
{
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height) || !IsPowerOfTwoOrZero(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > 9 || !IsValidTextureFormat(format))
    {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    // As unsigned, a negative side turns into a huge value, so one comparison rejects both -1 and
    // 1025. The largest side is 1024.
    if ((unsigned)width >= 1025 || (unsigned)height >= 1025 || (unsigned)depth >= 1025)
    {
        ErrorStringObject("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const uint32_t dataSize = CalculateDataSize(width, height, depth, format, mipMap);
    // The block is one texel longer than m_DataSize, which counts only the real data.
    const size_t blockSize = (size_t)dataSize + GetBytesFromTextureFormat(format);
    auto* data = static_cast<uint8_t*>(MallocWithLabel(blockSize, 32, kMemTexture, 0, __FILE__, __LINE__));
    if (!data)
        return false;
    // Gives the texels a fixed content until the caller writes them, the extra one included.
    memset(data, 0xCD, blockSize);
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = (UInt32)format;
    m_MipMap = mipMap;
    FreeData();
    DeleteDeviceTexture();
    m_Data = data;
    m_DataSize = dataSize;
    // A side of 0 is accepted above, so the max prevents a division by zero.
    SetTexelSize(1.0f / (float)std::max(width, 1), 1.0f / (float)std::max(height, 1));
    return true;
}

// One function reads and writes, so the order of the fields is the stored layout. When reading,
// the size, format and byte counts must agree before memory is allocated for the texels; a
// mismatch logs an error and leaves an empty texture.
template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsReading())
    {
        // Must run before the fields are read, as the old block and device texture belong to the
        // old size and format.
        FreeData();
        DeleteDeviceTexture();
    }
    transfer.Transfer(m_Width, "m_Width", kMetaHide);
    transfer.Transfer(m_Height, "m_Height", kMetaHide);
    transfer.Transfer(m_Depth, "m_Depth", kMetaHide);
    transfer.Transfer(m_Format, "m_Format", kMetaHide);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaHide);
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize", kMetaHide);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // When reading, m_Data was just freed, so this starts at 0 and the count comes from the stored
    // data.
    UInt32 byteCount = m_Data ? m_DataSize : 0;
    transfer.TransferTypeless(byteCount, "image data", kMetaAlignBytes);
    if constexpr (TransferFunction::IsReading())
    {
        std::string problem;
        // Size and format are checked first because CalculateDataSize below relies on both. The
        // unsigned casts also catch negative sides.
        const bool sizesFit = (unsigned)m_Width < 1025 && (unsigned)m_Height < 1025 && (unsigned)m_Depth < 1025;
        if (!sizesFit)
            problem = "size " + std::to_string(m_Width) + " x " + std::to_string(m_Height) + " x " +
                      std::to_string(m_Depth) + " is out of range";
        else if (m_Format > 9 || !IsValidTextureFormat((TextureFormat)m_Format))
            problem = "format " + std::to_string(m_Format) + " is not a volume texture format";
        else
        {
            const uint32_t expected = CalculateDataSize(m_Width, m_Height, m_Depth, (TextureFormat)m_Format, m_MipMap);
            if (m_DataSize != expected)
                problem = "data size " + std::to_string(m_DataSize) + " disagrees with the " +
                          std::to_string(expected) + " bytes its size, format and mipmaps take";
            else if (byteCount != m_DataSize)
                problem = "image data of " + std::to_string(byteCount) + " bytes disagrees with data size " +
                          std::to_string(m_DataSize);
        }
        if (!problem.empty())
        {
            ErrorStringObject("Texture3D '" + std::string(GetName()) + "' has a broken layout: " + problem +
                                  "; it stays without data",
                              GetInstanceID());
            transfer.TransferTypelessData(byteCount, nullptr);
            // m_Data is still null from the start of the read, so the size goes to zero with it
            // and later uploads return false.
            m_Width = m_Height = m_Depth = 0;
            m_DataSize = 0;
            return;
        }
        // Same extra texel as in InitTexture.
        const size_t blockSize = (size_t)m_DataSize + GetBytesFromTextureFormat((TextureFormat)m_Format);
        m_Data = static_cast<uint8_t*>(MallocWithLabel(blockSize, 32, kMemTexture, 0, __FILE__, __LINE__));
        transfer.TransferTypelessData(byteCount, m_Data);
        SetTexelSize(1.0f / (float)std::max(m_Width, 1), 1.0f / (float)std::max(m_Height, 1));
    }
    else
        transfer.TransferTypelessData(byteCount, m_Data);
}

// Without data nothing reaches the device in any mode, since UploadTexture checks m_Data too.
void Texture3D::OnAfterLoad(int mode)
{
    if ((mode == 0 || mode == 4) && !m_Data)
        return;
    UploadTexture(false);
}

// Shows only the first depth slice of the top level, filtered to the destination's size;
// imageIndex has no effect.
bool Texture3D::ExtractImage(ImageReference& image, int imageIndex) const
{
    (void)imageIndex;
    if (!m_Data)
        return false;
    const TextureFormat format = (TextureFormat)m_Format;
    ImageReference slice(m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, format), format, m_Data);
    image.BlitImage(slice, ImageReference::kBlitModeFiltered);
    return true;
}

void Texture3D::UnloadFromGfxDevice(bool forceUnload)
{
    (void)forceUnload;
    DeleteDeviceTexture();
}

void Texture3D::UpdateImageData(bool rebuildMipMaps)
{
    // Rebuilding comes first so that the upload carries the new levels.
    if (rebuildMipMaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (!m_MipMap || !m_Data)
        return;
    if (IsCompressedTextureFormat((TextureFormat)m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, (TextureFormat)m_Format);
}

// The return value says whether the texels were handed to the device; without data or volume
// texture support, no member changes.
bool Texture3D::UploadTexture(bool forced)
{
    if (!GetGraphicsCaps().has3DTexture || !m_Data)
        return false;
    const uint32_t flags = forced || !m_Uploaded ? 1u : 0u;
    GetRealGfxDevice().UploadTexture3D(m_TexID, m_Data, m_Width, m_Height, m_Depth, (TextureFormat)m_Format,
                                       CountMipmaps(), flags);
    RegisterTextureID(m_TexID, this);
    ApplySettings();
    m_Uploaded = true;
    return true;
}
