// Start-up on real headless contexts: the shell's context of API 2 gives the ES 2.0 device and of API 3
// the ES 3.0 one, each clearing the back buffer it was handed to a colour read back; other answers give
// no device. The binary runs once per API (the context's version is capped per run).
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"
#include "Runtime/GfxDevice/Startup/HeadlessMainDisplay.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"

namespace
{
// Width and height differ, so swapping them would show in the window rectangle.
constexpr int kWidth = 12;
constexpr int kHeight = 6;

// What the window-rectangle setter saw when it ran.
struct WindowRectSeen
{
    // The starting values make the checks fail if the setter does not run: a rectangle of -1
    // matches no display, and deviceExisted has to be turned false.
    Rectf rect{-1, -1, -1, -1};
    bool deviceExisted = true;
};
// A global, because the setter is a plain function pointer and carries no state of its own.
WindowRectSeen g_Seen;

void RecordWindowRect(const Rectf& rect)
{
    g_Seen.rect = rect;
    // Render targets of either GL ES version count as a device that already exists.
    g_Seen.deviceExisted = GetRenderTargetsGLES20() != nullptr || GetRenderTargetsGLES30() != nullptr;
}

// Starts real devices on a headless display and takes them down again after the test. The
// capabilities are process-wide and start-up updates them, so they are saved first and put back
// last.
class GfxDeviceStartupGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedCaps = GetGraphicsCaps();
        g_Seen = WindowRectSeen();
        SetRenderManagerWindowRectSetter(&RecordWindowRect);
    }
    void TearDown() override
    {
        // The surfaces go back while the device still exists, and the device is deleted while its
        // GL context still does; that is why the display is reset further down.
        if (display != nullptr)
            display->DetachFromDevice();
        if (IsGfxDeviceCreated())
        {
            delete &GetGfxDevice();
            // The global would otherwise still point at the deleted device.
            SetGfxDevice(nullptr);
        }
        // The provider is a bare pointer to the display, so it is removed before the display is
        // destroyed.
        SetMainDisplayContextProvider(nullptr);
        SetRenderManagerWindowRectSetter(nullptr);
        display.reset();
        GetGraphicsCaps() = savedCaps;
    }
    // Starts the engine's graphics on a headless display of the API; false when no device came of it.
    bool Start(int api, int reportedApi, int samples = 1)
    {
        display = std::make_unique<HeadlessMainDisplay>(kWidth, kHeight, api, samples, reportedApi);
        SetMainDisplayContextProvider(display.get());
        CoreTesting::LogCapture quiet;
        return InitializeGfxDevice();
    }
    // Clears through the device and answers the back buffer's pixels.
    std::vector<uint8_t> ClearAndRead(const float color[4])
    {
        GfxDevice& device = GetGfxDevice();
        // Attaching already begins a frame on the display. The calls below repeat the order of an
        // ordinary frame: first the device, then the display, which sets the back buffer surfaces
        // again.
        EXPECT_TRUE(display->AttachToDevice());
        device.BeginFrame();
        display->BeginFrame();
        device.SetViewport(0, 0, kWidth, kHeight);
        device.Clear(kGfxClearAll, color, 1.0f, 0);
        device.EndFrame();
        return display->ReadPixelsRGBA();
    }
    // Returns void because the ASSERT macros return from the function they stand in; a failure
    // here ends this helper, not the test that called it.
    void ExpectEveryPixel(const std::vector<uint8_t>& pixels, const std::vector<int>& rgba)
    {
        // Four bytes per pixel: 12 * 6 * 4 = 288.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight * 4));
        for (size_t i = 0; i < pixels.size(); i += 4)
            ASSERT_EQ((std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}), rgba) << "pixel " << i / 4;
    }

    GraphicsCaps savedCaps;
    std::unique_ptr<HeadlessMainDisplay> display;
};
} // namespace

TEST_F(GfxDeviceStartupGLTest, AnApi3ContextGetsTheES3DeviceThatClearsItsBackBuffer)
{
    // Asks for the version this test needs before start-up makes a context of its own.
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(3, 3));
    ASSERT_TRUE(IsGfxDeviceCreated());
    EXPECT_NE(dynamic_cast<GfxDeviceGLES30*>(&GetGfxDevice()), nullptr);
    EXPECT_EQ(GetGfxDevice().GetRenderer(), 11);
    EXPECT_EQ(g_Seen.rect, Rectf(0, 0, kWidth, kHeight));
    EXPECT_FALSE(g_Seen.deviceExisted) << "the window rectangle is set before the device is made";
    const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    // 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153.
    ExpectEveryPixel(ClearAndRead(color), {51, 102, 153, 255});
}

