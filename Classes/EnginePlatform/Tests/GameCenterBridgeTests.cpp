// The game-center bridge's friends and users loads, achievements and leaderboards through a
// scripted game service, with the real GameCenterPlatform and GcLeaderboard receiving the
// results in the real runtime (the test variant notes each call the native side makes).
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/GameCenterAchievements.h"
#include "Classes/EnginePlatform/GameCenterBindings.h"
#include "Classes/EnginePlatform/GameCenterLeaderboards.h"
#include "Classes/EnginePlatform/GameCenterPlayers.h"
#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Classes/EnginePlatform/LeaderboardRequest.h"
#include "Classes/EnginePlatform/Tests/GameCenterTestCalls.h"
#include "Classes/EnginePlatform/Tests/ScratchLocalGameService.h"
#include "Classes/EnginePlatform/Tests/ScriptedGameService.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/GameCenterLocalStore.h"
#include "Platform/GameService/LocalGameService.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include <mono/metadata/mono-gc.h>

using namespace GameCenterTesting;

namespace
{
// Before the host starts: the placeholders are real textures with managed wrappers.
const bool g_TextureClassesRegistered = (RegisterTextureClasses(), true);
// Registered with the runtime when the binary's host starts it, as the application does.
const bool g_GameCenterCallsAdded = (AddGameCenterBindings(), true);

// Each test drives the bridge's entry points against a scripted game service and compares the text
// of the calls that script received. Results arrive by two routes: direct calls are in TakeCalls()
// as soon as the entry point returns, queued ones appear only after Frame() pumps the queue. The
// result queue, achievement cache, installed service, support answer and device description all
// live outside the fixture, so SetUp puts them in a known state and TearDown does so again;
// otherwise one test's leftovers would show up in the next one's text.
class GameCenterBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformClass(), nullptr);
        // Saved before the first SetOSVersion(), which builds its description from this copy;
        // TearDown restores the same copy.
        m_SavedDescription = GetDeviceDescription();
        SetOSVersion("8.1");
        GetGameCenterResultQueue().Clear();
        ResetGameCenterAchievementCache();
        SetGameService(&m_Service);
        // SetOSVersion() has already reset the support answer, but the service is installed only
        // after that, so the reset is repeated with the service in place.
        ResetGameCenterSupport();
        TakeCalls();
        // Taken on the thread that runs the test. The tag begins with '@', which the worker tests
        // rely on when they cut a tag out of the noted calls.
        m_Main = MainThreadTag();
    }
    void TearDown() override
    {
        // The bridge holds only a pointer to m_Service, which dies with the fixture, so the
        // service is uninstalled first.
        SetGameService(nullptr);
        ResetGameCenterSupport();
        ResetGameCenterAchievementCache();
        GetGameCenterResultQueue().Clear();
        SetDeviceDescription(m_SavedDescription);
    }
    // Replaces only the system version and starts from the saved description each time, so
    // repeated calls do not build on one another. The support answer depends on the version and
    // has to be reset with it.
    void SetOSVersion(const char* version)
    {
        DeviceDescription description = m_SavedDescription;
        description.systemVersion = version;
        SetDeviceDescription(description);
        ResetGameCenterSupport();
    }
    // One frame's queued result, as the script saw it ("" when nothing was queued).
    std::string Frame()
    {
        // TakeCalls() returns everything noted since it was last called, so a test takes the
        // direct calls first; otherwise they would be mixed into this frame's text.
        ProcessGameCenterCallbacks();
        return TakeCalls();
    }
    // "name(arg)" on the main thread.
    std::string Main(const std::string& call) const { return call + m_Main; }

    // Answers from the fields a test sets and records the requests it gets. Photo and image
    // requests stay open until the test runs their completion.
    ScriptedGameService m_Service;
    DeviceDescription m_SavedDescription;
    std::string m_Main;
};

// Builds a managed string array in the order given. A null text becomes a null element and an
// empty list an array of length zero, which is not the same input as a null array.
MonoArray* StringArray(std::initializer_list<const char*> texts)
{
    MonoArray* array = ScriptingArrayNew(mono_get_string_class(), (int)texts.size());
    int i = 0;
    for (const char* text : texts)
        ScriptingArraySetObject(array, i++, text ? reinterpret_cast<MonoObject*>(CreateScriptingString(text)) : nullptr);
    return array;
}

// Console lines equal to the text since the last ClearCaptured.
int ConsoleCount(const std::string& text)
{
    int count = 0;
    // Whole lines are compared, so the expected text must include the trailing newline. Each match
    // adds one.
    for (const std::string& line : MonoTesting::ConsoleLines())
        count += line == text;
    return count;
}

// The fields are ID, name and friend flag. Script's text puts the name first, so the first player
// reads "Second|G:2|1" and the other "Third|G:3|0".
std::vector<GameServicePlayer> TwoPlayers()
{
    return {{"G:2", "Second", true}, {"G:3", "Third", false}};
}
} // namespace

