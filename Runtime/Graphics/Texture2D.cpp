/*
 * Carries a Texture2D from creation or loading to the device and back. InitTexture and Transfer
 * are the two ways to fill the layout fields and the pixel block; both drop the old block and
 * device textures and derive the device size, and OnAfterLoad or an update call then starts the
 * upload. m_Uploaded and m_UnscaledUploaded record which device textures exist, and deleting and
 * applying settings depend on them. When the pixels are gone from memory, a reload goes back
 * through the persistent manager to the asset file.
 */
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Graphics/Texture2D.h"

#include <cstring>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2DUploadQueue.h"
#include "Runtime/Graphics/TextureSizes.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Texture2D, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

namespace
{
const UInt32 kMetaHide = 16;
} // namespace

Texture2D::Texture2D(int memoryLabel, ObjectCreationMode mode) : Texture(memoryLabel, mode)
{
    // The second ID is reserved up front; m_UnscaledUploaded tells whether a device texture stands
    // behind it.
    m_UnscaledTexID = GetRealGfxDevice().CreateTextureID();
}

Texture2D::~Texture2D()
{
    // OnAfterLoadThreaded may have left this pointer in the upload queue, where it would dangle
    // once the object is gone.
    RemoveTextureFromUploadQueue(this);
    FreePixelData();
    Texture2D::ReleaseMainThreadResources();
}

bool Texture2D::ReleaseMainThreadResources()
{
    // The device textures are deleted while their IDs are still valid, since DeleteTexture takes
    // the ID.
    DeleteGPUTextures();
    if (m_UnscaledTexID.IsValid())
    {
        UnregisterTextureID(m_UnscaledTexID);
        GetRealGfxDevice().FreeTextureID(m_UnscaledTexID);
        m_UnscaledTexID = TextureID();
    }
    return Texture::ReleaseMainThreadResources();
}

void Texture2D::ResetToDefaults()
{
    Texture::ResetToDefaults();
    // The base class resets just the usage mode and colour space, so the sampling settings are
    // reset here.
    m_TextureSettings.Reset();
}

int Texture2D::PixelMemoryLabel() const
{
    // Allocation and freeing both ask here, so a block is returned under the label it was taken
    // from.
    return GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
}

int Texture2D::ExtraPixelBytes(TextureFormat format)
{
    return IsCompressedTextureFormat(format) ? 0 : GetBytesFromTextureFormat(format);
}

uint8_t* Texture2D::AllocatePixelBlock(size_t size) const
{
    return static_cast<uint8_t*>(
        MallocWithLabel(size, 32, (MemoryLabel)PixelMemoryLabel(), 0, __FILE__, __LINE__));
}

void Texture2D::FreePixelData()
{
    if (m_Data)
        FreeWithLabel(m_Data, (MemoryLabel)PixelMemoryLabel());
    m_Data = nullptr;
}

// Deletes just what the flags say was uploaded. The IDs stay reserved, so the texture can be
// uploaded again under the same ones.
void Texture2D::DeleteGPUTextures()
{
    if (m_Uploaded)
    {
        GetRealGfxDevice().DeleteTexture(m_TexID);
        m_Uploaded = false;
    }
    if (m_UnscaledUploaded)
    {
        // GetUnscaledTextureID returns the unscaled ID only while m_UnscaledUploaded is set;
        // clearing the flag first would pass m_TexID instead.
        GetRealGfxDevice().DeleteTexture(GetUnscaledTextureID());
        m_UnscaledUploaded = false;
    }
}

// Counts the levels in the pixel block, from the data size. CountMipmaps uses the device size, and
// the two can differ: 100x100 data has 7 levels, while a 128x128 device texture has 8.
int Texture2D::CountDataMipmaps() const
{
    if (!m_MipMap)
        return 1;
    return CalculateMipMapCount3D(m_Width, m_Height, 1);
}

int Texture2D::CountMipmaps() const
{
    if (!m_MipMap)
        return 1;
    return CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1);
}

// Images lie one after another, each with its whole mip chain. For 4x4 ARGB32 with mipmaps the
// levels take 64, 16 and 4 bytes, so an image takes 84 and level 1 of image 1 starts at 84 + 64 =
// 148.
int Texture2D::GetLevelOffset(int imageIndex, int mipLevel) const
{
    return imageIndex * m_ImageSize + CalculateMipChainSize(m_Width, m_Height, m_Format, mipLevel);
}

bool Texture2D::IsNonPowerOfTwoAllowed() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npotSupport == 0)
        return false;
    // No device here reports that compressed textures must be power-of-two sized at restricted
    // support, so the format does not narrow the rule further.
    return IsNPOTTextureAllowed(m_MipMap);
}

