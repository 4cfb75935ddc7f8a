// The game view's rotations through the rotation driver on a fake host: a turn between portrait
// and landscape swaps the view's bounds, rebuilds once and posts did-rotate after the rebuild; a
// turn by 180 degrees and a layout pass without a size change rebuild nothing; a controller that
// does not allow the orientation stops the turn; animations are off through a rotation without OS
// autorotation and on after it; main-view listeners hear only what they answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/CorvaAppController.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Platform/AppHost/FakeAppHost.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/UI/CorvaView.h"
#include "Classes/UI/CorvaViewController.h"
#include "Classes/UI/MainViewNotifications.h"
#include "Classes/UI/RotationDriver.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Views/ViewAnimations.h"

namespace
{
// One log for the rebuild hooks and the notification observers, so the tests can compare the order
// of events across both. It outlives each test, which is why SetUp clears it.
std::vector<std::string> g_Log;

void RecordRebuild()
{
    g_Log.push_back("rebuild");
}

void RecordRebuildIfNeeded()
{
    g_Log.push_back("rebuild if needed");
}

int EveryOrientation(const CorvaViewControllerBase&)
{
    // The sum is 30, with a bit for each of the orientations 1 to 4, so the mask never stops a
    // turn.
    return 2 | 4 | 8 | 16;
}

// Holds a 320x480 upright view at scale 2 and a driver that refers to it, so view must be declared
// before driver.
class GameViewRotationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Log.clear();
        OSVersionFlags flags;
        // With atLeast6_0 set the driver asks for the supported mask, not the older
        // per-orientation question.
        flags.atLeast4_2 = flags.atLeast4_3 = flags.atLeast5_0 = flags.atLeast6_0 = flags.atLeast7_0 =
            flags.atLeast8_0 = true;
        SetOSVersionFlags(flags);
        // The hooks replace the surface rebuild with log entries, so no GL surface is needed to
        // see when a rebuild is requested.
        operations.recreateGLESSurface = &RecordRebuild;
        operations.recreateGLESSurfaceIfNeeded = &RecordRebuildIfNeeded;
        SetShellViewOperations(&operations);
        NotificationCenter& center = GetDefaultNotificationCenter();
        // Observes this view alone as sender, and logs the animation state at the moment of the
        // post, which shows that it was switched beforehand.
        tokens.push_back(center.AddObserver(kCorvaViewWillRotate, &view, [](const Notification&) {
            g_Log.push_back(std::string("will rotate, animations ") + (GetViewAnimations().enabled ? "on" : "off"));
        }));
        tokens.push_back(center.AddObserver(kCorvaViewDidRotate, &view, [](const Notification&) {
            g_Log.push_back("did rotate");
        }));
        // A default controller starts with an empty mask slot, and the driver's fallback of 2
        // would refuse each turn away from portrait.
        controller.supportedInterfaceOrientations = &EveryOrientation;
    }
    void TearDown() override
    {
        // The notification center, the operations pointer, the version flags and the animation
        // setting are shared beyond the fixture, so each is put back before its members go away.
        for (int token : tokens)
            GetDefaultNotificationCenter().RemoveObserver(token);
        SetShellViewOperations(nullptr);
        SetOSVersionFlags(OSVersionFlags());
        SetViewAnimationsEnabled(true);
    }
    ShellViewOperations operations;
    CorvaView view{320, 480, 2};
    CorvaViewControllerBase controller{CorvaViewControllerKind::kDefault};
    RotationDriver driver{view};
    std::vector<int> tokens;
};

// Keeps the sender next to the message, so a test can check that the root controller pointer
// arrives unchanged.
struct DidAppearOnly : MainViewListener
{
    bool Answers(MainViewMessage message) const override { return message == MainViewMessage::kViewDidAppear; }
    void OnMainViewMessage(MainViewMessage message, const Notification& notification) override
    {
        heard.push_back(int(message));
        senders.push_back(notification.sender);
    }
    std::vector<int> heard;
    std::vector<const void*> senders;
};
} // namespace

