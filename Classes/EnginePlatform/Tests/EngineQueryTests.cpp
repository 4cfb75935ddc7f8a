// The entry points' answers from the player and quality settings and the player state, and the
// hooks they install into the player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/SystemInformation.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Classes/EnginePlatform/EngineSurfaceEntries.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Player/Screenshot/ScreenshotWriter.h"
#include "Runtime/Player/Startup/PlayerShell.h"
#include "Runtime/Player/Startup/PlayerState.h"

namespace
{
// Calls the engine's entry points as the shell would and checks the answers against managers and
// screen state that the test sets up. Managers are made from their slot's class ID and put in the
// global slots, where the entry points find them. Screen state, slots and target frame rate are
// shared by the whole process, so the fixture starts each test with a new screen manager and
// clears up afterwards. A test that changes other shared state, such as the loop services, the
// device description or the preference store, restores it itself.
class EngineQueryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        GameObjectTesting::EnsureEngineInitialized();
        // The Make functions and several tests look up classIDs by slot, so this table has to be
        // built before the first test.
        BuildGlobalManagerClassIDs();
    }
    void SetUp() override
    {
        ResetIOSScreenState();
        InitScreenManager();
    }
    void TearDown() override
    {
        // Just these two slots are emptied here; a test that fills another one must empty it
        // itself. A slot still null, because the test made no such manager, is skipped.
        for (int slot : {int(kPlayerSettingsSlot), int(kQualitySettingsSlot)})
        {
            if (GameManager* manager = GetGlobalManager(slot))
            {
                // The slot is cleared before the object is destroyed, so no global lookup can
                // return a dead manager.
                SetGlobalManager(slot, nullptr);
                DestroySingleObject(manager);
            }
        }
        ReleaseScreenManager();
        ResetIOSScreenState();
        // The frame-rate test ends with 120 set, which would otherwise carry over into later
        // tests.
        SetTargetFrameRate(-1);
    }
    // The returned reference is valid until TearDown destroys the object in the slot. Call it once
    // per test, since TearDown only finds the manager that is in the slot at that time.
    static PlayerSettings& MakePlayerSettings()
    {
        GameManager* manager = CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[kPlayerSettingsSlot]);
        SetGlobalManager(kPlayerSettingsSlot, manager);
        return *static_cast<PlayerSettings*>(manager);
    }
    static QualitySettings& MakeQualitySettings()
    {
        GameManager* manager = CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[kQualitySettingsSlot]);
        SetGlobalManager(kQualitySettingsSlot, manager);
        return *static_cast<QualitySettings*>(manager);
    }
};
} // namespace

TEST_F(EngineQueryTest, TargetFrameRateForTheDisplayLink)
{
    // Zero and negative values fall back to 30, and values above 60 are cut to 60, so 59 stays 59
    // while 61 becomes 60.
    const int cases[][2] = {{-1, 30}, {0, 30}, {1, 1}, {30, 30}, {59, 59}, {60, 60}, {61, 60}, {120, 60}};
    for (const auto& c : cases)
    {
        SetTargetFrameRate(c[0]);
        EXPECT_EQ(EngineTargetFrameRate(), c[1]) << c[0];
    }
}

TEST_F(EngineQueryTest, RenderingApiFollowsTargetGlesGraphics)
{
    PlayerSettings& settings = MakePlayerSettings();
    struct Case
    {
        int target;
        bool api3;
    };
    // Of the negative targets only -1 allows version 3 here; -3 refuses it, as do 0 and 1. Version
    // 2 is expected for every target, versions 1 and 4 for none.
    const Case cases[] = {{-1, true}, {0, false}, {1, false}, {2, true}, {5, true}, {-3, false}};
    for (const Case& c : cases)
    {
        settings.targetGlesGraphics = c.target;
        EXPECT_TRUE(EngineSupportsRenderingApi(2)) << c.target;
        EXPECT_EQ(EngineSupportsRenderingApi(3), c.api3) << c.target;
        EXPECT_FALSE(EngineSupportsRenderingApi(1)) << c.target;
        EXPECT_FALSE(EngineSupportsRenderingApi(4)) << c.target;
    }
}

