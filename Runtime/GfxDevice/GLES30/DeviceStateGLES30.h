#pragma once
// What the ES 3.0 device keeps beyond the ES 2.0 device's record: its render targets and framebuffer
// cache, its immediate-mode geometry with the pooled buffers, and its dynamic vertex buffer. Included
// by the device's own sources only.

#include "Runtime/GfxDevice/GLES30/ImmediateModeGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceHostGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"

class DynamicGLES3VBO;
class GfxDeviceGLES30;

class RenderSurfaceHostOfDeviceGLES30 : public RenderSurfaceHostGLES30
{
public:
    explicit RenderSurfaceHostOfDeviceGLES30(GfxDeviceGLES30& device) : m_Device(device) {}
    unsigned GetGLTextureName(TextureID texture) override;
    unsigned EnsureTextureName(TextureID texture) override;
    void SetGLTextureName(TextureID texture, unsigned name) override;
    void BindTextureOnUnit0(TextureID texture, int dimension) override;
    void DeleteTexture(TextureID texture) override;
    TextureID CreateTextureID() override;
    void CountRenderTargetChange() override;
    int MaxSamples() const override;
    int MaxRenderTextureSize() const override;
    void RepointBackBufferRecords(RenderSurfaceHandle destroyed, RenderSurfaceHandle color,
                                  RenderSurfaceHandle depth) override;

private:
    GfxDeviceGLES30& m_Device;
};

struct DeviceStateGLES30
{
    DeviceStateGLES30(GfxDeviceGLES30& device, DataBufferPoolGLES30& pool);
    ~DeviceStateGLES30();
    DeviceStateGLES30(const DeviceStateGLES30&) = delete;
    DeviceStateGLES30& operator=(const DeviceStateGLES30&) = delete;

    // The part of InvalidateState for what is held here: the immediate-mode buffer goes back to the pool
    // and every vertex attribute array is disabled.
    void Invalidate();

    RenderSurfaceHostOfDeviceGLES30 surfaceHost;
    RenderTargetsGLES30 targets;
    ImmediateModeGLES30 immediate;
    DynamicGLES3VBO* dynamicVBO = nullptr;
};
