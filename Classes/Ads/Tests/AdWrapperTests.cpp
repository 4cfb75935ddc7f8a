// The ad wrappers over a scripted ad network: where banners sit for each layout code, turning with
// the interface, the engine's pause around ad actions and full-screen ads, the deferred script
// notifications delivered to the engine assembly's test variant on the real managed runtime, and the
// banner's touch-view registration.
#include <gtest/gtest.h>

#include <mono/metadata/object.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Runtime/Core/Logging/Tests/StdoutCapture.h"
#include "Classes/Ads/AdEnvironment.h"
#include "Classes/Ads/CorvaADBanner.h"
#include "Classes/Ads/CorvaInterstitialAd.h"
#include "Classes/EnginePlatform/DeferredScriptNotifications.h"
#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Classes/EnginePlatform/Tests/ShellNotificationLog.h"
#include "Classes/OSVersionFlags.h"
#include "Platform/Ads/FakeAdNetwork.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Input/FakeTouchScreen.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/Startup/PlayerState.h"

namespace
{
// The hooks below are free functions, so what they answer and count lives in globals, which SetUp
// resets for each test.
int g_StatusBarOrientation = 1;
int g_ContentOrientation = 1;
int g_OrientationUpdates = 0;

int StatusBarOrientation()
{
    return g_StatusBarOrientation;
}
int ContentOrientation(const void*)
{
    return g_ContentOrientation;
}
void UpdateOrientation()
{
    ++g_OrientationUpdates;
}

using CoreTesting::StdoutCapture;

// Gives each test its own fake network and notification centre, installed as the ad environment
// together with the orientation hooks. The player's pause, the screen state and the environment
// are process-wide, so both SetUp and TearDown put them in order.
class AdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSVersionFlags flags;
        flags.atLeast4_2 = true;
        SetOSVersionFlags(flags);
        ResetIOSScreenState();
        InitScreenManager();
        for (int bit : {1, 2, 4, 8})
            GetScreenManager().SetAllowedOrientation(bit, true);
        g_StatusBarOrientation = 1;
        g_ContentOrientation = 1;
        g_OrientationUpdates = 0;
        AdEnvironment environment;
        environment.network = &network;
        environment.notifications = &notifications;
        environment.statusBarOrientation = &StatusBarOrientation;
        environment.contentOrientation = &ContentOrientation;
        environment.updateOrientationFromRootController = &UpdateOrientation;
        SetAdEnvironment(environment);
        // The player's pause needs its build settings.
        if (!GetBuildSettingsIfLoaded())
            SetGlobalManager(kBuildSettingsSlot, CreateGameManagerFromCode(BuildSettings::ClassID));
        ASSERT_NE(GetBuildSettingsIfLoaded(), nullptr);
        SetPlayerPause(0);
        // Notifications left pending by an earlier test are delivered first and the log emptied
        // after, since it is the delivery that writes to the log.
        DeliverDeferredScriptNotifications();
        ShellNotificationLog::TakeCalls();
    }
    void TearDown() override
    {
        // The environment points at this fixture's network and notification centre, so it is
        // replaced before they are destroyed.
        SetAdEnvironment(AdEnvironment());
        SetPlayerPause(0);
        ReleaseScreenManager();
        ResetIOSScreenState();
    }

    FakeAdNetwork network;
    NotificationCenter notifications;
    // A banner keeps a reference to this view, not a copy, so a test that resizes it changes what
    // the next layout reads.
    PlatformView parent{0.0f, 0.0f, 320.0f, 480.0f};
};
} // namespace

TEST_F(AdTest, BannersSitWhereTheirLayoutCodeSays)
{
    // Portrait: a standard banner is 320 x 50, a medium rectangle 300 x 250, in a 320 x 480 parent.
    struct Case
    {
        int adType;
        int layout;
        float x, y;
    };
    // The expected points are centres. A bottom edge is therefore 480 less half the height: 455
    // for a standard banner, 355 for a medium rectangle. Layout 5 is binary 0101, vertical 1
    // (bottom) and horizontal 1 (right), so x is 320 - 150 = 170. Layout 13 is 1101, bottom again
    // but horizontal 3, so x is the manual 40.
    const Case cases[] = {
        {0, 9, 160.0f, 480.0f - 25.0f},  // bottom edge, centred
        {0, 4, 160.0f, 25.0f},           // bit 0 clear: top; the horizontal bits are not read
        {0, 1, 160.0f, 480.0f - 25.0f},  //
        {0, 3, 160.0f, 480.0f - 25.0f},  // only bit 0 of the vertical place
        {1, 5, 320.0f - 150.0f, 480.0f - 125.0f}, // bottom right
        {1, 10, 160.0f, 240.0f},         // centre
        {1, 0, 150.0f, 125.0f},          // top left
        {1, 6, 320.0f - 150.0f, 240.0f}, // right, vertically centred
        {1, -1, 40.0f, 300.0f},          // the manual point
        {1, 15, 40.0f, 300.0f},          // both coordinates from the manual point
        {1, 13, 40.0f, 480.0f - 125.0f}, // manual x, bottom
    };
    for (const Case& c : cases)
    {
        CorvaADBanner banner(parent, c.layout, c.adType);
        // Every case gets the manual point, so the codes that do not use it are shown to ignore
        // it.
        banner.PositionForUserLayout(40.0f, 300.0f);
        banner.ShowBanner(true);
        EXPECT_FLOAT_EQ(banner.View()->centerX, c.x) << "type " << c.adType << " layout " << c.layout;
        EXPECT_FLOAT_EQ(banner.View()->centerY, c.y) << "type " << c.adType << " layout " << c.layout;
    }

    // Never shown: below the parent's bottom edge, whatever the code.
    CorvaADBanner hidden(parent, 9, 0);
    EXPECT_FALSE(hidden.AdVisible());
    // The centre less half the height is the top edge; at 480 or more, no part of the banner is
    // inside the parent. It is out of sight by position alone, so the view's hidden flag stays
    // false.
    EXPECT_GE(hidden.View()->centerY - hidden.View()->height / 2.0f, 480.0f);
    EXPECT_FALSE(hidden.View()->hidden);
    EXPECT_TRUE(hidden.View()->requiresPortrait);
    EXPECT_TRUE(hidden.View()->requiresLandscape);
}

