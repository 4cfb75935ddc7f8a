// The social platform as a script sees it: GameCenterPlatform used through ISocialPlatform by a
// script probe that notes what each callback receives, over the local game-service store and over
// the scripted service, in the real runtime.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/GameCenterAchievements.h"
#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Classes/EnginePlatform/Tests/GameCenterTestCalls.h"
#include "Classes/EnginePlatform/Tests/ScratchLocalGameService.h"
#include "Classes/EnginePlatform/Tests/ScriptedGameService.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/GameCenterLocalStore.h"
#include "Platform/GameService/LocalGameService.h"
#include "Runtime/Mono/ScriptingStrings.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
MonoClass* ScriptClass()
{
    return mono_class_from_name(MonoTesting::Manager()->GetEngineImage(), "CorvaEngine.SocialPlatforms.GameCenter",
                                "SocialScriptProbe");
}

// Arguments follow Mono's invoke convention: a value type goes in as a pointer to the value, a
// string or other object as the object pointer itself. The helpers below build their arrays that
// way.
MonoObject* Call(const char* method, void** arguments = nullptr)
{
    return MonoTesting::CallStatic(ScriptClass(), method, arguments);
}

std::string Text(MonoObject* text)
{
    return GameCenterTesting::ManagedText(text);
}

bool Bool(MonoObject* value)
{
    return value && *static_cast<bool*>(mono_object_unbox(value));
}

// A missing result reads as -1, which cannot be mistaken for a count of requests.
int Int(MonoObject* value)
{
    return value ? *static_cast<int*>(mono_object_unbox(value)) : -1;
}

// What the script's callbacks received since the last take.
std::string Notes()
{
    return Text(Call("Take"));
}

void WithTag(const char* method, const char* tag)
{
    void* arguments[] = {CreateScriptingString(tag)};
    Call(method, arguments);
}

void Authenticate(bool readUserFirst)
{
    void* arguments[] = {&readUserFirst};
    Call("Authenticate", arguments);
}

void ReportScore(int64_t value, const char* board)
{
    void* arguments[] = {&value, CreateScriptingString(board)};
    Call("ReportScore", arguments);
}

void ReportProgress(const char* id, double progress)
{
    void* arguments[] = {CreateScriptingString(id), &progress};
    Call("ReportProgress", arguments);
}

MonoObject* NewBoard(const char* id)
{
    void* arguments[] = {CreateScriptingString(id)};
    return Call("NewBoard", arguments);
}

// The tag comes back in the callback's note, as in "board(big) True@main", which tells one load's
// callback from another's.
void LoadBoard(MonoObject* board, const char* tag)
{
    void* arguments[] = {board, CreateScriptingString(tag)};
    Call("LoadBoard", arguments);
}

bool Loading(MonoObject* board)
{
    void* arguments[] = {board};
    return Bool(Call("Loading", arguments));
}

// The tests count log lines by this text, so it has to match the logged message.
const char kNotAuthenticated[] = "Not authenticated: the local player has to authenticate first";

// Runs the script probe against a scripted service. A call goes from the script to the service,
// its result usually waits in the result queue, and Settle delivers it to the script's callback,
// whose note the test then compares. The queue, the achievement cache and the installed service
// are shared by the process, so they are reset on both sides of a test.
class SocialPlatformScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(ScriptClass(), nullptr);
        m_SavedDescription = GetDeviceDescription();
        DeviceDescription description = m_SavedDescription;
        // A fixed version keeps the tests independent of the description the process started with.
        // It is set before the support state is reset, so what is worked out afterwards sees it.
        description.systemVersion = "8.1";
        SetDeviceDescription(description);
        // A result left over from an earlier test would otherwise be delivered by this test's
        // first Settle and show up in its notes.
        GetGameCenterResultQueue().Clear();
        ResetGameCenterAchievementCache();
        SetGameService(&m_Service);
        ResetGameCenterSupport();
        Call("Reset");
        // The returned text is dropped: the call is made to empty the log.
        GameCenterTesting::TakeCalls();
    }
    void TearDown() override
    {
        Call("Reset");
        // The service is a member of the fixture and is installed by address, so it has to be
        // taken out before the fixture is destroyed.
        SetGameService(nullptr);
        ResetGameCenterSupport();
        ResetGameCenterAchievementCache();
        GetGameCenterResultQueue().Clear();
        SetDeviceDescription(m_SavedDescription);
    }
    // Frames until every queued result is delivered, turning the run loop before each; what the
    // callbacks received meanwhile.
    std::string Settle()
    {
        // Several passes are made because delivering one result can lead to further work. Turning
        // the loop first lets a result queued in that turn be delivered in the same pass.
        for (int i = 0; i < 6; ++i)
        {
            // The time carries on between calls: the first Settle uses 1.0 to 6.0 and the next
            // starts at 7.0, so the loop never sees time go back.
            m_Loop.RunTurn(m_Now += 1.0);
            ProcessGameCenterCallbacks();
        }
        return Notes();
    }

    ScriptedGameService m_Service;
    DeviceDescription m_SavedDescription;
    RunLoop m_Loop;
    double m_Now = 0.0;
};

