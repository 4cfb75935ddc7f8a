#pragma once
// The render surfaces of the ES 3.0 device: 2D and cube textures, renderbuffers (one or six) and the
// dummy that stands for "no buffer". A RenderSurfaceHandle points at the RenderSurfaceBase part.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class RenderSurfaceHostGLES30;

enum RenderSurfaceKindGLES30
{
    kRenderSurfaceTexture2DGLES30 = 0,
    kRenderSurfaceTextureCubeGLES30 = 1,
    kRenderSurfaceBufferGLES30 = 2,
    kRenderSurfaceBufferCubeGLES30 = 3,
    kRenderSurfaceDummyGLES30 = 4
};

class RenderSurfaceGLES30 : public RenderSurfaceBase
{
public:
    virtual ~RenderSurfaceGLES30() = default;
    // On GL_FRAMEBUFFER as GL_COLOR_ATTACHMENT0 + index; a cube surface takes the face clamped to 0..5.
    virtual void AttachColor(int index, int face) = 0;
    virtual void AttachDepth(int face) = 0;

    int kind = kRenderSurfaceDummyGLES30;
    unsigned format = 0;
    // Bit 0: invalidate the contents at the next bind.
    uint32_t pendingDiscard = 0;
};

class RenderTexture2DGLES30 : public RenderSurfaceGLES30
{
public:
    // Defines level 0 of the ID's texture without data (ensuring the ID a GL name); `adopted` wraps a
    // texture the shell made and owns, with no GL call.
    RenderTexture2DGLES30(RenderSurfaceHostGLES30& host, TextureID texture, unsigned format, int width, int height,
                          bool adopted);
    ~RenderTexture2DGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    RenderSurfaceHostGLES30* host;
    bool adopted;
};

class RenderTextureCubeGLES30 : public RenderSurfaceGLES30
{
public:
    RenderTextureCubeGLES30(RenderSurfaceHostGLES30& host, TextureID texture, unsigned format, int width, int height);
    // The texture stays with its owner.
    ~RenderTextureCubeGLES30() override = default;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    RenderSurfaceHostGLES30* host;
};

class RenderBufferGLES30 : public RenderSurfaceGLES30
{
public:
    // A non-zero `existing` name is adopted (no GL call) and never deleted by this surface.
    RenderBufferGLES30(unsigned format, int width, int height, int samples, unsigned existing);
    ~RenderBufferGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    unsigned renderbuffer = 0;
    bool adopted = false;
};

class RenderBufferCubeGLES30 : public RenderSurfaceGLES30
{
public:
    RenderBufferCubeGLES30(unsigned format, int width, int height, int samples);
    ~RenderBufferCubeGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    RenderBufferGLES30* faces[6] = {};
};

class DummyRenderSurfaceGLES30 : public RenderSurfaceGLES30
{
public:
    DummyRenderSurfaceGLES30(int width, int height);
    void AttachColor(int, int) override {}
    void AttachDepth(int) override {}
};

inline RenderSurfaceGLES30* SurfaceOfGLES30(RenderSurfaceHandle handle)
{
    return static_cast<RenderSurfaceGLES30*>(handle.object);
}

// The dummy back-buffer surfaces of a new device (back-buffer flag set; the colour one also its flag).
RenderSurfaceGLES30* CreateDummyColorSurfaceGLES30();
RenderSurfaceGLES30* CreateDummyDepthSurfaceGLES30();
// Runs the surface's destructor and frees it.
void DestroyRenderSurfaceGLES30(RenderSurfaceGLES30* surface);
