// The device's own game service: authenticated on a later turn once its store opened, never
// underage; unavailable, with the file named, when the store cannot be opened.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <optional>

#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/GameCenterLocalStore.h"
#include "Platform/GameService/LocalGameService.h"

// Drives the on-device game service through its callbacks, which are seen to run in a RunTurn of
// the loop handed to the constructor and not inside the call that asked. This first test makes its
// own folder and loop; the later ones share a fixture holding a fresh folder, a loop and a clock.
// There, Turn waits for the store before running the loop, so an answer can be checked straight
// after it. Some tests also open the store or its SQLite file directly, to plant data before a
// service starts or to see what one left behind.
TEST(LocalGameServiceTest, TheConfiguredPlayerIsAuthenticatedOnALaterTurn)
{
    char pattern[] = "/tmp/corva-local-service-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    RunLoop loop;
    {
        LocalGameService service({folder + "/GameCenter.sqlite", "Corva Player", "G:1"}, loop);
        ASSERT_TRUE(service.IsLoaded()) << service.GetOpenError();
        int answers = 0;
        bool answer = false;
        service.AuthenticateLocalPlayer([&](bool authenticated) {
            ++answers;
            answer = authenticated;
        });
        EXPECT_EQ(answers, 0);
        EXPECT_FALSE(service.IsLocalPlayerAuthenticated());
        loop.RunTurn(1.0);
        EXPECT_EQ(answers, 1);
        EXPECT_TRUE(answer);
        EXPECT_TRUE(service.IsLocalPlayerAuthenticated());
        EXPECT_FALSE(service.IsLocalPlayerUnderage());
        EXPECT_EQ(service.LocalPlayerAlias(), "Corva Player");
        EXPECT_EQ(service.LocalPlayerID(), "G:1");
    }
    {
        std::ofstream(folder + "/broken.sqlite") << std::string(4096, 'x');
        LocalGameService broken({folder + "/broken.sqlite", "Corva Player", "G:1"}, loop);
        EXPECT_FALSE(broken.IsLoaded());
        EXPECT_EQ(broken.GetOpenError().rfind(folder + "/broken.sqlite: ", 0), 0u) << broken.GetOpenError();
        bool answer = true;
        broken.AuthenticateLocalPlayer([&](bool authenticated) { answer = authenticated; });
        loop.RunTurn(2.0);
        EXPECT_FALSE(answer);
    }
    unlink((folder + "/GameCenter.sqlite").c_str());
    unlink((folder + "/broken.sqlite").c_str());
    rmdir(folder.c_str());
}

namespace
{
// Each test gets its own instance, so the folder is new and the clock starts at zero. Services are
// locals of the test body and are gone before TearDown removes their files, and before the loop
// they refer to is destroyed.
class LocalGameServiceFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/corva-local-service-XXXXXX";
        m_Folder = mkdtemp(pattern);
    }
    void TearDown() override
    {
        // A test need not create both files: unlink merely fails for a missing one, and its result
        // is ignored. Both names must be gone before rmdir, which removes only an empty folder.
        for (const char* name : {"/GameCenter.sqlite", "/Achievements.json"})
            unlink((m_Folder + name).c_str());
        rmdir(m_Folder.c_str());
    }
    // Every call names the same paths, so a second service or store built from it opens what the
    // first one wrote. That is how the tests imitate a restart.
    LocalGameServiceSettings Settings() const
    {
        return {m_Folder + "/GameCenter.sqlite", "Corva Player", "G:1", m_Folder + "/Achievements.json"};
    }
    // Opening truncates, so each call replaces the previous text. The temporary stream closes at
    // the end of the statement, which puts the text on disk before a service can read it.
    void WriteDescriptions(const std::string& text) const { std::ofstream(m_Folder + "/Achievements.json") << text; }
    std::string ReadDescriptions() const
    {
        std::ifstream file(m_Folder + "/Achievements.json");
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::string m_Folder;
    RunLoop m_Loop;
    double m_Now = 0.0;
    // A turn once the store has done what was asked: its answers come in it.
    void Turn(LocalGameService& service)
    {
        // Without this wait the turn could run before the store had finished, and the answer would
        // miss it.
        service.WaitForStore();
        // The clock moves before it is passed, so the first turn is at 1.0 and later ones at
        // rising times.
        m_Loop.RunTurn(m_Now += 1.0);
    }
};
} // namespace

