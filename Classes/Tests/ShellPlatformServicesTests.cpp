// The services the running application installs at launch, on a fake host: the keyboard's host
// over the game view and the application's run loop and status bar, the ad and movie environments
// (no ad network, no movie support, the application's loop and notification centre), and the local
// game service with the configuration record's player, its store in the Library folder and the
// bundle's achievement descriptions; a store that is not one leaves the service unavailable.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/Ads/AdEnvironment.h"
#include "Classes/CorvaAppController.h"
#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/Movie/MovieEnvironment.h"
#include "Classes/Movie/MoviePlayerContext.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellKeyboardHost.h"
#include "Classes/ShellPlatformServices.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/UI/CorvaView.h"
#include "Platform/AppHost/FakeAppHost.h"
#include "Platform/AppHost/QuietApplicationDelegate.h"
#include "Platform/GameService/GameService.h"
#include "Platform/GameService/LocalGameService.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Logging/Tests/StdoutCapture.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Player/Startup/PlayerState.h"

namespace
{
// Rebuilds the folder from nothing on each call, so a store left by an earlier run is not read by
// this one. The path depends on the name and CORVA_TEST_SCRATCH alone, with /tmp taken when the
// variable is unset or empty, so "launch" gives /tmp/platform-services-launch. Tests therefore
// need names that differ. The path goes to the shell between single quotes and must hold none
// itself.
std::string ScratchFolder(const char* name)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const std::string folder = std::string(scratch && *scratch ? scratch : "/tmp") + "/platform-services-" + name;
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/Library' '" + folder + "/Bundle'").c_str());
    return folder;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The view operations are plain function pointers and cannot carry the fixture, so what they read
// and record lives at file scope. SetUp empties the record; TearDown resets the view and the
// window flag.
std::vector<int> g_Oriented;
CorvaView* g_GameView = nullptr;
bool g_HasWindow = false;
void* GameView()
{
    return g_GameView;
}
void* MainWindow()
{
    // The flag's own address serves as the window: a non-null pointer with no window object behind
    // it.
    return g_HasWindow ? &g_HasWindow : nullptr;
}
int LaidOutOrientation()
{
    // Without a game view the orientation is 0; with one it is whatever the view was last turned
    // to.
    return g_GameView ? g_GameView->ContentOrientation() : 0;
}
void Orient(int orientation)
{
    g_Oriented.push_back(orientation);
}

// Claims a single message and keeps what it hears in order, repeats included, so a comparison with
// {3} also shows that the call came once.
struct OrientationListener : RenderPluginDelegate
{
    bool Answers(RenderPluginMessage message) const override
    {
        return message == RenderPluginMessage::kOnOrientationChange;
    }
    void onOrientationChange(int orientation) override { heard.push_back(orientation); }
    std::vector<int> heard;
};

// A delegate that starts nothing, so that only the launch's notification does something.
struct QuietDelegate final : QuietApplicationDelegate
{
    QuietDelegate() : QuietApplicationDelegate(30) {}
};

class ShellPlatformServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The player's pause needs its build settings.
        static BuildSettings* settings = new BuildSettings(kMemBaseObject, kCreateDeferRegistration);
        // Another test in the process may have filled the slot already, and then that object
        // stays. The static one is made once and not deleted, so the slot holds a live object from
        // one test to the next.
        if (!GetBuildSettingsIfLoaded())
            SetGlobalManager(kBuildSettingsSlot, settings);
        // The pause belongs to the process, not to the fixture, so it is reset here and again in
        // TearDown, in case a test stops halfway through a movie.
        SetPlayerPause(0);
        g_Oriented.clear();
        operations.corvaView = &GameView;
        operations.mainWindow = &MainWindow;
        operations.gameViewContentOrientation = &LaidOutOrientation;
        operations.orientCorva = &Orient;
        // Hands over the address of a fixture member, which is why TearDown must put null back
        // before the fixture is destroyed.
        SetShellViewOperations(&operations);
    }
    void TearDown() override
    {
        SetShellViewOperations(nullptr);
        g_GameView = nullptr;
        g_HasWindow = false;
        SetPlayerPause(0);
    }
    // The achievement path is relative to the bundle folder: the launch test writes its file at
    // Bundle/Data/achievements.json. The player's ID is also the key the exit test uses to find
    // its rows in the store.
    ShellPlatformServiceSettings Settings(const std::string& folder) const
    {
        ShellPlatformServiceSettings settings;
        settings.bundleFolder = folder + "/Bundle";
        settings.libraryFolder = folder + "/Library";
        settings.gameService.playerAlias = "Ana";
        settings.gameService.playerID = "P:17";
        settings.gameService.achievementDescriptions = "Data/achievements.json";
        return settings;
    }

    ShellViewOperations operations;
    CorvaAppController controller;
    // Has to be declared after the controller it is built from. Members are destroyed in reverse
    // order, so the host goes before its delegate.
    FakeAppHost host{controller};
};
} // namespace

