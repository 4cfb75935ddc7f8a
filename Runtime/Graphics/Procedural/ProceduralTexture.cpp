/*
 * Keeps a procedural texture's device copy in step with the pixels it has: a placeholder, baked
 * bytes or a generated image. OnAfterLoad picks between the first two, and UploadGeneratedImage
 * later replaces either. The upload paths share the on-device flag and the upload state; baked and
 * generated uploads also record size and format, which decide whether the next generated image can
 * reuse the device texture. A clone starts on the placeholder and takes over its owner's matching
 * texture properties after its first generated image.
 */
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/SubstanceRequest.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ProceduralTexture, false)

namespace
{
// Formats 1 and 3 share the default branch with anything out of range, so the result is a usable
// format for every input.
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
    // Only a procedural material still in memory: the owner may have been destroyed before its
    // texture, and the reference may have come from a file. The owner pointer and the reference
    // always name the same material, so a live material under the reference is the owner.
    Object* object = FindInstanceID(m_SubstanceMaterial.GetInstanceID());
    // The class is checked before the cast because an instance ID that came from a file need not
    // name a procedural material.
    ProceduralMaterial* live = object && Object::IsDerivedFrom(object->GetClassID(), ProceduralMaterial::ClassID)
                                   ? static_cast<ProceduralMaterial*>(object)
                                   : nullptr;
    // A stale owner pointer becomes null here: once the material is gone, live is null and differs
    // from m_Owner. A texture with only the reference takes the live material instead, so
    // RemoveTexture sees a live owner or none.
    m_Owner = m_Owner == nullptr || m_Owner == live ? live : nullptr;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveTexture(*this);
    UnloadFromGfxDevice(false);
}

// The order matters: the instance ID comes first, and the defaults must be in place before
// OnAfterLoad reads the baked size and upload state to choose an upload. The result is null when
// no instance could be produced.
ProceduralTexture* ProceduralTexture::Create(int creationMode, int memoryLabel)
{
    auto* texture = static_cast<ProceduralTexture*>(ProduceInstance(memoryLabel, kCreateAndRegister));
    if (!texture)
        return nullptr;
    AssignRuntimeInstanceID(*texture);
    texture->ResetToDefaults();
    texture->OnAfterLoad(creationMode);
    return texture;
}

// Create has already run OnAfterLoad on default fields, so the copy shows the placeholder and has
// an upload format computed from format 0; the source's values are therefore copied afterwards.
// Baked data is not copied, and the pixels have to come from a generated image.
ProceduralTexture* ProceduralTexture::Clone(const ProceduralTexture& source, ProceduralMaterial* owner)
{
    constexpr int kCloneCreationMode = 4;
    ProceduralTexture* copy = Create(kCloneCreationMode, source.GetMemoryLabel());
    if (!copy)
        return nullptr;
    copy->m_Owner = owner;
    copy->m_SubstanceMaterial = PPtr<ProceduralMaterial>(owner);
    copy->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    copy->m_Type = source.m_Type;
    copy->m_AlphaSource = source.m_AlphaSource;
    copy->m_AlphaSourceUID = source.m_AlphaSourceUID;
    copy->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    copy->m_Mipmaps = source.m_Mipmaps;
    copy->m_Format = source.m_Format;
    copy->m_UploadFormat = source.m_UploadFormat;
    // FixMaterialTextureProperties looks for this ID in the owner's property sheet to find the
    // entries that still show the source.
    copy->m_SourceTextureID = source.GetTextureID();
    copy->SetName(source.GetName());
    copy->m_TextureFlags |= kFixMaterialProperties;
    copy->SetLightmapFormat(source.GetLightmapFormat());
    copy->SetStoredColorSpace(source.GetStoredColorSpace());
    return copy;
}

// The first owner stays: a later call with another material changes neither the pointer nor the
// reference, which keeps the two naming the same material.
void ProceduralTexture::SetOwner(ProceduralMaterial* material)
{
    if (m_Owner)
        return;
    m_Owner = material;
    m_SubstanceMaterial = PPtr<ProceduralMaterial>(material);
}

