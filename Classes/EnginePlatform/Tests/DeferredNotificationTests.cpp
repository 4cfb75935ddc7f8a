// The deferred script notifications against the real managed runtime and the engine assembly's
// test variant: order of delivery, one call per frame however often a flag was set, and a managed
// exception in one call not stopping the next.
#include <gtest/gtest.h>

#include <string>

#include "Classes/EnginePlatform/DeferredScriptNotifications.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/MonoManager.h"

#include <mono/metadata/object.h>

namespace
{
MonoClass* LogClass()
{
    return MonoTesting::Manager()->FindEngineClass("ShellNotificationLog", true);
}

std::string TakeManagedCalls()
{
    MonoObject* text = MonoTesting::CallStatic(LogClass(), "TakeCalls", nullptr);
    if (!text)
        return "<null>";
    char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(text));
    std::string result = utf8;
    mono_free(utf8);
    return result;
}

class DeferredNotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(LogClass(), nullptr);
        DeliverDeferredScriptNotifications(); // nothing left from an earlier test
        TakeManagedCalls();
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
    EXPECT_EQ(TakeManagedCalls(), "displays,clicked,loaded,interstitial");

    DeliverDeferredScriptNotifications();
    EXPECT_EQ(TakeManagedCalls(), "");

    EngineOnBannerClicked();
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(TakeManagedCalls(), "clicked");
}

TEST_F(DeferredNotificationTest, AManagedExceptionIsLoggedAndTheNextFlagStillRuns)
{
    MonoTesting::CallStatic(LogClass(), "ThrowOnNextBannerLoaded", nullptr);
    EngineOnBannerClicked();
    EngineOnBannerLoaded();
    EngineOnInterstitialLoaded();
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(TakeManagedCalls(), "clicked,loaded,interstitial");
    EXPECT_EQ(MonoTesting::CountLog("banner load failed in the script"), 1);

    // The flag of the failed call was cleared with the others.
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(TakeManagedCalls(), "");
}
