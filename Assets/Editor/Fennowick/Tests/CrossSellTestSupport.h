/*
 * Runs the process-wide CrossSellManager against recorders and a local HTTP server. The suite
 * starts the server once over a scratch folder; before each test SetUp resets the g_ variables,
 * hands the fixture's members to the globals and clears the manager. The environment's functions
 * read the g_ variables, so a test changes its surroundings by assigning to them. A test typically
 * serves files, triggers the manager, pumps the client until a condition holds, then checks the
 * recorders or the server's requests. TearDown takes the members out of the globals again before
 * they are destroyed.
 */
#pragma once
// The cross-promotion's test world: a 480 x 320 landscape phone (changeable), the configuration's
// cross-promotion settings, a fake clock, social client, analytics and URL opener, an HTTP client
// pumped by the test, the test HTTP server on 127.0.0.1 serving files the test writes, and the
// process's one manager put back to its first state before each test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Assets/Editor/Fennowick/AnimatedButton.h"
#include "Assets/Editor/Fennowick/CrossSellEnvironment.h"
#include "Assets/Editor/Fennowick/CrossSellManager.h"
#include "Assets/Editor/Fennowick/CrossSellSoundPlayer.h"
#include "Assets/Editor/Fennowick/LikeWebView.h"
#include "Assets/Editor/Fennowick/ProductData.h"
#include "Assets/Editor/Fennowick/ProductListViewController.h"
#include "Assets/Editor/NativeBridges/Tests/ConsoleLines.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Platform/Analytics/RecordingAnalytics.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Http/HttpConnection.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Platform/Social/FakeSocialClient.h"
#include "Platform/UrlOpener/RecordingUrlOpener.h"
#include "Platform/UrlOpener/UrlOpener.h"
#include "Platform/WebView/WebView.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Player/Startup/PlayerState.h"

namespace CrossSellTesting
{
// Time stands still unless a test assigns a new value; SetUp puts this one back.
inline double g_Now = 1.0e9;
inline float g_WindowWidth = 480.0f, g_WindowHeight = 320.0f;
inline bool g_HasWindow = true;
inline int g_Orientation = 3;
// Every call's value in order, so a test can check the sequence as well as the last state.
inline std::vector<bool> g_Indicator;
inline bool g_CanOpenApp = false;
// Only its address matters: it stands for the root controller and is never read.
inline int g_RootController = 0;

inline double Now()
{
    return g_Now;
}
// The size is written even when there is no window; only the return value tells the two cases
// apart.
inline bool WindowSize(float& width, float& height)
{
    width = g_WindowWidth;
    height = g_WindowHeight;
    return g_HasWindow;
}
inline int Orientation()
{
    return g_Orientation;
}
inline void Indicator(bool visible)
{
    g_Indicator.push_back(visible);
}
// Off when nothing has been recorded, otherwise the last call decides: true, false means off.
inline bool IndicatorOn()
{
    return !g_Indicator.empty() && g_Indicator.back();
}
// Says yes to the social network's application when told to.
inline bool CanOpen(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || (g_CanOpenApp && url.rfind("fb://", 0) == 0);
}
inline void* Root()
{
    return &g_RootController;
}

// Keeps the loads, scripts and reload count for the test to compare; the other calls do nothing,
// and no page is ever really loaded.
class RecordingWebView final : public WebView
{
public:
    void SetFrame(const WebViewFrame&) override {}
    void LoadURL(const std::string& url) override { loads.push_back(url); }
    void LoadHTMLString(const std::string&) override {}
    void SetShown(bool) override {}
    void Reload() override { ++reloads; }
    void EvaluateScript(const std::string& script) override { scripts.push_back(script); }
    std::vector<std::string> loads;
    std::vector<std::string> scripts;
    int reloads = 0;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

class CrossSellTest : public ::testing::Test
{
protected:
    // One server serves the whole suite, so files written by an earlier test stay in the folder
    // until they are overwritten. A file s_Folder/feed1.json is requested as /files/feed1.json.
    static void SetUpTestSuite()
    {
        const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
        s_Folder = std::string(scratch ? scratch : "/tmp") + "/crosssell-files";
        std::filesystem::create_directories(s_Folder);
        LocalHttpServer::Options options;
        options.filesFolder = s_Folder;
        options.lifetimeSeconds = 600;
        s_Server = new LocalHttpServer(options);
    }
    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
    }

