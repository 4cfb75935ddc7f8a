/*
 * Checks that a cube is square and a power of two, then lets Texture2D hold its six faces as
 * images of one block. Uploads send that block to the device in one call, and mip rebuilding walks
 * it face by face. Both check the face count first, because they address memory by it.
 */
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Graphics/Cubemap.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ImageMipMap.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Cubemap, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

namespace
{
const int kFaceCount = 6;
// Clearing the lowest set bit leaves nothing for a power of two: 8 & 7 is 0, while 6 & 5 is 4.
// Zero passes as well.
bool IsPowerOfTwoOrZero(int n) { return (n & (n - 1)) == 0; }
} // namespace

Cubemap::Cubemap(int memoryLabel, ObjectCreationMode mode) : Texture2D(memoryLabel, mode), m_SourceTextures(kFaceCount)
{
}

Cubemap::~Cubemap() = default;

// The base class fields go first; this order is the serialised layout, so changing it breaks
// reading of stored data.
template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

bool Cubemap::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                          intptr_t nativeTexture)
{
    (void)imageCount;
    (void)height;
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    // The checks above return before the base class is called, so a rejected size leaves the
    // texture as it was.
    return Texture2D::InitTexture(width, width, format, flags, kFaceCount, nativeTexture);
}

void Cubemap::UploadTexture(bool forced)
{
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kFaceCount)
    {
        // The device reads six square faces of the image size: anything else would read past
        // the block, so nothing is sent.
        ErrorString("GetGLWidth() != GetGLHeight() || m_ImageCount != 6");
        return;
    }
    if (!m_Data)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // The flag is set for a forced upload and for the first one; later unforced uploads pass 0.
    const uint32_t flags = forced || !m_Uploaded ? 1u : 0u;
    GetRealGfxDevice().UploadTextureCube(m_TexID, m_Data, m_ImageSize, GetGLWidth(), m_Format, CountMipmaps(), flags,
                                         GetActiveTextureColorSpace());
    RegisterTextureID(m_TexID, this);
    // Set again after each upload, so a wrap mode changed in between goes back to clamp.
    m_TextureSettings.m_WrapMode = 1;
    ApplySettings();
    m_Uploaded = true;
    // A texture not marked readable gives up its CPU pixels once the device has them.
    if (!m_IsReadable)
    {
        FreePixelData();
        m_ImageSize = 0;
    }
}

void Cubemap::RebuildMipMap()
{
    if (!m_Data || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != kFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // m_ImageSize covers one face with its mip chain. An 8 x 8 RGBA32 face with a full chain takes
    // 4 * (64 + 16 + 4 + 1) = 340 bytes, so face 2 starts at 680.
    for (int face = 0; face < kFaceCount; ++face)
        CreateMipMap(m_Data + (size_t)face * m_ImageSize, m_Width, m_Width, 1, m_Format);
}

// Registers the texture classes first, since Produce creates the object from its class ID.
Cubemap* CreateCubemapObject()
{
    RegisterTextureClasses();
    auto* cube = static_cast<Cubemap*>(Object::Produce(Cubemap::ClassID, 0, kMemTexture, kCreateAndRegister));
    if (!cube)
        return nullptr;
    cube->ResetToDefaults();
    cube->OnAfterLoad(4);
    return cube;
}
