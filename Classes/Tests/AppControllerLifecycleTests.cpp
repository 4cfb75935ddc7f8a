// The application delegate on the scripted host with recording entry points: the order of the
// engine calls at launch, activation, start, ticks, resign and terminate; the pacing of the display
// link; the notifications it posts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Classes/CorvaAppController.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/ShellState.h"
#include "Classes/Tests/RecordingEntryPoints.h"
#include "Platform/AppHost/FakeAppHost.h"
#include "Platform/AppHost/RunLoop.h"

namespace
{
using Calls = std::vector<std::string>;
// What one display link tick makes the engine do, in this order. Tests compare the whole list, so
// a call added to the tick or moved within it fails them.
const Calls kTick = {"EngineRequestedOrientation", "EngineProcessInput", "EngineRunFrame"};

// Builds the expected calls of several ticks in a row. Zero times gives an empty list.
Calls Repeat(const Calls& calls, int times)
{
    Calls all;
    for (int index = 0; index < times; ++index)
        all.insert(all.end(), calls.begin(), calls.end());
    return all;
}

Calls Join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The shell state and the recorded calls are shared by the whole process, so the fixture resets
// them for each test.
class AppControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetShellState() = ShellState();
        // A playing movie's stop, as the movie playback installs it.
        SetShellStopCurrentMovie([] { RecordingEntryPoints::Calls().push_back("StopCurrentMovie"); });
        // The defaults of the tests here. The rate is read while the engine starts, so a test that
        // wants another one has to set it before Start().
        RecordingEntryPoints::targetFrameRate = 30;
        RecordingEntryPoints::requestedOrientation = 5;
        // Throws away whatever an earlier test left in the record.
        Taken();
    }
    void TearDown() override
    {
        GetShellState() = ShellState();
        SetShellStopCurrentMovie(nullptr);
    }

    // Swapping with an empty list empties the record, so an expectation sees only the calls made
    // since the last Taken().
    static Calls Taken()
    {
        Calls calls;
        calls.swap(RecordingEntryPoints::Calls());
        return calls;
    }

    // Launch, activate and the turn that starts the engine.
    void Start()
    {
        // The order matters: the activation only asks for the engine start, and the turn carries
        // it out. The calls of all three are dropped at the end, so a test begins with an empty
        // record.
        host.Launch();
        host.Activate();
        host.Turn();
        Taken();
    }

    // Declared before the host, which is built with a reference to it. Members are destroyed in
    // reverse order, so the controller also outlives the host.
    CorvaAppController controller;
    FakeAppHost host{controller};
};
} // namespace

TEST_F(AppControllerTest, LaunchActivateTurnAndFiveVsyncs)
{
    ::testing::internal::CaptureStdout();
    host.Launch();
    EXPECT_EQ(Taken(), Calls{"EngineInitNoGraphics"});
    host.Activate();
    // The engine start waits for a later turn of the run loop.
    EXPECT_EQ(Taken(), Calls{});
    host.Turn();
    // One frame runs within the start itself, and only then is the target rate asked for.
    EXPECT_EQ(Taken(), Join({{"EngineInitGraphics", "EngineLoadFirstScene"}, kTick, {"EngineTargetFrameRate"}}));
    EXPECT_TRUE(GetShellState().applicationReady);
    // Target 30: every second refresh of the 60 Hz display ticks.
    host.VSync(5);
    // Five refreshes at an interval of 2 make two ticks, with one refresh left over.
    EXPECT_EQ(Taken(), Repeat(kTick, 2));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "-> applicationDidFinishLaunching()\n-> applicationDidBecomeActive()\n");
}

TEST_F(AppControllerTest, TwoActivationsBeforeTheTurnStartTheEngineOnce)
{
    host.Launch();
    host.Activate();
    host.Activate();
    Taken();
    host.Turn();
    // A second turn, so that a start queued by the second activation would run and be counted.
    host.Turn();
    const Calls calls = Taken();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "EngineInitGraphics"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "EngineLoadFirstScene"), 1);
}

TEST_F(AppControllerTest, ResignWhileStartedPausesRunsOneFrameAndSkipsTicks)
{
    Start();
    host.Resign();
    // The order is the point: the pause comes first, then the movie's stop and the resign frame,
    // and a full set of tick calls still runs after the pause.
    EXPECT_EQ(Taken(), Join({{"SetEnginePaused(true)", "StopCurrentMovie", "EngineRunFrameOnResign"}, kTick}));
    EXPECT_TRUE(GetShellState().didResignActive);
    host.VSync(10);
    // At an interval of 2 these ten refreshes would have made five ticks.
    EXPECT_EQ(Taken(), Calls{});
    host.Activate();
    EXPECT_EQ(Taken(), Calls{"SetEnginePaused(false)"});
    EXPECT_FALSE(GetShellState().didResignActive);
    // Two refreshes are one tick at the target of 30.
    host.VSync(2);
    EXPECT_EQ(Taken(), kTick);
    // An activation without an earlier resign leaves the pause state alone.
    host.Activate();
    EXPECT_EQ(Taken(), Calls{});
}