// Out-of-range values become 0, so 7 is stored as 0 while 3 stays 3. The upload format is
// recomputed at once because it is derived from this field.
void ProceduralTexture::SetFormat(int format)
{
    m_Format = format > 3 || format < 0 ? 0 : format;
    ComputeUploadFormat();
}

void ProceduralTexture::ComputeUploadFormat() { m_UploadFormat = UploadFormatFor(m_Format); }

void ProceduralTexture::OnAfterLoadThreaded()
{
    Texture::OnAfterLoadThreaded();
    ComputeUploadFormat();
    // Files hold this field under the name m_LightmapFormat; after the change, uploads of a loaded
    // texture pass 4 to the device.
    if (m_UsageMode == 3)
        m_UsageMode = 4;
}

void ProceduralTexture::UploadToGfxDevice()
{
    // A baked width of 0 marks a texture without baked data, whose pixels have to be generated
    // again.
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
    {
        UploadBakedData();
        return;
    }
    // The bytes went to the device and were dropped; the file still has them.
    if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadFromDisk(*this);
}

void ProceduralTexture::FixMaterialTextureProperties()
{
    if (m_Owner)
    {
        if (Lumacrest::PropertySheet* sheet = m_Owner->GetPropertySheet())
        {
            // The matching properties are collected first and set afterwards, so SetTexture never
            // runs while the sheet's textures are being walked.
            std::vector<int> properties;
            for (const auto& entry : sheet->GetTextures())
                if (entry.second.texEnv && entry.second.texEnv->GetTextureID().m_ID == m_SourceTextureID.m_ID)
                    properties.push_back(entry.first);
            for (int id : properties)
                m_Owner->SetTexture(id, this);
        }
    }
    // The flag goes even when there was no owner or no match, so the rebinding is tried once per
    // clone.
    m_TextureFlags &= ~kFixMaterialProperties;
}

// Does nothing unless the texture is on the device, so every upload path may call it first. The
// remembered size and format stay as they are; ResetUploadedSize is what clears those.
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
    // The 1 x 1 size is not remembered. On a new texture the remembered size is still 0 x 0, so
    // the first generated image counts as different and replaces the placeholder instead of
    // updating it.
    GetRealGfxDevice().UploadTexture2D(m_TexID, 2, kPixel, 1, 1, kTexFormatARGB32, 1, 1, 0, m_UsageMode, 0);
    RegisterTextureID(m_TexID, this);
    m_TextureFlags |= kOnDevice;
    m_UploadState = kUploadPlaceholder;
    m_TextureSettings.Apply(m_TexID, 2, false, 0);
}

void ProceduralTexture::OnAfterLoad(int mode)
{
    Texture::OnAfterLoad(mode);
    // Brings the owning material in when it lives in a file; it resolves this texture itself.
    if (!(mode & 0x2))
        m_SubstanceMaterial.Resolve();
    if (m_BakedParameters.width != 0)
    {
        // Baked bytes may replace nothing or the placeholder, but not a generated image or an
        // earlier baked upload.
        if (!m_BakedData.empty() && (m_UploadState == kUploadNothing || m_UploadState == kUploadPlaceholder))
            UploadBakedData();
        else if (m_BakedData.empty() && m_UploadState == kUploadNothing)
            UploadPlaceholder();
    }
    else if (m_UploadState == kUploadNothing)
        UploadPlaceholder();
    ComputeUploadFormat();
}