class SocialPlatformLocalStoreTest : public SocialPlatformScriptTest
{
protected:
    void SetUp() override
    {
        SocialPlatformScriptTest::SetUp();
        // Made after the base set-up, which installs the scripted service and would otherwise take
        // the local store's place.
        m_Local = std::make_unique<ScratchLocalGameService>(m_Loop);
    }
    void TearDown() override
    {
        // Undone in reverse order: the local service was built on m_Loop and goes before the base
        // clears the shared state.
        m_Local.reset();
        SocialPlatformScriptTest::TearDown();
    }

    std::unique_ptr<ScratchLocalGameService> m_Local;
};
} // namespace

// The script authenticates without having read the local user: the callback is still called, and
// the local user then carries the store's player.
TEST_F(SocialPlatformLocalStoreTest, AuthenticatedScriptsReportAndLoadScoresAndProgressThroughTheStore)
{
    Authenticate(false);
    EXPECT_EQ(Settle(), "authenticate True@main");
    EXPECT_EQ(Text(Call("LocalUser")), "Corva Player|G:1|True");

    std::string error;
    // These scores go straight into the store for two other players, so the ranking has something
    // to place the local player G:1 between.
    ASSERT_TRUE(m_Local->GetStore()->ReportScore("big", "G:2", 3000000000LL, 100, error)) << error;
    ASSERT_TRUE(m_Local->GetStore()->ReportScore("big", "G:3", 5, 100, error)) << error;
    // Both values fail if cut to 32 bits: 2147483648 would turn negative and rank below 5, and
    // 2^40 + 5 would become 5 instead of 1099511627781.
    const int64_t twoTo31 = 2147483648LL, twoTo40Plus5 = (1LL << 40) + 5;
    ReportScore(twoTo31, "big");
    EXPECT_EQ(Settle(), "report True@main");
    ReportScore(twoTo40Plus5, "huge");
    EXPECT_EQ(Settle(), "report True@main");

    // The platform's own score load gives the board's best score.
    WithTag("LoadScores", "big");
    // The best score belongs to G:2, so this load is not limited to the local player's own entry.
    EXPECT_EQ(Settle(), "scores Score[1] [Rank: 1, value: 3000000000, leaderboard: big, user: G:2]@main");
    // A leaderboard object gets the ranks it asks for, and the local player's own.
    MonoObject* board = NewBoard("big");
    LoadBoard(board, "big");
    EXPECT_EQ(Settle(), "board(big) True@main");
    void* arguments[] = {board};
    EXPECT_EQ(Text(Call("BoardScores", arguments)),
              "Score[3] [Rank: 1, value: 3000000000, leaderboard: big, user: G:2] "
              "[Rank: 2, value: 2147483648, leaderboard: big, user: G:1] "
              "[Rank: 3, value: 5, leaderboard: big, user: G:3] own [Rank: 2, value: 2147483648, leaderboard: big, user: G:1]");
    WithTag("LoadScores", "huge");
    EXPECT_EQ(Settle(), "scores Score[1] [Rank: 1, value: 1099511627781, leaderboard: huge, user: G:1]@main");

    ReportProgress("first.win", 40.0);
    EXPECT_EQ(Settle(), "progress True@main");
    WithTag("LoadAchievements", "A");
    EXPECT_EQ(Settle(), "achievements(A) Achievement[1] first.win:40@main");
}

TEST_F(SocialPlatformScriptTest, AuthenticationResultsOtherThanOneAreFalse)
{
    m_Service.answer = false;
    Authenticate(true);
    EXPECT_EQ(Settle(), "authenticate False@main");
    // Just 1 counts as success. Other nonzero values, 2 and -1 here, read as False like 0.
    for (const auto& [result, seen] : {std::pair<int, const char*>{0, "False"}, {1, "True"}, {2, "False"}, {-1, "False"}})
    {
        // The result is queued by its wrapper's name, without asking the service. The callback
        // stored by the one Authenticate call above answers each time.
        QueueGameCenterResult("AuthenticateCallbackWrapper", result);
        EXPECT_EQ(Settle(), std::string("authenticate ") + seen + "@main") << result;
    }
}

