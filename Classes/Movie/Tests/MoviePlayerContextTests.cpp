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
#include "Classes/Movie/CorvaVideoViewController.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/UI/CorvaView.h"
#include "Classes/UI/CorvaViewController.h"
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
// One log for the player, the controller hooks and the game view, so that a test can check the
// order of calls across all of them.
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
        // std::to_string writes a float with six decimals, so a red of 1 is logged as 1.000000.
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
    // Held by value: the player lives exactly as long as its controller, and its address must not
    // be used once the context has dropped that controller.
    ScriptedPlayer player;
};

class ScriptedFactory final : public MoviePlayerFactory
{
public:
    MoviePlayerController* MakeMoviePlayerController(const std::string& url) override
    {
        Calls().push_back("make " + url);
        // The caller takes ownership. The context deletes the controller when it finishes, after
        // which this pointer is good for a null check and nothing more.
        last = new ScriptedController();
        return last;
    }
    const char* GetLastError() const override { return ""; }
    ScriptedController* last = nullptr;
};

bool g_StatusBarHiddenSetting = true;
bool g_HasWindow = true;

// Not owned, and not cleared by Dismiss. It is valid while the context that presented it still
// holds the controller.
MoviePlayerController* g_Presented = nullptr;

void Present(MoviePlayerController* controller)
{
    g_Presented = controller;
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
    // Answering false stands for an application without a window; the frame is left untouched
    // then.
    if (!g_HasWindow)
        return false;
    frame[0] = 0, frame[1] = 0, frame[2] = 320, frame[3] = 480;
    return true;
}

using CoreTesting::StdoutCapture;

// Gives each test a running engine, an empty call log and OS 6.0 behaviour. The movie environment
// is process-wide, so a test installs its own and TearDown puts the defaults back.
class MovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSVersionFlags flags;
        // The context observes audio route changes only with this flag set, and the
        // cancel-on-touch test posts one.
        flags.atLeast6_0 = true;
        SetOSVersionFlags(flags);
        // The player's pause needs its build settings.
        static BuildSettings* settings = new BuildSettings(kMemBaseObject, kCreateDeferRegistration);
        // The settings are made once and left in place, so later tests in the same process find
        // them loaded.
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
        // The installed environment points at the fixture's factory, notification centre and run
        // loop. It is replaced here, before those members are destroyed.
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

    // These outlive the contexts, which are locals of the test bodies: a context's destructor
    // still removes its observers from the notification centre.
    ScriptedFactory factory;
    NotificationCenter notifications;
    RunLoop runLoop;
};
} // namespace

TEST_F(MovieTest, WithoutMovieSupportTheContextEndsOnTheNextTurnAndTheEngineRunsAgain)
{
    // With the factory left null, the platform's stand-by without movie support is used; the run
    // loop is set so that the test decides when the start happens.
    MovieEnvironment environment;
    environment.runLoop = &runLoop;
    SetMovieEnvironment(environment);
    MoviePlayerContext context;
    context.InitAndPlay("file:///movie.mp4", Red(), 1, 2, true);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), &context);
    // The engine's pause for a movie reads as 2 here, and a running player as 0.
    EXPECT_EQ(IsPlayerPaused(), 2);

    // Capturing begins after InitAndPlay, which prints nothing itself: the message belongs to the
    // deferred start.
    StdoutCapture output;
    runLoop.RunTurn(1.0);
    EXPECT_EQ(output.Take(), "[actuallyStartTheMovie]Error: no movie support\n");
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    EXPECT_EQ(IsPlayerPaused(), 0);
    // Cancel-on-touch was asked for, but the failed start returns before it reaches the view.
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
    // The player is fully set up before it is presented. The style 3 and scaling 1 are the third
    // and fourth arguments of InitAndPlay, handed on unchanged.
    const std::vector<std::string> started = {"make file:///intro.mp4", "color 1.000000 0.000000 0.000000 1.000000",
                                              "style 3", "scaling 1", "present"};
    EXPECT_EQ(Calls(), started);
    EXPECT_EQ(context.GetAuxView(), nullptr);
    EXPECT_EQ(IsPlayerPaused(), 2);
    MoviePlayer* player = context.GetMoviePlayer();
    ASSERT_NE(player, nullptr);

    // Another player's notification is not this movie's.
    ScriptedPlayer other;
    // The observer was added for the movie's own player, so a post from another sender does not
    // reach it.
    notifications.Post(kMoviePlayerDidExitFullscreenNotification, &other);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());

    Calls().clear();
    // SetUp leaves the setting at true. Changing it to false proves that the value is read when
    // playback ends and passed to the hook.
    g_StatusBarHiddenSetting = false;
    notifications.Post(kMoviePlayerDidExitFullscreenNotification, player);
    // The status bar comes last because Finish has completed by then. A Stop would leave that
    // entry out.
    const std::vector<std::string> finished = {"pause", "stop", "dismiss", "status bar hidden no"};
    EXPECT_EQ(Calls(), finished);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    // The engine waits for the movie's view to go.
    EXPECT_EQ(IsPlayerPaused(), 2);
    // Called directly, as the scripted Dismiss records the call but has no view that could
    // disappear.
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
    // The frame comes from FirstWindowFrame: elements 2 and 3 are its width 320 and height 480.
    EXPECT_FLOAT_EQ(cancel->Frame()[2], 320.0f);
    EXPECT_FLOAT_EQ(cancel->Frame()[3], 480.0f);
    EXPECT_TRUE(cancel->InWindow());

    // A route change paused the platform's player: it plays again.
    Calls().clear();
    // The route observer was registered without a sender, so a post with none reaches it.
    notifications.Post(kAudioRouteChangeNotification, nullptr);
    EXPECT_EQ(Calls(), std::vector<std::string>{"play"});

    Calls().clear();
    // The view is destroyed inside this call, so from here on the test asks the context and leaves
    // the pointer alone.
    cancel->TouchesEnded();
    EXPECT_EQ(context.GetAuxView(), nullptr);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    // No status bar entry follows: a touch goes through Stop, which does not restore the bar.
    const std::vector<std::string> stopped = {"pause", "stop", "dismiss"};
    EXPECT_EQ(Calls(), stopped);
}

