// The local game-service store: ranked loads with ranges, progress across a restart, files that
// are not a store, and a writer killed with SIGKILL in the middle of its writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "Platform/GameService/GameCenterLocalStore.h"

namespace
{
// Each test gets a fresh temporary folder, so no store outlives or meets another test's. OpenStore
// opens the same path each time, which lets a test close a store and open it again as a restart
// would.
class GameCenterLocalStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X's, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/corva-gamecenter-XXXXXX";
        m_Folder = mkdtemp(pattern);
        m_Path = m_Folder + "/GameCenter.sqlite";
    }
    void TearDown() override
    {
        // SQLite may keep a journal, log or shared-memory file beside the database. rmdir removes
        // only an empty folder, so they go first; unlink of one that does not exist merely fails,
        // and that result is ignored.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            unlink((m_Path + suffix).c_str());
        unlink((m_Folder + "/not-a-store").c_str());
        rmdir(m_Folder.c_str());
    }
    std::unique_ptr<GameCenterLocalStore> OpenStore()
    {
        std::string error;
        std::unique_ptr<GameCenterLocalStore> store = GameCenterLocalStore::Open(m_Path, error);
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. Null
        // therefore reaches the caller, which has to check it before use.
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    std::string m_Folder;
    std::string m_Path;
};

// What a reference query in the test computes: each player's best, best first.
struct Reported
{
    std::string player;
    int64_t value;
    int64_t date;
};
// Works out the expected ranking without the store, so the store's queries are compared with plain
// C++. The map keeps one report per player; the sort then puts those in rank order.
std::vector<Reported> ReferenceRanking(const std::vector<Reported>& reports)
{
    std::map<std::string, Reported> best;
    for (const Reported& r : reports)
    {
        auto found = best.find(r.player);
        // A higher value replaces the player's best, and an equal one only if its date is earlier:
        // G:1 with 500 at 10 and then 700 at 12 keeps 700 at 12, while G:2 keeps 900 when 100
        // follows.
        if (found == best.end() || r.value > found->second.value ||
            (r.value == found->second.value && r.date < found->second.date))
            best[r.player] = r;
    }
    std::vector<Reported> ranked;
    for (auto& [player, r] : best)
        ranked.push_back(r);
    // Ties go to the earlier date and then to the player's name, so the order is total and does
    // not depend on how std::sort treats equals. The reports below give G:2, G:5, G:3, G:1, the
    // quoted name, G:4.
    std::sort(ranked.begin(), ranked.end(), [](const Reported& a, const Reported& b) {
        if (a.value != b.value)
            return a.value > b.value;
        if (a.date != b.date)
            return a.date < b.date;
        return a.player < b.player;
    });
    return ranked;
}
} // namespace

