#pragma once
// The abstract base of every texture: sampling settings, the device texture ID drawn at
// construction, the colour space of the data, UV scale and texel size. It also owns the
// engine-wide texture state: the master texture limit, the anisotropic mode and the registry from
// device texture ID to texture.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/GLTextureSettings.h"

class ImageReference;
class TextureEnvironmentUser;

class Texture : public NamedObject
{
    CORVA_OBJECT_CLASS(Texture, NamedObject, 27)

public:
    Texture(int memoryLabel, ObjectCreationMode mode);
    ~Texture() override;

    bool ReleaseMainThreadResources() override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    bool QueryClassFlag() const override { return true; }

    // 2 two-dimensional, 3 volume, 4 cube.
    virtual int GetDimension() const = 0;
    virtual bool ExtractImage(ImageReference& image, int imageIndex) const = 0;
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool IsNonPowerOfTwoAllowed() const { return false; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnload) = 0;
    virtual void UploadToGfxDevice() = 0;

    TextureID GetTextureID() const { return m_TexID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    int GetLightmapFormat() const { return m_UsageMode; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    // The colour space the device is given: the data's own only under linear rendering.
    int GetActiveTextureColorSpace() const;
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }

    // Each stores the value and re-applies the settings only when it changed.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetMipMapBias(float bias);
    void SetLightmapFormat(int format);
    void SetStoredColorSpace(int colorSpace);
    void SetStoredColorSpaceNoApply(int colorSpace) { m_ColorSpace = colorSpace; }

    // The shader environments bound to this texture. Add stores this texture and the next index in
    // the environment; Remove moves the last entry into the freed index.
    void AddTexEnvUser(TextureEnvironmentUser* environment);
    void RemoveTexEnvUser(TextureEnvironmentUser* environment, int index);
    int GetTexEnvUserCount() const { return (int)m_TexEnvUsers.size(); }
    // Hand the mip bias, or the UV scale, to every bound environment.
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();
    // Render and video textures whose data fills only part of the device texture; notifies on change.
    void SetUVScale(float x, float y);

    // The GL texture object the device holds for this texture, 0 when it has none.
    intptr_t GetNativeTextureID() const;

    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    static int GetMasterTextureLimit();
    static void SetAnisoMode(int mode, bool force);
    static int GetAnisoMode();
    static void ReloadAll(bool unload, bool load, bool forceUnload);
    // Set by the procedural-material code: reloads procedural textures through their materials.
    static void SetProceduralReloadFunction(void (*reload)(bool unload, bool load));

    // The registry of uploaded device textures.
    static void RegisterTextureID(TextureID id, Texture* texture);
    static void UnregisterTextureID(TextureID id);
    static Texture* FindTextureByID(TextureID id);

protected:
    template <class TransferFunction>
    void TransferSettings(TransferFunction& transfer);
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int m_UsageMode = 0;
    int m_ColorSpace = 0;
    float m_UVScaleX = 1.0f, m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f, m_TexelSizeY = 1.0f;

private:
    dynamic_array<TextureEnvironmentUser*> m_TexEnvUsers;
};

// The trailing fields every texture class writes after its own.
template <class TransferFunction>
void Texture::TransferSettings(TransferFunction& transfer)
{
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}
