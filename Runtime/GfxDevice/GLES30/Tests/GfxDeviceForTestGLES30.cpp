// The ES 3.0 device under the device-level tests: made by its factory, given the headless back buffer
// through the shell's ES 3.0 entry points as the shell hands its view over.
#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"

namespace
{
RenderSurfaceHandle g_Color;
RenderSurfaceHandle g_Depth;
} // namespace

GfxDevice* CreateGfxDeviceForTest() { return CreateGfxDeviceGLES30(); }

// The device's destruction deletes its generated programs and the pooled buffers itself.
void DestroyGfxDeviceForTest(GfxDevice* device) { delete device; }

void AttachBackBufferForTest(GfxDevice& device, const HeadlessBackBuffer& backBuffer)
{
    g_Color = CreateExternalColorSurfaceGLES3(RenderSurfaceHandle(), 0, backBuffer.ColorRenderbuffer(),
                                              backBuffer.Width(), backBuffer.Height(), true, backBuffer.Samples(), true);
    g_Depth = CreateExternalDepthSurfaceGLES3(RenderSurfaceHandle(), 0, backBuffer.DepthStencilRenderbuffer(),
                                              backBuffer.Width(), backBuffer.Height(), true, backBuffer.Samples(), true);
    SetExternalRenderTargetGLES3(g_Color, g_Depth, backBuffer.Framebuffer());
    BeginBackBufferFrameForTest(device);
}

void BeginBackBufferFrameForTest(GfxDevice& device)
{
    SetBackBufferSurfacesGLES3(g_Color, g_Depth);
    device.SetBackBufferColorSurface(g_Color);
    device.SetBackBufferDepthSurface(g_Depth);
}

void DetachBackBufferForTest()
{
    DestroyExternalColorSurfaceGLES3(g_Color);
    DestroyExternalDepthSurfaceGLES3(g_Depth);
    g_Color = g_Depth = RenderSurfaceHandle();
}