TEST_F(GameCenterLocalStoreTest, ReportedScoresLoadBackRankedWithTheRangeAndThePlayersOwn)
{
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Eight reports from six players: one who improves, one who gets worse, ties at 900 and at
    // 700, a negative value and date, and a name with a quote that would break SQL built by
    // pasting text.
    const std::vector<Reported> reports = {
        {"G:1", 500, 10}, {"G:2", 900, 11}, {"G:1", 700, 12}, {"G:3", 700, 5}, {"G:4", -20, -86400},
        {"G:2", 100, 13}, {"G:5", 900, 20}, {"G:'; DROP TABLE scores; --", 50, 1},
    };
    std::string error;
    for (const Reported& r : reports)
        ASSERT_TRUE(store->ReportScore("board", r.player, r.value, r.date, error)) << error;
    // Higher than every score on "board", so it would take first place there if a query forgot to
    // filter by leaderboard.
    ASSERT_TRUE(store->ReportScore("other board", "G:1", 99999, 1, error)) << error;
    const std::vector<Reported> ranked = ReferenceRanking(reports);

    struct Range
    {
        int from;
        int length;
        // The rank, counted from 1, that the first loaded row must have; it is not used when count
        // is 0.
        int firstRank;
        size_t count;
    };
    // A start below 1 counts as 1 with the length unchanged: {-5, 2} gives ranks 1 and 2. A length
    // of zero or less, or a start past the last rank, gives nothing. The INT_MAX pair would
    // overflow if start and length were added as int.
    const Range ranges[] = {
        {1, 100, 1, ranked.size()}, {2, 3, 2, 3}, {-5, 2, 1, 2}, {0, 1, 1, 1}, {6, 100, 6, ranked.size() - 5},
        {1000, 10, 0, 0}, {1, 0, 0, 0}, {1, -7, 0, 0}, {INT_MIN, INT_MAX, 1, ranked.size()}, {INT_MAX, INT_MAX, 0, 0},
    };
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(std::to_string(range.from) + "+" + std::to_string(range.length));
        const std::vector<GameCenterStoredScore> loaded = store->LoadScores("board", range.from, range.length, error);
        ASSERT_EQ(loaded.size(), range.count) << error;
        for (size_t i = 0; i < loaded.size(); ++i)
        {
            // Ranks start at 1 and the vector at 0: for {2, 3} the first row is ranked[1], the
            // second-best player.
            const Reported& expected = ranked[range.firstRank - 1 + i];
            EXPECT_EQ(loaded[i].rank, range.firstRank + (int)i);
            EXPECT_EQ(loaded[i].playerID, expected.player);
            EXPECT_EQ(loaded[i].value, expected.value);
            EXPECT_EQ(loaded[i].date, expected.date);
        }
    }
    const std::optional<GameCenterStoredScore> own = store->LoadPlayerScore("board", "G:1", error);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->value, 700);
    EXPECT_EQ(own->date, 12);
    // This rank counts only players with a higher value. G:1 is 3 here although LoadScores above
    // lists it fourth, behind G:3, who reached the same 700 earlier.
    EXPECT_EQ(own->rank, 3) << "two players have 900";
    EXPECT_FALSE(store->LoadPlayerScore("board", "G:none", error).has_value());
    EXPECT_EQ(store->CountPlayers("board", error), (int)ranked.size());
    // The other leaderboard adds no one, since its only player, G:1, is on this one too.
    EXPECT_EQ(store->KnownPlayers(error).size(), ranked.size());
    EXPECT_TRUE(store->LoadScores("no such board", 1, 10, error).empty());
}

TEST_F(GameCenterLocalStoreTest, ProgressSurvivesARestartAndAResetClearsIt)
{
    std::string error;
    {
        // The inner scope destroys this store before the next is opened, so what is loaded below
        // can only have come from the file.
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->ReportAchievement("first.steps", 50.0, 100, error)) << error;
        ASSERT_TRUE(store->ReportAchievement("boss", 100.0, 200, error)) << error;
        ASSERT_TRUE(store->ReportAchievement("first.steps", 75.5, 300, error)) << error;
        ASSERT_TRUE(store->ReportScore("board", "G:1", 42, 7, error)) << error;
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    const std::vector<GameCenterStoredAchievement> loaded = store->LoadAchievements(error);
    // Two rows from three reports: the second "first.steps" replaced the first, with its
    // percentage and date. They come sorted by identifier, not in the order reported.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].identifier, "boss");
    EXPECT_EQ(loaded[0].percentComplete, 100.0);
    EXPECT_TRUE(loaded[0].completed);
    EXPECT_EQ(loaded[0].lastReportedDate, 200);
    EXPECT_EQ(loaded[1].identifier, "first.steps");
    EXPECT_EQ(loaded[1].percentComplete, 75.5);
    EXPECT_FALSE(loaded[1].completed);
    EXPECT_EQ(loaded[1].lastReportedDate, 300);
    EXPECT_EQ(store->LoadScores("board", 1, 10, error).size(), 1u);
    ASSERT_TRUE(store->ResetAchievements(error)) << error;
    EXPECT_TRUE(store->LoadAchievements(error).empty());
    EXPECT_EQ(store->LoadScores("board", 1, 10, error).size(), 1u) << "a reset keeps the scores";
}

