// Game service results reaching the managed GameCenterPlatform of the engine assembly
// in the real runtime: queued ones one per frame on the main thread, direct ones at once from any
// thread with that thread attached for the call.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/GameCenterRecords.h"
#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Classes/EnginePlatform/Tests/GameCenterTestCalls.h"
#include "Classes/EnginePlatform/Tests/ScriptedGameService.h"
#include "Platform/GameService/GameService.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/ManagedLayout.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
using namespace GameCenterTesting;

// Results reach script by two routes. CallGameCenterPlatform runs the named managed method at once
// on the calling thread; the queueing functions keep the name and value until
// ProcessGameCenterCallbacks, which delivers one result per call on the thread that pumps it. The
// managed test variant notes each call with a thread tag, and TakeCalls() returns the notes and
// empties them. Queue and notes are both emptied before each test, so a comparison sees only that
// test's calls.
class GameCenterDeliveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformClass(), nullptr);
        GetGameCenterResultQueue().Clear();
        TakeCalls();
    }
};
} // namespace

TEST_F(GameCenterDeliveryTest, QueuedResultsReachScriptOnePerFrameInOrder)
{
    const std::string main = MainThreadTag();
    QueueGameCenterResult("AuthenticateCallbackWrapper", 0);
    QueueGameCenterResultNoArg("TriggerUsersCallbackWrapper");
    // The value reaches an int32 parameter unchanged; a bool one reads it as true or false.
    QueueGameCenterResult("AuthenticateCallbackWrapper", -5);
    // The same queued integer becomes false for 0 and true for 1, since this method takes a bool.
    QueueGameCenterResult("ProgressCallbackWrapper", 0);
    QueueGameCenterResult("AuthenticateCallbackWrapper", -1001);
    QueueGameCenterResult("ProgressCallbackWrapper", 1);
    // One entry per frame in the order queued. The empty seventh entry shows that a frame with
    // nothing queued calls nothing.
    const std::string expected[] = {"Authenticate(0)" + main, "TriggerUsers()" + main, "Authenticate(-5)" + main,
                                    "Progress(0)" + main, "Authenticate(-1001)" + main, "Progress(1)" + main, ""};
    for (const std::string& call : expected)
    {
        ProcessGameCenterCallbacks();
        EXPECT_EQ(TakeCalls(), call);
    }
}

TEST_F(GameCenterDeliveryTest, DirectCallsFromAWorkerThreadRunAttachedAndQueuedOnesComeOnTheMainThread)
{
    // Taken here and not in the worker, as the tag belongs to the thread that asks for it.
    const std::string main = MainThreadTag();
    std::thread worker([] {
        CallGameCenterPlatform("ClearUsers", 3);
        QueueGameCenterResult("TriggerFriendsCallbackWrapper", 1);
    });
    // Joined before anything is read, so the direct call has been noted and the other result is in
    // the queue.
    worker.join();
    const std::string direct = TakeCalls();
    // Only the text up to '@' can be predicted, because the worker's tag is not known; the next
    // check needs it just to differ from the main thread's.
    ASSERT_EQ(direct.rfind("ClearUsers(3)@", 0), 0u) << direct;
    EXPECT_NE(direct, "ClearUsers(3)" + main) << "ran on the worker";
    // The queued result was added by the worker but runs here, on the main thread.
    ProcessGameCenterCallbacks();
    EXPECT_EQ(TakeCalls(), "TriggerFriends(1)" + main);
}

TEST_F(GameCenterDeliveryTest, DirectCallsOnTheMainThreadRunBeforeTheyReturn)
{
    // A method that is usually reached through the queue can also be called directly, and then no
    // frame is needed before script has seen it.
    CallGameCenterPlatform("AuthenticateCallbackWrapper", 1);
    EXPECT_EQ(TakeCalls(), "Authenticate(1)" + MainThreadTag());
}

