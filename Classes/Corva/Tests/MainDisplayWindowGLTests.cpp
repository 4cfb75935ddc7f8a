// The application's main display presenting into an SDL window (the offscreen driver in CTest):
// start-up makes its context on the window's display, a frame the device clears reaches the
// window's framebuffer byte for byte, and a frame run with skip-present never reaches the window.
#include <EGL/egl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/MainDisplay.h"
#include "Classes/CorvaAppController.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/ShellState.h"
#include "Classes/ShellViewCollaborators.h"
#include "Platform/Graphics/GLDrawableLayer.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/Views/SDLGLWindow.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"

namespace
{
// Runs one cleared frame through the whole main display path and judges it by the bytes the window
// hands out just before its buffer swap. The sink copies those bytes and counts its calls. The
// test describes the screen, opens the window, initialises the main display on it, creates the
// device and then the surface, in that order. It clears one frame and presents it twice, first
// with the skip flag set and then without. The shell state, the main display and the device are
// globals, reached through accessor functions at each stage.
struct RecordingSink : GLFrameSink
{
    void OnFrame(const uint8_t* rgba, int w, int h) override
    {
        // Four bytes per pixel with no row padding, so 32 x 48 gives 6144 bytes. The casts come
        // before the products, which keeps the arithmetic in size_t.
        pixels.assign(rgba, rgba + size_t(w) * size_t(h) * 4u);
        width = w;
        height = h;
        ++count;
    }
    std::vector<uint8_t> pixels;
    int width = 0, height = 0, count = 0;
};
} // namespace

TEST(MainDisplayWindowGLTest, TheDevicesFrameReachesTheWindowAndASkippedPresentDoesNot)
{
    HeadlessGLContext probe(2);
    CORVA_REQUIRE_GL(probe);
    DeviceDescription screen;
    screen.screenWidth = 32;
    screen.screenHeight = 48;
    // With both scales at 1, points and pixels are the same number, so the surface is expected to
    // be exactly as wide as the window.
    screen.screenScale = 1;
    screen.nativeScale = 1;
    SetDeviceDescription(screen);
    std::string error;
    std::unique_ptr<SDLGLWindow> window = SDLGLWindow::Create("MainDisplayWindowGLTests", 32, 48, error);
    ASSERT_NE(window, nullptr) << error;
    RecordingSink beforeSwap;
    window->SetBeforeSwapSink(&beforeSwap);
    InitializeMainDisplay(MainDisplayRun{0, "", window.get(), window.get()});
    MainDisplayCreateView();
    {
        CoreTesting::LogCapture quiet;
        ASSERT_TRUE(InitializeGfxDevice());
    }
    EXPECT_EQ(eglGetCurrentDisplay(), window->WindowDisplay().display) << "the context is not on the window's display";
    QueryGLESExtensionSupport();
    GetShellState().renderingReady = true;
    RecreateGLESSurface();
    // A reference, not a copy: the checks at the end read the surface as it stands after both
    // presents.
    const CorvaRenderingSurface& s = GetMainDisplay()->Surface();
    ASSERT_NE(s.systemFB, 0u);
    ASSERT_EQ(s.systemW, 32u);

    GfxDevice& device = GetGfxDevice();
    SetEngineBackBufferToMainSurface();
    device.BeginFrame();
    device.SetViewport(0, 0, 32, 48);
    const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    device.Clear(kGfxClearAll, color, 1.0f, 0);
    device.EndFrame();

    CorvaAppController controller;
    // The skipped present comes first, while both counters are still 0, so a frame that slipped
    // through would show at once. Nothing is drawn between the two calls, so the second one must
    // deliver the frame cleared above.
    GetShellState().skipPresent = true;
    controller.callbackPresent();
    EXPECT_EQ(window->PresentCount(), 0) << "a frame run with skip-present reached the window";
    EXPECT_EQ(beforeSwap.count, 0);
    GetShellState().skipPresent = false;
    controller.callbackPresent();
    EXPECT_EQ(window->PresentCount(), 1);
    ASSERT_EQ(beforeSwap.width, 32);
    ASSERT_EQ(beforeSwap.height, 48);
    // Without player settings the surface has 16-bit colour: the frame holds the clear colour as
    // RGB 565 stores it, widened to 8 bits by repeating the high bits.
    ASSERT_EQ(s.colorFormat, 0x8D62u);
    const int r5 = 6, g6 = 25, b5 = 19; // 0.2 * 31, 0.4 * 63, 0.6 * 31, rounded
    // Worked through, red 6 becomes 48 | 1 = 49, green 25 becomes 100 | 1 = 101 and blue 19
    // becomes 152 | 4 = 156. Alpha is 255 because the format stores none.
    const int want[4] = {(r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2), 255};
    // Mismatches are summed rather than asserted one by one, so a bad frame gives one message
    // instead of up to 1536.
    int wrong = 0;
    for (size_t i = 0; i < beforeSwap.pixels.size(); i += 4)
        wrong += beforeSwap.pixels[i] != want[0] || beforeSwap.pixels[i + 1] != want[1] ||
                 beforeSwap.pixels[i + 2] != want[2] || beforeSwap.pixels[i + 3] != want[3];
    EXPECT_EQ(wrong, 0) << "pixels of the window differ from the cleared frame (" << want[0] << ", " << want[1]
                        << ", " << want[2] << ", 255): the first is " << int(beforeSwap.pixels[0]) << " "
                        << int(beforeSwap.pixels[1]) << " " << int(beforeSwap.pixels[2]) << " "
                        << int(beforeSwap.pixels[3]);
}
