// Pause, quit, run-in-background and the target frame rate: the messages scripts get and what
// the shell is told.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Levels/Tests/LevelTestSupport.h"
#include "Runtime/Player/Startup/PlayerShell.h"
#include "Runtime/Player/Startup/PlayerState.h"

namespace
{
using GameObjectTesting::AddRecorder;
using GameObjectTesting::Events;
using GameObjectTesting::MakeGameObject;

// Records what the player tells the shell. Pause queries go to their own list, so the tests can
// compare calls exactly without the queries in between.
class RecordingShell final : public PlayerShell
{
public:
    void NotifyFramerateChange(int framesPerSecond) override { calls.push_back("fps:" + std::to_string(framesPerSecond)); }
    void SetCursorLock(bool locked) override { calls.push_back(std::string("lock:") + (locked ? "1" : "0")); }
    int PlatformPauseState(int state) override
    {
        pauseStates.push_back(state);
        // The condition groups as (state == 2 && refusePause): with refusePause set, 2 becomes 0,
        // while 0 passes through unchanged.
        return state == 2 && refusePause ? 0 : state;
    }
    std::vector<std::string> calls;
    std::vector<int> pauseStates;
    bool refusePause = false;
};

// The loop service is a bare function pointer without context, so the callback finds its recorder
// here. It is null outside a running test, when the callback must not be installed.
RecordingShell* g_Recording = nullptr;
void RecordMouseInside(bool inside)
{
    g_Recording->calls.push_back(std::string("inside:") + (inside ? "1" : "0"));
}

class PlayerStateTest : public LevelTesting::LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        SetPlayerShell(&shell);
        g_Recording = &shell;
        savedMouseInside = GetPlayerLoopServices().screenSetMouseInsideWindow;
        GetPlayerLoopServices().screenSetMouseInsideWindow = &RecordMouseInside;
        InstallManager(kPlayerSettingsSlot, PlayerSettings::ClassID);
        InstallManager(kInputManagerSlot, InputManager::ClassID);
        AddRecorder(MakeGameObject("listener"), "listener");
        // Cleared last, so that events from the setup itself do not count in a test's
        // expectations.
        Events().clear();
    }
    void TearDown() override
    {
        // The pause state is process-wide and would carry over into the next test. Resuming comes
        // first, while the recorder and the managers are still in place.
        SetPlayerPause(0);
        // The shell is a member of this fixture, so the global pointer must let go of it before
        // the fixture is destroyed.
        SetPlayerShell(nullptr);
        GetPlayerLoopServices().screenSetMouseInsideWindow = savedMouseInside;
        g_Recording = nullptr;
        LevelTest::TearDown();
    }
    RecordingShell shell;
    void (*savedMouseInside)(bool) = nullptr;
};

TEST_F(PlayerStateTest, PauseAndResumeTellScriptsOnceAndPausingReleasesTheScreenFlags)
{
    SetPlayerPause(2);
    SetPlayerPause(2);
    EXPECT_NE(IsPlayerPaused(), 0);
    // One pair for four calls: the repeated pause returns early, and resuming does not touch the
    // screen flags.
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"inside:0", "lock:0"}));
    SetPlayerPause(0);
    SetPlayerPause(0);
    EXPECT_EQ(IsPlayerPaused(), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"listener:pause:1", "listener:pause:0"}));
}

TEST_F(PlayerStateTest, ThePlatformHasItsSayOnEveryPauseStateBeforeItApplies)
{
    SetPlayerPause(2);
    SetPlayerPause(0);
    EXPECT_EQ(shell.pauseStates, (std::vector<int>{2, 0}));
    // What the platform answers is the state applied.
    shell.refusePause = true;
    // The refused 2 turns into 0, which is already the current state, so the event list below
    // gains no third entry.
    SetPlayerPause(2);
    EXPECT_EQ(IsPlayerPaused(), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"listener:pause:1", "listener:pause:0"}));
}

TEST_F(PlayerStateTest, PauseBeforeTheEngineHasBuildSettingsDoesNothing)
{
    // With this slot empty SetPlayerPause returns before it reaches audio, time or scripts.
    SetGlobalManager(kBuildSettingsSlot, nullptr);
    SetPlayerPause(2);
    EXPECT_EQ(IsPlayerPaused(), 0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(PlayerStateTest, AQuitCancelledInTheQuitHandlerStopsOnlyAQuitThatIsNotForced)
{
    LevelTesting::CancelQuitInHandler() = true;
    EXPECT_FALSE(PlayerRequestQuit(false));
    // Cancelled: running again, nothing torn down.
    EXPECT_FALSE(PlayerQuitAndCleanup(true, false));
    EXPECT_EQ(IsPlayerPaused(), 0);
    EXPECT_NE(GetPersistentManager(), nullptr);
    // Both refused quits asked the scripts, hence two events; the refusal comes before the screen
    // flags are released, so the shell heard nothing.
    EXPECT_EQ(Events(), (std::vector<std::string>{"listener:quit", "listener:quit"}));
    EXPECT_TRUE(shell.calls.empty());

    // The handler still cancels here, but force overrides it.
    EXPECT_TRUE(PlayerRequestQuit(true));
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"inside:0", "lock:0"}));
    LevelTesting::CancelQuitInHandler() = false;
    shell.calls.clear();
    EXPECT_TRUE(PlayerRequestQuit(false));
    EXPECT_TRUE(GetInputManager()->ShouldQuit());
}

TEST_F(PlayerStateTest, RunInBackgroundResumesAPausedPlayerAndTheFrameRateReachesTheShell)
{
    EXPECT_FALSE(GetRunInBackground());
    SetPlayerPause(2);
    // Drops the pause event, so that only the resume caused by the setting is left to compare.
    Events().clear();
    SetRunInBackground(true);
    EXPECT_TRUE(GetRunInBackground());
    EXPECT_EQ(IsPlayerPaused(), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"listener:pause:0"}));

    shell.calls.clear();
    // Holds only while no earlier test leaves another rate behind, as the value is process-wide.
    EXPECT_EQ(GetTargetFrameRate(), -1);
    SetTargetFrameRate(30);
    EXPECT_EQ(GetTargetFrameRate(), 30);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"fps:30"}));
    // Pairs of the rate set and the rate the shell gets. They cover both sides of each limit: 0
    // gives 30 but 1 stays 1, and 60 stays 60 but 61 gives 60.
    const int shellRates[][2] = {{-1, 30}, {0, 30}, {1, 1}, {45, 45}, {60, 60}, {61, 60}, {1000, 60}};
    for (const auto& rate : shellRates)
    {
        SetTargetFrameRate(rate[0]);
        EXPECT_EQ(GetTargetFrameRateForShell(), rate[1]) << rate[0];
    }
    // Puts the initial value back for whichever test runs next in this process.
    SetTargetFrameRate(-1);
}
} // namespace