TEST_F(GameCenterLocalStoreTest, AFileThatIsNotAStoreIsNamedAndLeftAsItIs)
{
    const std::string notStore = m_Folder + "/not-a-store";
    // The bytes are the same on every run, and the first is zero, so the file cannot begin with
    // the text that opens an SQLite database.
    std::string garbage(5000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) ^ (i >> 3));
    std::ofstream(notStore, std::ios::binary) << garbage;
    // A store whose pages were overwritten after its header.
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        std::string error;
        // Sixty players with names of over 200 characters make the file large enough to have pages
        // beyond the first 8192 bytes, as the ASSERT_GT below requires. The scope closes the store
        // before its file is read and overwritten.
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(store->ReportScore("board", "G:" + std::to_string(i) + std::string(200, 'p'), i, i, error));
    }
    std::string damaged;
    {
        std::ifstream in(m_Path, std::ios::binary);
        damaged.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(damaged.size(), 8192u);
    // The first 4096 bytes stay, SQLite's header among them, so the file still starts like a
    // database and Open has to notice damage further in.
    for (size_t i = 4096; i < damaged.size(); ++i)
        damaged[i] = char(i * 31);
    std::ofstream(m_Path, std::ios::binary | std::ios::trunc) << damaged;

    std::string error;
    EXPECT_EQ(GameCenterLocalStore::Open(m_Folder, error), nullptr) << "a folder";
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the path.
    EXPECT_EQ(error.rfind(m_Folder + ": ", 0), 0u) << error;
    for (const std::string& path : {notStore, m_Path})
    {
        SCOPED_TRACE(path);
        std::string before;
        {
            std::ifstream in(path, std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // A fresh string for each path, so a message left by an earlier Open cannot satisfy the
        // check.
        std::string error;
        EXPECT_EQ(GameCenterLocalStore::Open(path, error), nullptr);
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        std::string after;
        {
            std::ifstream in(path, std::ios::binary);
            after.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        EXPECT_EQ(before, after);
    }
}

TEST_F(GameCenterLocalStoreTest, AWriterKilledMidWriteLeavesAnIntactStoreWithEveryConfirmedWrite)
{
    // The first value the next round's writer reports. It rises across rounds, because all four
    // use the same store file.
    int64_t next = 0;
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(pipeEnds[0]);
            std::string error;
            std::unique_ptr<GameCenterLocalStore> store = GameCenterLocalStore::Open(m_Path, error);
            // The child leaves by _exit so that it does not run the exit handlers or flush the
            // buffers it copied from the test process. The differing codes show in the parent's
            // failure message which step failed.
            if (!store)
                _exit(3);
            for (int64_t value = next;; ++value)
            {
                // The value determines everything in both writes: player value % 17, achievement
                // value % 9, percentage value % 101. The parent can thus work out what must be
                // stored from the last confirmed number alone.
                if (!store->ReportScore("crash", "G:" + std::to_string(value % 17), value, value, error) ||
                    !store->ReportAchievement("a" + std::to_string(value % 9), (double)(value % 101), value, error))
                    _exit(4);
                // Confirmed only once both writes have returned.
                if (write(pipeEnds[1], &value, sizeof value) != (ssize_t)sizeof value)
                    _exit(5);
            }
        }
        // The parent must close its own copy of the write end, or the draining loop after the kill
        // would never see the end of the pipe and would block.
        close(pipeEnds[1]);
        int64_t confirmed = -1;
        int64_t value = 0;
        int reads = 0;
        // Waits for 20, 43, 66 and then 89 confirmations, so the kill lands at a different point
        // of the writer's work each round.
        while (reads < 20 + 23 * round && read(pipeEnds[0], &value, sizeof value) == (ssize_t)sizeof value)
        {
            confirmed = value;
            ++reads;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A writer that ended by _exit had a failed open, write or confirmation, and the round
        // would not have tested a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        // Confirmations sent before the kill stay in the pipe and count as well; the loop ends
        // when the pipe is empty, its last writer being gone.
        while (read(pipeEnds[0], &value, sizeof value) == (ssize_t)sizeof value)
            confirmed = value;
        close(pipeEnds[0]);
        ASSERT_GE(confirmed, next);

        sqlite3* database = nullptr;
        // Opened without SQLITE_OPEN_CREATE, so a missing store is an error and not a new empty
        // database.
        ASSERT_EQ(sqlite3_open_v2(m_Path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_STREQ((const char*)sqlite3_column_text(statement, 0), "ok");
        sqlite3_finalize(statement);
        ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT COUNT(DISTINCT value) FROM scores WHERE value BETWEEN ?1 AND ?2",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int64(statement, 1, next);
        sqlite3_bind_int64(statement, 2, confirmed);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        // Both ends are included: with next 0 and confirmed 24, 25 different values must be there.
        // The unconfirmed 25 lies outside the range, whether or not it was stored.
        EXPECT_EQ(sqlite3_column_int64(statement, 0), confirmed - next + 1) << "every confirmed score is stored";
        sqlite3_finalize(statement);
        // Each player's best moved with its report, never apart from it.
        ASSERT_EQ(sqlite3_prepare_v2(database,
                                     "SELECT (SELECT COUNT(*) FROM best_scores) - (SELECT COUNT(DISTINCT category || ' ' ||"
                                     " player) FROM scores), (SELECT COUNT(*) FROM best_scores AS b WHERE b.value !="
                                     " (SELECT MAX(value) FROM scores AS s WHERE s.category = b.category AND"
                                     " s.player = b.player))",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        // The first column compares the number of best rows with the number of leaderboard and
        // player pairs that have scores; the second counts best rows that differ from the highest
        // score of their pair.
        EXPECT_EQ(sqlite3_column_int64(statement, 0), 0);
        EXPECT_EQ(sqlite3_column_int64(statement, 1), 0);
        sqlite3_finalize(statement);
        sqlite3_close(database);

        std::string error;
        std::unique_ptr<GameCenterLocalStore> store = GameCenterLocalStore::Open(m_Path, error);
        ASSERT_NE(store, nullptr) << error;
        const std::vector<GameCenterStoredAchievement> achievements = store->LoadAchievements(error);
        EXPECT_EQ(achievements.size(), std::min<size_t>(9, (size_t)confirmed + 1));
        // Each achievement holds its last confirmed report or the one unconfirmed write after it.
        for (const GameCenterStoredAchievement& a : achievements)
        {
            const int64_t slot = std::stoll(a.identifier.substr(1));
            // The largest value up to confirmed that this achievement received: for confirmed 24
            // and slot 8, (24 - 8) % 9 is 7, giving 17. Adding 9 before the second remainder keeps
            // it from being negative when slot exceeds confirmed.
            int64_t lastConfirmed = confirmed - ((confirmed - slot) % 9 + 9) % 9;
            EXPECT_TRUE(a.lastReportedDate == lastConfirmed || a.lastReportedDate == confirmed + 1) << a.identifier;
            EXPECT_EQ(a.percentComplete, (double)(a.lastReportedDate % 101)) << a.identifier;
        }
        // Skips confirmed + 1, which the killed writer may or may not have stored. After 24 the
        // next round starts at 26, so the range it counts holds only values from its own writer.
        next = confirmed + 2;
    }
}

// Another connection holding the write lock (BEGIN IMMEDIATE) does not stop an existing store from
// opening and answering; only its writes fail, with the reason, and nothing stored is lost. The
// leaderboards are listed by name.
TEST_F(GameCenterLocalStoreTest, AStoreLockedByAnotherWriterOpensAndReadsAndOnlyItsWritesFail)
{
    std::string error;
    {
        std::unique_ptr<GameCenterLocalStore> store = OpenStore();
        ASSERT_TRUE(store->ReportScore("b.board", "G:1", 5, 100, error)) << error;
        ASSERT_TRUE(store->ReportScore("a.board", "G:1", 7, 100, error)) << error;
    }
    sqlite3* holder = nullptr;
    // A plain SQLite connection plays the other writer. It holds its lock while the store below
    // opens, reads and tries to write.
    ASSERT_EQ(sqlite3_open(m_Path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::unique_ptr<GameCenterLocalStore> store = GameCenterLocalStore::Open(m_Path, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->Categories(error), (std::vector<std::string>{"a.board", "b.board"})) << error;
    const auto best = store->LoadPlayerScore("a.board", "G:1", error);
    ASSERT_TRUE(best.has_value()) << error;
    EXPECT_EQ(best->value, 7);
    // Cleared so that the path found below must come from the failed report.
    error.clear();
    EXPECT_FALSE(store->ReportScore("a.board", "G:1", 9, 200, error));
    EXPECT_NE(error.find(m_Path), std::string::npos) << error;
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    error.clear();
    // The same report goes through once the lock is released, on the same store object, so the
    // failure did not leave it unusable.
    EXPECT_TRUE(store->ReportScore("a.board", "G:1", 9, 200, error)) << error;
    EXPECT_EQ(store->LoadPlayerScore("a.board", "G:1", error)->value, 9);
}