TEST_F(EngineQueryTest, AntiAliasingClampedToFourAndZeroWithoutQualitySettings)
{
    // This has to come before MakeQualitySettings, because it checks the answer while the slot is
    // empty.
    EXPECT_EQ(EngineAntiAliasingSamples(), 0);
    QualitySettings& quality = MakeQualitySettings();
    quality.ResetToDefaults();
    const int cases[][2] = {{8, 4}, {4, 4}, {2, 2}, {0, 0}, {-3, 0}};
    for (const auto& c : cases)
    {
        // GetCurrent returns a const reference, so the cast is what lets the test change the live
        // quality level in place. 8 is then cut to 4, and -3 is raised to 0.
        const_cast<QualitySetting&>(quality.GetCurrent()).antiAliasing = c[0];
        EXPECT_EQ(EngineAntiAliasingSamples(), c[1]) << c[0];
    }
}

TEST_F(EngineQueryTest, InitialOrientationFromDefaultScreenOrientation)
{
    PlayerSettings& settings = MakePlayerSettings();
    // 0..3 are portrait, upside down, landscape right, landscape left; 4 auto-rotation.
    const int cases[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {7, 0}, {-1, 0}};
    for (const auto& c : cases)
    {
        // Each row gets new screen state and a new manager. Otherwise the 5 requested by the
        // auto-rotation row could still be there when the rows for 7 and -1 expect 0, meaning
        // nothing requested.
        ResetIOSScreenState();
        ReleaseScreenManager();
        InitScreenManager();
        settings.defaultScreenOrientation = c[0];
        // The setting must be written before this call. The mapping is not simply plus one: the
        // settings list landscape right before landscape left, so 2 becomes 4 and 3 stays 3.
        RequestInitialOrientation(GetScreenManager());
        EXPECT_EQ(EngineRequestedOrientation(), c[1]) << c[0];
    }
}

TEST_F(EngineQueryTest, AllowedOrientationsFromThePlayerSettings)
{
    PlayerSettings& settings = MakePlayerSettings();
    settings.allowedAutorotateToPortrait = true;
    settings.allowedAutorotateToPortraitUpsideDown = false;
    settings.allowedAutorotateToLandscapeRight = true;
    settings.allowedAutorotateToLandscapeLeft = false;
    // The flags are set first because this call takes them over from the player settings into the
    // screen manager.
    GetScreenManager().InitializeAllowedOrientations();
    // Landscape right is bit 8, landscape left bit 4.
    EXPECT_TRUE(EngineOrientationEnabled(1));
    EXPECT_FALSE(EngineOrientationEnabled(2));
    EXPECT_FALSE(EngineOrientationEnabled(4));
    // One landscape side is allowed and the other is not, so mixing up bits 4 and 8 would fail the
    // test.
    EXPECT_TRUE(EngineOrientationEnabled(8));
}

TEST_F(EngineQueryTest, SizesReportedToAndReadFromTheShell)
{
    CoreTesting::LogCapture capture;
    EngineUpdateSurfaceSize(640, 960, 1);
    unsigned width = 0, height = 0;
    EngineSystemSize(&width, &height);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 960u);
    // The rendering size is separate from the surface size reported above, so the shell can render
    // at 320x480 on a 640x960 surface.
    EngineSetRenderingSize(320, 480);
    EngineRenderingSize(&width, &height);
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(height, 480u);

    // Orientation 1 is portrait. A request for 300x200 is logged as given, but the rendering size
    // then comes back turned to 200x300 to fit the portrait screen.
    GetScreenManager().RequestOrientation(1);
    EngineRequestResolution(300, 200);
    EXPECT_EQ(capture.Count("Requesting Resolution: 300x200"), 1);
    EngineRenderingSize(&width, &height);
    EXPECT_EQ(width, 200u);
    EXPECT_EQ(height, 300u);
}