TEST_F(GameViewRotationTest, ATurnToLandscapeSwapsTheBoundsAndRebuildsOnceBeforeDidRotate)
{
    // The turn swaps 320x480 to 480x320, the layout pass sees the difference, and DidRotate
    // rebuilds before it posts.
    ASSERT_TRUE(driver.RotateTo(controller, 3));
    // No OS autorotation in the settings: the turn is not animated, and animations are back after.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"will rotate, animations off", "rebuild", "did rotate"}));
    EXPECT_TRUE(GetViewAnimations().enabled);
    EXPECT_EQ(view.BoundsWidth(), 480);
    EXPECT_EQ(view.BoundsHeight(), 320);
    EXPECT_EQ(view.ContentOrientation(), 3);
    EXPECT_FALSE(view.NeedsRecreate());
    EXPECT_EQ(driver.InterfaceOrientation(), 3);

    g_Log.clear();
    // Both 3 and 4 are landscape, so the bounds are not swapped and the layout pass finds nothing
    // to mark.
    ASSERT_TRUE(driver.RotateTo(controller, 4));
    EXPECT_EQ(g_Log, (std::vector<std::string>{"will rotate, animations off", "did rotate"}))
        << "a turn by 180 degrees keeps the size: no rebuild";
    EXPECT_EQ(view.BoundsWidth(), 480);
    EXPECT_EQ(view.ContentOrientation(), 4);
}

namespace
{
// Answers a single message, so only orientation changes are expected to reach it.
struct OrientationListener : RenderPluginDelegate
{
    bool Answers(RenderPluginMessage message) const override
    {
        return message == RenderPluginMessage::kOnOrientationChange;
    }
    void onOrientationChange(int orientation) override { heard.push_back(orientation); }
    std::vector<int> heard;
};
} // namespace

TEST_F(GameViewRotationTest, RenderPluginsHearTheOrientationTheViewTurnsTo)
{
    CorvaAppController application;
    FakeAppHost host{application};
    OrientationListener listener;
    application.renderDelegate = &listener;
    ASSERT_TRUE(driver.RotateTo(controller, 3));
    // Goes from landscape to upside down, so the listener must hear the number of the new
    // orientation each time, not merely that something turned.
    ASSERT_TRUE(driver.RotateTo(controller, 2));
    EXPECT_EQ(listener.heard, (std::vector<int>{3, 2}));
    // The listener is destroyed before the application, as it is declared later, so the pointer to
    // it is dropped first.
    application.renderDelegate = nullptr;
}

TEST_F(GameViewRotationTest, ALayoutPassWithoutASizeChangeLeavesTheRebuildToTheEnginesValues)
{
    // The constructor has already reported 320x480, so this pass compares equal sizes, and the
    // rebuild request goes on to the engine's own check.
    view.LayoutSubviews();
    EXPECT_FALSE(view.NeedsRecreate());
    view.RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"rebuild if needed"}));

    g_Log.clear();
    // Changing the bounds alone marks nothing; the next layout pass does. The forced rebuild then
    // replaces the engine's check and clears the flag.
    view.SetBounds(480, 320);
    view.LayoutSubviews();
    EXPECT_TRUE(view.NeedsRecreate());
    view.RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"rebuild"}));
    EXPECT_FALSE(view.NeedsRecreate());
}

TEST_F(GameViewRotationTest, AControllerThatDoesNotAllowTheOrientationStopsTheTurn)
{
    CorvaViewControllerBase portraitOnly(CorvaViewControllerKind::kPortraitOnly);
    // The fixed mask is 2 and orientation 3 needs 8, so the driver returns before the view hears
    // anything.
    EXPECT_FALSE(driver.RotateTo(portraitOnly, 3));
    EXPECT_FALSE(driver.RotateTo(controller, 1)) << "already portrait";
    // Checked before the last turn of this test, which succeeds and writes to the log.
    EXPECT_TRUE(g_Log.empty());
    EXPECT_EQ(view.BoundsWidth(), 320);
    CorvaViewControllerBase landscapeLeft(CorvaViewControllerKind::kLandscapeLeftOnly);
    // The mask is 8: orientation 4 needs 16 and is refused, while 3 needs 8 and is accepted.
    EXPECT_FALSE(driver.RotateTo(landscapeLeft, 4));
    EXPECT_TRUE(driver.RotateTo(landscapeLeft, 3));
}

TEST(MainViewNotificationTest, AListenerAnsweringOnlyDidAppearHearsOnlyThat)
{
    DidAppearOnly listener;
    RegisterMainViewListener(listener);
    // Only the address matters, standing for the root view controller as the sender.
    int root = 0;
    for (const char* name : {kCorvaMainViewWillAppear, kCorvaMainViewDidAppear, kCorvaMainViewWillDisappear,
                             kCorvaMainViewDidDisappear})
        PostMainViewNotification(name, &root);
    EXPECT_EQ(listener.heard, (std::vector<int>{int(MainViewMessage::kViewDidAppear)}));
    EXPECT_EQ(listener.senders, (std::vector<const void*>{&root}));
    // Also needed for lifetime: the observer refers to the listener, which is local to this test.
    // The post that follows must leave the count at 1.
    UnregisterMainViewListener(listener);
    PostMainViewNotification(kCorvaMainViewDidAppear, &root);
    EXPECT_EQ(listener.heard.size(), 1u) << "heard after it was unregistered";
}