TEST_F(GameCenterBridgeTest, ZeroUsersClearAtOnceAndTriggerOnALaterFrame)
{
    // An empty array, a null array and an array holding only a null element all leave no ID to
    // look up, and all must behave alike.
    for (MonoArray* ids : {StringArray({}), static_cast<MonoArray*>(nullptr), StringArray({nullptr})})
    {
        GameCenter::LoadUsers(ids);
        // The clear is a direct call, while the trigger waits in the queue for the next frame; the
        // empty second frame proves it was queued only once.
        EXPECT_EQ(TakeCalls(), Main("ClearUsers(0)"));
        EXPECT_EQ(Frame(), Main("TriggerUsers()"));
        EXPECT_EQ(Frame(), "");
    }
    EXPECT_TRUE(m_Service.playerRequests.empty()) << "nothing to ask the service for";

    GameCenter::LoadUsers(StringArray({nullptr, "G:2", nullptr}));
    ASSERT_EQ(m_Service.playerRequests.size(), 1u);
    EXPECT_EQ(m_Service.playerRequests[0], std::vector<std::string>{"G:2"}) << "null elements are skipped";
}

TEST_F(GameCenterBridgeTest, OnOS4EveryUserCarriesThePlaceholderAndNoImageCallsFollow)
{
    // On this version the placeholder is already part of each profile. No photo is requested, so
    // nothing delays the trigger and the next frame delivers it.
    SetOSVersion("4.3");
    m_Service.players = TwoPlayers();
    GameCenter::LoadUsers(StringArray({"G:2", "G:3"}));
    // The text reads index:name|ID|friend|image. On the fixture's 8.1 the last field is null at
    // this point and the image follows in a call of its own.
    EXPECT_EQ(TakeCalls(), Main("ClearUsers(2)") + "," + Main("SetUser(0:Second|G:2|1|image)") + "," +
                               Main("SetUser(1:Third|G:3|0|image)"));
    EXPECT_TRUE(m_Service.photoRequests.empty());
    EXPECT_EQ(Frame(), Main("TriggerUsers()"));
    EXPECT_EQ(Frame(), "");
}

// Each load counts its own outstanding photos. With a shared count, the user's single photo
// finishing between the two friends' photos would trigger too late or for the wrong load.
TEST_F(GameCenterBridgeTest, TwoLoadsAtOnceEachTriggerOnceAfterTheirOwnPhotos)
{
    m_Service.authenticated = true;
    m_Service.friendIDs = {"G:2", "G:3"};
    m_Service.players = TwoPlayers();
    GameCenter::LoadFriends();
    EXPECT_EQ(TakeCalls(), Main("ClearFriends(2)") + "," + Main("SetFriends(0:Second|G:2|1|null)") + "," +
                               Main("SetFriends(1:Third|G:3|0|null)"));
    // The friends load has already taken its profiles, as the calls above show, so the scripted
    // answer can be replaced for the second load.
    m_Service.players = {{"G:4", "Fourth", false}};
    GameCenter::LoadUsers(StringArray({"G:4"}));
    EXPECT_EQ(TakeCalls(), Main("ClearUsers(1)") + "," + Main("SetUser(0:Fourth|G:4|0|null)"));
    // Requests 0 and 1 belong to the two friends and request 2 to the user, which is why the
    // completions below run in the order 0, 2, 1.
    ASSERT_EQ(m_Service.photoRequests.size(), 3u);
    EXPECT_EQ(Frame(), "") << "no trigger before the photos";

    // The friends' first photo, then the user's, then the friends' second; each failed photo
    // still counts and gets the placeholder.
    m_Service.photoRequests[0].completion(std::nullopt, "no photo");
    EXPECT_EQ(TakeCalls(), Main("SetFriendImage(0:image)"));
    EXPECT_EQ(GetGameCenterResultQueue().GetCount(), 0u) << "one of two friends' photos";
    m_Service.photoRequests[2].completion(std::nullopt, "no photo");
    EXPECT_EQ(TakeCalls(), Main("SetUserImage(0:image)"));
    // The users' load started second but finishes first: its only photo has been answered, while
    // the friends' load still waits for request 1.
    EXPECT_EQ(Frame(), Main("TriggerUsers()"));
    EXPECT_EQ(Frame(), "") << "the friends' batch is still open";
    m_Service.photoRequests[1].completion(std::nullopt, "no photo");
    EXPECT_EQ(TakeCalls(), Main("SetFriendImage(1:image)"));
    // The argument is 1 although both photos failed: success is about the profiles, not the
    // images.
    EXPECT_EQ(Frame(), Main("TriggerFriends(1)"));
    EXPECT_EQ(Frame(), "");
}