TEST_F(AppControllerTest, ResignBeforeTheStartOnlySetsTheFlag)
{
    host.Launch();
    Taken();
    host.Resign();
    EXPECT_EQ(Taken(), Calls{});
    EXPECT_TRUE(GetShellState().didResignActive);
    // The engine was never paused, so the flag is cleared without a SetEnginePaused(false). No
    // turn follows, so an engine start could not show up in the list either.
    host.Activate();
    EXPECT_FALSE(GetShellState().didResignActive);
    EXPECT_EQ(Taken(), Calls{});
}

TEST_F(AppControllerTest, TerminateShutsDownAndBackgroundAndForegroundOnlyLog)
{
    Start();
    ::testing::internal::CaptureStdout();
    host.Background();
    host.Foreground();
    EXPECT_EQ(Taken(), Calls{});
    host.Terminate();
    EXPECT_EQ(Taken(), Calls{"EngineShutdown"});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "-> applicationDidEnterBackground()\n-> applicationWillEnterForeground()\n-> applicationWillTerminate()\n");
}

TEST_F(AppControllerTest, TheContentOrientationIsTheGameViewsWhileTheDelegateExists)
{
    Start();
    EXPECT_EQ(ShellGetContentOrientation(), GameViewContentOrientation());
    Application* shared = GetSharedApplication();
    SetSharedApplication(nullptr);
    // Without a shared application there is no delegate to ask, and the answer falls back to 0.
    EXPECT_EQ(ShellGetContentOrientation(), 0);
    SetSharedApplication(shared);
}

TEST(DisplayLinkIntervalTest, IntervalsAtCreationAndAfterAChange)
{
    // Pairs of target rate and expected interval. The interval is 60 divided by the rate, rounded
    // down: 25 gives 2.4 and so 2, 31 gives 1.9 and so 1.
    const int creation[][2] = {{60, 1}, {59, 1}, {31, 1}, {30, 2}, {25, 2}, {20, 3}, {15, 4}, {10, 6}, {1, 60}};
    for (const auto& c : creation)
        EXPECT_EQ(DisplayLinkIntervalAtCreation(c[0]), c[1]) << c[0];
    // A change follows the same division, 7 giving 8.57 and so 8, but it also has to cope with
    // rates that have no useful quotient: 0, -1 and 120 all end at the smallest interval, 1.
    const int change[][2] = {{45, 1}, {-1, 1}, {0, 1}, {20, 3}, {120, 1}, {7, 8}, {60, 1}};
    for (const auto& c : change)
        EXPECT_EQ(DisplayLinkIntervalForChange(c[0]), c[1]) << c[0];
}

TEST_F(AppControllerTest, TargetTwentyGivesTwentyTicksInSixtyRefreshesAndAChangeAppliesAtOnce)
{
    RecordingEntryPoints::targetFrameRate = 20;
    Start();
    ASSERT_NE(controller.displayLink(), nullptr);
    EXPECT_EQ(controller.displayLink()->GetFrameInterval(), 3);
    host.VSync(60);
    // 60 / 20 is an interval of 3, and 60 refreshes / 3 are 20 ticks.
    EXPECT_EQ(Taken(), Repeat(kTick, 20));
    // No turn of the run loop comes between the change and the refreshes, so the new interval of 1
    // has to be in force at once: four refreshes, four ticks.
    controller.callbackFramerateChange(-1);
    EXPECT_EQ(controller.displayLink()->GetFrameInterval(), 1);
    host.VSync(4);
    EXPECT_EQ(Taken(), Repeat(kTick, 4));
}

TEST_F(AppControllerTest, NotificationsPostedByTheDelegate)
{
    std::vector<Notification> seen;
    NotificationCenter& center = GetDefaultNotificationCenter();
    // Both observers write to the local list by reference, so they have to be removed before the
    // test returns; the center lives on after it.
    const int urlToken = center.AddObserver(kCorvaOnOpenURL, nullptr, [&](const Notification& n) { seen.push_back(n); });
    const int localToken =
        center.AddObserver(kCorvaDidReceiveLocalNotification, nullptr, [&](const Notification& n) { seen.push_back(n); });

    host.OpenURL("corva://level/3");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sender, &controller);
    // The map stands in parentheses because the preprocessor would take a comma between braces for
    // the next macro argument.
    EXPECT_EQ(seen[0].userInfo.values, (std::map<std::string, std::string>{{"url", "corva://level/3"}}));
    seen.clear();
    host.OpenURL("corva://x", "org.example.mail", "note");
    ASSERT_EQ(seen.size(), 1u);
    // The two further arguments add one entry each to the url.
    EXPECT_EQ(seen[0].userInfo.values.size(), 3u);
    EXPECT_EQ(seen[0].userInfo.values.at("sourceApplication"), "org.example.mail");
    seen.clear();

    // A launch from a local notification hands it to the engine without posting it.
    const int notification = 42;
    LaunchOptions options;
    // Handed over as a bare pointer. The test later compares the address, not the number behind
    // it.
    options.localNotification = &notification;
    host.Launch(options);
    EXPECT_TRUE(seen.empty());
    // The engine gets the notification before its own first initialisation call.
    EXPECT_EQ(Taken(), (Calls{"EngineOnLocalNotification", "EngineInitNoGraphics"}));
    // Received while running: posted with the object, then handed to the engine.
    host.GetApplication().ReceiveLocalNotification(&notification);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].userInfo.object, &notification);
    EXPECT_EQ(Taken(), Calls{"EngineOnLocalNotification"});
    center.RemoveObserver(urlToken);
    center.RemoveObserver(localToken);
}