TEST_F(ShellPlatformServicesTest, TheKeyboardsHostIsTheGameViewTheRunLoopAndTheStatusBarOfTheApplication)
{
    ShellPlatformServices services(host.GetApplication(), Settings(ScratchFolder("keyboard")));
    ShellKeyboardHost& keyboardHost = services.GetKeyboardHost();
    EXPECT_FALSE(keyboardHost.HasGameView()) << "no view hierarchy yet";
    EXPECT_EQ(keyboardHost.GameViewHeight(), 0.0f);
    CorvaView view(414, 736, 3);
    // The services were made while there was no view, and the same host object now finds one. It
    // has to look the view up on each call instead of keeping what it saw when it was made.
    g_GameView = &view;
    EXPECT_TRUE(keyboardHost.HasGameView());
    EXPECT_EQ(keyboardHost.GameViewHeight(), 736.0f) << "points";

    // Two objects used for their addresses alone, as identities of subviews.
    const int field = 0, toolbar = 0;
    keyboardHost.AddToGameView(&field);
    keyboardHost.AddToGameView(&toolbar);
    // A second add of the same subview must not make a second entry. After field, toolbar, field
    // and the removal of the toolbar one field is left, where a plain append would leave two.
    keyboardHost.AddToGameView(&field);
    keyboardHost.RemoveFromGameView(&toolbar);
    EXPECT_EQ(keyboardHost.GameViewSubviews(), std::vector<const void*>{&field});

    EXPECT_EQ(keyboardHost.StatusBarHeight(), 20.0f);
    host.GetApplication().SetStatusBarHidden(true);
    EXPECT_EQ(keyboardHost.StatusBarHeight(), 0.0f);

    int ran = 0;
    // The block refers to a local by reference, so the turn that runs it has to come before the
    // test returns.
    keyboardHost.QueueOnMainRunLoop([&ran] { ++ran; });
    EXPECT_EQ(ran, 0) << "a later turn";
    host.Turn();
    EXPECT_EQ(ran, 1);
}