namespace
{
// The records' managed side lives in the game-centre namespace of the engine assembly.
void ExpectManagedLayout(const char* className, size_t size, std::initializer_list<MonoTesting::ManagedFieldAt> fields)
{
    MonoTesting::ExpectManagedLayout("CorvaEngine.SocialPlatforms.GameCenter", className, size, fields);
}
} // namespace

// Native code fills these structs while script reads them by the managed layout, so size and
// offsets must agree. A field that is added, removed or moved on one side alone would make script
// read the wrong bytes, and for a reference field a wrong pointer.
TEST(GameCenterRecordsTest, NativeMirrorsMatchTheManagedLayouts)
{
    ExpectManagedLayout("GcUserProfileData", sizeof(GcUserProfileData),
                        {{"userName", offsetof(GcUserProfileData, userName)},
                         {"userID", offsetof(GcUserProfileData, userID)},
                         {"isFriend", offsetof(GcUserProfileData, isFriend)},
                         {"image", offsetof(GcUserProfileData, image)}});
    ExpectManagedLayout("GcAchievementDescriptionData", sizeof(GcAchievementDescriptionData),
                        {{"m_Identifier", offsetof(GcAchievementDescriptionData, identifier)},
                         {"m_Title", offsetof(GcAchievementDescriptionData, title)},
                         {"m_Image", offsetof(GcAchievementDescriptionData, image)},
                         {"m_AchievedDescription", offsetof(GcAchievementDescriptionData, achievedDescription)},
                         {"m_UnachievedDescription", offsetof(GcAchievementDescriptionData, unachievedDescription)},
                         {"m_Hidden", offsetof(GcAchievementDescriptionData, hidden)},
                         {"m_Points", offsetof(GcAchievementDescriptionData, points)}});
    ExpectManagedLayout("GcAchievementData", sizeof(GcAchievementData),
                        {{"m_Identifier", offsetof(GcAchievementData, identifier)},
                         {"m_PercentCompleted", offsetof(GcAchievementData, percentCompleted)},
                         {"m_Completed", offsetof(GcAchievementData, completed)},
                         {"m_Hidden", offsetof(GcAchievementData, hidden)},
                         {"m_LastReportedDate", offsetof(GcAchievementData, lastReportedDate)}});
    // Seven managed fields map to six native ones, because the 64-bit value appears as two halves
    // four bytes apart.
    ExpectManagedLayout("GcScoreData", sizeof(GcScoreData),
                        {{"m_Category", offsetof(GcScoreData, category)},
                         // The managed record splits the 64-bit value into its little-endian words.
                         {"m_ValueLow", offsetof(GcScoreData, value)},
                         {"m_ValueHigh", offsetof(GcScoreData, value) + 4},
                         {"m_Date", offsetof(GcScoreData, date)},
                         {"m_FormattedValue", offsetof(GcScoreData, formattedValue)},
                         {"m_PlayerID", offsetof(GcScoreData, playerID)},
                         {"m_Rank", offsetof(GcScoreData, rank)}});
}