// Not signed in, each guarded call answers at once with false or an empty array of its concrete
// type, says so once, and leaves the stored callback of its kind as it was.
TEST_F(SocialPlatformScriptTest, GuardedCallsWhileNotAuthenticatedAnswerAtOnceAndKeepTheStoredCallback)
{
    // This load passes the guard and so stores callback A, which the end of the test looks for.
    m_Service.authenticated = true;
    WithTag("LoadUsers", "A");
    EXPECT_EQ(Settle(), "users(A) UserProfile[0]@main");

    // Signed out: the next authentication is refused, and the local user reads so.
    m_Service.authenticated = false;
    m_Service.answer = false;
    Authenticate(true);
    EXPECT_EQ(Settle(), "authenticate False@main");
    // Cleared here so that the count below covers just the guarded calls that follow.
    MonoTesting::ClearCaptured();
    const int asked = m_Service.requests;
    MonoObject* board = NewBoard("b");
    WithTag("LoadUsers", "B");
    WithTag("LoadDescriptions", "B");
    WithTag("LoadAchievements", "B");
    WithTag("LoadScores", "b");
    ReportScore(7, "b");
    ReportProgress("first.win", 50.0);
    LoadBoard(board, "B");
    EXPECT_FALSE(Loading(board));
    // Notes is read without Settle: no frame has run and no queued result was delivered, so these
    // answers came from within the calls themselves.
    EXPECT_EQ(Notes(), "users(B) UserProfile[0]@main,descriptions(B) AchievementDescription[0]@main,"
                       "achievements(B) Achievement[0]@main,scores Score[0]@main,report False@main,"
                       "progress False@main,board(B) False@main");
    // Seven calls with a callback, each with its note above, and the Loading query, which is
    // guarded too but answers through its return value.
    EXPECT_EQ(MonoTesting::CountLog(kNotAuthenticated), 8) << "one line per call";
    EXPECT_EQ(Int(Call("Requests")), 0) << "no leaderboard request was made";
    EXPECT_EQ(m_Service.requests, asked);
    EXPECT_TRUE(m_Service.scoreReports.empty());
    EXPECT_TRUE(m_Service.reported.empty());

    // Triggers the stored users callback directly. Had the refused load stored its own, the note
    // would read users(B).
    QueueGameCenterResultNoArg("TriggerUsersCallbackWrapper");
    EXPECT_EQ(Settle(), "users(A) UserProfile[0]@main") << "the first load's callback is still the stored one";
}

TEST_F(SocialPlatformScriptTest, ResultsFromAWorkerThreadReachEachCallbackOnce)
{
    m_Service.authenticated = true;
    m_Service.onWorker = true;
    m_Service.achievements = {{"first.win", 50.0, false, false, 1000.0}};
    WithTag("LoadAchievements", "W");
    // Achievements are handed to the callback on the thread that produced them, hence "@other",
    // unlike the friends result below, which passes through the queue.
    EXPECT_EQ(Settle(), "achievements(W) Achievement[1] first.win:50@other");
    m_Service.friendIDs = {};
    WithTag("LoadFriends", "W");
    EXPECT_EQ(Settle(), "friends(W) True@main") << "the trigger is queued for the main thread";
    // An error turns the friends result to False, whereas the empty friend list above still
    // counted as success.
    m_Service.friendsError = "offline";
    WithTag("LoadFriends", "F");
    EXPECT_EQ(Settle(), "friends(F) False@main");
}

// A board loaded again: its finished request goes, and loading is read from the newest request.
TEST_F(SocialPlatformScriptTest, ABoardLoadedAgainReadsAsLoadingFromItsNewestRequest)
{
    m_Service.authenticated = true;
    // Held loads wait in heldScores until the test calls them, so it decides when and in which
    // order they finish.
    m_Service.holdScores = true;
    MonoObject* board = NewBoard("b");
    MonoObject* other = NewBoard("b");
    EXPECT_FALSE(Loading(board)) << "no request yet";
    EXPECT_EQ(Text(Call("ForeignBoardCalls")), "False InvalidCastException")
        << "no request: false for any board; a load of a board of another platform is refused";

    LoadBoard(board, "1");
    EXPECT_TRUE(Loading(board));
    EXPECT_FALSE(Loading(other)) << "another board object, even with the same ID";
    ASSERT_EQ(m_Service.heldScores.size(), 1u);
    m_Service.heldScores[0]();
    // Loading turns false as soon as the request finishes, before Settle has delivered the
    // callback.
    EXPECT_FALSE(Loading(board));
    EXPECT_EQ(Settle(), "board(1) True@main");

    LoadBoard(board, "2");
    EXPECT_EQ(Int(Call("Requests")), 1) << "the finished request was disposed of";
    EXPECT_TRUE(Loading(board)) << "the newest request answers";
    LoadBoard(board, "3");
    EXPECT_EQ(Int(Call("Requests")), 2) << "a request still loading stays";
    ASSERT_EQ(m_Service.heldScores.size(), 3u);
    // Finished entries stay in the list, so index 2 is the third load. It finishes ahead of the
    // second, and the board already reads as not loading although the older request is still open.
    m_Service.heldScores[2]();
    EXPECT_FALSE(Loading(board));
    // The second load now finishes as well. There is one stored callback, not one for each
    // request, so its result is noted under tag 3 too.
    m_Service.heldScores[1]();
    EXPECT_EQ(Settle(), "board(3) True@main,board(3) True@main") << "the stored callback is the last one given";
}

