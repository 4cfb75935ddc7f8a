// Local notifications through the notification layer and the application's entries, and remote
// payloads read into engine records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/LocalNotification.h"
#include "Classes/EnginePlatform/ReceivedNotifications.h"
#include "Classes/EnginePlatform/RemoteNotification.h"
#include "Platform/AppHost/FakeAppHost.h"
#include "Platform/AppHost/QuietApplicationDelegate.h"
#include "Platform/Notifications/LocalNotificationCenter.h"
#include "Platform/Notifications/ShellDeviceToken.h"
#include "Platform/Notifications/ShellError.h"
#include "Platform/Notifications/ShellLocalNotification.h"
#include "Platform/Notifications/ShellRemotePayload.h"

namespace
{
using nlohmann::json;

// One table row's outcome. The defaults equal what an empty payload gives, and the rows fill the
// members by position, so their order here must match the rows.
struct Expected
{
    std::string body;
    bool showView = true;
    int32_t badge = 0;
    std::string sound;
    json userInfo;  // null: none
};

// Parses each payload and converts it directly, with no host or received list involved, so it
// needs no fixture.
TEST(RemoteNotificationTest, PayloadsGiveTheTablesFieldsAndDefaults)
{
    struct Case
    {
        const char* payload;
        Expected expected;
    };
    // Fractions drop toward zero (2.9 gives 2) and numbers outside int32 stop at its limits: 1e20
    // gives INT32_MAX. 18446744073709551615 is the largest uint64, which plain narrowing would
    // turn into -1. The show-view flag also accepts text and numbers: "NO" and 0 hide the view,
    // "yes" shows it. What stands beside aps becomes userInfo, while an unknown key inside aps,
    // such as "other":1, is dropped.
    const Case cases[] = {
        {R"({"aps":{"alert":"Hello"}})", {"Hello", true, 0, "", nullptr}},
        {R"({"aps":{"alert":{"show-view":false}}})", {"", false, 0, "", nullptr}},
        {R"({"aps":{"alert":{"body":"B","show-view":true},"badge":5,"sound":"ding.caf","other":1}})",
         {"B", true, 5, "ding.caf", nullptr}},
        {R"({"aps":{"alert":{"body":"B","show-view":"NO"}}})", {"B", false, 0, "", nullptr}},
        {R"({"aps":{"alert":{"show-view":"yes"}}})", {"", true, 0, "", nullptr}},
        {R"({"aps":{"alert":{"show-view":0}}})", {"", false, 0, "", nullptr}},
        {R"({"custom":1,"other":{"x":[1,2]}})", {"", true, 0, "", json::parse(R"({"custom":1,"other":{"x":[1,2]}})")}},
        {R"({"aps":{"badge":-3},"k":"v"})", {"", true, -3, "", json::parse(R"({"k":"v"})")}},
        {R"({"aps":{"badge":2.9}})", {"", true, 2, "", nullptr}},
        {R"({"aps":{"badge":1e20}})", {"", true, INT32_MAX, "", nullptr}},
        {R"({"aps":{"badge":-1e20}})", {"", true, INT32_MIN, "", nullptr}},
        {R"({"aps":{"badge":18446744073709551615}})", {"", true, INT32_MAX, "", nullptr}},
        // Values of the wrong kind keep the defaults.
        {R"({"aps":"text"})", {"", true, 0, "", nullptr}},
        {R"({"aps":{"alert":7}})", {"", true, 0, "", nullptr}},
        {R"({"aps":{"alert":{"body":5}}})", {"", true, 0, "", nullptr}},
        {R"({"aps":{"alert":null,"badge":"three","sound":5}})", {"", true, 0, "", nullptr}},
        {R"({"aps":[1,2]})", {"", true, 0, "", nullptr}},
        {R"([1,2])", {"", true, 0, "", nullptr}},
        {R"("text")", {"", true, 0, "", nullptr}},
        {R"({})", {"", true, 0, "", nullptr}},
    };
    for (const Case& c : cases)
    {
        // The rows share the same checks, so the payload text is what tells which row failed.
        SCOPED_TRACE(c.payload);
        const RemoteNotification n = RemoteNotification::FromDictionary(json::parse(c.payload));
        EXPECT_EQ(n.alertBody, c.expected.body);
        EXPECT_EQ(n.showView, c.expected.showView);
        EXPECT_EQ(n.badge, c.expected.badge);
        EXPECT_EQ(n.sound, c.expected.sound);
        // With nothing beside aps the record holds a null pointer, not an empty object, so readers
        // have to test it before use.
        if (c.expected.userInfo.is_null())
        {
            EXPECT_EQ(n.userInfo, nullptr);
        }
        else
        {
            // Fatal because the next line dereferences the pointer; a failure here ends the whole
            // test, leaving later rows unchecked.
            ASSERT_NE(n.userInfo, nullptr);
            EXPECT_EQ(*n.userInfo, c.expected.userInfo);
        }
    }
}

// The application delegate's part that these entries need: everything goes to the engine.
class EngineForwardingDelegate final : public QuietApplicationDelegate
{
public:
    // The delegate interface hands over untyped pointers and static_cast checks nothing, so the
    // type named here must be exactly the one the sender passed. The same holds for the three
    // entries below.
    void DidReceiveLocalNotification(const void* n) override
    {
        EngineOnLocalNotification(static_cast<const ShellLocalNotification*>(n));
    }
    void DidReceiveRemoteNotification(const void* p) override
    {
        EngineOnRemoteNotification(static_cast<const ShellRemotePayload*>(p));
    }
    void DidRegisterForRemoteNotifications(const void* t) override
    {
        EngineOnPushToken(static_cast<const ShellDeviceToken*>(t));
    }
    void DidFailToRegisterForRemoteNotifications(const void* e) override
    {
        EngineOnPushRegistrationFailed(static_cast<const ShellError*>(e));
    }
};

// Connects a fake host to the engine's entries. The received lists and the notification center
// outlive a single test, so they are put back both before and after it.
class NotificationTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        ClearReceivedLocalNotifications();
        ClearReceivedRemoteNotifications();
        // Tests switch these two settings off and not all switch them on again, so the next test
        // depends on this restoring them.
        LocalNotificationCenter& center = GetLocalNotificationCenter();
        center.CancelAll();
        center.SetAvailable(true);
        center.SetListsScheduled(true);
    }
    // Must stay declared before the host, which is constructed with a reference to it and has to
    // be destroyed first.
    EngineForwardingDelegate m_Delegate;
    FakeAppHost m_Host{m_Delegate};
};

