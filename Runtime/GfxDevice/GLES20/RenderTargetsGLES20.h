#pragma once
// The ES 2.0 render-target module: the surfaces the engine asked for (current set) and the ones GL
// has bound (applied set), the framebuffer made for each distinct set, and the lazy bind at the next
// clear or draw with the discards and clears that go with leaving and entering a set.

#include <map>

#include "Runtime/GfxDevice/GLES20/GfxDeviceAllocator.h"
#include "Runtime/GfxDevice/GLES20/RenderStateObjectsGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"

class RenderTargetHostGLES20;
struct RenderStateShadowGLES20;

class RenderTargetsGLES20
{
public:
    // `shadow` learns the active colour target's properties and gets the pending-target hook; its
    // viewport and scissor rectangles are the ones a bind re-issues (SetViewportGLES20 issues them at
    // once only while no target change is pending).
    RenderTargetsGLES20(RenderTargetHostGLES20& host, RenderStateShadowGLES20& shadow);
    ~RenderTargetsGLES20();
    RenderTargetsGLES20(const RenderTargetsGLES20&) = delete;
    RenderTargetsGLES20& operator=(const RenderTargetsGLES20&) = delete;

    RenderSurfaceHandle CreateColorSurface(TextureID texture, int width, int height, int samples, int dimension,
                                           int format, uint32_t createFlags);
    RenderSurfaceHandle CreateDepthSurface(TextureID texture, int width, int height, int samples, int depthFormat,
                                           uint32_t createFlags);
    void DestroySurface(RenderSurfaceHandle& handle);
    // False when the set equals the current one (nothing happened).
    bool SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int face);
    void ApplyPendingRenderTarget();
    void DiscardContents(RenderSurfaceHandle& handle);
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination);
    void GrabIntoRenderTexture(RenderSurfaceHandle color, int x, int y, int width, int height);
    // Read-back: the pending target is bound; a multisampled one is resolved into a temporary
    // single-sample surface, bound for reading and returned (the caller destroys it), else none.
    RenderSurfaceHandle PrepareReadback();
    RenderSurfaceHandle GetActiveColorSurface() const { return RenderSurfaceHandle(m_Current.color[0]); }
    RenderSurfaceHandle GetActiveDepthSurface() const { return RenderSurfaceHandle(m_Current.depth); }

    bool ColorWritesAllowed() const;
    bool IsActiveColorMultisampled() const;
    int ActiveColorFormat() const;
    void BeginFrameTargets();
    void DiscardBackBufferDepth();
    // After a context loss: every cached framebuffer name belongs to the lost context.
    void ForgetFramebuffers();

    // The shell's surfaces.
    void SetExternalRenderTarget(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, unsigned framebuffer);
    void SetBackBufferSurfaces(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth);
    // The shell is about to free one of its records: nothing here (the device's back-buffer records,
    // the current and applied sets, the framebuffer map) may name it afterwards. The GL names stay the
    // shell's.
    void ForgetExternalSurface(RenderSurfaceGLES20* surface);
    RenderSurfaceGLES20* BackBufferColor() { return &m_BackColor; }
    RenderSurfaceGLES20* BackBufferDepth() { return &m_BackDepth; }
    bool IsApplied() const { return m_Applied; }

private:
    unsigned GetOrCreateFramebuffer(const RenderTargetSet& set);
    void BindCurrentRenderTarget();
    void CaptureSystemFramebuffer();
    void PerformDiscards(bool colorFlag, bool depthFlag);
    void LeaveAppliedSet();
    bool ResolveInto(RenderSurfaceGLES20& destination);
    void UpdateShadow();
    RenderTargetSet BackBufferSet() const;
    RenderTargetSet SingleSet(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth);

    RenderTargetHostGLES20& m_Host;
    RenderStateShadowGLES20& m_Shadow;
    RenderSurfaceGLES20 m_BackColor;
    RenderSurfaceGLES20 m_BackDepth;
    RenderSurfaceGLES20 m_DummyColor;
    RenderSurfaceGLES20 m_DummyDepth;
    RenderTargetSet m_Current;
    RenderTargetSet m_AppliedSet;
    bool m_Applied = false;
    bool m_SystemCaptured = false;
    unsigned m_SystemFramebuffer = 0;
    int m_BackBufferColorFormat = 0;
    int m_BackBufferDepthFormat = 2;
    std::map<RenderTargetSet, unsigned, BytewiseLess<RenderTargetSet>,
             GfxDeviceAllocator<std::pair<const RenderTargetSet, unsigned>>>
        m_Framebuffers;
};

// The module of the ES 2.0 device that exists (registered by it), for the shell's entry points.
RenderTargetsGLES20* GetRenderTargetsGLES20();
void SetRenderTargetsGLES20(RenderTargetsGLES20* module);

// Shell entry points. A record passed as null is allocated; `texture` and `renderbuffer` are the
// shell's GL names. No GL object is created.
RenderSurfaceGLES20* CreateExternalColorSurfaceGLES2(RenderSurfaceGLES20* surface, unsigned texture,
                                                     unsigned renderbuffer, int width, int height, bool is32Bit,
                                                     int samples, bool backBuffer);
RenderSurfaceGLES20* CreateExternalDepthSurfaceGLES2(RenderSurfaceGLES20* surface, unsigned texture,
                                                     unsigned renderbuffer, int width, int height, bool is24Bit,
                                                     int samples, bool backBuffer);
void DestroyExternalColorSurfaceGLES2(RenderSurfaceGLES20* surface);
void DestroyExternalDepthSurfaceGLES2(RenderSurfaceGLES20* surface);
void SetExternalRenderTargetGLES2(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, unsigned framebuffer);
void SetBackBufferSurfacesGLES2(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth);