// The friends trigger carries a success flag, the users trigger none. After a failed users load,
// script therefore sees only the trigger, with no clear or set call before it.
TEST_F(GameCenterBridgeTest, FriendsAndUsersFailuresEndWithTheTriggerAlone)
{
    // This refusal is a direct call, unlike the later failures here, which come from the service
    // and go through the queue.
    GameCenter::LoadFriends();
    EXPECT_EQ(TakeCalls(), Main("TriggerFriends(0)")) << "not authenticated: the trigger at once, failed";
    EXPECT_EQ(Frame(), "");

    m_Service.authenticated = true;
    m_Service.friendsError = "offline";
    GameCenter::LoadFriends();
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(Frame(), Main("TriggerFriends(0)")) << "a failed load is no success";

    m_Service.friendsError.clear();
    m_Service.friendIDs = {"G:2"};
    // A friends load has two stages, first the IDs and then their profiles. Here the first
    // succeeds and the second fails, and still no clear or set call may reach script.
    m_Service.playersError = "offline";
    GameCenter::LoadFriends();
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(Frame(), Main("TriggerFriends(0)")) << "nor is a failed load of the friends' profiles";
    m_Service.playersError.clear();

    m_Service.friendsError.clear();
    // Having no friends is a success: the list is cleared to zero entries and, with no photos to
    // wait for, the trigger with 1 is queued at once.
    m_Service.friendIDs = {};
    GameCenter::LoadFriends();
    EXPECT_EQ(TakeCalls(), Main("ClearFriends(0)"));
    EXPECT_EQ(Frame(), Main("TriggerFriends(1)"));

    m_Service.playersError = "offline";
    GameCenter::LoadUsers(StringArray({"G:2"}));
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(Frame(), Main("TriggerUsers()"));
    EXPECT_EQ(Frame(), "");
}

TEST_F(GameCenterBridgeTest, PlayersAnsweredOnAWorkerReachScriptAttachedAndTheTriggerOnTheMainThread)
{
    // This version asks for no photos, so the worker's answer leads to just the clear and set
    // calls and then the trigger.
    SetOSVersion("4.3");
    m_Service.onWorker = true;
    m_Service.players = {{"G:4", "Fourth", false}};
    GameCenter::LoadUsers(StringArray({"G:4"}));
    const std::string calls = TakeCalls();
    // The worker's tag is not known beforehand, so it is cut from the last '@' to the end of the
    // text. Building the expected text with that one tag also proves that both calls ran on the
    // same thread.
    const std::string worker = calls.substr(calls.rfind('@'));
    EXPECT_NE(worker, m_Main);
    EXPECT_EQ(calls, "ClearUsers(1)" + worker + ",SetUser(0:Fourth|G:4|0|image)" + worker);
    // The worker only queues the trigger; it runs on the thread that pumps the queue, hence the
    // main thread's tag.
    EXPECT_EQ(Frame(), Main("TriggerUsers()"));
}

TEST_F(GameCenterBridgeTest, DescriptionsArriveWithTheirFieldsAndTriggerAfterTheirOwnImages)
{
    m_Service.descriptions = {{"first", "First", "got it", "get it", false, 10}, {"second", "Second", "", "", true, 0}};
    GameCenter::LoadAchievementDescriptions();
    // The text reads index:ID|title|achieved text|unachieved text|hidden|points|image. The image
    // is null because images are requested only now, and empty texts stay empty, as in
    // "second|Second|||1|0".
    EXPECT_EQ(TakeCalls(), Main("ClearDescriptions(2)") + "," + Main("SetDescription(0:first|First|got it|get it|0|10|null)") +
                               "," + Main("SetDescription(1:second|Second|||1|0|null)"));
    // The second load starts while both images of the first are still outstanding, so two loads
    // are open together.
    m_Service.descriptions = {{"third", "Third", "a", "u", false, 5}};
    GameCenter::LoadAchievementDescriptions();
    EXPECT_EQ(TakeCalls(), Main("ClearDescriptions(1)") + "," + Main("SetDescription(0:third|Third|a|u|0|5|null)"));
    // Requests 0 and 1 are the first load's images and request 2 is the second's.
    ASSERT_EQ(m_Service.imageRequests.size(), 3u);
    EXPECT_EQ(m_Service.imageRequests[2].id, "third");

    // An image that fails gets no image call but still counts toward its own load only.
    m_Service.imageRequests[0].completion(std::nullopt, "no image");
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(GetGameCenterResultQueue().GetCount(), 0u);
    m_Service.imageRequests[2].completion(std::nullopt, "no image");
    // Request 2 was the second load's only image, so that load triggers although the first, begun
    // earlier, has one image left.
    EXPECT_EQ(Frame(), Main("TriggerDescriptions()"));
    EXPECT_EQ(Frame(), "") << "the first load still waits for an image";
    m_Service.imageRequests[1].completion(std::nullopt, "no image");
    EXPECT_EQ(Frame(), Main("TriggerDescriptions()"));
    EXPECT_EQ(Frame(), "");
}

// With zero descriptions the clear is direct and only the trigger is queued. After a failure both
// are queued, and since a frame delivers one result they arrive on two successive frames.
TEST_F(GameCenterBridgeTest, ZeroOrFailedDescriptionsTriggerOnALaterFrame)
{
    GameCenter::LoadAchievementDescriptions();
    EXPECT_EQ(TakeCalls(), Main("ClearDescriptions(0)"));
    EXPECT_EQ(Frame(), Main("TriggerDescriptions()"));

    m_Service.descriptionsError = "offline";
    // Drops earlier console lines, so the count below covers this load alone.
    MonoTesting::ClearCaptured();
    GameCenter::LoadAchievementDescriptions();
    EXPECT_EQ(TakeCalls(), "") << "a failure is queued";
    EXPECT_EQ(ConsoleCount("Failed to load achievement descriptions offline\n"), 1);
    EXPECT_EQ(Frame(), Main("ClearDescriptions(0)"));
    EXPECT_EQ(Frame(), Main("TriggerDescriptions()"));
    EXPECT_EQ(Frame(), "");
}