TEST_F(ShellPlatformServicesTest, AdsAndMoviesRunOnTheApplicationWithoutAnAdNetworkOrMovieSupport)
{
    {
        // The inner block bounds the life of the services, because the checks after it look at
        // what their destructor takes back out of the shared environments.
        ShellPlatformServices services(host.GetApplication(), Settings(ScratchFolder("media")));
        const AdEnvironment& ads = GetAdEnvironment();
        ASSERT_NE(ads.network, nullptr) << "this platform's network, which loads nothing";
        EXPECT_EQ(ads.notifications, &host.GetApplication().GetNotificationCenter());
        host.GetApplication().SetStatusBarOrientation(4);
        EXPECT_EQ(ads.statusBarOrientation(), 4);
        CorvaView view(320, 480, 2);
        // The view is turned to 3 while the status bar stands at 4, so the 3 expected in the later
        // checks can be traced to the view and not to the status bar.
        view.WillRotateTo(3);
        EXPECT_EQ(ads.contentOrientation(&view), 3);

        // After an ad's action the orientation comes from the root controller: the plug-ins hear it
        // and the game view is turned to it.
        g_GameView = &view;
        OrientationListener listener;
        controller.renderDelegate = &listener;
        ads.updateOrientationFromRootController();
        // The controller outlives the listener, which is a local of this block, so the pointer is
        // taken back at once.
        controller.renderDelegate = nullptr;
        EXPECT_EQ(listener.heard, std::vector<int>{3});
        EXPECT_EQ(g_Oriented, std::vector<int>{3});

        const MovieEnvironment& movies = GetMovieEnvironment();
        EXPECT_EQ(movies.runLoop, &host.GetApplication().GetRunLoop());
        // Filled with -1 so that a value left unwritten would show in the comparison. The view
        // made with 320, 480 and 2 gives {0, 0, 320, 480}: the third argument does not multiply
        // the size.
        float frame[4] = {-1, -1, -1, -1};
        EXPECT_FALSE(movies.firstWindowFrame(frame)) << "headless: no window";
        g_HasWindow = true;
        ASSERT_TRUE(movies.firstWindowFrame(frame));
        EXPECT_EQ(std::vector<float>(frame, frame + 4), (std::vector<float>{0, 0, 320, 480}));
        movies.setStatusBarHidden(true);
        EXPECT_TRUE(host.GetApplication().IsStatusBarHidden());

        // A movie started by the engine pauses it; on the application's next turn the platform makes no
        // player, so the context ends and the engine runs again.
        MoviePlayerContext context;
        context.InitAndPlay("file:///intro.mp4", ColorRGBAf(), 0, 0, false);
        EXPECT_EQ(IsPlayerPaused(), 2);
        // Starts after the movie was requested and covers the turn alone. The text is compared
        // whole, so any other output during that turn would fail the test.
        CoreTesting::StdoutCapture output;
        host.Turn();
        EXPECT_EQ(output.Take(), "[actuallyStartTheMovie]Error: no movie support\n");
        EXPECT_FALSE(MoviePlayerContext::IsPlaying());
        EXPECT_EQ(IsPlayerPaused(), 0);
    }
    EXPECT_EQ(GetAdEnvironment().statusBarOrientation, nullptr) << "taken back out";
    EXPECT_EQ(GetMovieEnvironment().runLoop, nullptr);
}

TEST_F(ShellPlatformServicesTest, TheGameServiceMadeAtLaunchHasTheRecordsPlayerAndTheBundlesDescriptions)
{
    const std::string folder = ScratchFolder("launch");
    // ScratchFolder makes Bundle but not Data, and opening an output stream makes no folders.
    std::system(("mkdir -p '" + folder + "/Bundle/Data'").c_str());
    WriteFile(folder + "/Bundle/Data/achievements.json",
              R"([{"identifier": "first.win", "title": "First win", "achievedDescription": "Won",
                   "unachievedDescription": "Win once", "hidden": false, "maximumPoints": 10}])");
    // This call only leaves the settings for later. The service comes into being inside Launch(),
    // which is why the pointer is still null on the next line.
    InstallShellPlatformServicesAtLaunch(Settings(folder));
    EXPECT_EQ(GetGameService(), nullptr) << "nothing before the launch";
    QuietDelegate quiet;
    FakeAppHost launched{quiet};
    launched.Launch();
    GameService* service = GetGameService();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->IsLoaded());
    EXPECT_EQ(service->LocalPlayerAlias(), "Ana");
    EXPECT_EQ(service->LocalPlayerID(), "P:17");
    EXPECT_TRUE(GetGameCenterSupport().available) << "OS 8.1 and an open store";
    EXPECT_TRUE(std::ifstream(folder + "/Library/" + kGameServiceStoreFileName).good());

    // Three states: -1 while no completion has run, 0 for a refusal and 1 for success. A bool
    // could not tell a late answer from a refusal.
    int authenticated = -1;
    service->AuthenticateLocalPlayer([&authenticated](bool ok) { authenticated = ok ? 1 : 0; });
    std::vector<std::string> titles;
    service->LoadAchievementDescriptions(
        [&titles](std::vector<GameServiceAchievementDescription> descriptions, const std::string&) {
            for (const auto& description : descriptions)
                titles.push_back(description.title);
        });
    EXPECT_EQ(authenticated, -1) << "completions come on a later turn";
    launched.Turn();
    EXPECT_EQ(authenticated, 1);
    EXPECT_EQ(titles, std::vector<std::string>{"First win"});
    EXPECT_EQ(GetMovieEnvironment().runLoop, &launched.GetApplication().GetRunLoop()) << "the rest came with it";
}