TEST_F(LocalGameServiceFolder, ScoresLoadBackRankedWithTheRangeTheLocalScoreAndTheKnownPlayers)
{
    {
        // Other players' scores, as an earlier run left them.
        std::string error;
        // The store lives in this block only, so it is closed before the service opens the same
        // file.
        std::unique_ptr<GameCenterLocalStore> store = GameCenterLocalStore::Open(Settings().storePath, error);
        ASSERT_NE(store, nullptr) << error;
        ASSERT_TRUE(store->ReportScore("board", "G:2", 900, 100, error)) << error;
        ASSERT_TRUE(store->ReportScore("board", "G:3", 500, 100, error)) << error;
        // G:4 is on another board: it must not count towards the three players of "board", yet
        // LoadPlayers below has to know it.
        ASSERT_TRUE(store->ReportScore("other", "G:4", 5, 100, error)) << error;
    }
    LocalGameService service(Settings(), m_Loop);
    ASSERT_TRUE(service.IsLoaded()) << service.GetOpenError();
    std::vector<std::string> answers;
    // 700 falls between the planted 900 and 500, which gives the local player rank 2.
    service.ReportScore("board", 700, [&](const std::string& e) { answers.push_back(e); });
    EXPECT_TRUE(answers.empty()) << "answered on a later turn";
    Turn(service);
    // One answer with an empty string: an empty error means success.
    ASSERT_EQ(answers, std::vector<std::string>{""});

    struct Case
    {
        int start;
        int length;
        std::vector<std::string> players;
    };
    // Ranks count from 1, so {2, 2} asks for ranks 2 and 3, and {4, 10} starts past the last of
    // three players. A start below 1 is taken as 1: {-5, 1} still gives the first player. A zero
    // or negative length gives no scores. In the last case start plus length is beyond a 32-bit
    // int, so the end of the range must not be found by a plain int addition.
    const Case cases[] = {{1, 10, {"G:2", "G:1", "G:3"}}, {2, 2, {"G:1", "G:3"}}, {3, 1, {"G:3"}},
                          {4, 10, {}},                    {-5, 1, {"G:2"}},      {1, 0, {}},
                          {1, -3, {}},                    {2, INT32_MAX, {"G:1", "G:3"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.length));
        GameServiceLeaderboardQuery query;
        query.category = "board";
        query.rangeStart = c.start;
        query.rangeLength = c.length;
        // Stays empty if the callback never runs, which tells a missing answer from a leaderboard
        // without scores.
        std::optional<GameServiceLeaderboard> loaded;
        service.LoadScores(query, [&](GameServiceLeaderboard leaderboard, const std::string& e) {
            EXPECT_EQ(e, "");
            loaded = std::move(leaderboard);
        });
        Turn(service);
        ASSERT_TRUE(loaded.has_value());
        std::vector<std::string> players;
        for (const GameServiceScore& score : loaded->scores)
        {
            players.push_back(score.playerID);
            EXPECT_EQ(score.category, "board");
            EXPECT_EQ(score.formattedValue, std::to_string(score.value));
        }
        EXPECT_EQ(players, c.players);
        // The local score comes with every range, even one that leaves the local player out, such
        // as {3, 1}, which lists G:3 alone.
        ASSERT_TRUE(loaded->localPlayerScore.has_value());
        EXPECT_EQ(loaded->localPlayerScore->value, 700);
        EXPECT_EQ(loaded->localPlayerScore->rank, 2);
        // The number of players on the board, whatever range was asked for.
        EXPECT_EQ(loaded->maxRange, 3u);
        EXPECT_FALSE(loaded->title.has_value());
    }

    GameServiceLeaderboardQuery chosen;
    chosen.category = "board";
    // Asked out of rank order and with a player who has no score. The answer is in rank order,
    // leaves G:9 out, and keeps the ranks of the whole board: G:3 stays third although it is the
    // second entry returned.
    chosen.playerIDs = std::vector<std::string>{"G:3", "G:9", "G:2"};
    std::vector<std::pair<std::string, int>> ranked;
    service.LoadScores(chosen, [&](GameServiceLeaderboard leaderboard, const std::string&) {
        for (const GameServiceScore& score : leaderboard.scores)
            ranked.emplace_back(score.playerID, score.rank);
    });
    Turn(service);
    EXPECT_EQ(ranked, (std::vector<std::pair<std::string, int>>{{"G:2", 1}, {"G:3", 3}}));

    std::vector<std::string> known;
    // Here the order asked is kept, and G:9, who has no score on either board, is dropped. The
    // local player has the configured alias; the others have their ID in its place.
    service.LoadPlayers({"G:3", "G:9", "G:1", "G:4"}, [&](std::vector<GameServicePlayer> players, const std::string&) {
        for (const GameServicePlayer& player : players)
            known.push_back(player.playerID + "=" + player.alias);
    });
    bool noPhoto = false;
    service.LoadPlayerPhoto("G:3", [&](std::optional<GameServiceImage> photo, const std::string& e) {
        noPhoto = !photo && !e.empty();
    });
    // Starts non-empty, so an empty list at the end can only have come from the callback.
    std::vector<std::string> friends{"x"};
    service.LoadFriendIDs([&](std::vector<std::string> ids, const std::string&) { friends = ids; });
    // The screens are not drawn: each finishes on a later turn.
    int finished = 0;
    service.ShowAchievementScreen([&] { ++finished; });
    service.ShowLeaderboardScreen("board", 1, [&] { ++finished; });
    EXPECT_EQ(finished, 0);
    Turn(service);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(known, (std::vector<std::string>{"G:3=G:3", "G:1=Corva Player", "G:4=G:4"}));
    EXPECT_TRUE(noPhoto);
    EXPECT_TRUE(friends.empty());
}

