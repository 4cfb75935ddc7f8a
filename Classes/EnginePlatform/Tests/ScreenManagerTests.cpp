// The shell's screen manager and screen state: orienting requests and surfaces, the sleep timeout
// over the idle timer, the pending-request pass and the console line of the forbidden setter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/ScreenManagerIPhone.h"
#include "Platform/AppHost/IdleTimer.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

namespace
{
// The screen state, the manager and the idle timer are process-wide, so the fixture puts all three
// back around each test; otherwise a size or orientation requested in one test would orient the
// sizes of the next.
class ScreenManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetIOSScreenState();
        InitScreenManager();
    }
    void TearDown() override
    {
        ReleaseScreenManager();
        ResetIOSScreenState();
        // A test that sets the timeout to -1 leaves the idle timer disabled, and releasing the
        // manager is not relied on to undo that. The default of 15 that the sleep test reads first
        // needs the timer enabled.
        AppHost::SetIdleTimerDisabled(false);
    }
    // Gives the live global state, so tests seed fields such as currentOrientation through it as
    // well as read results.
    IOSScreenState& State() { return GetIOSScreenState(); }
};

// Records the immediate resolution changes the base's pending-request pass makes.
class RecordingScreenManager : public ScreenManager
{
public:
    // Appends one text per call, such as "800x600 full 75", and takes the new fullscreen flag over
    // at once. The test that expects no call for an unchanged flag depends on that update.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullscreen, int32_t refresh) override
    {
        calls.push_back(std::to_string(width) + "x" + std::to_string(height) + (fullscreen ? " full " : " window ") +
                        std::to_string(refresh));
        m_Fullscreen = fullscreen;
        return true;
    }
    void SetFullscreenFlag(bool fullscreen) { m_Fullscreen = fullscreen; }
    std::vector<std::string> calls;
};
} // namespace

TEST_F(ScreenManagerTest, GlobalInstanceIsTheShellsAndGoesAwayOnRelease)
{
    ASSERT_NE(GetScreenManagerPtr(), nullptr);
    // The pointer is of the base type, so the cast is what shows that InitScreenManager installed
    // the iPhone manager and not another one.
    EXPECT_NE(dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr()), nullptr);
    ReleaseScreenManager();
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    ReleaseScreenManager(); // a second release is harmless
}

TEST_F(ScreenManagerTest, ResolutionRequestIsOrientedForTheRequestedOrCurrentOrientation)
{
    struct Case
    {
        int requested, current, width, height, storedWidth, storedHeight;
    };
    // Portrait wants height >= width, landscape width >= height; 5 defers to the current layout;
    // a size below 1 is stored as given (no request).
    const Case cases[] = {
        {1, 0, 480, 320, 320, 480}, {2, 0, 480, 320, 320, 480}, {3, 0, 320, 480, 480, 320},
        {4, 0, 480, 320, 480, 320}, {5, 3, 320, 480, 480, 320}, {5, 1, 480, 320, 320, 480},
        {0, 0, 480, 320, 480, 320}, {1, 0, 0, 320, 0, 320},     {3, 0, 320, -1, 320, -1},
    };
    for (const Case& c : cases)
    {
        // Each row needs a clean state, because the orientation and size requested by the row
        // before would otherwise take part in this one.
        ResetIOSScreenState();
        // Set before the requests, since orientation 5 is resolved through it when the size
        // arrives. Row {5, 3, 320, 480} finds landscape 3 and stores 480 x 320; row {5, 1, 480,
        // 320} finds portrait 1 and stores 320 x 480.
        State().currentOrientation = c.current;
        GetScreenManager().RequestOrientation(c.requested);
        GetScreenManager().RequestResolution(c.width, c.height, 1, -1);
        EXPECT_EQ(State().requestedWidth, c.storedWidth) << c.requested << " " << c.width << "x" << c.height;
        EXPECT_EQ(State().requestedHeight, c.storedHeight) << c.requested << " " << c.width << "x" << c.height;
    }
}