TEST_F(GameCenterBridgeTest, AchievementsArriveAsOneArrayWithWholeSecondDates)
{
    // The fields are ID, percentage, completed, hidden and date, in the order script's text shows
    // them. Dates lose their fraction toward zero: 1.7e9 + 0.9 gives 1700000000 and -1.5 gives -1,
    // where rounding down would give -2.
    m_Service.achievements = {{"a", 50.0, false, false, 1.7e9 + 0.9}, {"b", 100.0, true, true, -1.5}};
    GameCenter::LoadAchievements();
    EXPECT_EQ(TakeCalls(), Main("Achievements(a|50|0|0|1700000000;b|100|1|1|-1)"));
    EXPECT_EQ(GameCenterCachedProgress("a"), 50.0);
    EXPECT_EQ(GameCenterCachedProgress("b"), 100.0);

    m_Service.achievementsError = "offline";
    m_Service.achievements.clear();
    GameCenter::LoadAchievements();
    // A failed load still answers script, with an empty array, so the caller is not left waiting.
    EXPECT_EQ(TakeCalls(), Main("Achievements()"));
    EXPECT_EQ(GameCenterCachedProgress("a"), 50.0) << "a failed load keeps the cache";
}

// The cases run in order and share one cache, so a report that is sent changes what later ones are
// measured against. With "half" cached at 50, reports of 50 and 40 are held back and 60 goes out.
// With "done" cached at 100, 120 is held back too. "new" has no entry, so its 20 is sent.
TEST_F(GameCenterBridgeTest, ProgressIsSentOnlyAboveTheCachedPercentage)
{
    m_Service.achievements = {{"half", 50.0, false, false, 0}, {"done", 100.0, true, false, 0}};
    GameCenter::LoadAchievements();
    TakeCalls();
    struct Case
    {
        const char* identifier;
        double progress;
        bool sent;
        // The argument expected in script's Progress call: 1 when the report was sent and
        // accepted, 0 when it was held back.
        int callback;
    };
    const Case cases[] = {
        {"half", 50.0, false, 0}, {"half", 40.0, false, 0}, {"half", 60.0, true, 1},
        {"done", 100.0, false, 0}, {"done", 120.0, false, 0}, {"new", 20.0, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.identifier) + " " + std::to_string(c.progress));
        // Emptied for each case, so the size alone tells whether this call reached the service.
        m_Service.reported.clear();
        GameCenter::ReportProgress(c.identifier, c.progress);
        // Fatal on a mismatch, because the next check reads element 0.
        ASSERT_EQ(m_Service.reported.size(), c.sent ? 1u : 0u);
        if (c.sent)
        {
            EXPECT_EQ(m_Service.reported[0], std::make_pair(std::string(c.identifier), c.progress));
        }
        EXPECT_EQ(TakeCalls(), "") << "the answer is queued";
        // A report that is held back is answered as well, with 0 through the queue, so script gets
        // one answer for every report.
        EXPECT_EQ(Frame(), Main("Progress(" + std::to_string(c.callback) + ")"));
    }
    // Reports that were sent have raised the cache: "half" went from 50 to 60, and "new" gained an
    // entry without another load.
    EXPECT_EQ(GameCenterCachedProgress("half"), 60.0);
    EXPECT_EQ(GameCenterCachedProgress("new"), 20.0);
    EXPECT_EQ(m_Service.achievementLoads, 1) << "the cache answered";

    m_Service.reportError = "offline";
    // 70 is above the cached 60, so this report does go out, and the 0 comes from the service's
    // refusal.
    GameCenter::ReportProgress("half", 70.0);
    EXPECT_EQ(Frame(), Main("Progress(0)"));
}

TEST_F(GameCenterBridgeTest, ProgressWithoutACacheLoadsFirstAndAFailedLoadStillAnswersZero)
{
    m_Service.achievementsError = "offline";
    GameCenter::ReportProgress("half", 60.0);
    EXPECT_TRUE(m_Service.reported.empty());
    EXPECT_EQ(Frame(), Main("Progress(0)"));
    // -1 means that no progress is known, which keeps it apart from a real progress of 0.
    EXPECT_EQ(GameCenterCachedProgress("half"), -1.0) << "no cache after a failed load";

    m_Service.achievementsError.clear();
    m_Service.achievements = {{"half", 50.0, false, false, 0}};
    // The load now succeeds and builds the cache with 50. The reported 50 is not above it, so
    // nothing is sent and script gets 0.
    GameCenter::ReportProgress("half", 50.0);
    EXPECT_TRUE(m_Service.reported.empty());
    EXPECT_EQ(Frame(), Main("Progress(0)"));
    GameCenter::ReportProgress("half", 55.0);
    // The two loads are the failed one and the one that built the cache; the report of 55 adds
    // none.
    EXPECT_EQ(m_Service.achievementLoads, 2) << "the second report used the cache the first one built";
    ASSERT_EQ(m_Service.reported.size(), 1u);
    EXPECT_EQ(Frame(), Main("Progress(1)"));
}

