// The movie glue over a scripted movie player whose player posts its finish when the test says:
// the engine stays paused from the call to that post, then runs with the status bar hidden; each
// movie hears only its own player; with this platform's factory (no movies) the engine runs again in
// the same call and the reason is logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/Editor/NativeBridges/MovieGlue.h"
#include "Assets/Editor/NativeBridges/Tests/ConsoleLines.h"
#include "Classes/Movie/MovieEnvironment.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/Media/MoviePlayer.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Player/Startup/PlayerState.h"

// C linkage keeps the parameter list out of the symbol name, so this declaration has to be kept
// equal to the definition by hand.
extern "C" void _PlayMovie(const char* url);

namespace
{
// Every operation is empty, so a movie neither ends nor fails by itself. What counts is the
// object's address, which is the sender under which a finish is posted.
class PostingPlayer final : public MoviePlayer
{
public:
    void SetBackgroundColor(float, float, float, float) override {}
    void SetControlStyle(int) override {}
    void SetScalingMode(int) override {}
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
};

// The player is a member, so its address stays valid exactly as long as the controller does.
class PostingController final : public MoviePlayerController
{
public:
    MoviePlayer* GetMoviePlayer() override { return &player; }
    PostingPlayer player;
};

// Both lists grow by one entry per request, so index n in urls and in players is the same movie.
// Finish takes that index.
class PostingFactory final : public MoviePlayerFactory
{
public:
    MoviePlayerController* MakeMoviePlayerController(const std::string& url) override
    {
        urls.push_back(url);
        // The slot is added before the controller is allocated, so a failed growth of the vector
        // cannot leave a controller without an owner.
        players.push_back(nullptr);
        PostingController* controller = new PostingController();
        players.back() = &controller->player;
        // The factory keeps the player's address but not the controller. The tests use that
        // address as a sender key and never call through it.
        return controller;
    }
    const char* GetLastError() const override { return ""; }
    std::vector<std::string> urls;
    std::vector<MoviePlayer*> players;
};

// The hooks are free functions that cannot reach the fixture, so they record here. SetUp clears
// the list, and a test clears it again before a stretch it compares by itself.
std::vector<std::string> g_Calls;
bool g_StatusBarHidden = false;

void Present(MoviePlayerController*)
{
    // The pause state is read at the moment of presenting, so the recorded text shows whether the
    // engine was paused before the movie appeared.
    g_Calls.push_back("present paused=" + std::to_string(IsPlayerPaused()));
}
void Dismiss(MoviePlayerController*)
{
    g_Calls.push_back("dismiss");
}
void SetStatusBarHidden(bool hidden)
{
    g_StatusBarHidden = hidden;
    g_Calls.push_back(std::string("status bar hidden ") + (hidden ? "yes" : "no"));
}

class MovieGlueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The player's pause needs its build settings.
        static BuildSettings* settings = new BuildSettings(kMemBaseObject, kCreateDeferRegistration);
        // The static object is built once and shared by all tests of the fixture. Filling the slot
        // only when it is empty leaves settings installed earlier in place.
        if (!GetBuildSettingsIfLoaded())
            SetGlobalManager(kBuildSettingsSlot, settings);
        SetPlayerPause(0);
        g_Calls.clear();
        g_StatusBarHidden = false;
        MovieEnvironment environment;
        environment.factory = &factory;
        environment.notifications = &notifications;
        environment.runLoop = &runLoop;
        environment.presentController = &Present;
        environment.dismissController = &Dismiss;
        environment.setStatusBarHidden = &SetStatusBarHidden;
        SetMovieEnvironment(environment);
    }
    void TearDown() override
    {
        // The installed environment points at members of this fixture, so it has to be replaced
        // before they are destroyed.
        SetMovieEnvironment(MovieEnvironment());
        SetPlayerPause(0);
    }
    // movie is the index of the request, counted from 0. The tests read the pause state straight
    // after this call with no run loop turn between, so the observer has to run inside Post.
    void Finish(int movie, const char* reason)
    {
        NotificationUserInfo info;
        info.values["reason"] = reason;
        notifications.Post(kMoviePlayerPlaybackDidFinishNotification, factory.players[movie], info);
    }
    PostingFactory factory;
    NotificationCenter notifications;
    RunLoop runLoop;
};
} // namespace

