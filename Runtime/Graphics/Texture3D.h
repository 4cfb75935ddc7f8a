#pragma once
// A volume texture: width x height x depth texels of one plain format, with an optional mip
// chain, uploaded as a three-dimensional texture where the device has them.

#include <cstdint>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/GfxDevice/TextureFormat.h"

class Texture3D : public Texture
{
    CORVA_OBJECT_CLASS(Texture3D, Texture, 117)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    Texture3D(int memoryLabel, ObjectCreationMode mode);
    ~Texture3D() override;

    bool ReleaseMainThreadResources() override;
    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    int GetResourceMemorySize() const override { return (int)m_DataSize; }

    int GetDimension() const override { return 3; }
    bool ExtractImage(ImageReference& image, int imageIndex) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromGfxDevice(bool forceUnload) override;
    void UploadToGfxDevice() override { UploadTexture(true); }

    bool InitTexture(int width, int height, int depth, TextureFormat format, bool mipMap);
    void UpdateImageData(bool rebuildMipMaps);
    void RebuildMipMap();
    // False, changing nothing, where the device has no volume textures.
    bool UploadTexture(bool forced);

    int GetDepth() const { return m_Depth; }
    TextureFormat GetTextureFormat() const { return (TextureFormat)m_Format; }
    uint8_t* GetImageDataPointer() const { return m_Data; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

private:
    void FreeData();
    void DeleteDeviceTexture();
    static uint32_t CalculateDataSize(int width, int height, int depth, TextureFormat format, bool mipMap);

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    UInt32 m_Format = kTexFormatARGB32;
    uint8_t* m_Data = nullptr;
    UInt32 m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};