TEST_F(ScreenManagerTest, LaterOrientationRequestReorientsAnEarlierSize)
{
    GetScreenManager().RequestOrientation(1);
    GetScreenManager().RequestResolution(320, 480, 1, -1);
    // The size was stored as 320 x 480 for portrait 1; asking for landscape 3 swaps the stored
    // pair to 480 x 320, so a caller may make the two requests in either order.
    GetScreenManager().RequestOrientation(3);
    EXPECT_EQ(State().requestedWidth, 480);
    EXPECT_EQ(State().requestedHeight, 320);
    EXPECT_EQ(State().requestedOrientation, 3);
    EXPECT_EQ(GetScreenManager().GetRequestedOrientation(), 3);
    GetScreenManager().RequestOrientation(5); // follow the device: the size stays
    EXPECT_EQ(State().requestedWidth, 480);
    EXPECT_EQ(State().requestedHeight, 320);
}

TEST_F(ScreenManagerTest, SurfaceReportCorrectsOrientationByShapeAndSetsRenderingSize)
{
    struct Case
    {
        int reported, width, height, current;
    };
    // The first four rows contradict their own shape and are corrected: 1 to 3, 2 to 4, 3 to 2 and
    // 4 to 1. The mapping is no round trip, as 1 becomes 3 but 3 becomes 2. The next three rows
    // agree with their shape, a square fitting portrait too, and 5 passes through unchanged.
    const Case cases[] = {
        {1, 480, 320, 3}, {2, 480, 320, 4}, {3, 320, 480, 2}, {4, 320, 480, 1},
        {1, 320, 480, 1}, {3, 480, 320, 3}, {1, 320, 320, 1}, {5, 480, 320, 5},
    };
    for (const Case& c : cases)
    {
        ResetIOSScreenState();
        SetSystemScreenSize(c.width, c.height, c.reported);
        EXPECT_EQ(State().currentOrientation, c.current) << c.reported << " " << c.width << "x" << c.height;
        // No request: the rendering size is the system size.
        EXPECT_EQ(State().renderingWidth, uint32_t(c.width));
        EXPECT_EQ(State().renderingHeight, uint32_t(c.height));
        EXPECT_EQ(State().systemWidth, uint32_t(c.width));
    }
}

TEST_F(ScreenManagerTest, SurfaceReportReorientsARequestAndRendersAtIt)
{
    GetScreenManager().RequestOrientation(5);
    State().currentOrientation = 1;
    GetScreenManager().RequestResolution(480, 320, 1, -1); // stored 320 x 480 for portrait
    SetSystemScreenSize(960, 640, 1);                      // reported portrait, laid out landscape left
    EXPECT_EQ(State().currentOrientation, 3);
    EXPECT_EQ(State().requestedWidth, 480);
    EXPECT_EQ(State().requestedHeight, 320);
    // The request wins over the surface: the system reported 960 x 640, yet rendering and the
    // manager's getters below use 480 x 320.
    EXPECT_EQ(State().renderingWidth, 480u);
    EXPECT_EQ(State().renderingHeight, 320u);
    EXPECT_EQ(GetScreenManager().GetWidth(), 480);
    EXPECT_EQ(GetScreenManager().GetScreenOrientation(), 3);
    const ScreenResolution current = GetScreenManager().GetCurrentResolution();
    EXPECT_EQ(current.width, 480);
    EXPECT_EQ(current.height, 320);
    EXPECT_EQ(current.refreshRate, 60);
}

TEST_F(ScreenManagerTest, SleepTimeoutIsTheIdleTimer)
{
    ScreenManager& screen = GetScreenManager();
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
    screen.SetSleepTimeout(-1);
    EXPECT_TRUE(AppHost::IsIdleTimerDisabled());
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    // None of these values is kept: each one enables the idle timer again and reads back as 15.
    // Setting -1 first in every turn gives the second call a disabled timer to enable, so the
    // check cannot pass on a timer that was enabled already.
    for (int other : {0, 30, -2})
    {
        screen.SetSleepTimeout(-1);
        screen.SetSleepTimeout(other);
        EXPECT_FALSE(AppHost::IsIdleTimerDisabled()) << other;
        EXPECT_EQ(screen.GetSleepTimeout(), 15) << other;
    }
}

