#include "Runtime/Graphics/Procedural/ProceduralTexture.h"

#include <algorithm>

#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Procedural/SubstanceRequest.h"
#include "Runtime/Graphics/TextureFormat.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ProceduralTexture, false)

namespace
{
int UploadFormatFor(int format)
{
    switch (format)
    {
    case 0: return kTexFormatPVRTC_RGBA4;
    case 2: return kTexFormatPVRTC_RGB4;
    default: return kTexFormatRGBA32;
    }
}

int DeviceColorSpace()
{
    return GetActiveColorSpace() == 1 ? 1 : 0;
}
}

ProceduralTexture::ProceduralTexture(int memoryLabel, ObjectCreationMode mode) : Texture(memoryLabel, mode) {}

ProceduralTexture::~ProceduralTexture()
{
    UnloadFromGfxDevice(false);
}

void ProceduralTexture::SetOwner(ProceduralMaterial* material)
{
    if (!m_Owner)
        m_Owner = material;
}

void ProceduralTexture::SetFormat(int format)
{
    m_Format = format > 3 || format < 0 ? 0 : format;
    m_UploadFormat = UploadFormatFor(m_Format);
}

void ProceduralTexture::UnloadFromGfxDevice(bool)
{
    if (!(m_TextureFlags & kOnDevice))
        return;
    GetRealGfxDevice().DeleteTexture(m_TexID);
    m_TextureFlags &= ~kOnDevice;
    m_UploadState = kUploadNothing;
}

void ProceduralTexture::UploadPlaceholder()
{
    UnloadFromGfxDevice(false);
    // Alpha, red, green, blue: opaque blue.
    static const UInt8 kPixel[4] = {0xff, 0x00, 0x00, 0xff};
    GetRealGfxDevice().UploadTexture2D(m_TexID, 2, kPixel, 1, 1, kTexFormatARGB32, 1, 1, 0, m_UsageMode, 0);
    RegisterTextureID(m_TexID, this);
    m_TextureFlags |= kOnDevice;
    m_UploadState = kUploadPlaceholder;
    m_TextureSettings.Apply(m_TexID, 2, false, 0);
}

void ProceduralTexture::UploadGeneratedImage(GeneratedImage& image)
{
    if (image.mipCount == 0)
        image.mipCount = (UInt8)CalculateMipMapCount3D(image.width, image.height, 1);
    UInt32 flags = 0;
    if (image.width != m_UploadedWidth || image.height != m_UploadedHeight || image.mipCount != m_UploadedMipCount ||
        m_UploadFormat != m_UploadedFormat)
    {
        UnloadFromGfxDevice(false);
        flags = 1;
    }
    const int skip = std::min(GetMasterTextureLimit(), image.mipCount - 1);
    GetRealGfxDevice().UploadTexture2D(m_TexID, 2, image.pixels, image.width, image.height, m_UploadFormat,
                                       image.mipCount, flags, skip, m_UsageMode, DeviceColorSpace());
    RegisterTextureID(m_TexID, this);
    m_TextureFlags |= kOnDevice;
    m_UploadedWidth = image.width;
    m_UploadedHeight = image.height;
    m_UploadedMipCount = image.mipCount;
    m_UploadedFormat = m_UploadFormat;
    m_TextureSettings.Apply(m_TexID, 2, image.mipCount != 1, DeviceColorSpace());
    m_UploadState = kUploadGenerated;
}

void ProceduralTexture::ResetUploadedSize()
{
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = 60;
}
