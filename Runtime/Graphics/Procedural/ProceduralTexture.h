#pragma once
// One output texture of a procedural material. Its pixels come from a generated image handed over
// by the procedural system or, until one exists, a one-pixel opaque blue placeholder; what is on
// the device is remembered so that a new image of the same size and format reuses the device
// texture.

#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Graphics/Texture.h"

class ProceduralMaterial;
struct GeneratedImage;

// The size and format of baked pixel data.
struct ProceduralTextureParameters
{
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = 60;
};

// Not entered in the class registry.
class ProceduralTexture : public Texture
{
    CORVA_OBJECT_CLASS(ProceduralTexture, Texture, 186)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum UploadState
    {
        kUploadNothing = 0,
        kUploadPlaceholder = 1,
        kUploadBaked = 3,
        kUploadGenerated = 4,
    };
    enum Flags : UInt32
    {
        kOnDevice = 0x2,
        kFixMaterialProperties = 0x4,
    };

    ProceduralTexture(int memoryLabel, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_UploadedWidth; }
    int GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int CountMipmaps() const override { return m_UploadedMipCount; }
    void UnloadFromGfxDevice(bool forceUnload) override;
    // Baked textures only: the baked data, re-read from the file once it was dropped.
    void UploadToGfxDevice() override;
    // Uploads what the texture has: its baked data, else the placeholder; then the upload format.
    void OnAfterLoad(int mode) override;
    // The upload format from Format; usage mode 3 becomes 4.
    void OnAfterLoadThreaded() override;
    // Points the owner's texture properties that show the texture this one was cloned from at
    // this one.
    void FixMaterialTextureProperties();

    // New, with a runtime instance ID, defaults and the after-load step of the mode.
    static ProceduralTexture* Create(int creationMode, int memoryLabel);
    // A texture of the same output owned by the material; it rebinds the owner's texture
    // properties after its first generated upload.
    static ProceduralTexture* Clone(const ProceduralTexture& source, ProceduralMaterial* owner);
    // The texture the source was cloned from; 0 for none.
    TextureID GetSourceTextureID() const { return m_SourceTextureID; }

    // Sets the owner when it has none.
    void SetOwner(ProceduralMaterial* material);
    ProceduralMaterial* GetOwner() const { return m_Owner; }
    const PPtr<ProceduralMaterial>& GetOwnerReference() const { return m_SubstanceMaterial; }
    void UploadPlaceholder();
    // The baked bytes go to the device and are dropped; data shorter than its parameters' mip chain
    // is refused with an error.
    void UploadBakedData();
    void SetBakedData(std::vector<UInt8> data, const ProceduralTextureParameters& parameters)
    {
        m_BakedData = std::move(data);
        m_BakedParameters = parameters;
    }
    const std::vector<UInt8>& GetBakedData() const { return m_BakedData; }
    const ProceduralTextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    // The image's mip count 0 becomes the whole chain.
    void UploadGeneratedImage(GeneratedImage& image);
    void ResetUploadedSize();

    int GetUploadState() const { return m_UploadState; }
    UInt32 GetTextureFlags() const { return m_TextureFlags; }
    // Format 0 to 3, chosen by the package: 0 and 2 the 4-bit PVRTC formats, 1 and 3 RGBA32.
    void SetFormat(int format);
    int GetFormat() const { return m_Format; }
    int GetUploadFormat() const { return m_UploadFormat; }
    int GetUploadedFormat() const { return m_UploadedFormat; }
    void SetUploadFormat(int format) { m_UploadFormat = format; }

    // Identifiers: high word in the package, low word in the current linked data.
    UInt64 GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    void SetSubstanceTextureUID(UInt64 uid) { m_SubstanceTextureUID = uid; }
    UInt64 GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(UInt64 uid) { m_AlphaSourceUID = uid; }
    UInt32 GetPreShuffleIdentifier() const { return m_PreShuffleIdentifier; }
    void SetPreShuffleIdentifier(UInt32 identifier) { m_PreShuffleIdentifier = identifier; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int source) { m_AlphaSource = source; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    int GetMipmaps() const { return m_Mipmaps; }
    void SetMipmaps(int mipmaps) { m_Mipmaps = mipmaps; }

private:
    void ComputeUploadFormat();

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Owner = nullptr;
    UInt64 m_SubstanceTextureUID = 0;
    UInt32 m_PreShuffleIdentifier = 0;
    int m_Type = 0;
    int m_AlphaSource = 0;
    UInt64 m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int m_Mipmaps = 0;
    UInt32 m_TextureFlags = 0;
    int m_UploadState = kUploadNothing;
    int m_Format = 0;
    int m_UploadFormat = 33;
    int m_UploadedWidth = 0;
    int m_UploadedHeight = 0;
    int m_UploadedMipCount = 0;
    int m_UploadedFormat = 60;
    std::vector<UInt8> m_BakedData;
    ProceduralTextureParameters m_BakedParameters;
    TextureID m_SourceTextureID;
};