// The run's last reports, made on the frame before it ends and never answered, are in the store
// once the process has ended: the services made at launch finish their store's writes at exit.
TEST_F(ShellPlatformServicesTest, ScoresReportedJustBeforeTheRunEndsAreStoredWhenTheProcessHasEnded)
{
    constexpr int kReports = 200;
    // The threadsafe style starts the binary again and runs this test from its top in the child,
    // so the folder is emptied once more there, before the child's launch. The parent must not
    // empty it after the child has ended.
    const std::string folder = ScratchFolder("exit");
    // In a fresh process of its own, which the launch's services belong to until it ends.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child leaves through std::exit, which runs the exit handlers and static destructors that
    // the last writes depend on; _exit would skip them. Status 3 tells a service that did not load
    // from one that lost reports.
    EXPECT_EXIT(
        {
            InstallShellPlatformServicesAtLaunch(Settings(folder));
            QuietDelegate quiet;
            FakeAppHost launched{quiet};
            launched.Launch();
            GameService* service = GetGameService();
            if (!service || !service->IsLoaded())
                std::exit(3);
            for (int value = 1; value <= kReports; ++value)
                service->ReportScore("board", value, [](const std::string&) {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    sqlite3* database = nullptr;
    // Opened read-only, so a missing store fails here instead of being created empty.
    ASSERT_EQ(sqlite3_open_v2((folder + "/Library/" + kGameServiceStoreFileName).c_str(), &database,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    // The reports carry the values 1 to 200, so counting distinct values gives 200 only when each
    // one arrived; a row stored twice cannot hide a lost one.
    ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT COUNT(DISTINCT value) FROM scores WHERE player = 'P:17'", -1,
                                 &count, nullptr),
              SQLITE_OK);
    // An aggregate without grouping yields one row even over an empty table, so lost reports show
    // up as a low count below and not here.
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), kReports) << "every report is in the store";
    sqlite3_finalize(count);
    sqlite3_close(database);
}

TEST_F(ShellPlatformServicesTest, AStoreThatIsNotOneLeavesTheServiceUnavailableAndTheFileAsItIs)
{
    const std::string folder = ScratchFolder("corrupt");
    const std::string store = folder + "/Library/" + kGameServiceStoreFileName;
    const std::string bytes = "this is not a database, and it stays as it is";
    WriteFile(store, bytes);
    {
        // Must exist before the services do, since the message is written while they are being
        // made.
        CoreTesting::LogCapture log;
        ShellPlatformServices services(host.GetApplication(), Settings(folder));
        // A bad store still gives a service object, one that reports itself not loaded. The case
        // at the end of the test, with no Library folder, gives a null pointer instead, so callers
        // have both to handle.
        ASSERT_NE(services.GetGameService(), nullptr);
        EXPECT_FALSE(services.GetGameService()->IsLoaded());
        EXPECT_FALSE(GetGameCenterSupport().available);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(store), std::string::npos) << "the message names the file: " << log.Lines()[0];
    }
    // Read after the services are gone, so that closing the store is covered as well as opening
    // it.
    EXPECT_EQ(ReadFile(store), bytes);

    // Without a Library folder nothing can be stored: no service at all.
    ShellPlatformServiceSettings settings = Settings(folder);
    settings.libraryFolder.clear();
    CoreTesting::LogCapture log;
    ShellPlatformServices services(host.GetApplication(), settings);
    EXPECT_EQ(services.GetGameService(), nullptr);
    EXPECT_FALSE(GetGameCenterSupport().available);
}
