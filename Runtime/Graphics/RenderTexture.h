#pragma once
// A texture the device renders into. It holds no pixels in memory: up to three device surfaces (colour,
// the single-sample resolve target of a multisampled colour surface, depth) are made the first time it
// becomes active, and its description can change only while none exists. Also the render-target switch
// every renderer goes through and the release of all surfaces when the device recreates its resources.

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Graphics/Texture.h"

class RenderTexture : public Texture
{
    CORVA_OBJECT_CLASS(RenderTexture, Texture, 84)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    RenderTexture(int memoryLabel, ObjectCreationMode mode);
    ~RenderTexture() override;

    void OnAfterLoad(int mode) override;
    int GetResourceMemorySize() const override;

    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // Render textures work where the device renders into textures at all.
    static bool IsEnabled();
    // Engine code that draws into render textures of its own for a while (the tree imposters)
    // counts itself in and out; the count says how many such users are at work.
    static void AdjustInternalUseCount(bool raise);
    static int GetInternalUseCount();

    // Each refuses, logging why, while the texture is created.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int depthFormat);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool mipmaps);
    void SetSRGBReadWrite(bool sRGB);
    void SetGenerateMips(bool generate) { m_GenerateMips = generate; }
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    // Set by the temporary pool.
    void SetDiscardHint(bool discard) { m_DiscardHint = discard; }
    void SetDepthOption(bool option) { m_DepthOption = option; }
    void SetInvertProjection(bool invert) { m_InvertProjection = invert; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetDiscardHint() const { return m_DiscardHint; }
    bool GetDepthOption() const { return m_DepthOption; }
    bool GetInvertProjection() const { return m_InvertProjection; }
    bool IsDepthTexture() const { return m_DepthIsTexture; }
    TextureID GetDepthTextureID() const { return m_DepthTextureID; }
    int GetRegisteredMemory() const { return m_RegisteredMemory; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }
    bool IsCreated() const { return m_ColorSurface.IsValid() || m_DepthSurface.IsValid(); }

    // False, logging why, when the device cannot hold the description; a size the device refuses is
    // halved until it accepts it.
    bool Create();
    void Release();
    static RenderTexture* EnsureCreated(RenderTexture* texture);

    // Flags: bit 0 keep the viewport, bit 1 resolve the active multisampled texture even when the target
    // stays, bits 2 and 3 the device's target flags 0 and 1. True when the target changed.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = -1, uint32_t flags = 0);
    static bool SetActiveSurfaces(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  RenderTexture* texture, int mipLevel, int face, uint32_t flags);
    static RenderTexture* GetActive();
    static void SetSRGBWriteState(RenderTexture* texture);
    // Null means the back buffer's surfaces.
    static void DiscardContents(RenderTexture* texture, bool color, bool depth);
    static void ResolveAntiAliasedSurface(RenderTexture* texture);
    // Copies a rectangle of the current target into the texture; the device's grab count after it,
    // 0 when there was nothing to copy into.
    static int GrabPixels(RenderTexture* texture, int x, int y, int width, int height);
    static bool CorrectVerticalTexelSize(RenderTexture* texture, bool upright);
    static void SetGlobalProperty(RenderTexture* texture, int propertyID);
    // Every render texture's surfaces, when the device recreates its resources.
    static void ReleaseAll();
    // How many render textures have run their load step and are alive.
    static int CountLoadedRenderTextures();

private:
    void ApplyConsistencyRules();
    void UpdateTexelSize();
    bool RefuseWhileCreated(const char* message) const;

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = 0;
    int m_DepthFormat = 2;
    int m_Dimension = 2;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_DiscardHint = false;
    bool m_DepthOption = false;
    bool m_InvertProjection = true;
    TextureID m_DepthTextureID;
    RenderSurfaceHandle m_ColorSurface;
    RenderSurfaceHandle m_ResolveSurface;
    RenderSurfaceHandle m_DepthSurface;
    int m_RegisteredMemory = 0;
    ListNode<RenderTexture> m_ListNode;
    bool m_DepthIsTexture = false;
};

void RegisterRenderTextureClass();