TEST_F(EngineQueryTest, HooksRouteTheCursorFlagAndScreenRequestsToTheScreenManager)
{
    // This is a copy, while the reference taken below is the live table; the copy is written back
    // at the end.
    PlayerLoopServices saved = GetPlayerLoopServices();
    InstallEnginePlatformHooks();
    PlayerLoopServices& services = GetPlayerLoopServices();
    ASSERT_NE(services.screenSetMouseInsideWindow, nullptr);
    services.screenSetMouseInsideWindow(true);
    EXPECT_TRUE(GetScreenManager().GetCursorInsideWindow());
    services.screenSetMouseInsideWindow(false);
    EXPECT_FALSE(GetScreenManager().GetCursorInsideWindow());

    ASSERT_NE(services.screenApplyPendingChanges, nullptr);
    // Nothing has been requested yet, so there is nothing to apply. After the request one call
    // returns true and uses it up, and the next returns false again.
    EXPECT_FALSE(services.screenApplyPendingChanges());
    EngineRequestResolution(320, 480);
    EXPECT_TRUE(services.screenApplyPendingChanges());
    EXPECT_FALSE(services.screenApplyPendingChanges());
    EXPECT_NE(services.deliverDeferredScriptNotifications, nullptr);
    // Scene content is unloaded only after the last screenshot file was written.
    EXPECT_EQ(services.screenshotWriterWait, &WaitForScreenshotWriter);
    GetPlayerLoopServices() = saved;
    // The player shell is set apart from the services table, so writing the table back does not
    // cover it.
    SetPlayerShell(nullptr);
}

TEST_F(EngineQueryTest, ThePresentStepSeesAScriptsScreenshotRequest)
{
    EXPECT_EQ(EngineIsScreenshotPending(), 0);
    // The call only records a request; the picture is taken later, by EngineCaptureScreenshot.
    CaptureScreenshot("present.png", 0);
    EXPECT_EQ(EngineIsScreenshotPending(), 1);
    // No render manager answers with its rectangle here: the capture fails, and the request ends.
    CoreTesting::LogCapture log;
    EngineCaptureScreenshot();
    EXPECT_EQ(EngineIsScreenshotPending(), 0);
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 1);
}

// The body runs in the death test's child process, so neither the redirected output nor the exit
// touches the other tests. The pattern is anchored at both ends, so any further output fails the
// test.
TEST_F(EngineQueryTest, GraphicsStartFailsWithItsOwnLineAndStatusOne)
{
    // The console line goes to standard output; the death test reads standard error.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            EngineInitGraphics();
        },
        ::testing::ExitedWithCode(1), "^   gfx device intialization failed\n$");
}

namespace
{
// These two hooks write to standard error, which the death test matches, so the order of the lines
// proves the order of the calls.
void WriteFrameStep()
{
    fputs("frame step\n", stderr);
}
void WriteCleanup()
{
    fputs("clean-up ran\n", stderr);
}
} // namespace

// The quit is requested before the frame, yet the frame step must still run, then the clean-up,
// then an exit with status 0. If EngineRunFrame returned instead, the extra line and status 3
// would both fail the match. Managers and hooks are set in the child process only, so nothing is
// restored.
TEST_F(EngineQueryTest, AQuitRequestedBeforeAFrameEndsTheProcessWithStatusZeroAfterThatFrameAndTheCleanUp)
{
    EXPECT_EXIT(
        {
            MakePlayerSettings();
            GameManager* input = CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[kInputManagerSlot]);
            SetGlobalManager(kInputManagerSlot, input);
            static_cast<InputManager*>(input)->QuitApplication();
            PlayerLoopServices& services = GetPlayerLoopServices();
            services.deliverDeferredScriptNotifications = &WriteFrameStep;
            services.cleanupScripting = &WriteCleanup;
            EngineRunFrame();
            fputs("returned from the frame\n", stderr);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "^frame step\nclean-up ran\n$");
}

namespace
{
// The hook is a plain function pointer and cannot capture a local, so the count is kept in a
// global that the test resets.
int g_FrameSteps = 0;
void CountFrameStep()
{
    ++g_FrameSteps;
}
} // namespace

TEST_F(EngineQueryTest, WhilePausedAFrameRequestRunsNoPlayerLoopFrame)
{
    MakePlayerSettings();
    // Pausing needs the build settings of a started player.
    GameManager* build = CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[kBuildSettingsSlot]);
    SetGlobalManager(kBuildSettingsSlot, build);
    PlayerLoopServices& services = GetPlayerLoopServices();
    const PlayerLoopServices saved = services;
    services.deliverDeferredScriptNotifications = &CountFrameStep;
    g_FrameSteps = 0;
    // A frame before pausing shows that the hook does count, which gives the unchanged 1 after the
    // pause its meaning.
    EngineRunFrame();
    EXPECT_EQ(g_FrameSteps, 1);
    SetEnginePaused(true);
    ASSERT_NE(IsPlayerPaused(), 0);
    EngineRunFrame();
    EngineProcessInput();
    EXPECT_EQ(g_FrameSteps, 1) << "a frame ran while paused";
    SetEnginePaused(false);
    EngineRunFrame();
    EXPECT_EQ(g_FrameSteps, 2);
    services = saved;
    // TearDown does not cover the build settings slot, so it is emptied and its object destroyed
    // here.
    SetGlobalManager(kBuildSettingsSlot, nullptr);
    DestroySingleObject(build);
}

