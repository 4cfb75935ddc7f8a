#pragma once
// The render-target operations of the ES 3.0 device: surface creation and destruction, the current
// framebuffer, resolves and discards, and the shell's surfaces and back-buffer framebuffer.

#include <cstdint>

#include "Runtime/GfxDevice/GLES30/FramebufferCacheGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class RenderSurfaceGLES30;
class RenderSurfaceHostGLES30;

class RenderTargetsGLES30
{
public:
    explicit RenderTargetsGLES30(RenderSurfaceHostGLES30& host);
    // Deletes the cached framebuffers (the surfaces belong to their callers).
    ~RenderTargetsGLES30();
    RenderTargetsGLES30(const RenderTargetsGLES30&) = delete;
    RenderTargetsGLES30& operator=(const RenderTargetsGLES30&) = delete;

    // Null with a logged error for a size outside 1..maxRenderTextureSize, a dimension other than 2 or 4
    // or a sample count below 1.
    RenderSurfaceHandle CreateColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                           int dimension, int format, uint32_t flags);
    RenderSurfaceHandle CreateDepthSurface(TextureID texture, int width, int height, int samples, int dimension,
                                           int depthFormat, uint32_t flags);
    void DestroySurface(RenderSurfaceHandle& handle);
    // More than 4 colour surfaces is refused with a logged error.
    void SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int face);
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination);
    void DiscardContents(RenderSurfaceHandle handle);
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    RenderSurfaceHandle GetActiveColorSurface(int index) const;
    RenderSurfaceHandle GetActiveDepthSurface() const;

    // BeginFrame: the back buffer. EndFrame: its depth is invalidated when it is current.
    void SwitchToBackBuffer();
    void InvalidateBackBufferDepth();
    // After a context loss: no name of the old context is deleted.
    void ForgetNames();

    // The shell's surfaces. A given handle is rebuilt in place (its framebuffers forgotten) rather than
    // replaced; a name the shell handed over is never deleted by the surface.
    RenderSurfaceHandle CreateExternalSurface(RenderSurfaceHandle existing, unsigned texture, unsigned renderbuffer,
                                              int width, int height, unsigned format, int samples, bool backBuffer);
    void DestroyExternalSurface(RenderSurfaceHandle handle);
    void SetExternalRenderTarget(RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer);
    void SetBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth);

    RenderSurfaceGLES30* DummyBackBufferColor() const { return dummyColor; }
    RenderSurfaceGLES30* DummyBackBufferDepth() const { return dummyDepth; }
    const FramebufferGLES30* CurrentFramebuffer() const { return current; }
    const FramebufferGLES30* ShellBackBufferFramebuffer() const { return shellBackBuffer; }
    FramebufferCacheGLES30& Cache() { return cache; }
    int LiveSurfaceCount() const { return liveSurfaces; }

private:
    RenderSurfaceGLES30* CreateRenderbufferSurface(int dimension, unsigned format, int width, int height,
                                                   int samples);
    RenderSurfaceGLES30* CreateTextureSurface(TextureID texture, int dimension, unsigned format, int width,
                                              int height);
    bool CheckRequest(const char* what, int width, int height, int samples, int dimension) const;
    void BindCurrent();
    void ForgetSurface(RenderSurfaceGLES30* surface);
    void Destroy(RenderSurfaceGLES30* surface);

    RenderSurfaceHostGLES30& host;
    FramebufferCacheGLES30 cache;
    // Null: the back buffer is bound.
    FramebufferGLES30* current = nullptr;
    FramebufferGLES30* shellBackBuffer = nullptr;
    RenderSurfaceGLES30* dummyColor;
    RenderSurfaceGLES30* dummyDepth;
    int liveSurfaces = 0;
};

// The module of the ES 3.0 device that exists (registered by it), for the shell's entry points.
RenderTargetsGLES30* GetRenderTargetsGLES30();
void SetRenderTargetsGLES30(RenderTargetsGLES30* module);

// Shell entry points; they do nothing (null) while no ES 3.0 device exists.
RenderSurfaceHandle CreateExternalColorSurfaceGLES3(RenderSurfaceHandle existing, unsigned texture,
                                                    unsigned renderbuffer, int width, int height, bool is32Bit,
                                                    int samples, bool backBuffer);
RenderSurfaceHandle CreateExternalDepthSurfaceGLES3(RenderSurfaceHandle existing, unsigned texture,
                                                    unsigned renderbuffer, int width, int height, bool is24Bit,
                                                    int samples, bool backBuffer);
void DestroyExternalColorSurfaceGLES3(RenderSurfaceHandle handle);
void DestroyExternalDepthSurfaceGLES3(RenderSurfaceHandle handle);
void SetExternalRenderTargetGLES3(RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer);
void SetBackBufferSurfacesGLES3(RenderSurfaceHandle color, RenderSurfaceHandle depth);