namespace
{
MonoArray* Strings(std::initializer_list<const char*> texts)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), texts.size());
    int i = 0;
    // A null text becomes a null element. Elements are stored through mono_array_setref because a
    // reference written into a managed array needs the collector's write barrier.
    for (const char* text : texts)
        mono_array_setref(array, i++, text ? CreateScriptingString(text) : nullptr);
    return array;
}

void LoadUsersOf(MonoArray* ids, const char* tag)
{
    void* arguments[] = {ids, CreateScriptingString(tag)};
    Call("LoadUsersOf", arguments);
}

void LoadRange(const char* id, int from, int count, const char* tag)
{
    // A null ID reaches the script as a null reference, not as a string made from it. The two
    // numbers are passed by address.
    void* arguments[] = {id ? CreateScriptingString(id) : nullptr, &from, &count, CreateScriptingString(tag)};
    Call("LoadRange", arguments);
}
} // namespace

// Arguments a script may get wrong: null and empty ID lists, null IDs among them, a null board ID,
// ranks before the first and far past the last. Each call is answered once and nothing fails.
TEST_F(SocialPlatformLocalStoreTest, BadArgumentsAreAnsweredOnce)
{
    // Without this, the guard would answer the calls below and the arguments would never reach the
    // store.
    Authenticate(true);
    EXPECT_EQ(Settle(), "authenticate True@main");
    std::string error;
    // The local player G:1 gets no score on this board, so the ranks hold G:2 and G:3 alone.
    ASSERT_TRUE(m_Local->GetStore()->ReportScore("board", "G:2", 50, 100, error)) << error;
    ASSERT_TRUE(m_Local->GetStore()->ReportScore("board", "G:3", 40, 100, error)) << error;

    LoadUsersOf(nullptr, "null");
    EXPECT_EQ(Settle(), "users(null) UserProfile[0]@main");
    LoadUsersOf(Strings({}), "empty");
    EXPECT_EQ(Settle(), "users(empty) UserProfile[0]@main");
    LoadUsersOf(Strings({nullptr, "G:1", nullptr}), "nulls");
    EXPECT_EQ(Settle(), "users(nulls) UserProfile[1]@main") << "the null IDs are left out";

    ReportScore(9, nullptr);
    EXPECT_EQ(Settle(), "report True@main") << "a null board ID is the empty one";
    WithTag("LoadScores", nullptr);
    EXPECT_EQ(Settle(), "scores Score[1] [Rank: 1, value: 9, leaderboard: , user: G:1]@main");

    const std::string both = "[Rank: 1, value: 50, leaderboard: board, user: G:2] [Rank: 2, value: 40, leaderboard: board, user: G:3]";
    // The last rank asked for, 1 + 2147483647 - 1, just fits an int, but adding the count to the
    // start does not. The two scores that exist have to come back.
    LoadRange("board", 1, 2147483647, "huge");
    const std::string huge = Settle();
    // Searching backwards from position 0 can match at the start only, so this compares the
    // beginning of the note and leaves the part after "own" open.
    EXPECT_EQ(huge.rfind("range(huge) True Score[2] " + both + " own ", 0), 0u) << huge;
    // Ranks -5 to -3 all lie before the first. Whether that counts as success is left open; the
    // test asks for one answer.
    LoadRange("board", -5, 3, "negative");
    const std::string negative = Settle();
    EXPECT_EQ(negative.rfind("range(negative) ", 0), 0u) << negative;
    // Notes are joined by commas, so a second answer would show up as ",range".
    EXPECT_EQ(negative.find(",range"), std::string::npos) << "answered once: " << negative;
    // Start and count together come to 4294967294, beyond a 32-bit int. The load still succeeds,
    // with no scores.
    LoadRange("board", 2147483647, 2147483647, "past");
    const std::string past = Settle();
    EXPECT_EQ(past.rfind("range(past) True Score[0]", 0), 0u) << past;
    LoadRange(nullptr, 1, 10, "null");
    const std::string unnamed = Settle();
    EXPECT_EQ(unnamed.rfind("range(null) ", 0), 0u) << unnamed;
}
