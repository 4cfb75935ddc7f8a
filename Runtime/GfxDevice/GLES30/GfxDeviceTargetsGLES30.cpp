// The device operations the render-target module and immediate mode of the ES 3.0 device carry out.
#include <limits>
#include <string>

#include <GLES3/gl3.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES30/DeviceStateGLES30.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES30/ScreenCaptureGLES30.h"
#include "Runtime/GfxDevice/GLES30/TextureStateGLES30.h"

// Surface creation, binding and resolving are handed to the render-target module in m_State30,
// which keeps the surfaces and the current framebuffer. The device adds no checks of its own, so
// the module's rules on handles apply unchanged.
RenderSurfaceHandle GfxDeviceGLES30::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int depth, int dimension, int format,
                                                              uint32_t createFlags)
{
    return m_State30->targets.CreateColorSurface(texture, width, height, samples, depth, dimension, format,
                                                 createFlags);
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              int dimension, int depthFormat, uint32_t createFlags)
{
    return m_State30->targets.CreateDepthSurface(texture, width, height, samples, dimension, depthFormat,
                                                 createFlags);
}

void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceHandle& handle) { m_State30->targets.DestroySurface(handle); }

void GfxDeviceGLES30::SetRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                                       int mipLevel, int face)
{
    // Takes effect at once: ApplyPendingRenderTarget is empty on this device, so a later draw
    // would not catch up on a deferred change.
    m_State30->targets.SetRenderTargets(count, colorHandles, depthHandle, mipLevel, face);
}

void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle)
{
    m_State30->targets.ResolveColorSurface(srcHandle, dstHandle);
}

void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle)
{
    m_State30->targets.ResolveDepthIntoTexture(colorHandle, depthHandle);
}

void GfxDeviceGLES30::DiscardContents(RenderSurfaceHandle& handle) { m_State30->targets.DiscardContents(handle); }

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderColorSurface(int index)
{
    return m_State30->targets.GetActiveColorSurface(index);
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderDepthSurface() { return m_State30->targets.GetActiveDepthSurface(); }

// Copies a rectangle of the current render target into a colour surface, by a direct texture copy
// where possible and through GrabIntoSurfaceGLES30 otherwise. The depth handle is ignored. A
// handle without a surface makes the call a no-op.
void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y,
                                            int width, int height)
{
    RenderSurfaceGLES30* destination = SurfaceOfGLES30(colorHandle);
    if (destination == nullptr)
        return;
    // Sample counts of 0 and 1 both mean an ordinary surface; from 2 up the grab is refused with
    // an error message and the destination keeps its contents.
    if (destination->samples >= 2)
    {
        LogEngineMessage("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported", 0, __FILE__,
                         __LINE__, kLogModeError, 0, 0);
        return;
    }
    RenderTargetsGLES30& targets = m_State30->targets;
    // The direct copy needs all three conditions: a 2D texture as destination, the back buffer as
    // source, and a source that is not multisampled.
    if (destination->kind == kRenderSurfaceTexture2DGLES30 && IsBackBufferCurrentGLES30(targets) &&
        !IsGrabSourceMultisampledGLES30(targets))
    {
        // The copy writes to whatever texture is bound on the active unit, so the destination is
        // bound first, through the texture state and not by a bare GL call.
        BindOnUnit0GLES30(m_State->textures, destination->textureID, 2, std::numeric_limits<float>::infinity());
        // x and y locate the source, while the texture is filled from its origin at mip 0. A grab
        // of 256 by 256 at (100, 50) reads columns 100 to 355 and rows 50 to 305 into texels 0 to
        // 255.
        GL().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    GrabIntoSurfaceGLES30(targets, *destination, x, y, width, height);
}