TEST_F(GfxDeviceStartupGLTest, AnApi2ContextGetsTheES2DeviceThatClearsItsBackBuffer_GLES20)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(Start(2, 2));
    ASSERT_TRUE(IsGfxDeviceCreated());
    EXPECT_NE(dynamic_cast<GfxDeviceGLES20*>(&GetGfxDevice()), nullptr);
    // Rules out the ES 3.0 device even if its class derived from the ES 2.0 one, in which case the
    // cast above would accept both.
    EXPECT_EQ(dynamic_cast<GfxDeviceGLES30*>(&GetGfxDevice()), nullptr);
    EXPECT_EQ(g_Seen.rect, Rectf(0, 0, kWidth, kHeight));
    EXPECT_FALSE(g_Seen.deviceExisted);
    // 0.6 * 255 = 153 and 0.2 * 255 = 51. Red, green and blue all differ, so swapped channels
    // would fail.
    const float color[4] = {0.6f, 0.2f, 1.0f, 1.0f};
    ExpectEveryPixel(ClearAndRead(color), {153, 51, 255, 255});
}

TEST_F(GfxDeviceStartupGLTest, OtherApisAndAMissingContextGiveNoDevice)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    // The context itself is a working ES 3.0 one and only the reported number is 5, so the refusal
    // comes from start-up's choice by API.
    EXPECT_FALSE(Start(3, 5)) << "API 5";
    EXPECT_FALSE(IsGfxDeviceCreated());
    EXPECT_EQ(GetRenderTargetsGLES30(), nullptr) << "no device half-made";
    // The old display and its context go before the next ones are made.
    display.reset();
    EXPECT_FALSE(Start(3, 0)) << "API 0";
    EXPECT_FALSE(IsGfxDeviceCreated());
    display.reset();
    SetMainDisplayContextProvider(nullptr);
    CoreTesting::LogCapture quiet;
    EXPECT_FALSE(InitializeGfxDevice()) << "no provider: no context";
    EXPECT_FALSE(IsGfxDeviceCreated());
}

TEST_F(GfxDeviceStartupGLTest, AMultisampledBackBufferResolvesEdgesBetweenTheColoursAndInteriorsExactly)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    // The same triangle over the lower-left half, once single-sampled and once with 4 samples.
    std::vector<uint8_t> frames[2];
    // The sample count is fixed when the back buffer is made, so each pass needs a display and a
    // device of its own.
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE(Start(3, 3, pass == 0 ? 1 : 16));
        ASSERT_TRUE(display->AttachToDevice());
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // The buffer answers the count it really has: where GL_MAX_SAMPLES is 4, asking for 16 is
        // expected to give 4.
        EXPECT_EQ(display->BackBuffer()->Samples(), pass == 0 ? 1 : std::min(16, static_cast<int>(maxSamples)))
            << "16 asked: capped at GL_MAX_SAMPLES";
        GfxDevice& device = GetGfxDevice();
        Matrix4x4f identity;
        identity.SetIdentity();
        // With identity matrices the vertices below are already clip coordinates, so -1 and 1 are
        // the edges of the viewport.
        device.SetWorldMatrix(identity.m_Data);
        device.SetViewMatrix(identity.m_Data);
        device.SetProjectionMatrix(identity);
        // A 12 x 12 viewport on a buffer 6 pixels high: the upper half is cut off, and the
        // triangle's long edge runs where x + y = 12.
        device.SetViewport(0, 0, kWidth, kWidth);
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearAll, black, 1.0f, 0);
        device.ImmediateBegin(kPrimitiveTriangles);
        device.ImmediateColor(1, 1, 1, 1);
        device.ImmediateVertex(-1, -1, 0);
        device.ImmediateVertex(1, -1, 0);
        device.ImmediateVertex(-1, 1, 0);
        device.ImmediateEnd();
        frames[pass] = display->ReadPixelsRGBA();
        // Takes this pass's display and device down by hand. SetUp then makes the fixture whole
        // again, both for the next pass and for the TearDown that the framework runs at the end.
        TearDown();
        SetUp();
    }
    // Counts pixels whose red is neither 0 nor 255. With white on black, such a value means that
    // samples of both colours were averaged.
    int between[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < frames[pass].size(); i += 4)
            between[pass] += frames[pass][i] > 0 && frames[pass][i] < 255 ? 1 : 0;
    EXPECT_EQ(between[0], 0) << "a single sample is all or nothing";
    EXPECT_GT(between[1], 0) << "edge pixels mix the two colours";
    // Away from the diagonal both agree exactly: (1, 1) inside, (5, 5) outside (the viewport is 6 high).
    for (auto [x, y] : {std::pair{1, 1}, std::pair{2, 0}, std::pair{5, 5}, std::pair{11, 4}})
    {
        // Offset of the red byte: (11, 4) lies at (4 * 12 + 11) * 4 = 236.
        const size_t at = (static_cast<size_t>(y) * kWidth + x) * 4;
        EXPECT_EQ(frames[1][at], frames[0][at]) << x << ", " << y;
    }
    EXPECT_EQ(frames[1][(1 * kWidth + 1) * 4], 255) << "inside";
    EXPECT_EQ(frames[1][(4 * kWidth + 11) * 4], 0) << "outside";
}