void ProceduralTexture::UploadBakedData()
{
    const ProceduralTextureParameters& p = m_BakedParameters;
    // The whole mip chain counts, not just the first level: a 4 x 4 RGBA32 texture with 3 levels
    // needs 64 + 16 + 4 = 84 bytes.
    const int needed = CalculateMipChainSize(p.width, p.height, (TextureFormat)p.textureFormat, p.mipLevels);
    // The device reads the size the parameters give, whatever the file held.
    if (needed <= 0 || m_BakedData.size() < (size_t)needed)
    {
        ErrorStringObject("Procedural texture '" + std::string(GetName()) + "' has " +
                              std::to_string(m_BakedData.size()) + " bytes of baked data where its " +
                              std::to_string(p.width) + " x " + std::to_string(p.height) + " format " +
                              std::to_string(p.textureFormat) + " mip chain of " + std::to_string(p.mipLevels) +
                              " levels needs " + std::to_string(needed) + "; it is not uploaded",
                          GetInstanceID());
        // Returning before the unload leaves whatever is on the device in place, along with the
        // upload state.
        return;
    }
    UnloadFromGfxDevice(false);
    GetRealGfxDevice().UploadTexture2D(m_TexID, 2, m_BakedData.data(), p.width, p.height, p.textureFormat, p.mipLevels,
                                       1, 0, m_UsageMode, DeviceColorSpace());
    RegisterTextureID(m_TexID, this);
    m_TextureFlags |= kOnDevice;
    m_UploadState = kUploadBaked;
    m_TextureSettings.Apply(m_TexID, 2, p.mipLevels != 1, DeviceColorSpace());
    m_UploadedWidth = p.width;
    m_UploadedHeight = p.height;
    m_UploadedMipCount = p.mipLevels;
    m_UploadedFormat = p.textureFormat;
    // The parameters outlive the bytes, and their non-zero width is how UploadToGfxDevice knows to
    // read the data from the file again.
    m_BakedData.clear();
}

void ProceduralTexture::UploadGeneratedImage(GeneratedImage& image)
{
    // The computed count is written back into the caller's image. An 8 x 8 image gets 4 levels: 8,
    // 4, 2 and 1.
    if (image.mipCount == 0)
        image.mipCount = (UInt8)CalculateMipMapCount3D(image.width, image.height, 1);
    UInt32 flags = 0;
    // Any difference from the last upload means the device texture cannot be updated in place, so
    // it is deleted and the upload is flagged with 1; an equal image goes up with 0.
    if (image.width != m_UploadedWidth || image.height != m_UploadedHeight || image.mipCount != m_UploadedMipCount ||
        m_UploadFormat != m_UploadedFormat)
    {
        UnloadFromGfxDevice(false);
        flags = 1;
    }
    // At least the smallest level is kept: with a limit of 3 and 2 levels, only 1 is skipped.
    const int skip = std::min(GetMasterTextureLimit(), image.mipCount - 1);
    GetRealGfxDevice().UploadTexture2D(m_TexID, 2, image.pixels, image.width, image.height, m_UploadFormat,
                                       image.mipCount, flags, skip, m_UsageMode, DeviceColorSpace());
    RegisterTextureID(m_TexID, this);
    m_TextureFlags |= kOnDevice;
    m_UploadedWidth = image.width;
    m_UploadedHeight = image.height;
    m_UploadedMipCount = image.mipCount;
    m_UploadedFormat = m_UploadFormat;
    // The copy below takes 4 bytes per pixel, so only the two 32-bit formats qualify. A 256 x 128
    // image keeps 131072 bytes.
    if (m_Owner && (m_Owner->GetSubstanceFlags() & ProceduralMaterial::kKeepGeneratedPixels) &&
        (m_UploadFormat == kTexFormatRGBA32 || m_UploadFormat == kTexFormatARGB32))
    {
        // The first level only, as 32-bit pixels.
        m_BakedData.assign(image.pixels, image.pixels + (size_t)image.width * image.height * 4);
        m_BakedParameters = ProceduralTextureParameters{image.width, image.height, image.mipCount, m_UploadFormat};
    }
    // Rebinding waits until here so that the owner's properties switch to this texture only when
    // it has real pixels on the device.
    if (m_TextureFlags & kFixMaterialProperties)
        FixMaterialTextureProperties();
    m_TextureSettings.Apply(m_TexID, 2, image.mipCount != 1, DeviceColorSpace());
    // Set at the end because the unload above resets the state to nothing.
    m_UploadState = kUploadGenerated;
}

// Zero never matches a real image, so the next generated one gets a new device texture.
void ProceduralTexture::ResetUploadedSize()
{
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = 60;
}
