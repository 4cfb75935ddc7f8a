// The full-screen movie context: with this platform's "no movie support" it ends on its own and
// the engine runs again; through a scripted movie player, the order of start, notifications,
// cancel-on-touch and teardown.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/StdoutCapture.h"
#include "Classes/Movie/CancelMovieView.h"
#include "Classes/Movie/MovieEnvironment.h"
#include "Classes/Movie/MoviePlayerContext.h"
#include "Classes/OSVersionFlags.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/Media/MoviePlayer.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Player/Startup/PlayerState.h"

namespace
{
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

class ScriptedPlayer final : public MoviePlayer
{
public:
    void SetBackgroundColor(float r, float g, float b, float a) override
    {
        Calls().push_back("color " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " " +
                          std::to_string(a));
    }
    void SetControlStyle(int style) override { Calls().push_back("style " + std::to_string(style)); }
    void SetScalingMode(int mode) override { Calls().push_back("scaling " + std::to_string(mode)); }
    void Play() override { Calls().push_back("play"); }
    void Pause() override { Calls().push_back("pause"); }
    void Stop() override { Calls().push_back("stop"); }
};

class ScriptedController final : public MoviePlayerController
{
public:
    MoviePlayer* GetMoviePlayer() override { return &player; }
    ScriptedPlayer player;
};

class ScriptedFactory final : public MoviePlayerFactory
{
public:
    MoviePlayerController* MakeMoviePlayerController(const std::string& url) override
    {
        Calls().push_back("make " + url);
        last = new ScriptedController();
        return last;
    }
    const char* GetLastError() const override { return ""; }
    ScriptedController* last = nullptr;
};

bool g_StatusBarHiddenSetting = true;
bool g_HasWindow = true;

void Present(MoviePlayerController*)
{
    Calls().push_back("present");
}
void Dismiss(MoviePlayerController*)
{
    Calls().push_back("dismiss");
}
void SetStatusBarHidden(bool hidden)
{
    Calls().push_back(std::string("status bar hidden ") + (hidden ? "yes" : "no"));
}
bool StatusBarHiddenSetting()
{
    return g_StatusBarHiddenSetting;
}
bool FirstWindowFrame(float frame[4])
{
    if (!g_HasWindow)
        return false;
    frame[0] = 0, frame[1] = 0, frame[2] = 320, frame[3] = 480;
    return true;
}

using CoreTesting::StdoutCapture;

class MovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSVersionFlags flags;
        flags.atLeast6_0 = true;
        SetOSVersionFlags(flags);
        // The player's pause needs its build settings.
        static BuildSettings* settings = new BuildSettings(kMemBaseObject, kCreateDeferRegistration);
        if (!GetBuildSettingsIfLoaded())
            SetGlobalManager(kBuildSettingsSlot, settings);
        ASSERT_NE(GetBuildSettingsIfLoaded(), nullptr);
        SetPlayerPause(0);
        Calls().clear();
        g_StatusBarHiddenSetting = true;
        g_HasWindow = true;
    }
    void TearDown() override
    {
        SetMovieEnvironment(MovieEnvironment());
        SetPlayerPause(0);
    }
    void UseScriptedPlayer()
    {
        MovieEnvironment environment;
        environment.factory = &factory;
        environment.notifications = &notifications;
        environment.runLoop = &runLoop;
        environment.presentController = &Present;
        environment.dismissController = &Dismiss;
        environment.setStatusBarHidden = &SetStatusBarHidden;
        environment.statusBarHiddenSetting = &StatusBarHiddenSetting;
        environment.firstWindowFrame = &FirstWindowFrame;
        SetMovieEnvironment(environment);
    }
    ColorRGBAf Red() const
    {
        ColorRGBAf color;
        color.r = 1.0f;
        return color;
    }

    ScriptedFactory factory;
    NotificationCenter notifications;
    RunLoop runLoop;
};
} // namespace