TEST_F(GameCenterBridgeTest, ASuccessfulResetClearsTheCacheSoLowerProgressIsSentAgain)
{
    m_Service.achievements = {{"half", 50.0, false, false, 0}};
    GameCenter::LoadAchievements();
    TakeCalls();

    m_Service.resetError = "offline";
    GameCenter::ResetAllAchievements();
    EXPECT_EQ(Frame(), Main("Reset(0)"));
    // 30 is below the 50 still in the cache, so it is held back. The same report goes out further
    // down, once a reset has succeeded.
    GameCenter::ReportProgress("half", 30.0);
    EXPECT_TRUE(m_Service.reported.empty()) << "a failed reset keeps the cache";
    EXPECT_EQ(Frame(), Main("Progress(0)"));

    m_Service.resetError.clear();
    GameCenter::ResetAllAchievements();
    // The failed attempt counts too, since the service was asked both times.
    EXPECT_EQ(m_Service.resets, 2);
    EXPECT_EQ(Frame(), Main("Reset(1)"));
    GameCenter::ReportProgress("half", 30.0);
    ASSERT_EQ(m_Service.reported.size(), 1u);
    EXPECT_EQ(m_Service.reported[0].second, 30.0);
    EXPECT_EQ(Frame(), Main("Progress(1)"));
}

namespace
{
MonoObject* NewLeaderboard()
{
    MonoClass* klass = mono_class_from_name(MonoTesting::Manager()->GetEngineImage(),
                                            "CorvaEngine.SocialPlatforms.GameCenter", "GcLeaderboard");
    return MonoTesting::CallStatic(klass, "NewRequest", nullptr);
}

// Asks the managed object itself whether it still holds a native request. The runtime returns the
// bool boxed, so it has to be unboxed before it is read.
bool HasRequest(MonoObject* leaderboard)
{
    MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(leaderboard), "HasRequest", 0);
    MonoObject* result = mono_runtime_invoke(method, leaderboard, nullptr, nullptr);
    return *static_cast<bool*>(mono_object_unbox(result));
}

// Makes a score in the category "board" with its formatted text, so 900 gives "900 pts". Script's
// text puts the plain value before the formatted one: board|G:2|900|900 pts|86400|1.
GameServiceScore Score(const char* player, int64_t value, double date, int rank)
{
    return {"board", player, std::to_string(value) + " pts", value, date, rank};
}
} // namespace

TEST_F(GameCenterBridgeTest, ALeaderboardGetsScoresLocalScoreRangeAndTitleThenTheQueuedCallback)
{
    // The date -0.5 must reach script as 0, since fractions are cut toward zero.
    m_Service.leaderboard.scores = {Score("G:2", 900, 86400.0, 1), Score("G:1234", 700, -0.5, 2)};
    m_Service.leaderboard.localPlayerScore = Score("G:1234", 700, -0.5, 2);
    // Above 2147483647, the largest signed 32-bit value, so the range reaches script intact only
    // if it stays unsigned all the way.
    m_Service.leaderboard.maxRange = 4000000000u;
    m_Service.leaderboard.title = "Best";
    // Holds back the answer, so the loading state can be checked between the request and its
    // result.
    m_Service.holdScores = true;
    MonoObject* leaderboard = NewLeaderboard();
    LeaderboardRequest::LoadScores(leaderboard, "board", 1, 25, 1, 0);
    ASSERT_EQ(m_Service.queries.size(), 1u);
    const GameServiceLeaderboardQuery& query = m_Service.queries[0];
    EXPECT_EQ(query.category, "board");
    EXPECT_EQ(query.rangeStart, 1);
    EXPECT_EQ(query.rangeLength, 25);
    EXPECT_EQ(query.playerScope, 1);
    EXPECT_EQ(query.timeScope, 0);
    EXPECT_FALSE(query.playerIDs.has_value());
    EXPECT_TRUE(HasRequest(leaderboard));
    EXPECT_TRUE(LeaderboardRequest::IsLoading(leaderboard));

    // Runs the held answer on this thread. Loading ends and the direct calls are made before it
    // returns; only the final callback waits for a frame.
    m_Service.heldScores[0]();
    EXPECT_FALSE(LeaderboardRequest::IsLoading(leaderboard));
    EXPECT_EQ(TakeCalls(), Main("SetScores(board|G:2|900|900 pts|86400|1;board|G:1234|700|700 pts|0|2)") + "," +
                               Main("SetLocalScore(board|G:1234|700|700 pts|0|2)") + "," +
                               Main("SetMaxRange(4000000000)") + "," + Main("SetTitle(Best)"));
    EXPECT_EQ(Frame(), Main("Leaderboard(1)"));
    EXPECT_EQ(Frame(), "");

    // No local score and no title; the request made for the users replaces the first one.
    m_Service.holdScores = false;
    // Resets the whole scripted answer, so the range is 0, the title is empty and there is no
    // local score.
    m_Service.leaderboard = {};
    m_Service.leaderboard.scores = {Score("G:3", 5, -86400.75, 3)};
    // A load for given users asks for ranks 1 to 10 whatever the number of users, and sets the
    // player list. The null element is dropped, leaving one ID.
    LeaderboardRequest::LoadScoresWithUsers(leaderboard, "board", 1, StringArray({"G:3", nullptr}));
    const GameServiceLeaderboardQuery& users = m_Service.queries[1];
    EXPECT_EQ(users.rangeStart, 1);
    EXPECT_EQ(users.rangeLength, 10);
    EXPECT_EQ(users.playerScope, 0);
    EXPECT_EQ(users.timeScope, 1);
    ASSERT_TRUE(users.playerIDs.has_value());
    EXPECT_EQ(*users.playerIDs, std::vector<std::string>{"G:3"});
    // A missing local score leaves out its call altogether, while an empty title is still set, so
    // a title from an earlier load does not stay behind.
    EXPECT_EQ(TakeCalls(), Main("SetScores(board|G:3|5|5 pts|-86400|3)") + "," + Main("SetMaxRange(0)") + "," +
                               Main("SetTitle()"));
    EXPECT_EQ(Frame(), Main("Leaderboard(1)"));

    m_Service.leaderboardError = "offline";
    LeaderboardRequest::LoadScores(leaderboard, "board", 1, 10, 0, 2);
    EXPECT_EQ(TakeCalls(), "") << "a failed load calls nothing on the leaderboard";
    EXPECT_EQ(Frame(), Main("Leaderboard(0)"));

    LeaderboardRequest::Dispose(leaderboard);
    EXPECT_FALSE(HasRequest(leaderboard));
    EXPECT_FALSE(LeaderboardRequest::IsLoading(leaderboard));
    // Disposing a second time must be harmless, as the object no longer has a request.
    LeaderboardRequest::Dispose(leaderboard);
}

