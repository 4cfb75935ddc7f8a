// The application's main display on a real headless context, through the shell's display operations:
// start-up gets its context, the surface is built once rendering is ready, and a frame cleared through
// the device and presented is written as a PNG file whose pixels (top row first) are the frame's.
#include <GLES3/gl3.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/MainDisplay.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/CorvaAppController.h"
#include "Classes/ShellState.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/ShellViewCollaborators.h"
#include "Platform/Graphics/GLESContext.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"

namespace
{
// Decodes an 8-bit RGBA PNG with libpng; empty when it is not one.
std::vector<uint8_t> ReadRGBAPng(const std::string& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = int(image.width);
    height = int(image.height);
    return pixels;
}
} // namespace

TEST(MainDisplayGLTest, APresentedFrameOfTheMainDisplayIsWrittenAsAPngTopRowFirst)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    char pattern[] = "/tmp/corva-main-display-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string folder = made;
    // A screen of 40 x 30 points at scale 2: 80 x 60 pixels.
    DeviceDescription screen;
    screen.screenWidth = 40;
    screen.screenHeight = 30;
    screen.screenScale = 2;
    screen.nativeScale = 2;
    SetDeviceDescription(screen);
    InitializeMainDisplay(MainDisplayRun{0, folder});
    EXPECT_EQ(ShellGetCorvaView(), nullptr) << "no game view before the main display's view is made";
    MainDisplayCreateView();
    EXPECT_NE(ShellGetCorvaView(), nullptr);
    EXPECT_EQ(ShellGetMainWindow(), nullptr) << "headless: no window";
    EXPECT_EQ(ShellGetRootViewController(), nullptr);
    // The splash shows while the engine starts (no launch image in this bundle: an empty one).
    CorvaAppController controller;
    CreateViewHierarchy(controller);
    EXPECT_NE(ShellGetRootViewController(), nullptr) << "the view hierarchy has its root controller";
    EXPECT_TRUE(GetSplashState().shown);
    EXPECT_EQ(GetSplashState().imageName, "LaunchImage@2x");
    EXPECT_FALSE(GetSplashState().hasImage);
    {
        CoreTesting::LogCapture quiet;
        ASSERT_TRUE(InitializeGfxDevice());
    }
    ASSERT_NE(MainDisplayContext(), nullptr);
    QueryGLESExtensionSupport();
    RecreateGLESSurface();
    EXPECT_EQ(GetMainDisplay()->Surface().systemFB, 0u) << "nothing is built before rendering is ready";
    GetShellState().renderingReady = true;
    RecreateGLESSurface();
    const CorvaRenderingSurface& s = GetMainDisplay()->Surface();
    ASSERT_NE(s.systemFB, 0u);
    ReleaseViewHierarchy(controller);
    EXPECT_FALSE(GetSplashState().shown) << "gone with the view hierarchy";
    EXPECT_EQ(s.systemW, 80u);
    EXPECT_EQ(s.systemH, 60u);
    const uint32_t systemFB = s.systemFB;
    RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(GetMainDisplay()->Surface().systemFB, systemFB) << "nothing changed: no rebuild";

    GfxDevice& device = GetGfxDevice();
    SetEngineBackBufferToMainSurface();
    device.BeginFrame();
    device.SetViewport(0, 0, 80, 60);
    const float red[4] = {1, 0, 0, 1};
    device.Clear(kGfxClearAll, red, 1.0f, 0);
    device.EndFrame();
    // The lowest 20 rows of the frame (GL rows 0-19) green.
    glBindFramebuffer(GL_FRAMEBUFFER, s.systemFB);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 80, 20);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    MainDisplayPresent();

    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = ReadRGBAPng(folder + "/frame-00001.png", width, height);
    ASSERT_FALSE(pixels.empty()) << "no frame file";
    ASSERT_EQ(width, 80);
    ASSERT_EQ(height, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
        {
            const uint8_t* p = &pixels[(size_t(y) * 80 + size_t(x)) * 4];
            const std::vector<int> want = y >= 40 ? std::vector<int>{0, 255, 0, 255} : std::vector<int>{255, 0, 0, 255};
            ASSERT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), want) << x << ", " << y << " (file rows top first)";
        }
    std::remove((folder + "/frame-00001.png").c_str());
    std::remove(folder.c_str());
}