TEST(GameCenterRecordsTest, DatesReachTheirFieldsAsWholeSecondsSaturated)
{
    // Fractions are cut toward zero, so -1.9 gives -1 and not -2. Beyond the 32-bit range the
    // result stops at the limit: 3e9 gives 2147483647. A plain cast of such values or of NaN would
    // be undefined in C++, so they need cases of their own.
    const std::pair<double, int32_t> cases[] = {
        {0.0, 0}, {1.9, 1}, {-1.9, -1}, {-86400.5, -86400}, {1.7e9 + 0.75, 1700000000},
        {3e9, INT32_MAX}, {-3e9, INT32_MIN}, {std::nan(""), 0},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(GameCenterDateSeconds(seconds), expected) << seconds;
}

namespace
{
using FakeGameService = ScriptedGameService;

// Adds a scripted game service to the delivery fixture for the tests of the player entry points.
// The service is a member and the bridge only points to it, so TearDown uninstalls it before the
// fixture goes away.
class GameCenterPlayerTest : public GameCenterDeliveryTest
{
protected:
    void SetUp() override
    {
        GameCenterDeliveryTest::SetUp();
        m_SavedDescription = GetDeviceDescription();
        SetGameService(&m_Service);
        // Must follow the installation, so that support is worked out anew with this service and
        // not carried over from before.
        ResetGameCenterSupport();
    }
    void TearDown() override
    {
        SetGameService(nullptr);
        ResetGameCenterSupport();
        // One test changes the system version, which would otherwise leak into later tests.
        SetDeviceDescription(m_SavedDescription);
    }
    FakeGameService m_Service;
    DeviceDescription m_SavedDescription;
};
} // namespace

TEST_F(GameCenterPlayerTest, AuthenticationAnswersAtOnceWhenSettledAndLaterThroughTheQueue)
{
    const std::string main = MainThreadTag();
    GameCenter::Authenticate();
    EXPECT_EQ(TakeCalls(), "") << "the service's answer is queued";
    // The count stays at one through the second Authenticate() below, which proves that the
    // repeated call is answered without the service.
    EXPECT_EQ(m_Service.requests, 1);
    ProcessGameCenterCallbacks();
    EXPECT_EQ(TakeCalls(), "Authenticate(1)" + main);
    EXPECT_TRUE(GameCenter::IsAuthenticated());
    EXPECT_EQ(GameCenter::UserName(), "Corva Player");
    EXPECT_EQ(GameCenter::UserID(), "G:1234");

    // Already authenticated: 1 before the call returns, nothing asked of the service.
    GameCenter::Authenticate();
    // Taken without pumping a frame, so this answer came as a direct call, unlike the first one.
    EXPECT_EQ(TakeCalls(), "Authenticate(1)" + main);
    EXPECT_EQ(m_Service.requests, 1);
}

TEST_F(GameCenterPlayerTest, RefusedAuthenticationQueuesZero)
{
    // The service answers but refuses. Script still gets its callback through the queue, with 0.
    m_Service.answer = false;
    GameCenter::Authenticate();
    ProcessGameCenterCallbacks();
    EXPECT_EQ(TakeCalls(), "Authenticate(0)" + MainThreadTag());
    EXPECT_FALSE(GameCenter::IsAuthenticated());
}

TEST_F(GameCenterPlayerTest, UnavailableServiceAnswersZeroAndEmptyQueries)
{
    struct Case
    {
        const char* name;
        const char* osVersion;
        // Whether the service reports itself as loaded; installed tells whether the bridge is
        // given a service at all.
        bool loaded;
        bool installed;
    };
    // Each case fails exactly one condition, so each is shown to be enough to make the service
    // unavailable: a version that is too old, a service that is not loaded, and none installed.
    const Case cases[] = {{"OS 4.0", "4.0", true, true}, {"store not open", "8.1", false, true},
                          {"no service", "8.1", true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DeviceDescription description = m_SavedDescription;
        description.systemVersion = c.osVersion;
        SetDeviceDescription(description);
        m_Service.loaded = c.loaded;
        // Set to true on purpose: the checks below must give false and empty texts because the
        // service is unavailable, not because nobody is signed in.
        m_Service.authenticated = true;
        SetGameService(c.installed ? &m_Service : nullptr);
        // Without this reset a case could be judged by the support answer of the case before it.
        ResetGameCenterSupport();
        GameCenter::Authenticate();
        // No frame is pumped, so the refusal is a direct call and arrives before Authenticate()
        // returns.
        EXPECT_EQ(TakeCalls(), "Authenticate(0)" + MainThreadTag());
        EXPECT_FALSE(GameCenter::IsAuthenticated());
        EXPECT_FALSE(GameCenter::IsUnderage());
        EXPECT_EQ(GameCenter::UserName(), "");
        EXPECT_EQ(GameCenter::UserID(), "");
    }
}