TEST_F(MovieTest, WithoutMovieSupportTheContextEndsOnTheNextTurnAndTheEngineRunsAgain)
{
    MovieEnvironment environment;
    environment.runLoop = &runLoop;
    SetMovieEnvironment(environment);
    MoviePlayerContext context;
    context.InitAndPlay("file:///movie.mp4", Red(), 1, 2, true);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), &context);
    EXPECT_EQ(IsPlayerPaused(), 2);

    StdoutCapture output;
    runLoop.RunTurn(1.0);
    EXPECT_EQ(output.Take(), "[actuallyStartTheMovie]Error: no movie support\n");
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    EXPECT_EQ(IsPlayerPaused(), 0);
    EXPECT_EQ(context.GetAuxView(), nullptr);

    // Nothing is playing: stopping the current movie does nothing.
    ShellStopCurrentMovie();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(IsPlayerPaused(), 0);
}

TEST_F(MovieTest, LeavingFullScreenEndsThePlaybackLikeItsEndAndRestoresTheStatusBar)
{
    UseScriptedPlayer();
    MoviePlayerContext context;
    context.InitAndPlay("file:///intro.mp4", Red(), 3, 1, false);
    // Deferred: the caller returns before anything is made.
    EXPECT_TRUE(Calls().empty());
    runLoop.RunTurn(1.0);
    const std::vector<std::string> started = {"make file:///intro.mp4", "color 1.000000 0.000000 0.000000 1.000000",
                                              "style 3", "scaling 1", "present"};
    EXPECT_EQ(Calls(), started);
    EXPECT_EQ(context.GetAuxView(), nullptr);
    EXPECT_EQ(IsPlayerPaused(), 2);
    MoviePlayer* player = context.GetMoviePlayer();
    ASSERT_NE(player, nullptr);

    // Another player's notification is not this movie's.
    ScriptedPlayer other;
    notifications.Post(kMoviePlayerDidExitFullscreenNotification, &other);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());

    Calls().clear();
    g_StatusBarHiddenSetting = false;
    notifications.Post(kMoviePlayerDidExitFullscreenNotification, player);
    const std::vector<std::string> finished = {"pause", "stop", "dismiss", "status bar hidden no"};
    EXPECT_EQ(Calls(), finished);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    // The engine waits for the movie's view to go.
    EXPECT_EQ(IsPlayerPaused(), 2);
    MoviePlayerContext::MovieViewDidDisappear();
    EXPECT_EQ(IsPlayerPaused(), 0);

    // No longer observed: a late notification changes nothing.
    Calls().clear();
    notifications.Post(kMoviePlayerPlaybackDidFinishNotification, player);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MovieTest, WithCancelOnTouchATouchAnywhereStopsTheMovie)
{
    UseScriptedPlayer();
    MoviePlayerContext context;
    context.InitAndPlay("file:///a.mp4", ColorRGBAf(), 0, 0, true);
    runLoop.RunTurn(1.0);
    CancelMovieView* cancel = context.GetAuxView();
    ASSERT_NE(cancel, nullptr);
    EXPECT_FLOAT_EQ(cancel->Frame()[2], 320.0f);
    EXPECT_FLOAT_EQ(cancel->Frame()[3], 480.0f);
    EXPECT_TRUE(cancel->InWindow());

    // A route change paused the platform's player: it plays again.
    Calls().clear();
    notifications.Post(kAudioRouteChangeNotification, nullptr);
    EXPECT_EQ(Calls(), std::vector<std::string>{"play"});

    Calls().clear();
    cancel->TouchesEnded();
    EXPECT_EQ(context.GetAuxView(), nullptr);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    const std::vector<std::string> stopped = {"pause", "stop", "dismiss"};
    EXPECT_EQ(Calls(), stopped);
}

TEST_F(MovieTest, AStopBeforeTheStartShowsNothingAndTheEngineRunsAgain)
{
    UseScriptedPlayer();
    MoviePlayerContext context;
    context.InitAndPlay("file:///b.mp4", ColorRGBAf(), 0, 0, false);
    EXPECT_EQ(IsPlayerPaused(), 2);
    ShellStopCurrentMovie();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(IsPlayerPaused(), 0);
    runLoop.RunTurn(1.0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(factory.last, nullptr);
}

TEST_F(MovieTest, AContextGoneWhilePlayingTearsItselfDown)
{
    UseScriptedPlayer();
    {
        MoviePlayerContext context;
        context.InitAndPlay("file:///c.mp4", ColorRGBAf(), 0, 0, false);
        runLoop.RunTurn(1.0);
        Calls().clear();
    }
    const std::vector<std::string> finished = {"pause", "stop", "dismiss"};
    EXPECT_EQ(Calls(), finished);
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    ShellStopCurrentMovie();
}