    void SetUp() override
    {
        // A failed assertion here ends SetUp and googletest skips the test's body, but TearDown
        // still runs.
        ASSERT_TRUE(s_Server->IsRunning());
        // Created once and never deleted, because the global slot keeps pointing to it after the
        // test. Settings that are already loaded are left in place.
        static BuildSettings* settings = new BuildSettings(kMemBaseObject, kCreateDeferRegistration);
        if (!GetBuildSettingsIfLoaded())
            SetGlobalManager(kBuildSettingsSlot, settings);
        SetPlayerPause(0);
        g_Now = 1.0e9;
        g_WindowWidth = 480.0f, g_WindowHeight = 320.0f;
        g_HasWindow = true;
        g_Orientation = 3;
        g_Indicator.clear();
        g_CanOpenApp = false;
        UsePhone(320.0f, 480.0f, 0);
        // Preferences outlast a single test, so a tap stored by an earlier one would otherwise
        // still count here.
        PlayerPrefs::DeleteKey(CrossSellManager::kDateOfLastTapKey);

        ApplicationInfo info;
        // ServeIndex lists this same identifier, which is how the manager's application finds its
        // own entry in feed 1; the two must change together.
        info.bundleIdentifier = "com.maker.arcade";
        SetApplicationInfo(info);
        CrossPromotionRecord record;
        record.feedAddress = s_Server->URL("/files/feed1.json");
        record.socialSiteAddress = "https://social.example";
        record.socialLoginHost = "login.social.example";
        record.makerPageAddress = "https://social.example/maker";
        record.makerPageID = "123456";
        SetCrossPromotionRecord(record);

        // The environment, the opener and the shell operations get plain addresses of this
        // fixture's members, valid only until the fixture is destroyed; TearDown has to replace
        // each of them.
        CrossSellEnvironment environment;
        environment.http = &client;
        environment.analytics = &analytics;
        environment.social = &social;
        environment.now = &Now;
        environment.keyWindowSize = &WindowSize;
        environment.statusBarOrientation = &Orientation;
        environment.setNetworkActivityIndicatorVisible = &Indicator;
        environment.canOpenURL = &CanOpen;
        SetCrossSellEnvironment(environment);
        SetUrlOpener(&opener);
        operations.rootViewController = &Root;
        SetShellViewOperations(&operations);

        CrossSellManager& manager = Manager();
        // The manager outlives the fixture, so its web view borrows this test's recorder and
        // TearDown detaches it.
        manager.fbLikeButtonWebView->SetBackend(&webView);
        ResetManager(manager);
        s_Server->MarkLog();
    }
    void TearDown() override
    {
        // Comes first, while the client and the recorders are still attached, so that a running
        // feed request is cancelled before its surroundings go.
        ResetManager(Manager());
        Manager().fbLikeButtonWebView->SetBackend(nullptr);
        SetShellViewOperations(nullptr);
        SetUrlOpener(nullptr);
        SetCrossSellEnvironment(CrossSellEnvironment());
        SetPlayerPause(0);
    }

    static CrossSellManager& Manager() { return CrossSellManager::sharedManager(); }

    // Runs at both ends of a test, so it must work on a manager that is already clear, including
    // one without a connection.
    static void ResetManager(CrossSellManager& manager)
    {
        // Cancelled before it is dropped and before the data it was loading is cleared.
        if (manager.productListURLConnection)
            manager.productListURLConnection->Cancel();
        manager.productListURLConnection.reset();
        manager.productListData.clear();
        manager.productData.clear();
        manager.productCategories.clear();
        manager.productListFeed.clear();
        manager.gettingAppList = false;
        manager.overlayButton->RemoveFromSuperview();
        manager.overlayButton->SetHidden(true);
        manager.currentButtonCorner = 4;
        manager.fbLikeButtonWebView->RemoveFromSuperview();
        manager.fbLikeButtonWebView->hidden = true;
        manager.currentFBButtonCorner = 4;
        manager.productListViewController->Dismiss();
        // Downloads of an earlier test's rows would hold their index paths.
        manager.productListViewController->viewDidLoad();
    }

    // Sets only the device's own screen, given upright (320 x 480 in SetUp); the window's size
    // comes separately from g_WindowWidth and g_WindowHeight.
    static void UsePhone(float width, float height, int idiom)
    {
        DeviceDescription device;
        device.screenWidth = width;
        device.screenHeight = height;
        device.interfaceIdiom = idiom;
        SetDeviceDescription(device);
    }

    // Pumps the client until the condition holds or ten seconds pass.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0)
    {
        // Measured on the real steady clock, not g_Now, so the timeout works while the test's time
        // stands still.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            // Transfers advance before the condition is checked, so a result that arrives in this
            // round ends the loop without another wait.
            client.Pump();
            if (done())
                return true;
            client.Wait(10);
        }
        // One last check after the deadline. With zero seconds nothing is pumped and this alone
        // decides.
        return done();
    }
    // Until no transfer is left on the client.
    bool PumpUntilIdle() { return PumpUntil([this] { return client.GetActiveCount() == 0; }); }

    static std::string Url(const std::string& path) { return s_Server->URL(path); }
    static void Serve(const std::string& name, const std::string& bytes) { WriteFile(s_Folder + "/" + name, bytes); }
    // Feed 1 naming this application's feed 2.
    static void ServeIndex(const std::string& feed2Path)
    {
        // For "/files/feed2.json" the index maps com.maker.arcade to that file's full URL. The
        // com.other.app entry comes first, so taking simply the first entry would fetch the wrong
        // feed.
        Serve("feed1.json", R"({"com.other.app": ")" + Url("/files/other.json") + R"(", "com.maker.arcade": ")" +
                                Url(feed2Path) + "\"}");
    }
    // Counts exact path matches, repeats included, so a test can tell one download from two; 0
    // when the path was never requested.
    static int RequestsFor(const std::string& path)
    {
        int count = 0;
        for (const auto& request : s_Server->ReadRequests())
            count += request["path"].get<std::string>() == path ? 1 : 0;
        return count;
    }

    inline static LocalHttpServer* s_Server = nullptr;
    inline static std::string s_Folder;
    // googletest builds a new fixture for each test, so the client and the recorders start out
    // empty, unlike the static server and folder above.
    HttpClient client;
    RecordingAnalytics analytics;
    FakeSocialClient social;
    RecordingUrlOpener opener;
    RecordingWebView webView;
    ShellViewOperations operations;
};
} // namespace CrossSellTesting