TEST_F(ScreenManagerTest, SettingTheOrientationDirectlyOnlyPrintsTheWarning)
{
    CoreTesting::LogCapture capture;
    // Makes 1 the current orientation, with a shape that agrees, so that a setter that does
    // nothing can be told from one that stores 3.
    SetSystemScreenSize(320, 480, 1);
    GetScreenManager().SetScreenOrientation(3);
    EXPECT_EQ(GetScreenManager().GetScreenOrientation(), 1);
    EXPECT_EQ(capture.Count("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation"), 1);
}

TEST_F(ScreenManagerTest, AllowedMaskAndSettingIndexMapping)
{
    ScreenManager& screen = GetScreenManager();
    // The arguments are mask bits, not orientation numbers: 1 and 8 stay, 4 is added and taken out
    // again, and 1 + 8 leaves 9.
    screen.SetAllowedOrientation(1, true);
    screen.SetAllowedOrientation(8, true);
    screen.SetAllowedOrientation(4, true);
    screen.SetAllowedOrientation(4, false);
    EXPECT_EQ(screen.GetAllowedOrientations(), 9);

    // The last two settings are crossed: index 2 asks for orientation 4 and index 3 for
    // orientation 3, so index + 1 would be wrong for them.
    const int expected[] = {1, 2, 4, 3};
    for (int index = 0; index < 4; ++index)
    {
        screen.RequestOrientation(0);
        screen.RequestOrientationFromSetting(index);
        EXPECT_EQ(screen.GetRequestedOrientation(), expected[index]) << index;
    }
    for (int outside : {4, 5, 7, -1})
    {
        // Indexes outside 0 to 3 request nothing, so the 0 set here has to survive the call;
        // without it the orientation left by an earlier index would be read instead.
        screen.RequestOrientation(0);
        screen.RequestOrientationFromSetting(outside);
        EXPECT_EQ(screen.GetRequestedOrientation(), 0) << outside;
    }
}

TEST(ScreenManagerBase, PendingRequestsApplyOnceAndFullscreenOnlyOnAChange)
{
    // The base's own pass is under test here, so this runs without the fixture and without the
    // shell's manager.
    RecordingScreenManager screen;
    EXPECT_FALSE(screen.ApplyPendingRequests());

    screen.RequestResolution(800, 600, 1, 75);
    EXPECT_TRUE(screen.ApplyPendingRequests());
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"800x600 full 75"}));
    // The first pass used the request up; a second one finds nothing pending and makes no further
    // call.
    EXPECT_FALSE(screen.ApplyPendingRequests());

    // A fullscreen request without a size: only a change reaches the immediate call.
    screen.calls.clear();
    // The 800x600 call already left the flag at fullscreen, so this request is used up and
    // answered with true, but no resolution call follows.
    screen.RequestResolution(-1, -1, 1, -1);
    EXPECT_TRUE(screen.ApplyPendingRequests());
    EXPECT_TRUE(screen.calls.empty());
    // Now the flag differs and the call is made. The -1 values do not reach it: this manager has
    // no size or refresh rate to fill in, so the record reads "0x0 window 0".
    screen.RequestResolution(-1, -1, 0, -1);
    EXPECT_TRUE(screen.ApplyPendingRequests());
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"0x0 window 0"}));
    EXPECT_FALSE(screen.ApplyPendingRequests());
}

TEST(ScreenManagerBase, CursorLockIsReleasedWhenForbidden)
{
    struct LockRecorder : ScreenManager
    {
        void SetLockCursor(bool locked) override { calls.push_back(locked); }
        std::vector<bool> calls;
    } screen;
    screen.SetAllowCursorLock(true);
    EXPECT_TRUE(screen.calls.empty());
    // Forbidding the lock calls SetLockCursor(false) once, although nothing had locked the cursor;
    // allowing it above calls nothing.
    screen.SetAllowCursorLock(false);
    EXPECT_EQ(screen.calls, std::vector<bool>{false});
    EXPECT_FALSE(screen.GetAllowCursorLock());
}