TEST_F(MovieTest, AStopBeforeTheStartShowsNothingAndTheEngineRunsAgain)
{
    UseScriptedPlayer();
    MoviePlayerContext context;
    context.InitAndPlay("file:///b.mp4", ColorRGBAf(), 0, 0, false);
    EXPECT_EQ(IsPlayerPaused(), 2);
    // Reaches this context through the function that InitAndPlay installed in the shell. No
    // controller exists yet, so Finish resumes the engine itself.
    ShellStopCurrentMovie();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(IsPlayerPaused(), 0);
    // The queued start still runs on this turn, finds that its context is no longer the current
    // one and returns before calling the factory.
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
        // Drops the entries from the start, so the log below holds just what the destructor
        // causes.
        Calls().clear();
    }
    const std::vector<std::string> finished = {"pause", "stop", "dismiss"};
    EXPECT_EQ(Calls(), finished);
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    // The context is already destroyed. This must find no current context, or it would call into a
    // dead object.
    ShellStopCurrentMovie();
}

namespace
{
// Points at a local of the test below, which sets it back to null before that view goes.
CorvaView* g_GameView = nullptr;
// Returns void pointer because the shell hands its view out untyped; the controller casts it back
// to CorvaView.
void* GameView()
{
    return g_GameView;
}
void RecordRebuild()
{
    Calls().push_back("rebuild");
}
} // namespace

// The presented controller is the shell's: it answers rotations with the shell's standard answers,
// turns the game view when the platform turns it, and its view going resumes the engine.
TEST_F(MovieTest, ThePresentedControllerTurnsTheGameViewAndItsViewGoingResumesTheEngine)
{
    UseScriptedPlayer();
    CorvaView view(320, 480, 1);
    g_GameView = &view;
    ShellViewOperations operations;
    operations.corvaView = &GameView;
    operations.recreateGLESSurface = &RecordRebuild;
    SetShellViewOperations(&operations);

    MoviePlayerContext context;
    context.InitAndPlay("file:///intro.mp4", Red(), 0, 0, false);
    runLoop.RunTurn(1.0);
    // The cast gives null if the context presents the factory's controller itself instead of the
    // wrapper around it.
    auto* presented = dynamic_cast<CorvaVideoViewController*>(g_Presented);
    ASSERT_NE(presented, nullptr) << "the shell's controller is presented";
    ASSERT_EQ(presented, context.GetMovieController());
    EXPECT_EQ(presented->GetMoviePlayer(), factory.last->GetMoviePlayer()) << "it plays the platform's player";

    // Initialize ran during the deferred start above, so the slots are filled by now.
    const CorvaViewControllerBase& answers = CorvaVideoViewController::RotationAnswers();
    EXPECT_EQ(answers.supportedInterfaceOrientations, &SupportedInterfaceOrientationsImpl);
    EXPECT_EQ(answers.shouldAutorotate, &ShouldAutorotateImpl);
    EXPECT_EQ(answers.shouldAutorotateToInterfaceOrientation, nullptr) << "OS 6.0 on: not asked per orientation";
    EXPECT_EQ(answers.prefersStatusBarHidden, nullptr) << "the movie keeps the platform's status bar";

    // Interface orientation 3 (landscape left) is the engine's 3; the turn reaches the game view,
    // and after it the laid-out view rebuilds for its new size.
    Calls().clear();
    presented->WillRotateToInterfaceOrientation(3, 0.3);
    EXPECT_EQ(view.ContentOrientation(), 3);
    // The test plays the platform's part and swaps 320 by 480 for 480 by 320 between the two
    // callbacks, so that the layout in the second one meets a new size.
    view.SetBounds(480, 320);
    presented->DidRotateFromInterfaceOrientation(1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"rebuild"});

    // This deletes the presented controller, so the pointer to it is not used again.
    context.Stop();
    EXPECT_EQ(IsPlayerPaused(), 2) << "paused until the controller's view has gone";
    // A controller without a platform one is enough here, because the disappearance is handled by
    // a static function that needs neither player nor context.
    CorvaVideoViewController gone(nullptr);
    gone.ViewDidDisappear(true);
    EXPECT_EQ(IsPlayerPaused(), 0);
    // The operations and the view are locals, so the shell is taken off them before the test
    // returns.
    SetShellViewOperations(nullptr);
    g_GameView = nullptr;
}
