#pragma once
// The graphics device on an OpenGL ES 3.0 context. It is the ES 2.0 device with what ES 3.0 does its
// own way: framebuffers bound at once instead of a pending render target, uniform blocks for the
// built-in matrices, vertex-array objects and pooled buffers, 3D textures.

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

struct DeviceStateGLES30;
class RenderTargetsGLES30;

class GfxDeviceGLES30 : public GfxDeviceGLES20
{
public:
    // Construction runs no probe: CreateGfxDeviceGLES30 probes first. The GL context must be current.
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void InvalidateState() override;
    void BeginPluginEvent() override {}
    void BeginFrame() override;
    void EndFrame() override;
    void ResetDynamicResources() override;
    int GetDefaultRTFormat() const override { return GfxDevice::GetDefaultRTFormat(); }
    int GetDefaultHDRRTFormat() const override { return GfxDevice::GetDefaultHDRRTFormat(); }
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;

    void SetBlendState(const GfxBlendState* state, float alphaRef) override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;

    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dim, float bias) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMaps,
                          int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y, int width,
                                int height, int format, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void RegisterConstantBuffer(const char* name, int size) override;

    VBO* CreateVBO() override;
    DynamicVBO& GetDynamicVBO() override;
    void BeforeDrawCall(bool immediateMode) override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 int dimension, int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& handle) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle, int mipLevel,
                          int face) override;
    void ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle) override;
    void DiscardContents(RenderSurfaceHandle& handle) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;

    // Skinning on the GPU through transform feedback.
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool flush) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                              bool newData) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* bones) override;

    RenderTargetsGLES30& GetRenderTargets();
    DeviceStateGLES30& GetStateGLES30() { return *m_State30; }

protected:
    // Render targets are bound when they are set: nothing is ever pending.
    void ApplyPendingRenderTarget() override {}
    void WriteBuiltinMatrix(const BuiltinShaderParamIndices::MatrixParamData& slot, const float* values,
                            int rows) override;
    int FixedFunctionGlslVersion() const override { return 300; }
    void BindTextureForUpload(TextureID texture, int dimension) override;

private:
    // Colour writes follow the current framebuffer: none without a colour attachment.
    void SyncColorWrites();

    DeviceStateGLES30* m_State30;
};

// Probes the current context's capabilities, then makes the device.
GfxDeviceGLES30* CreateGfxDeviceGLES30();
