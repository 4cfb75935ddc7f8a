// The ad-space natives hand each call unchanged to the installed service and turn its reports into
// native messages to the manager's object; without an installed service every fetch fails at once
// and nothing is ever available.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/Editor/NativeBridges/AdSpacesBridge.h"
#include "Assets/Editor/NativeBridges/Tests/QueuedMessages.h"
#include "Platform/Ads/FakeAdSpaces.h"
#include "Platform/Ads/NoAdSpaces.h"

extern "C" {
// These have C linkage, so the linker matches them by name alone: a parameter changed in the
// bridge must be changed here by hand.
void _adSpacesInitialize(int enableTestAds);
void _adSpacesSetUserCookies(const char* cookiesJson);
void _adSpacesClearUserCookies();
void _adSpacesSetKeywords(const char* keywordsJson);
void _adSpacesClearKeywords();
void _adSpacesFetchAdForSpace(const char* space, int size);
int _adSpacesIsAdAvailableForSpace(const char* space, int size);
void _adSpacesFetchAndDisplayAdForSpace(const char* space, int size);
void _adSpacesDisplayAdForSpace(const char* space, int size);
void _adSpacesRemoveAdFromSpace(const char* space);
}

namespace
{
// Installs a fake for one test's scope. The destructor's body runs before the fake member is
// destroyed, so the bridge has let go of its address by then.
struct InstalledFake
{
    InstalledFake()
    {
        SetBridgeAdSpaceService(&fake);
        // Drops messages left by earlier tests, which would otherwise show up in this test's exact
        // comparison.
        TakeQueuedMessages();
    }
    ~InstalledFake() { SetBridgeAdSpaceService(nullptr); }
    FakeAdSpaces fake;
};
} // namespace

TEST(AdSpacesEntryPoints, CallsReachTheServiceUnchangedWithNullTextsEmpty)
{
    InstalledFake installed;
    _adSpacesInitialize(1);
    _adSpacesSetUserCookies("{\"age\":\"30\"}");
    _adSpacesClearUserCookies();
    _adSpacesSetKeywords("[\"arcade\"]");
    _adSpacesClearKeywords();
    _adSpacesFetchAdForSpace("menu", 3);
    // A negative size has to arrive as it is, neither clamped nor refused.
    _adSpacesFetchAndDisplayAdForSpace("pause", -7);
    // The null space arrives as an empty text, which is why the expected line has two spaces:
    // \"display\", nothing, then 0.
    _adSpacesDisplayAdForSpace(nullptr, 0);
    _adSpacesRemoveAdFromSpace("menu");
    _adSpacesSetKeywords(nullptr);
    const std::vector<std::string> expected = {
        "initialize test",         "cookies {\"age\":\"30\"}", "clear cookies", "keywords [\"arcade\"]", "clear keywords",
        "fetch menu 3",            "fetch and display pause -7", "display  0",  "remove menu",           "keywords ",
    };
    EXPECT_EQ(installed.fake.calls, expected);

    // Availability comes back as 1 or 0 and follows the space asked for: only \"menu\" was put in
    // the set, so \"pause\" gives 0.
    installed.fake.available.insert("menu");
    EXPECT_EQ(_adSpacesIsAdAvailableForSpace("menu", 3), 1);
    EXPECT_EQ(_adSpacesIsAdAvailableForSpace("pause", 3), 0);
    EXPECT_TRUE(TakeQueuedMessages().empty()) << "no report without the network's part";
}

TEST(AdSpacesEntryPoints, EveryReportBecomesAMessageToTheManagerWithTheSpace)
{
    InstalledFake installed;
    // Report returns false until the service has been initialized, and the final list shows that
    // \"early\" left no message behind.
    EXPECT_FALSE(installed.fake.Report(kAdSpaceDidReceiveAd, "early")) << "not started: nobody to report to";
    _adSpacesInitialize(0);
    const char* messages[] = {kAdSpaceDidReceiveAd,        kAdSpaceDidFailToReceiveAd, kAdSpaceDidDismiss,
                              kAdSpaceWillLeaveApplication, kAdSpaceDidFailToRender,    kAdSpaceVideoDidFinish};
    for (const char* message : messages)
        ASSERT_TRUE(installed.fake.Report(message, "menu"));
    // An empty space still makes a message, with an empty argument, as the seventh expected entry
    // shows.
    installed.fake.Report(kAdSpaceDidReceiveAd, "");
    const std::vector<std::string> expected = {
        "AdSpacesManager.spaceDidReceiveAd(menu)",         "AdSpacesManager.spaceDidFailToReceiveAd(menu)",
        "AdSpacesManager.spaceDidDismiss(menu)",           "AdSpacesManager.spaceWillLeaveApplication(menu)",
        "AdSpacesManager.spaceDidFailToRender(menu)",      "AdSpacesManager.videoDidFinish(menu)",
        "AdSpacesManager.spaceDidReceiveAd()",
    };
    EXPECT_EQ(TakeQueuedMessages(), expected);
}

// No fake is installed here, so the bridge's own local service answers. Two fetches give two
// failure messages, in call order; the display call adds none, and fetch and display fails once,
// not twice.
TEST(AdSpacesEntryPoints, TheLocalServiceFailsEveryFetchAndHasNoAds)
{
    TakeQueuedMessages();
    _adSpacesInitialize(0);
    _adSpacesFetchAdForSpace("menu", 1);
    _adSpacesFetchAndDisplayAdForSpace("pause", 2);
    _adSpacesDisplayAdForSpace("menu", 1);
    EXPECT_EQ(_adSpacesIsAdAvailableForSpace("menu", 1), 0);
    const std::vector<std::string> expected = {"AdSpacesManager.spaceDidFailToReceiveAd(menu)",
                                               "AdSpacesManager.spaceDidFailToReceiveAd(pause)"};
    EXPECT_EQ(TakeQueuedMessages(), expected);
}

// Works on the service directly, without the bridge, because no native reads the targeting data
// back. Clearing leaves empty texts.
TEST(AdSpacesEntryPoints, TheLocalServiceKeepsTheTargetingData)
{
    NoAdSpaces spaces;
    spaces.SetUserCookies("{\"a\":\"b\"}");
    spaces.SetKeywords("[\"k\"]");
    EXPECT_EQ(spaces.GetUserCookies(), "{\"a\":\"b\"}");
    EXPECT_EQ(spaces.GetKeywords(), "[\"k\"]");
    spaces.ClearUserCookies();
    spaces.ClearKeywords();
    EXPECT_EQ(spaces.GetUserCookies(), "");
    EXPECT_EQ(spaces.GetKeywords(), "");
}