// Checks and allocates before changing any field, so a refused call leaves the old pixels and
// layout as they were. Success does not upload anything; the caller does that.
bool Texture2D::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                            intptr_t nativeTexture)
{
    // The unsigned casts also catch negative sizes, since -1 becomes 4294967295.
    if ((unsigned)width > (unsigned)kMaxTextureSize || (unsigned)height > (unsigned)kMaxTextureSize)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const bool mipMap = (flags & 1) != 0;
    const int imageSize =
        mipMap ? CalculateFullMipChainSize(width, height, format) : CalculateImageSize(width, height, format);
    // Multiplied in 64 bits so that an overflow can be seen: 11 images of 400000000 bytes make
    // 4400000000, which is refused below, where 32 bits would wrap to 105032704.
    const uint64_t total = (uint64_t)(uint32_t)imageSize * (uint64_t)(uint32_t)std::max(imageCount, 0);
    const uint64_t withExtra = total + (uint64_t)ExtraPixelBytes(format);
    if (imageSize < 0 || imageCount < 0 || total > 0xFFFFFFFFull || withExtra > 0xFFFFFFFFull ||
        imageSize == INT32_MAX)
        return false;

    uint8_t* data = nullptr;
    if (nativeTexture != 0)
        GetRealGfxDevice().RegisterNativeTexture(m_TexID, nativeTexture);
    else
    {
        data = AllocatePixelBlock((size_t)withExtra);
        if (!data)
            return false;
        // New pixels start as 0xCD bytes, not as zero, so a caller that wants black or transparent
        // must write it.
        memset(data, 0xCD, (size_t)withExtra);
    }

    FreePixelData();
    DeleteGPUTextures();
    m_TextureDimension = 2;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_ImageSize = imageSize;
    m_Data = data;
    m_MipMap = mipMap;
    m_CreationFlags = flags;
    m_ImageCount = imageCount;

    // The leading :: is needed because the member IsPowerOfTwo, which takes no arguments, hides
    // the free function.
    m_PowerOfTwo = ::IsPowerOfTwo(width) && ::IsPowerOfTwo(height);
    // At restricted support, a 100x64 texture without mipmaps is forced to wrap mode 1, whatever
    // was set before.
    if (!m_PowerOfTwo && !m_MipMap && GetGraphicsCaps().npotSupport == 1)
        m_TextureSettings.m_WrapMode = 1;
    m_GLWidth = CalculateGLTextureSize(width, m_MipMap, format);
    m_GLHeight = CalculateGLTextureSize(height, m_MipMap, format);
    // Texel size follows the device size, not the data size: 100 pixels scaled to 128 give 1/128.
    SetTexelSize(1.0f / (float)m_GLWidth, 1.0f / (float)m_GLHeight);
    return true;
}

// Size, format and image count are checked first, so the byte sizes are computed from values
// already in range. Two 4x4 ARGB32 images without mipmaps need an image size of 64 and a data size
// of 128. The first mismatch is the one reported.
bool Texture2D::CheckSerializedLayout(int width, int height, TextureFormat format, bool mipMap, int imageCount,
                                      int imageSize, UInt32 dataSize) const
{
    std::string problem;
    if ((unsigned)width > (unsigned)kMaxTextureSize || (unsigned)height > (unsigned)kMaxTextureSize)
        problem = "width " + std::to_string(width) + " or height " + std::to_string(height) + " is out of range";
    else if (!IsValidTextureFormat(format))
        problem = "texture format " + std::to_string(format) + " is not a texture format";
    else if (imageCount < 0)
        problem = "image count " + std::to_string(imageCount) + " is negative";
    else
    {
        const int expected = mipMap ? CalculateFullMipChainSize(width, height, format)
                                    : CalculateImageSize(width, height, format);
        const uint64_t expectedData = (uint64_t)(uint32_t)imageSize * (uint64_t)imageCount;
        if (imageSize != expected)
            problem = "image size " + std::to_string(imageSize) + " disagrees with the " + std::to_string(expected) +
                      " bytes that its size, format and mipmaps take";
        else if (expectedData != dataSize)
            problem = "image data of " + std::to_string(dataSize) + " bytes disagrees with " +
                      std::to_string(imageCount) + " images of " + std::to_string(imageSize) + " bytes";
    }
    if (problem.empty())
        return true;
    ErrorStringObject("Texture '" + std::string(GetName()) + "' has a broken layout: " + problem + "; it stays without data",
                      GetInstanceID());
    return false;
}

// Derives from the fields just read what InitTexture derives from its arguments, as these values
// are not stored in the file.
void Texture2D::FinishReadingLayout()
{
    m_PowerOfTwo = ::IsPowerOfTwo(m_Width) && ::IsPowerOfTwo(m_Height);
    if (!m_PowerOfTwo && !m_MipMap && GetGraphicsCaps().npotSupport == 1)
        m_TextureSettings.m_WrapMode = 1;
    m_GLWidth = CalculateGLTextureSize(m_Width, m_MipMap, m_Format);
    m_GLHeight = CalculateGLTextureSize(m_Height, m_MipMap, m_Format);
    // A refused layout has zero width and height; the lower bound of 1 keeps the division finite.
    SetTexelSize(1.0f / (float)std::max(m_GLWidth, 1), 1.0f / (float)std::max(m_GLHeight, 1));
}