// The scores, range and title are set directly on the thread that answers, so all three carry the
// worker's tag; the final callback goes through the queue to the main thread.
TEST_F(GameCenterBridgeTest, ALeaderboardLoadAnsweredOnAWorkerCallsAttachedAndQueuesForTheMainThread)
{
    m_Service.onWorker = true;
    m_Service.leaderboard.scores = {Score("G:2", 1, 0, 1)};
    MonoObject* leaderboard = NewLeaderboard();
    LeaderboardRequest::LoadScores(leaderboard, "board", 1, 1, 0, 2);
    const std::string calls = TakeCalls();
    const std::string worker = calls.substr(calls.rfind('@'));
    EXPECT_NE(worker, m_Main);
    EXPECT_EQ(calls, "SetScores(board|G:2|1|1 pts|0|1)" + worker + ",SetMaxRange(0)" + worker + ",SetTitle()" + worker);
    EXPECT_EQ(Frame(), Main("Leaderboard(1)"));
    LeaderboardRequest::Dispose(leaderboard);
}

TEST_F(GameCenterBridgeTest, ALoadAnsweredAfterDisposeStillReachesItsLeaderboard)
{
    m_Service.holdScores = true;
    m_Service.leaderboard.scores = {Score("G:2", 3, 0, 1)};
    MonoObject* leaderboard = NewLeaderboard();
    LeaderboardRequest::LoadScores(leaderboard, "board", 1, 1, 0, 2);
    // Disposed while the service still holds the answer: the native request is gone, yet the
    // pending load must still find its managed object.
    LeaderboardRequest::Dispose(leaderboard);
    EXPECT_FALSE(HasRequest(leaderboard));
    // A full collection runs while the answer is outstanding, so whatever the pending load uses to
    // reach the leaderboard has to survive it.
    mono_gc_collect(mono_gc_max_generation());
    m_Service.heldScores[0]();
    EXPECT_EQ(TakeCalls(), Main("SetScores(board|G:2|3|3 pts|0|1)") + "," + Main("SetMaxRange(0)") + "," +
                               Main("SetTitle()"));
    EXPECT_EQ(Frame(), Main("Leaderboard(1)"));
}

TEST_F(GameCenterBridgeTest, ThePlatformsScoreLoadAsksForTheBestScoreAndAnswersThroughTheLoader)
{
    m_Service.leaderboard.scores = {Score("G:2", 42, 10.0, 1)};
    // Returned by the service but never passed on: this load has no leaderboard object, so no
    // title, range or callback calls follow.
    m_Service.leaderboard.title = "ignored";
    GameCenter::LoadScores("board");
    // The query asks for one entry from rank 1, which is the top score alone.
    ASSERT_EQ(m_Service.queries.size(), 1u);
    EXPECT_EQ(m_Service.queries[0].rangeStart, 1);
    EXPECT_EQ(m_Service.queries[0].rangeLength, 1);
    EXPECT_EQ(m_Service.queries[0].timeScope, 2);
    EXPECT_EQ(TakeCalls(), Main("ScoreLoader(board|G:2|42|42 pts|10|1)"));
    EXPECT_EQ(Frame(), "") << "no leaderboard callback without an owner";

    m_Service.leaderboardError = "offline";
    MonoTesting::ClearCaptured();
    GameCenter::LoadScores("board");
    // On failure the loader is still called, with no scores, and the reason goes to the console.
    EXPECT_EQ(TakeCalls(), Main("ScoreLoader()"));
    EXPECT_EQ(ConsoleCount("Failed to load scores offline\n"), 1);
    EXPECT_EQ(Frame(), "");
}

