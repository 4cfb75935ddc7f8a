// The ES 3.0 device under the device-generic GL fixture: made by its factory and given the headless
// back buffer through the shell's ES 3.0 entry points.
#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Runtime/GfxDevice/GLES20/FFProgramCacheGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"

namespace
{
RenderSurfaceHandle g_Color, g_Depth;
} // namespace

GfxDevice* CreateGfxDeviceForTest() { return CreateGfxDeviceGLES30(); }

void DestroyGfxDeviceForTest(GfxDevice* device)
{
    // The device goes first, then the fixed-function shader caches, which live outside it and need
    // their own call.
    delete device;
    DestroyFFShaderCaches();
}

void AttachBackBufferForTest(GfxDevice& device, const HeadlessBackBuffer& backBuffer)
{
    // Wraps the renderbuffers that backBuffer already has. Both surfaces must exist before they
    // are set as the external target, and the globals keep them for each later
    // BeginBackBufferFrameForTest, so attaching comes before the first frame.
    g_Color = CreateExternalColorSurfaceGLES3(RenderSurfaceHandle(), 0, backBuffer.ColorRenderbuffer(),
                                              backBuffer.Width(), backBuffer.Height(), true, 1, true);
    g_Depth = CreateExternalDepthSurfaceGLES3(RenderSurfaceHandle(), 0, backBuffer.DepthStencilRenderbuffer(),
                                              backBuffer.Width(), backBuffer.Height(), true, 1, true);
    SetExternalRenderTargetGLES3(g_Color, g_Depth, backBuffer.Framebuffer());
    BeginBackBufferFrameForTest(device);
}

void BeginBackBufferFrameForTest(GfxDevice&) { SetBackBufferSurfacesGLES3(g_Color, g_Depth); }

void DetachBackBufferForTest()
{
    DestroyExternalColorSurfaceGLES3(g_Color);
    DestroyExternalDepthSurfaceGLES3(g_Depth);
    // Reset so that a later frame start does not hand over destroyed surfaces; the next attach
    // fills them again.
    g_Color = g_Depth = RenderSurfaceHandle();
}