// The badge is 7 when the notification is presented and 99 before the host's turn; receiving 7
// proves that the contents were taken at the call, not at delivery.
TEST_F(NotificationTest, PresentedNowArrivesAsACopyOnALaterTurn)
{
    LocalNotificationHolder holder;
    LocalNotification::Create(holder);
    ASSERT_NE(holder.notification, nullptr);
    LocalNotification::SetApplicationIconBadgeNumber(holder, 7);
    holder.notification->alertBody = "wake up";
    PresentLocalNotificationNow(holder);
    EXPECT_TRUE(GetReceivedLocalNotifications().empty()) << "not during the call";
    holder.notification->applicationIconBadgeNumber = 99;
    // Delivery happens in the host's turn, so the list is empty before this and holds one entry
    // after it.
    m_Host.Turn();
    ASSERT_EQ(GetReceivedLocalNotifications().size(), 1u);
    const ShellLocalNotification& received = *GetReceivedLocalNotifications()[0]->notification;
    EXPECT_EQ(received.applicationIconBadgeNumber, 7);
    EXPECT_EQ(received.alertBody, "wake up");
    LocalNotification::Destroy(holder);
    EXPECT_EQ(holder.notification, nullptr);
    EXPECT_EQ(GetReceivedLocalNotifications().size(), 1u) << "the received copy is the engine's own";
}