// One field sequence serves both reading and writing, so its order is the stored format: moving or
// inserting a field changes how existing data is read.
template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsReading())
    {
        FreePixelData();
        DeleteGPUTextures();
    }
    transfer.Transfer(m_Width, "m_Width", kMetaHide);
    transfer.Transfer(m_Height, "m_Height", kMetaHide);
    transfer.Transfer(m_ImageSize, "m_CompleteImageSize", kMetaHide);
    transfer.Transfer(m_Format, "m_TextureFormat", kMetaFileReferenceMember);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaHide);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaHide);
    // Pads after the three bools, so the integers that follow start aligned.
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kMetaHide);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kMetaFileReferenceMember);
    TransferSettings(transfer);

    UInt32 dataSize = 0;
    if constexpr (TransferFunction::IsWriting())
        dataSize = m_Data ? (UInt32)((uint64_t)(uint32_t)m_ImageSize * (uint32_t)m_ImageCount) : 0;
    transfer.TransferTypeless(dataSize, "image data", kMetaAlignBytes);
    if constexpr (TransferFunction::IsReading())
    {
        if (!CheckSerializedLayout(m_Width, m_Height, m_Format, m_MipMap, m_ImageCount, m_ImageSize, dataSize))
        {
            transfer.TransferTypelessData(dataSize, nullptr);
            // Matches the null m_Data: with no images and no size, later index checks fail instead
            // of reaching for a missing block.
            m_Width = m_Height = m_ImageSize = m_ImageCount = 0;
            FinishReadingLayout();
            return;
        }
        // An image count above 0 gets a block even with no bytes to read: one empty ARGB32 image
        // takes 0 + 4 bytes, so m_Data is not null.
        if (dataSize > 0 || m_ImageCount > 0)
            m_Data = AllocatePixelBlock((size_t)dataSize + ExtraPixelBytes(m_Format));
        transfer.TransferTypelessData(dataSize, m_Data);
        // The extra pixel behind the last image is not in the stream, so it is zeroed here.
        if (m_Data)
            memset(m_Data + dataSize, 0, (size_t)ExtraPixelBytes(m_Format));
        FinishReadingLayout();
    }
    else
        transfer.TransferTypelessData(dataSize, m_Data);
}

void Texture2D::OnAfterLoad(int mode)
{
    // A texture wrapping a native texture has no pixels, so the OnAfterLoad(4) made at script
    // creation ends here.
    if ((mode == 0 || mode == 4) && !m_Data)
        return;
    // Modes with bit 1 set, such as 2, upload only if the main texture is not on the device yet.
    if ((mode & 2) && m_Uploaded)
        return;
    UploadTexture(false);
}

void Texture2D::OnAfterLoadThreaded() { QueueTextureForUpload(this); }

void Texture2D::ApplySettings()
{
    const int colorSpace = GetActiveTextureColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    // The unscaled copy must sample like the main texture, but takes settings only while it
    // exists.
    if (m_UnscaledUploaded)
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), HasMipMap(), colorSpace);
}

void Texture2D::UnloadFromGfxDevice(bool forceUnload)
{
    if (m_KeepOnDevice && !forceUnload)
        return;
    DeleteGPUTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_KeepOnDevice)
        return;
    // A readable texture never goes to the file, even without data, because scripts may have
    // changed its pixels.
    if (m_Data || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The pixels went with the upload: read them back from the asset file, keeping the settings
    // the texture has now.
    const GLTextureSettings settings = m_TextureSettings;
    if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadFromDisk(*this);
    // Transfer reads m_TextureSettings along with the pixels, so without this a filter mode set at
    // run time would fall back to the stored one.
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::UpdateImageData()
{
    // The lower levels are rebuilt before the upload, so the device gets levels that match the
    // current top level.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap() { UploadTexture(false); }

Texture2D* CreateTexture2D(int memoryLabel)
{
    // The factories must be registered before Produce can make an object from the class ID.
    RegisterTextureClasses();
    auto* texture =
        static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, memoryLabel, kCreateAndRegister));
    if (texture)
        texture->ResetToDefaults();
    return texture;
}

Texture2D* CreateTexture2DForScript(int width, int height, TextureFormat format, bool mipMap, bool linear,
                                    intptr_t nativeTexture)
{
    Texture2D* texture = CreateTexture2D(kMemTexture);
    if (!texture)
        return nullptr;
    if (!texture->InitTexture(width, height, format, mipMap ? 1 : 0, 1, nativeTexture))
    {
        // Produce has already registered the object, so a refused texture is destroyed rather than
        // just dropped.
        DestroySingleObject(texture);
        return nullptr;
    }
    // Linear data is stored as 0 and other data as 1, ahead of the upload that OnAfterLoad starts.
    texture->SetStoredColorSpace(linear ? 0 : 1);
    texture->OnAfterLoad(4);
    return texture;
}