TEST_F(LocalGameServiceFolder, ProgressSurvivesARestartAndTheBundlesDescriptionsAreRead)
{
    // "b" sets every field and "a" only its identifier, so the second entry shows the defaults: an
    // empty title and not hidden.
    WriteDescriptions(R"([{"identifier": "b", "title": "B", "achievedDescription": "done", "unachievedDescription": "not yet",
                          "hidden": true, "maximumPoints": 20}, {"identifier": "a"}])");
    {
        LocalGameService service(Settings(), m_Loop);
        ASSERT_TRUE(service.IsLoaded()) << service.GetOpenError();
        int answers = 0;
        // Adds one only for an empty error, so the count of 2 below means that both reports
        // succeeded.
        service.ReportAchievement("b", 60.0, [&](const std::string& e) { answers += e.empty(); });
        service.ReportAchievement("a", 100.0, [&](const std::string& e) { answers += e.empty(); });
        Turn(service);
        EXPECT_EQ(answers, 2);
    }
    // The first service is gone with its block, so the progress read here can only come from the
    // file.
    LocalGameService restarted(Settings(), m_Loop);
    ASSERT_TRUE(restarted.IsLoaded()) << restarted.GetOpenError();
    std::vector<GameServiceAchievementDescription> descriptions;
    restarted.LoadAchievementDescriptions(
        [&](std::vector<GameServiceAchievementDescription> loaded, const std::string&) { descriptions = loaded; });
    std::vector<GameServiceAchievement> achievements;
    restarted.LoadAchievements([&](std::vector<GameServiceAchievement> loaded, const std::string&) { achievements = loaded; });
    Turn(restarted);
    ASSERT_EQ(descriptions.size(), 2u);
    // Descriptions keep the order of the file, "b" before "a". The achievements below come back
    // "a" first, although "b" was reported first.
    EXPECT_EQ(descriptions[0].identifier, "b");
    EXPECT_EQ(descriptions[0].title, "B");
    EXPECT_EQ(descriptions[0].achievedDescription, "done");
    EXPECT_EQ(descriptions[0].unachievedDescription, "not yet");
    EXPECT_TRUE(descriptions[0].hidden);
    EXPECT_EQ(descriptions[0].maximumPoints, 20);
    EXPECT_EQ(descriptions[1].identifier, "a");
    EXPECT_EQ(descriptions[1].title, "");
    EXPECT_FALSE(descriptions[1].hidden);
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0].identifier, "a");
    EXPECT_TRUE(achievements[0].completed);
    EXPECT_FALSE(achievements[0].hidden);
    EXPECT_EQ(achievements[1].identifier, "b");
    EXPECT_EQ(achievements[1].percentComplete, 60.0);
    EXPECT_FALSE(achievements[1].completed);
    EXPECT_TRUE(achievements[1].hidden) << "hidden as its description says";

    std::string reset = "x";
    restarted.ResetAchievements([&](const std::string& e) { reset = e; });
    // Asked before the reset was answered: calls take effect in the order made, so this load
    // already sees the reset. The list still holds two entries from before, so finding it empty
    // proves the new answer arrived.
    restarted.LoadAchievements([&](std::vector<GameServiceAchievement> loaded, const std::string&) { achievements = loaded; });
    Turn(restarted);
    EXPECT_EQ(reset, "");
    EXPECT_TRUE(achievements.empty());
}

