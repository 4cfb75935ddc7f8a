#pragma once
// The fixture of the device-level GL tests, written against GfxDevice alone so that every GL ES device
// runs them: a headless context (capped by MESA_GLES_VERSION_OVERRIDE in CTest), a headless back buffer
// handed to the device as the shell hands its view, the device made current, the GL_DEBUG_OUTPUT error
// recorder (any GL error fails the test) and the pass-through call recorder, and read-back.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GLES/Tests/GLCapsTestContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

class GfxDevice;
class GLCallRecorder;
class HeadlessBackBuffer;

// What each device's test binary supplies.
GfxDevice* CreateGfxDeviceForTest();
// Deletes the device and the process-wide GL objects of its kind (the test's context goes with it).
void DestroyGfxDeviceForTest(GfxDevice* device);
// Hands the back buffer's framebuffer and renderbuffers to the device through the shell's entry points.
void AttachBackBufferForTest(GfxDevice& device, const HeadlessBackBuffer& backBuffer);
// The shell's per-frame hand-over, before the device's BeginFrame.
void BeginBackBufferFrameForTest(GfxDevice& device);
void DetachBackBufferForTest();

class GfxDeviceGLTest : public GLCapsTestContext
{
protected:
    GfxDeviceGLTest();
    ~GfxDeviceGLTest() override;
    void SetUp() override;
    void TearDown() override;

    // A new back buffer of the size (the old one is detached and deleted) handed to the device.
    void MakeBackBuffer(int width, int height);
    // The shell's hand-over and the device's BeginFrame.
    void BeginFrame();
    // RGBA bytes of the back buffer, bottom row first, read by the back buffer itself.
    std::vector<uint8_t> ReadBackBuffer() const;
    std::vector<int> Pixel(int x, int y) const;
    // A context loss as a shell sees one: a second context becomes current and gets a back buffer of
    // the same size, which the shell hands to the device after the device's reset (AttachBackBuffer).
    // The lost context and its back buffer stay untouched (no GL call may reach their names) until the
    // fixture ends. False when the second context cannot be made.
    bool SwitchToNewContext();
    void AttachBackBuffer();
    // The device destroyed as the fixture's end destroys it (its context current), then its context;
    // a new context, device and back buffer of the same size take their places. False when the new
    // ones cannot be made.
    bool RemakeDeviceInNewContext();

    GfxDevice* device = nullptr;
    std::unique_ptr<HeadlessBackBuffer> backBuffer;
    std::unique_ptr<GLCallRecorder> recorder;
    std::unique_ptr<HeadlessGLContext> lostContext;
    std::unique_ptr<HeadlessBackBuffer> lostBackBuffer;
    int width = 16;
    int height = 16;

private:
    // The device, if any, detached from its back buffer and the engine and destroyed.
    void DestroyDevice();
};

// Sets the fixture up or ends the test.
#define CORVA_DEVICE_TEST_READY()                                                                        \
    do                                                                                                   \
    {                                                                                                    \
        CORVA_GL_TEST_READY();                                                                           \
        ASSERT_NE(device, nullptr) << "the device could not be made";                                   \
        ASSERT_NE(backBuffer, nullptr) << "the back buffer could not be made";                           \
    } while (0)
