/*
 * Brings up a headless GL context, a device and a back buffer for a test, and reads pixels back
 * from them. SetUp makes them in that order, since the device is created against the current
 * context and the back buffer is attached to an existing device. DestroyDevice detaches before it
 * destroys, and both TearDown and RemakeDeviceInNewContext call it while the context still exists.
 * A failed back buffer leaves backBuffer null, which CORVA_DEVICE_TEST_READY checks.
 */
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"

GfxDeviceGLTest::GfxDeviceGLTest() = default;
GfxDeviceGLTest::~GfxDeviceGLTest() = default;

void GfxDeviceGLTest::SetUp()
{
    InstallBuiltinShaderParamNames();
    GLCapsTestContext::SetUp();
    if (!ready)
        return;
    recorder = std::make_unique<GLCallRecorder>();
    {
        CoreTesting::LogCapture quiet;
        device = CreateGfxDeviceForTest();
    }
    SetGfxDevice(device);
    MakeBackBuffer(width, height);
}

void GfxDeviceGLTest::TearDown()
{
    DestroyDevice();
    backBuffer.reset();
    recorder.reset();
    GLCapsTestContext::TearDown();
}

void GfxDeviceGLTest::DestroyDevice()
{
    if (device == nullptr)
        return;
    DetachBackBufferForTest();
    SetGfxDevice(nullptr);
    DestroyGfxDeviceForTest(device);
    device = nullptr;
}

void GfxDeviceGLTest::MakeBackBuffer(int newWidth, int newHeight)
{
    if (backBuffer != nullptr)
        DetachBackBufferForTest();
    // The old buffer goes before the new one is made. If making it fails, backBuffer stays null
    // while width and height already hold the requested size.
    backBuffer.reset();
    width = newWidth;
    height = newHeight;
    auto made = std::make_unique<HeadlessBackBuffer>(width, height);
    if (!made->Valid())
        return;
    backBuffer = std::move(made);
    AttachBackBufferForTest(*device, *backBuffer);
}

bool GfxDeviceGLTest::SwitchToNewContext()
{
    // Checked before any member is moved, so a failure here leaves context and backBuffer in
    // place.
    auto second = std::make_unique<HeadlessGLContext>(CORVA_TEST_GLES_API);
    if (!second->Valid())
        return false;
    DetachBackBufferForTest();
    lostBackBuffer = std::move(backBuffer);
    lostContext = std::move(context);
    context = std::move(second);
    auto made = std::make_unique<HeadlessBackBuffer>(width, height);
    if (!made->Valid())
        return false;
    backBuffer = std::move(made);
    return true;
}

bool GfxDeviceGLTest::RemakeDeviceInNewContext()
{
    DestroyDevice();
    backBuffer.reset();
    context.reset();
    ready = OpenContext();
    if (!ready)
        return false;
    {
        CoreTesting::LogCapture quiet;
        device = CreateGfxDeviceForTest();
    }
    if (device == nullptr)
        return false;
    SetGfxDevice(device);
    MakeBackBuffer(width, height);
    return backBuffer != nullptr;
}

void GfxDeviceGLTest::AttachBackBuffer() { AttachBackBufferForTest(*device, *backBuffer); }

void GfxDeviceGLTest::BeginFrame()
{
    BeginBackBufferFrameForTest(*device);
    device->BeginFrame();
}

std::vector<uint8_t> GfxDeviceGLTest::ReadBackBuffer() const { return backBuffer->ReadPixelsRGBA(); }

std::vector<int> GfxDeviceGLTest::Pixel(int x, int y) const
{
    const std::vector<uint8_t> pixels = ReadBackBuffer();
    // Four bytes per pixel, rows from the bottom: at width 16, pixel (3, 5) starts at (5 x 16 + 3)
    // x 4 = 332. The coordinates must lie inside the buffer.
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}
