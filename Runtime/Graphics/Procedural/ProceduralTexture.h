#pragma once
// One output texture of a procedural material. Its pixels come from a generated image handed over
// by the procedural system or, until one exists, a one-pixel opaque blue placeholder; what is on
// the device is remembered so that a new image of the same size and format reuses the device
// texture.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Graphics/Texture.h"

class ProceduralMaterial;
struct GeneratedImage;

// Not entered in the class registry.
class ProceduralTexture : public Texture
{
    CORVA_OBJECT_CLASS(ProceduralTexture, Texture, 186)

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
    void UploadToGfxDevice() override {}

    // Sets the owner when it has none.
    void SetOwner(ProceduralMaterial* material);
    ProceduralMaterial* GetOwner() const { return m_Owner; }
    void UploadPlaceholder();
    // The image's mip count 0 becomes the whole chain.
    void UploadGeneratedImage(GeneratedImage& image);
    void ResetUploadedSize();

    int GetUploadState() const { return m_UploadState; }
    UInt32 GetTextureFlags() const { return m_TextureFlags; }
    // Format 0 to 3, chosen by the package: 0 and 2 the 4-bit PVRTC formats, 1 and 3 RGBA32.
    void SetFormat(int format);
    int GetUploadFormat() const { return m_UploadFormat; }
    int GetUploadedFormat() const { return m_UploadedFormat; }

private:
    ProceduralMaterial* m_Owner = nullptr;
    UInt32 m_TextureFlags = 0;
    int m_UploadState = kUploadNothing;
    int m_Format = 0;
    int m_UploadFormat = 33;
    int m_UploadedWidth = 0;
    int m_UploadedHeight = 0;
    int m_UploadedMipCount = 0;
    int m_UploadedFormat = 60;
};