TEST_F(GameCenterBridgeTest, ScoreReportsAnswerThroughTheQueue)
{
    // The call takes value then category, while the recorded pair is category then value. A
    // negative score must pass through unchanged.
    GameCenter::ReportScore(-7, "board");
    ASSERT_EQ(m_Service.scoreReports.size(), 1u);
    EXPECT_EQ(m_Service.scoreReports[0], std::make_pair(std::string("board"), int64_t(-7)));
    EXPECT_EQ(Frame(), Main("Score(1)"));
    m_Service.scoreError = "offline";
    GameCenter::ReportScore(1, "board");
    EXPECT_EQ(Frame(), Main("Score(0)"));

    // Version 4.0 is too old for the service, whereas 4.3 in the tests above is accepted. The
    // count of two below comes from the accepted and the refused report, both of which did reach
    // the service.
    SetOSVersion("4.0");
    GameCenter::ReportScore(1, "board");
    EXPECT_EQ(m_Service.scoreReports.size(), 2u) << "an unavailable service is not asked";
    EXPECT_EQ(Frame(), Main("Score(0)"));
}

namespace
{
// Runs the same bridge over a local game service backed by a scratch store. That service answers
// on turns of a run loop the test advances itself, so a result usually needs Turn() for the
// service and then Frame() for the queue.
class GameCenterLocalStoreBridgeTest : public GameCenterBridgeTest
{
protected:
    void SetUp() override
    {
        GameCenterBridgeTest::SetUp();
        // Created after the base SetUp, which installs the scripted service; in the other order
        // the scripted one would replace it.
        m_Local = std::make_unique<ScratchLocalGameService>(m_Loop);
    }
    void TearDown() override
    {
        // Destroyed before the base class uninstalls the service and while m_Loop, which it was
        // given, still exists.
        m_Local.reset();
        GameCenterBridgeTest::TearDown();
    }
    // Advances the clock before the turn, so the first turn runs at 1.0 and no two turns share a
    // time.
    void Turn() { m_Loop.RunTurn(m_Now += 1.0); }

    RunLoop m_Loop;
    double m_Now = 0.0;
    std::unique_ptr<ScratchLocalGameService> m_Local;
};
} // namespace

TEST_F(GameCenterLocalStoreBridgeTest, ScoresAndProgressGoThroughTheStoreAndComeBackToScript)
{
    std::string error;
    // Written straight into the store as another player's score. Its 900 beats the 700 reported
    // below, which puts the local player at rank 2.
    ASSERT_TRUE(m_Local->GetStore()->ReportScore("board", "G:2", 900, -100, error)) << error;
    GameCenter::Authenticate();
    Turn();
    EXPECT_EQ(Frame(), Main("Authenticate(1)"));
    GameCenter::ReportScore(700, "board");
    EXPECT_EQ(Frame(), "") << "the store answers on a later turn";
    Turn();
    EXPECT_EQ(Frame(), Main("Score(1)"));

    MonoObject* leaderboard = NewLeaderboard();
    // Starting at rank 2 with room for five entries returns only the local player's score,
    // although the board holds two.
    LeaderboardRequest::LoadScores(leaderboard, "board", 2, 5, 0, 2);
    EXPECT_TRUE(LeaderboardRequest::IsLoading(leaderboard));
    Turn();
    EXPECT_FALSE(LeaderboardRequest::IsLoading(leaderboard));
    // The report's date is the store's clock; the rest is what was reported.
    const auto stored = m_Local->GetStore()->LoadPlayerScore("board", "G:1", error);
    ASSERT_TRUE(stored.has_value());
    const std::string own = "board|G:1|700|700|" + std::to_string(stored->date) + "|2";
    EXPECT_EQ(TakeCalls(), Main("SetScores(" + own + ")") + "," + Main("SetLocalScore(" + own + ")") + "," +
                               Main("SetMaxRange(2)") + "," + Main("SetTitle()"));
    EXPECT_EQ(Frame(), Main("Leaderboard(1)"));
    LeaderboardRequest::Dispose(leaderboard);

    GameCenter::LoadScores("board");
    Turn();
    // The single best entry is the other player's 900 at rank 1, with the date -100 it was stored
    // with.
    EXPECT_EQ(TakeCalls(), Main("ScoreLoader(board|G:2|900|900|-100|1)"));

    GameCenter::ReportProgress("first", 40.0);
    // Two turns are needed: there is no cache yet, so the achievements are loaded first and the
    // report goes out after that.
    Turn();
    Turn();
    EXPECT_EQ(Frame(), Main("Progress(1)"));
    GameCenter::ReportProgress("first", 30.0);
    EXPECT_EQ(Frame(), Main("Progress(0)")) << "below the cached 40: not sent";
    GameCenter::ResetAllAchievements();
    Turn();
    EXPECT_EQ(Frame(), Main("Reset(1)"));
    GameCenter::ReportProgress("first", 30.0);
    // One turn is enough here, because after a successful reset the report goes out without a load
    // before it.
    Turn();
    EXPECT_EQ(Frame(), Main("Progress(1)"));
    // A single entry at 30 shows that the reset removed the 40 from the store as well as from the
    // cache.
    ASSERT_EQ(m_Local->GetStore()->LoadAchievements(error).size(), 1u);
    EXPECT_EQ(m_Local->GetStore()->LoadAchievements(error)[0].percentComplete, 30.0);
}

