// The ES 2.0 device under the device-level tests: made by its factory, given the headless back buffer
// through the shell's ES 2.0 entry points, with a shell reporter that keeps the presented frame.
#include <memory>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Runtime/GfxDevice/GLES20/FFProgramCacheGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/GLES20/ShellFrameReportGLES20.h"
#include "Runtime/GfxDevice/GLES20/Tests/HeadlessBackBufferGLES20.h"
#include "Runtime/GfxDevice/GLES20/Tests/PresentedFramesGLES20.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"

namespace
{
std::unique_ptr<HeadlessBackBufferGLES20> g_Handover;
// Borrowed, not owned: set on attach and cleared on detach, so the caller's buffer must outlive
// that span.
const HeadlessBackBuffer* g_BackBuffer = nullptr;
std::vector<std::vector<uint8_t>> g_Presented;

void KeepPresentedFrame(void*)
{
    if (g_BackBuffer != nullptr)
        g_Presented.push_back(g_BackBuffer->ReadPixelsRGBA());
}
} // namespace

const std::vector<std::vector<uint8_t>>& PresentedFramesGLES20() { return g_Presented; }

GfxDevice* CreateGfxDeviceForTest() { return CreateGfxDeviceGLES20(); }

void DestroyGfxDeviceForTest(GfxDevice* device)
{
    delete device;
    // The generated-program caches are reached through free functions, not through the device, so
    // deleting the device needs this second step.
    DestroyFFShaderCaches();
}

void AttachBackBufferForTest(GfxDevice& device, const HeadlessBackBuffer& backBuffer)
{
    g_Handover = std::make_unique<HeadlessBackBufferGLES20>(backBuffer);
    g_BackBuffer = &backBuffer;
    // Frames kept under an earlier attachment go, so index 0 is the first frame presented to this
    // buffer.
    g_Presented.clear();
    SetShellFrameReporter(&KeepPresentedFrame, nullptr);
    BeginBackBufferFrameForTest(device);
}

// Needs an attached back buffer, since g_Handover is dereferenced. Attaching already runs it once
// for the first frame.
void BeginBackBufferFrameForTest(GfxDevice& device)
{
    g_Handover->BeginFrame();
    device.SetBackBufferColorSurface(RenderSurfaceHandle(g_Handover->Color()));
    device.SetBackBufferDepthSurface(RenderSurfaceHandle(g_Handover->Depth()));
}

void DetachBackBufferForTest()
{
    // The reporter goes first, before the buffer it reads is forgotten. g_Presented is left filled
    // and stays readable until the next attach.
    SetShellFrameReporter(nullptr, nullptr);
    g_Handover.reset();
    g_BackBuffer = nullptr;
}