// A service that goes before its calls were answered still writes what it was asked to, in the order
// asked, and answers nothing once gone; a read is not made for nobody.
TEST_F(LocalGameServiceFolder, AServiceThatGoesFinishesItsWritesInOrderAndAnswersNothingAfter)
{
    constexpr int kReports = 300;
    // Declared outside the block because the callbacks hold a reference to it and the loop runs
    // after the service is gone.
    int answered = 0;
    {
        LocalGameService service(Settings(), m_Loop);
        ASSERT_TRUE(service.IsLoaded()) << service.GetOpenError();
        for (int value = 1; value <= kReports; ++value)
            service.ReportScore("board", value, [&](const std::string&) { ++answered; });
        // Two different values for one achievement make the order visible: were they written the
        // other way round, 40 would be left.
        service.ReportAchievement("a", 40.0, [&](const std::string&) { ++answered; });
        service.ReportAchievement("a", 70.0, [&](const std::string&) { ++answered; });
        service.LoadScores(GameServiceLeaderboardQuery(), [&](GameServiceLeaderboard, const std::string&) { ++answered; });
    }
    // The loop is run directly, as there is no service left for Turn to wait on.
    m_Loop.RunTurn(m_Now += 1.0);
    EXPECT_EQ(answered, 0) << "the calls left on the loop by a service that is gone do nothing";
    std::string error;
    std::unique_ptr<GameCenterLocalStore> store = GameCenterLocalStore::Open(Settings().storePath, error);
    ASSERT_NE(store, nullptr) << error;
    const std::optional<GameCenterStoredScore> best = store->LoadPlayerScore("board", "G:1", error);
    ASSERT_TRUE(best.has_value()) << error;
    EXPECT_EQ(best->value, kReports);
    // The 300 reports are all by one player, who counts once.
    EXPECT_EQ(store->CountPlayers("board", error), 1);
    const std::vector<GameCenterStoredAchievement> achievements = store->LoadAchievements(error);
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].percentComplete, 70.0) << "the later report last";
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Settings().storePath.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* ordered = nullptr;
    // Counts the rows whose value equals their position by id: the first row must hold 1, the last
    // 300. If reports 1 and 2 were swapped, both rows would miss and the count would be 298; a
    // lost or doubled report shifts the rows after it.
    ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT COUNT(*) FROM scores AS s WHERE value = (SELECT COUNT(*) FROM scores WHERE id <= s.id)",
                                 -1, &ordered, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(ordered), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(ordered, 0), kReports) << "every report stored once, in the order made";
    // The statement is finalized first, since sqlite3_close refuses a connection that still has
    // one open.
    sqlite3_finalize(ordered);
    sqlite3_close(database);
}

TEST_F(LocalGameServiceFolder, AMalformedDescriptionFileLeavesTheServiceUnavailableAndTheFileAsItIs)
{
    // In turn: text that is not JSON, an object where an array is expected, a missing or
    // non-string identifier, a wrong type for hidden, point values that are negative, fractional
    // or above the 32-bit limit of 2147483647, and an entry that is no object.
    const std::string malformed[] = {
        "{not json",
        R"({"identifier": "a"})",
        R"([{"title": "no identifier"}])",
        R"([{"identifier": 5}])",
        R"([{"identifier": "a", "hidden": "yes"}])",
        R"([{"identifier": "a", "maximumPoints": -1}])",
        R"([{"identifier": "a", "maximumPoints": 1.5}])",
        R"([{"identifier": "a", "maximumPoints": 3000000000}])",
        R"([7])",
    };
    for (const std::string& text : malformed)
    {
        SCOPED_TRACE(text);
        WriteDescriptions(text);
        LocalGameService service(Settings(), m_Loop);
        EXPECT_FALSE(service.IsLoaded());
        // rfind from position 0 can match only at the start, so this checks that the error begins
        // with the file's path.
        EXPECT_EQ(service.GetOpenError().rfind(m_Folder + "/Achievements.json: ", 0), 0u) << service.GetOpenError();
        bool authenticated = true;
        service.AuthenticateLocalPlayer([&](bool answer) { authenticated = answer; });
        std::string error;
        service.LoadAchievementDescriptions(
            [&](std::vector<GameServiceAchievementDescription>, const std::string& e) { error = e; });
        // Turn is used on a service that did not load too, so WaitForStore has to return for it.
        Turn(service);
        EXPECT_FALSE(authenticated);
        EXPECT_EQ(error, service.GetOpenError());
        EXPECT_EQ(ReadDescriptions(), text);
    }
    // The settings still name this path: a missing file is accepted where a malformed one is not.
    unlink((m_Folder + "/Achievements.json").c_str());
    LocalGameService withoutFile(Settings(), m_Loop);
    EXPECT_TRUE(withoutFile.IsLoaded()) << "no file describes no achievements";
}
