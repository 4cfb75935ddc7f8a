// The deferred script notifications against the real managed runtime and the engine assembly's
// test variant: order of delivery, one call per frame however often a flag was set, and a managed
// exception in one call not stopping the next.
#include <gtest/gtest.h>

#include <string>

#include "Classes/EnginePlatform/DeferredScriptNotifications.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/Tests/ShellNotificationLog.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/MonoManager.h"

#include <mono/metadata/object.h>

namespace
{
class DeferredNotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(ShellNotificationLog::Class(), nullptr);
        DeliverDeferredScriptNotifications(); // nothing left from an earlier test
        ShellNotificationLog::TakeCalls();
        MonoTesting::ClearCaptured();
    }
};
} // namespace

TEST_F(DeferredNotificationTest, FlagsAreDeliveredInTheirOrderOncePerFrame)
{
    // Set in reverse order, each one twice: still one call each, in flag order.
    EngineOnInterstitialLoaded();
    EngineOnBannerLoaded();
    EngineOnBannerClicked();
    EngineOnBannerClicked();
    QueueDisplaysUpdated();
    QueueDisplaysUpdated();
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "displays,clicked,loaded,interstitial");

    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "");

    EngineOnBannerClicked();
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "clicked");
}

TEST_F(DeferredNotificationTest, AManagedExceptionIsLoggedAndTheNextFlagStillRuns)
{
    MonoTesting::CallStatic(ShellNotificationLog::Class(), "ThrowOnNextBannerLoaded", nullptr);
    EngineOnBannerClicked();
    EngineOnBannerLoaded();
    EngineOnInterstitialLoaded();
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "clicked,loaded,interstitial");
    EXPECT_EQ(MonoTesting::CountLog("banner load failed in the script"), 1);

    // The flag of the failed call was cleared with the others.
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "");
}