TEST_F(EngineQueryTest, TargetRenderingResolutionFromThePlayerSettingAndTheDescribedModel)
{
    const DeviceDescription saved = GetDeviceDescription();
    DeviceDescription description = saved;
    description.hardwareModel = "iPhone3,1"; // generation 8
    SetDeviceDescription(description);
    PlayerSettings& settings = MakePlayerSettings();
    // The display is 640x960 throughout. Setting 3 on generation 8 takes six tenths, 384x576;
    // setting 4 takes eight tenths, 512x768; 99 leaves the size alone.
    const int cases[][3] = {{3, 384, 576}, {4, 512, 768}, {5, 320, 480}, {99, 640, 960}};
    for (const auto& c : cases)
    {
        settings.targetResolution = c[0];
        int width = 0, height = 0;
        GetTargetRenderingResolution(640, 960, width, height);
        EXPECT_EQ(width, c[1]) << c[0];
        EXPECT_EQ(height, c[2]) << c[0];
    }
    SetDeviceDescription(saved);
}

TEST_F(EngineQueryTest, MachineAnswersAndVersionRange)
{
    // /proc/meminfo's total, read here on its own.
    std::ifstream meminfo("/proc/meminfo");
    std::string name, unit;
    long kilobytes = 0;
    // The line is read before its name is compared, so when the loop stops at MemTotal, kilobytes
    // already holds that line's value.
    while (meminfo >> name >> kilobytes >> unit && name != "MemTotal:")
    {
    }
    EXPECT_EQ(GetPhysicalMemorySize(), int(kilobytes / 1024));

    const DeviceDescription saved = GetDeviceDescription();
    DeviceDescription description = saved;
    description.systemVersion = "6.1.3";
    SetDeviceDescription(description);
    // The lower bound belongs to the range and the upper does not: 6.1.3 is within 6.1.3 to 6.2
    // but not within 5.0 to 6.1.3.
    EXPECT_TRUE(IsOSVersionInRange("6.0", "7.0"));
    EXPECT_TRUE(IsOSVersionInRange("6.1.3", "6.2"));
    EXPECT_FALSE(IsOSVersionInRange("6.1.4", "8.0"));
    EXPECT_FALSE(IsOSVersionInRange("5.0", "6.1.3"));
    // Parts are compared as numbers: 10 is greater than 2, so 4.10 lies after 4.2, although as
    // text it would sort before it.
    description.systemVersion = "4.10";
    SetDeviceDescription(description);
    EXPECT_TRUE(IsOSVersionInRange("4.2", "5.0"));
    SetDeviceDescription(saved);

    // The idle timer is reflected in the screen manager's sleep timeout: -1 when off, 15 when on.
    SetIdleTimerEnabled(false);
    EXPECT_FALSE(IsIdleTimerEnabled());
    EXPECT_EQ(GetScreenManager().GetSleepTimeout(), -1);
    SetIdleTimerEnabled(true);
    EXPECT_EQ(GetScreenManager().GetSleepTimeout(), 15);
}

TEST_F(EngineQueryTest, PausingAndResumingWriteThePreferencesOut)
{
    // A store that holds nothing and only counts Sync calls, so the counts below come from pausing
    // and resuming alone.
    struct SyncCounter final : PreferenceStore
    {
        bool Get(const std::string&, PreferenceValue&) const override { return false; }
        bool Set(const std::string&, const PreferenceValue&) override { return true; }
        bool HasKey(const std::string&) const override { return false; }
        void DeleteKey(const std::string&) override {}
        std::vector<std::string> ListKeys() const override { return {}; }
        void Sync() override { ++syncs; }
        int syncs = 0;
    } store;
    PlayerPrefs::SetStore(&store);
    SetEnginePaused(true);
    EXPECT_EQ(store.syncs, 1);
    SetEnginePaused(false);
    EXPECT_EQ(store.syncs, 2);
    // The store is a local of this test, so the preferences must let go of it before it goes out
    // of scope.
    PlayerPrefs::SetStore(nullptr);
}