TEST_F(AdTest, ABannerTurnsWithTheInterfaceAndLeavesTheScreenOnFailure)
{
    CorvaADBanner banner(parent, 9, 0);
    banner.ShowBanner(true);
    EXPECT_EQ(banner.View()->currentContentSize, kAdContentSizePortrait);
    // The first notification only hides the banner; its new size and place come with the second,
    // once the parent has its new shape.
    notifications.Post("kCorvaViewWillRotate", &parent);
    EXPECT_TRUE(banner.View()->hidden);

    // The game view turned to landscape: the banner takes the landscape size at the new bottom edge.
    parent.width = 480.0f;
    parent.height = 320.0f;
    // The parent's size and this orientation must both be set before the second post, because the
    // banner lays itself out from them while it handles that post.
    g_ContentOrientation = 3;
    notifications.Post("kCorvaViewDidRotate", &parent);
    EXPECT_FALSE(banner.View()->hidden);
    EXPECT_EQ(banner.View()->currentContentSize, kAdContentSizeLandscape);
    EXPECT_FLOAT_EQ(banner.View()->width, 480.0f);
    EXPECT_FLOAT_EQ(banner.View()->height, 32.0f);
    EXPECT_FLOAT_EQ(banner.View()->centerX, 240.0f);
    // The bottom edge is checked, not the centre: a height of 32 puts the centre at 304, and 304 +
    // 16 = 320.
    EXPECT_FLOAT_EQ(banner.View()->centerY + banner.View()->height / 2.0f, 320.0f);

    StdoutCapture output;
    banner.BannerDidFailToReceiveAd("no ad to show");
    EXPECT_EQ(output.Take(), "ADBannerView error: no ad to show\n");
    EXPECT_FALSE(banner.AdVisible());
    // The place out of sight follows the parent's present height, so after the turn the limit is
    // 320 and no longer 480.
    EXPECT_GE(banner.View()->centerY - banner.View()->height / 2.0f, 320.0f);
}

TEST_F(AdTest, BannerActionsPauseTheEngineUnlessTheyLeaveAndReportTheClickOnTheNextFrame)
{
    CorvaADBanner banner(parent, 9, 0);
    // An action that leaves the application is allowed but does not pause the engine.
    EXPECT_TRUE(banner.BannerActionShouldBegin(true));
    EXPECT_EQ(IsPlayerPaused(), 0);

    EXPECT_TRUE(banner.BannerActionShouldBegin(false));
    // The same value that the interstitial test reads after SetEnginePaused(true).
    EXPECT_EQ(IsPlayerPaused(), 2);
    banner.BannerActionDidFinish();
    EXPECT_EQ(IsPlayerPaused(), 0);
    // One update, from the action that finished; beginning an action does not ask for any.
    EXPECT_EQ(g_OrientationUpdates, 1);
    // Raised for the next frame, not at once.
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "");
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "clicked");
    // A second delivery brings nothing, so one click is reported to scripts once.
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "");

    banner.BannerDidLoadAd();
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "loaded");
}