// Cancelling goes through the system's list of scheduled notifications. With listing off the two
// entries stay, though GetScheduled still shows them to the test; with listing on, the same call
// removes both.
TEST_F(NotificationTest, CancelAllEmptiesTheScheduledOnesWhenTheSystemListsThem)
{
    GetLocalNotificationCenter().Schedule(ShellLocalNotification());
    GetLocalNotificationCenter().Schedule(ShellLocalNotification());
    GetLocalNotificationCenter().SetListsScheduled(false);
    CancelAllLocalNotifications();
    EXPECT_EQ(GetLocalNotificationCenter().GetScheduled().size(), 2u);
    GetLocalNotificationCenter().SetListsScheduled(true);
    CancelAllLocalNotifications();
    EXPECT_TRUE(GetLocalNotificationCenter().GetScheduled().empty());
}

// Create leaves the holder empty when the center is unavailable, so the setter, the presenting
// call and Destroy must all accept a holder with a null notification.
TEST_F(NotificationTest, WithoutLocalNotificationsEveryOperationDoesNothing)
{
    GetLocalNotificationCenter().SetAvailable(false);
    LocalNotificationHolder holder;
    LocalNotification::Create(holder);
    EXPECT_EQ(holder.notification, nullptr);
    LocalNotification::SetApplicationIconBadgeNumber(holder, 3);
    PresentLocalNotificationNow(holder);
    LocalNotification::Destroy(holder);
    // Gives a notification queued by mistake its chance to arrive; without this turn the check
    // below would pass even then.
    m_Host.Turn();
    EXPECT_TRUE(GetReceivedLocalNotifications().empty());
}

TEST_F(NotificationTest, RemoteEntriesReachTheEngineAndClearingEmptiesTheLists)
{
    // The lists are already empty after SetUp, so this also covers clearing an empty list.
    ClearReceivedLocalNotifications();
    ClearReceivedRemoteNotifications();
    EXPECT_TRUE(GetReceivedRemoteNotifications().empty());

    ShellRemotePayload first;
    first.dictionary = json::parse(R"({"aps":{"alert":"one"}})");
    ShellRemotePayload second;
    second.dictionary = json::parse(R"({"aps":{"alert":"two"},"id":4})");
    // Unlike a presented local notification, a remote one is in the list as soon as the call
    // returns, with no turn in between, and arrival order is kept.
    m_Host.GetApplication().ReceiveRemoteNotification(&first);
    m_Host.GetApplication().ReceiveRemoteNotification(&second);
    ASSERT_EQ(GetReceivedRemoteNotifications().size(), 2u);
    EXPECT_EQ(GetReceivedRemoteNotifications()[0]->alertBody, "one");
    EXPECT_EQ(GetReceivedRemoteNotifications()[1]->alertBody, "two");
    EXPECT_EQ(*GetReceivedRemoteNotifications()[1]->userInfo, json::parse(R"({"id":4})"));
    ClearReceivedRemoteNotifications();
    EXPECT_TRUE(GetReceivedRemoteNotifications().empty());

    ShellDeviceToken token;
    token.bytes = {1, 2, 3};
    m_Host.GetApplication().RegisterForRemoteNotifications(&token);
    // Changing the caller's token after registration shows that the engine holds its own copy of
    // the bytes.
    token.bytes = {9};
    ASSERT_NE(GetRemoteNotificationDeviceToken(), nullptr);
    EXPECT_EQ(*GetRemoteNotificationDeviceToken(), (std::vector<uint8_t>{1, 2, 3}));

    ShellError described;
    described.hasDescription = true;
    described.localizedDescription = "no network";
    m_Host.GetApplication().FailToRegisterForRemoteNotifications(&described);
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "no network");
    // An error without a description gives a fixed text, which also replaces the "no network" kept
    // from the failure before.
    ShellError bare;
    m_Host.GetApplication().FailToRegisterForRemoteNotifications(&bare);
    EXPECT_EQ(GetRemoteNotificationRegistrationError(), "unknown error");
}
} // namespace