namespace
{
// The probe's static entries over GameCenterPlatform's calls into the shell.
MonoClass* CallsClass()
{
    return mono_class_from_name(MonoTesting::Manager()->GetEngineImage(), "CorvaEngine.SocialPlatforms.GameCenter",
                                "GameCenterProbe");
}
} // namespace

// Every internal call both classes declare is registered under its exact name, so a script's call
// never fails with a missing method.
TEST_F(GameCenterBridgeTest, EveryGameCenterInternalCallIsRegistered)
{
    ASSERT_TRUE(g_GameCenterCallsAdded);
    const std::vector<std::string>& registered = GetRegisteredInternalCallNames();
    int checked = 0;
    for (const char* className : {"GameCenterPlatform", "GcLeaderboard"})
    {
        MonoClass* klass = mono_class_from_name(MonoTesting::Manager()->GetEngineImage(), "CorvaEngine.SocialPlatforms.GameCenter",
                                                className);
        ASSERT_NE(klass, nullptr) << className;
        // The runtime keeps its position in this opaque pointer; it must start as null, and the
        // loop ends when a null method is returned.
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            uint32_t implementation = 0;
            mono_method_get_flags(method, &implementation);
            // The method-implementation flag of internal calls in the assembly's metadata.
            if (!(implementation & 0x1000))
                continue;
            // Internal calls are registered as Namespace.Class::Method without a signature, so the
            // name is built in that form.
            const std::string name =
                std::string("CorvaEngine.SocialPlatforms.GameCenter.") + className + "::" + mono_method_get_name(method);
            EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name;
            ++checked;
        }
    }
    // Guards the loop itself: if the flag test matched nothing, no name would be checked and the
    // test would pass. Adding or removing an internal call in either class means updating this
    // number.
    EXPECT_EQ(checked, 22);
}

// Scripts' calls reach the bridge: the player before and after authentication, the answer through
// the engine's GameCenterPlatform; null texts and arrays are empty ones, null IDs are skipped.
TEST_F(GameCenterBridgeTest, ScriptCallsReachTheBridgeWithNullsAsEmpty)
{
    ASSERT_NE(CallsClass(), nullptr);
    EXPECT_EQ(ManagedText(MonoTesting::CallStatic(CallsClass(), "Player", nullptr)), "Corva Player|G:1234|0|0|image")
        << "available: the local player's alias and ID, not yet authenticated, a placeholder image";
    MonoTesting::CallStatic(CallsClass(), "Authenticate", nullptr);
    // Joins direct and queued calls, so the check holds whichever route the answer takes.
    EXPECT_EQ(TakeCalls() + Frame(), Main("Authenticate(1)"));
    EXPECT_EQ(ManagedText(MonoTesting::CallStatic(CallsClass(), "Player", nullptr)), "Corva Player|G:1234|1|0|image");

    // The runtime takes value arguments as pointers, hence the address of a local. With false, the
    // probe passes an array that contains a null ID next to "G:2".
    bool nullArray = false;
    void* withNullID[] = {&nullArray};
    m_Service.players = {{"G:2", "Second", false}};
    MonoTesting::CallStatic(CallsClass(), "LoadUsers", withNullID);
    ASSERT_EQ(m_Service.playerRequests.size(), 1u);
    EXPECT_EQ(m_Service.playerRequests[0], std::vector<std::string>{"G:2"}) << "the null ID is skipped";
    // Empties what the users load left behind, so it cannot get into later checks.
    TakeCalls();
    Frame();

    int64_t score = 42;
    bool nullCategory = true;
    void* scoreArguments[] = {&score, &nullCategory};
    MonoTesting::CallStatic(CallsClass(), "ReportScore", scoreArguments);
    ASSERT_EQ(m_Service.scoreReports.size(), 1u);
    // The null category arrives as an empty text and the report is still sent.
    EXPECT_EQ(m_Service.scoreReports[0], (std::pair<std::string, int64_t>{"", 42}));

    // With false, the probe passes the ID "first.win" instead of null. No progress is cached for
    // it, so the 60 is sent.
    bool nullID = false;
    double progress = 60.0;
    void* progressArguments[] = {&nullID, &progress};
    MonoTesting::CallStatic(CallsClass(), "ReportProgress", progressArguments);
    Frame();
    ASSERT_FALSE(m_Service.reported.empty());
    EXPECT_EQ(m_Service.reported.back(), (std::pair<std::string, double>{"first.win", 60.0}));
}