TEST_F(AdTest, TouchesOnABannerAreMeasuredInTheGameViewUntilItGoesAway)
{
    SetRenderingSize(320, 480);
    PlatformView gameView{0.0f, 0.0f, 320.0f, 480.0f};
    SetTouchGameView(&gameView);
    InitTouchInput();
    FakeTouchScreen screen(&ProcessTouchEvent);
    TouchRecord record;
    {
        // The inner block ends the banner's life before the second touch, which is what takes its
        // rectangle out of the touch input.
        CorvaADBanner banner(parent, 9, 0);
        banner.ShowBanner(true);
        const PlatformView& view = banner.TouchView();
        EXPECT_FLOAT_EQ(view.originY, 480.0f - 50.0f);
        screen.Began(1, 100.0f, 460.0f, 1.0, &view);
        AdvanceTouchFrame();
        ASSERT_TRUE(GetTouch(0, record));
        // The touch began on the banner's view, whose top is at 430, yet its position stays 460
        // because a registered banner is measured in the game view.
        EXPECT_FLOAT_EQ(record.rawPositionY, 460.0f);
        // The finger is lifted and the frame advanced while the banner still exists, since the
        // touch was begun with a pointer to its view.
        screen.Ended(1, 1.1);
        AdvanceTouchFrame();
    }
    // The same rectangle, no longer registered: measured in its own points.
    PlatformView formerBanner{0.0f, 430.0f, 320.0f, 50.0f};
    screen.Began(2, 100.0f, 460.0f, 2.0, &formerBanner);
    AdvanceTouchFrame();
    ASSERT_TRUE(GetTouch(0, record));
    // The same finger position on a view that is not registered is taken relative to that view's
    // top: 460 - 430 = 30.
    EXPECT_FLOAT_EQ(record.rawPositionY, 30.0f);
    ResetTouches();
    // The game view is a local of this test, so the touch input must let go of it before the test
    // returns.
    SetTouchGameView(nullptr);
}

TEST_F(AdTest, AnInterstitialPausesOnceTheMainViewHasGoneAndResumesWhenItComesBack)
{
    // Only the address of this matters; it is compared with what the network's ad was presented
    // from.
    int controller = 0;
    CorvaInterstitialAd ad(&controller, true);
    ASSERT_NE(network.lastInterstitial, nullptr);

    // Without a presentation the main view's comings and goings change nothing.
    notifications.Post("kCorvaMainViewDidDisappear", nullptr);
    EXPECT_EQ(IsPlayerPaused(), 0);
    EXPECT_EQ(GetInterstitialPresentationState(), 0);

    ad.Show();
    EXPECT_EQ(GetInterstitialPresentationState(), 1);
    EXPECT_EQ(network.lastInterstitial->presentations, 1);
    EXPECT_EQ(network.lastInterstitial->presentedFrom, &controller);
    // Show alone does not pause. The engine runs on until the main view has really gone, which the
    // next post reports.
    EXPECT_EQ(IsPlayerPaused(), 0);
    notifications.Post("kCorvaMainViewDidDisappear", nullptr);
    EXPECT_EQ(GetInterstitialPresentationState(), 2);
    EXPECT_EQ(IsPlayerPaused(), 2);
    notifications.Post("kCorvaMainViewWillAppear", nullptr);
    EXPECT_EQ(GetInterstitialPresentationState(), 0);
    EXPECT_EQ(IsPlayerPaused(), 0);

    ad.InterstitialDidLoad();
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "interstitial");

    // After the ad: the orientation is updated and, with auto-reload, a new ad is made.
    const int made = network.interstitialsMade;
    EXPECT_TRUE(ad.InterstitialActionShouldBegin(true));
    ad.InterstitialActionDidFinish();
    EXPECT_EQ(g_OrientationUpdates, 1);
    EXPECT_EQ(network.interstitialsMade, made + 1);
    ASSERT_NE(ad.View(), nullptr);

    StdoutCapture output;
    ad.InterstitialDidFail("no fill");
    EXPECT_EQ(output.Take(), "ADInterstitialAd error: no fill\n");
    // A failed load makes a new ad directly, without AfterAd, so the count goes from made + 1
    // after the action to made + 2.
    EXPECT_EQ(network.interstitialsMade, made + 2);
}

TEST_F(AdTest, WithoutAutoReloadTheAdIsLetGoAfterItsAction)
{
    CorvaInterstitialAd ad(nullptr, false);
    ad.InterstitialDidUnload();
    // With auto-reload off, AfterAd drops the ad and makes no other, so there is no view left.
    EXPECT_EQ(ad.View(), nullptr);
    EXPECT_EQ(g_OrientationUpdates, 1);
    ad.Show(); // nothing to present: no crash
    // Show sets the state before it looks for a view, so it is 1 even without an ad. The two posts
    // then bring it back to 0, which matters because the state outlives this wrapper and the next
    // test would start from it.
    EXPECT_EQ(GetInterstitialPresentationState(), 1);
    notifications.Post("kCorvaMainViewDidDisappear", nullptr);
    notifications.Post("kCorvaMainViewWillAppear", nullptr);
    EXPECT_EQ(GetInterstitialPresentationState(), 0);
}

// A default environment still has a network, which is what lets the wrappers make their views
// without a null check. This test is outside the fixture, so it installs that environment itself.
TEST(NoAdNetworkTest, NothingEverLoadsOrFails)
{
    SetAdEnvironment(AdEnvironment());
    ASSERT_NE(GetAdEnvironment().network, nullptr);
    PlatformView view{0.0f, 0.0f, 320.0f, 480.0f};
    CorvaADBanner banner(view, 9, 1);
    banner.ShowBanner(true);
    EXPECT_EQ(banner.View()->adType, 1);
    // The width of a medium rectangle, so the ad type reaches the view on this network too.
    EXPECT_FLOAT_EQ(banner.View()->width, 300.0f);
    CorvaInterstitialAd ad(nullptr, true);
    ad.Show();
    ASSERT_NE(ad.View(), nullptr);
    ad.UnloadAD();
}
