// Forced reorientations of the application's main display on a real headless context: a turn
// between portrait and landscape swaps the window's shape and the game view's bounds and rebuilds
// the surface at the turned size, and a turn by 180 degrees rebuilds nothing. (A resized window
// changes nothing here: it shows the same frame scaled to fit.)
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/MainDisplay.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/ShellState.h"
#include "Classes/ShellViewCollaborators.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/Views/ViewAnimations.h"
#include "Platform/Views/WindowShape.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"

namespace
{
struct RecordingShape : WindowShape
{
    void SetLandscape(bool landscape) override { calls.push_back(landscape); }
    std::vector<bool> calls;
};
} // namespace

TEST(MainDisplayOrientationGLTest, AForcedTurnSwapsTheWindowAndRebuildsOnlyWhenTheSizeChanges)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    SetOSVersionFlags(ComputeOSVersionFlags("8.1"));
    DeviceDescription screen;
    screen.screenWidth = 32;
    screen.screenHeight = 48;
    screen.screenScale = 2;
    screen.nativeScale = 2;
    SetDeviceDescription(screen);
    RecordingShape shape;
    InitializeMainDisplay(MainDisplayRun{0, "", nullptr, &shape});
    MainDisplayCreateView();
    {
        CoreTesting::LogCapture quiet;
        ASSERT_TRUE(InitializeGfxDevice());
    }
    QueryGLESExtensionSupport();
    GetShellState().renderingReady = true;
    RecreateGLESSurface();
    const CorvaRenderingSurface& s = GetMainDisplay()->Surface();
    ASSERT_NE(s.systemFB, 0u);
    EXPECT_EQ(s.systemW, 64u);
    EXPECT_EQ(s.systemH, 96u);

    GetIOSScreenState().requestedOrientation = 3;
    const int transactions = GetViewAnimations().transactionsCommitted;
    OrientCorva(3);
    EXPECT_EQ(shape.calls, (std::vector<bool>{true}));
    EXPECT_EQ(GameViewContentOrientation(), 3);
    EXPECT_EQ(s.systemW, 96u) << "the turned surface";
    EXPECT_EQ(s.systemH, 64u);
    EXPECT_EQ(GetViewAnimations().transactionsCommitted, transactions + 2);
    const uint32_t landscapeFB = s.systemFB;

    GetIOSScreenState().requestedOrientation = 4;
    OrientCorva(4);
    EXPECT_EQ(GameViewContentOrientation(), 4);
    EXPECT_EQ(s.systemFB, landscapeFB) << "a turn by 180 degrees keeps the surface";
    EXPECT_EQ(s.systemW, 96u);
    RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(s.systemFB, landscapeFB) << "and the next tick has nothing to rebuild";

    GetIOSScreenState().requestedOrientation = 1;
    OrientCorva(1);
    EXPECT_EQ(shape.calls, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(s.systemW, 64u);
    EXPECT_EQ(s.systemH, 96u);
    SetOSVersionFlags(OSVersionFlags());
}