TEST_F(MovieGlueTest, TheEngineIsPausedUntilThePlayerFinishesForAnyReason)
{
    for (const char* reason : {"ended", "user exited", "error"})
    {
        SCOPED_TRACE(reason);
        g_Calls.clear();
        g_StatusBarHidden = false;
        _PlayMovie("file:///bundle/Data/Raw/intro.mp4");
        EXPECT_EQ(factory.urls.back(), "file:///bundle/Data/Raw/intro.mp4");
        EXPECT_EQ(IsPlayerPaused(), 2);
        // A turn of the loop with no finish posted must not end the pause.
        runLoop.RunTurn(1.0);
        EXPECT_EQ(IsPlayerPaused(), 2);
        EXPECT_EQ(CountMoviesPlaying(), 1);
        // The fixture lives through all three passes, so players keeps growing: the current movie
        // is index 0, then 1, then 2.
        Finish(int(factory.players.size()) - 1, reason);
        EXPECT_EQ(IsPlayerPaused(), 0);
        EXPECT_TRUE(g_StatusBarHidden);
        // Comparing the whole list fixes the order as well: pause before presenting, and the
        // status bar hidden before the dismissal.
        EXPECT_EQ(g_Calls, (std::vector<std::string>{"present paused=2", "status bar hidden yes", "dismiss"}));
        EXPECT_EQ(CountMoviesPlaying(), 0);
        runLoop.RunTurn(2.0);
    }
}

TEST_F(MovieGlueTest, EachMovieHearsOnlyItsOwnPlayerAndOnlyOnce)
{
    _PlayMovie("http://127.0.0.1/first.mp4");
    Finish(0, "ended");
    ASSERT_EQ(IsPlayerPaused(), 0);
    _PlayMovie("http://127.0.0.1/second.mp4");
    // Drops the second movie's own "present" entry, so anything found below comes from a finish
    // that should have been ignored.
    g_Calls.clear();
    // The first player reporting again, after its movie: the observation went with it.
    Finish(0, "ended");
    EXPECT_EQ(IsPlayerPaused(), 2);
    EXPECT_TRUE(g_Calls.empty());
    // Another sender's finish is not this movie's either.
    int stranger = 0;
    // The address of a local variable is a sender that matches no player, while the notification
    // name is the right one.
    notifications.Post(kMoviePlayerPlaybackDidFinishNotification, &stranger);
    EXPECT_EQ(IsPlayerPaused(), 2);
    Finish(1, "ended");
    EXPECT_EQ(IsPlayerPaused(), 0);
    // A second report of the same player finds nobody.
    g_Calls.clear();
    // The pause is set by hand because the finish above ended it. An observer still registered
    // would bring it back to 0 and be noticed.
    SetPlayerPause(2);
    Finish(1, "ended");
    EXPECT_EQ(IsPlayerPaused(), 2);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(MovieGlueTest, WithoutMovieSupportTheEngineRunsAgainInTheSameCallAndTheReasonIsLogged)
{
    // Replaces the environment from SetUp, so the fixture's factory is out of play for this test.
    SetMovieEnvironment(MovieEnvironment());
    ConsoleLines log;
    _PlayMovie("file:///bundle/intro.mp4");
    EXPECT_EQ(IsPlayerPaused(), 0);
    EXPECT_EQ(CountMoviesPlaying(), 0);
    EXPECT_TRUE(log.Contains("no movie support")) << ::testing::PrintToString(log.Get());
    EXPECT_TRUE(log.Contains("file:///bundle/intro.mp4"));
}

TEST_F(MovieGlueTest, ANullAddressStartsNothing)
{
    ConsoleLines log;
    _PlayMovie(nullptr);
    EXPECT_EQ(IsPlayerPaused(), 0);
    // The fixture's factory is installed here, so the empty list shows that a null address is
    // turned away before a controller is requested.
    EXPECT_TRUE(factory.urls.empty());
    EXPECT_TRUE(log.Contains("_PlayMovie: the movie's address is null"));
}
