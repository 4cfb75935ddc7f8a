#pragma once
// A device that keeps the render surfaces the render-texture code asks it for and the target switches,
// resolves, discards and grabs it is sent, with a capability record the test sets and gets back after.

#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

class RenderSurfaceRecordingDevice : public NullGfxDevice
{
public:
    struct Surface
    {
        RenderSurfaceBase base;
        bool color = false;
        int textureID = 0;
        int samples = 0;
        int depth = 0;
        int dimension = 0;
        int format = 0;
        uint32_t flags = 0;
    };
    struct Targets
    {
        RenderSurfaceBase* color;
        RenderSurfaceBase* depth;
        int mipLevel, face;
        uint32_t flags;
    };
    struct Grab
    {
        RenderSurfaceBase* color;
        int x, y, width, height;
    };

    RenderSurfaceRecordingDevice();
    ~RenderSurfaceRecordingDevice() override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 int dimension, int format, uint32_t flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t flags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& handle) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& handle) override { discarded.push_back(handle.object); }
    RenderSurfaceHandle GetActiveRenderColorSurface(int) override { return m_ActiveColor; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return m_ActiveDepth; }
    void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                   int face, uint32_t flags) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x, int y, int width,
                               int height) override
    {
        grabs.push_back({color.object, x, y, width, height});
    }
    void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask) override
    {
        surfaceFlagCalls.push_back(surface.object);
    }

    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    bool GetSRGBWrite() override { return m_SRGBWrite; }

    // The record behind a handle this device made; null for any other.
    const Surface* Find(RenderSurfaceBase* object) const;
    int LiveSurfaceCount() const { return (int)m_Live.size(); }

    // When set, colour or depth creation answers null.
    bool failColor = false;
    bool failDepth = false;
    // When set, single-sample colour creation answers null (a multisampled texture's resolve target).
    bool failSingleSampleColor = false;
    std::vector<Targets> targets;
    std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> resolves;
    std::vector<RenderSurfaceBase*> discarded;
    std::vector<Grab> grabs;
    std::vector<RenderSurfaceBase*> surfaceFlagCalls;
    std::vector<const Surface*> created;
    RenderSurfaceBase backColor;
    RenderSurfaceBase backDepth;

private:
    std::vector<std::unique_ptr<Surface>> m_Live;
    RenderSurfaceHandle m_ActiveColor;
    RenderSurfaceHandle m_ActiveDepth;
    bool m_SRGBWrite = false;
};

// Installs the device as the current one and a capability record in which render textures work (the
// caller changes what it needs); both are restored afterwards.
class ScopedRenderSurfaceDevice
{
public:
    ScopedRenderSurfaceDevice();
    ~ScopedRenderSurfaceDevice();
    RenderSurfaceRecordingDevice& operator*() { return *m_Device; }
    RenderSurfaceRecordingDevice* operator->() { return m_Device.get(); }
    GraphicsCaps& Caps() { return GetGraphicsCaps(); }

private:
    std::unique_ptr<RenderSurfaceRecordingDevice> m_Device;
    GraphicsCaps m_Saved;
};
