// The arcade bundle's Ostrak scores scene (the Ostrak session with the score manager) and the local game
// service end to end, in child processes on one
// fresh data folder, the configuration naming the local player "arcade-player": run 1 signs in and
// the demo's finished games and the played-game achievement reach the service's store (read here through the SQLite library), with
// the pending lists empty once confirmed; run 2 starts on a store the test seeded with higher scores,
// which the tracker adopts once; run 3 runs while the test holds a write transaction on the store,
// so every report fails and the failed scores stay pending under the player's key; run 4 sends them
// again at its sign-in.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
// Each run lasts the same number of frames, and the ticket figures below need both of the demo's
// games to finish within them.
constexpr int kFrames = 300;
constexpr const char* kPlayer = "arcade-player";
// The demo's two games, 80 x 37 and 40 x 37, at the Ostrak rate 0.04, each rounded up to 25.
constexpr long kRunTickets = 125 + 75;
// Above the 200 tickets run 1 leaves, so the tracker has something larger to adopt. The totals
// then go 5000 + 200 = 5200 after run 2, 5400 after run 3 and 5600 after run 4.
constexpr long kSeededTotal = 5000;
// Above the demo's better game (2960), so no later game replaces it as the best score.
constexpr long kSeededBest = 9000;

// Rows of one query, cells joined with "|", one string a row.
std::vector<std::string> Query(const fs::path& file, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3* database = nullptr;
    // Opened read-only and without the create flag, so a store the application never wrote is a
    // test failure here and not a new empty file.
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
        sqlite3_close(database);
        ADD_FAILURE() << file << " does not open";
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    // A statement that doesn't compile stays null: the loop below is skipped, finalizing null does
    // nothing, and the caller gets no rows besides the recorded failure.
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(database);
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
    {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
        {
            // SQLite owns this text and may drop it at the next step, so it is copied into the row
            // at once. An SQL NULL comes back as a null pointer and is written as "null".
            const unsigned char* text = sqlite3_column_text(statement, c);
            row += (c ? "|" : "") + std::string(text ? (const char*)text : "null");
        }
        rows.push_back(row);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

bool Execute(sqlite3* database, const std::string& sql)
{
    char* message = nullptr;
    const bool ok = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        ADD_FAILURE() << sql << ": " << (message ? message : "");
    // The message is allocated by SQLite and must be released by it; after a success it is null,
    // which sqlite3_free accepts.
    sqlite3_free(message);
    return ok;
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search resumes one character after each match's start, so overlapping matches count as
    // well: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The four runs are made once, in order, before the first test, and each changes the files the
// next one starts from. What a run left is therefore copied into slot run - 1 of the static
// arrays, and the tests compare those copies. A query a test makes itself sees the store as run 4
// left it.
class ArcadeScoresRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("ArcadeScoresEndToEnd");
        const fs::path data = s_Folder / "data";
        const fs::path roms = data / "Corva" / "Roms" / "Ostrak";
        fs::create_directories(roms / "Sounds");
        // copy_file fails when the target already exists, so this relies on the scratch folder
        // being fresh.
        for (const char* name : {"program.bin", "tiles.bin", "sprites.bin"})
            fs::copy_file(fs::path(CORVA_OSTRAK_SESSION_ROMS) / name, roms / name);
        for (const auto& entry : fs::directory_iterator(fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken"))
            fs::copy_file(entry.path(), roms / "Sounds" / entry.path().filename());
        s_Store = data / "Corva" / "Library" / "GameService.sqlite";
        s_Prefs = data / "Corva" / "Library" / "PlayerPrefs.sqlite";
        for (int run = 0; run < 4; ++run)
        {
            sqlite3* holder = nullptr;
            // Seeding waits for run 1, because that run creates the store's tables, and happens
            // while no application has the store open.
            if (run == 1)
                Seed();
            if (run == 2)
            {
                // Held for the whole run: the application's writes wait out their time and fail.
                sqlite3_open(s_Store.c_str(), &holder);
                // IMMEDIATE takes the write lock now; a plain BEGIN would take none until its
                // first write, and the run's reports would get through. Other connections can
                // still read.
                Execute(holder, "BEGIN IMMEDIATE");
            }
            const fs::path out = s_Folder / ("run" + std::to_string(run + 1));
            s_Runs[run] = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy CORVA_BUNDLE_DIR=" +
                                     Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY + " --headless --scene OstrakScores --frames " +
                                     std::to_string(kFrames) + " --log " + Quoted(out.string() + ".log"));
            // The lock must be gone before run 4, which has to write. The transaction changed
            // nothing, so rolling it back leaves the store as run 2 did.
            if (holder)
            {
                Execute(holder, "ROLLBACK");
                sqlite3_close(holder);
            }
            s_Logs[run] = ReadText(out.string() + ".log");
            // One "key=value" row for each pending list present, scores under the player's bare
            // name and achievements under the suffixed key. No rows means neither key is stored.
            s_Pending[run] = Query(s_Prefs, "SELECT cast(key as text) || '=' || value FROM prefs WHERE cast(key as text) IN ('" +
                                                std::string(kPlayer) + "', '" + kPlayer + "_PendingAchieve') ORDER BY 1");
            s_Tickets[run] = PrefsValue("arcade-player_TicketsText");
            s_GameBest[run] = PrefsValue("arcade-playerOstrak_Best");
            // This table gains a row per report and is never cleared between runs, so the later
            // slots also hold the earlier runs' rows and the seeded ones. The id gives the order
            // of arrival.
            s_Reports[run] = Query(s_Store, "SELECT category, value FROM scores WHERE player = 'arcade-player' ORDER BY id");
            // Sorted by category, "arcade.board..." comes before "arcade.tickets"; the tests rely
            // on the ticket total being last.
            s_Best[run] = Query(s_Store, "SELECT category, value FROM best_scores WHERE player = '" + std::string(kPlayer) +
                                             "' ORDER BY category");
        }
    }

    // A higher overall ticket score and game score for the player, as another device would have left them.
    static void Seed()
    {
        sqlite3* database = nullptr;
        // A failed ASSERT leaves only this function; the loop over the runs goes on.
        ASSERT_EQ(sqlite3_open(s_Store.c_str(), &database), SQLITE_OK);
        for (const auto& [category, value] :
             {std::pair<const char*, long>{"arcade.tickets", kSeededTotal}, {"arcade.board.Ostrak_Best", kSeededBest}})
        {
            sqlite3_stmt* statement = nullptr;
            // Both statements take the same three parameters, so one set of bindings serves them.
            // The second overwrites the best score run 1 stored.
            for (const char* sql : {"INSERT INTO scores(category, player, value, date) VALUES(?1, ?2, ?3, 1)",
                                    "INSERT OR REPLACE INTO best_scores(category, player, value, date) VALUES(?1, ?2, ?3, 1)"})
            {
                ASSERT_EQ(sqlite3_prepare_v2(database, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
                sqlite3_bind_text(statement, 1, category, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(statement, 2, kPlayer, -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(statement, 3, value);
                EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(database);
                sqlite3_finalize(statement);
            }
        }
        sqlite3_close(database);
    }

    static std::string PrefsValue(const std::string& key)
    {
        const auto rows = Query(s_Prefs, "SELECT value FROM prefs WHERE cast(key as text) = '" + key + "'");
        // "(none)" tells a missing key from one stored with empty text.
        return rows.empty() ? "(none)" : rows.front();
    }

    // Static because GoogleTest builds a new fixture object for each test, while the runs' results
    // must outlast them all.
    static fs::path s_Folder, s_Store, s_Prefs;
    static CommandRun s_Runs[4];
    static std::string s_Logs[4];
    static std::vector<std::string> s_Pending[4], s_Best[4], s_Reports[4];
    static std::string s_Tickets[4], s_GameBest[4];
};

fs::path ArcadeScoresRun::s_Folder, ArcadeScoresRun::s_Store, ArcadeScoresRun::s_Prefs;
CommandRun ArcadeScoresRun::s_Runs[4];
std::string ArcadeScoresRun::s_Logs[4];
std::vector<std::string> ArcadeScoresRun::s_Pending[4], ArcadeScoresRun::s_Best[4], ArcadeScoresRun::s_Reports[4];
std::string ArcadeScoresRun::s_Tickets[4], ArcadeScoresRun::s_GameBest[4];

TEST_F(ArcadeScoresRun, TheFirstRunSignsInAndTheDemosScoresPlayedGameAndMilestoneReachTheStoreWithNothingLeftPending)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    EXPECT_NE(s_Logs[0].find("Tickets: signed in as arcade-player"), std::string::npos) << "the tracker adopts the player";
    EXPECT_EQ(s_Best[0], (std::vector<std::string>{"arcade.board.Ostrak_Best|2960", "arcade.tickets|" + std::to_string(kRunTickets)}));
    // In order of arrival: 2960 x 0.04 = 118.4 gives 125 tickets, then 1480 x 0.04 = 59.2 gives 75
    // more. Tickets are reported as the running total, the board as each game's own score.
    EXPECT_EQ(s_Reports[0],
              (std::vector<std::string>{"arcade.tickets|125", "arcade.board.Ostrak_Best|2960", "arcade.tickets|200",
                                        "arcade.board.Ostrak_Best|1480"}))
        << "each finished game reports the overall and the game's leaderboard";
    const auto achievements = Query(s_Store, "SELECT identifier, percent, completed FROM achievements ORDER BY identifier");
    EXPECT_NE(std::find(achievements.begin(), achievements.end(), "tickets_150|100.0|1"), achievements.end())
        << "the first ticket milestone";
    EXPECT_NE(std::find(achievements.begin(), achievements.end(), "played_Ostrak|100.0|1"), achievements.end())
        << "the played-game achievement, earned as the session started, before the sign-in had landed";
    EXPECT_EQ(Count(s_Logs[0], "ScoreManager: reporting (arcade-player, played_Ostrak, 100)"), 1) << "reported once";
    // The streamed front() is evaluated only when the check fails, that is, when the list has an
    // entry.
    EXPECT_TRUE(s_Pending[0].empty()) << s_Pending[0].front();
    EXPECT_EQ(s_Tickets[0], std::to_string(kRunTickets));
}

TEST_F(ArcadeScoresRun, TheSecondRunAdoptsTheSeededTotalOnceAndTheLargerBestScore)
{
    ASSERT_EQ(s_Runs[1].status, 0) << s_Runs[1].out;
    EXPECT_EQ(Count(s_Logs[1], "Tickets: the total is now "), 1) << "TicketTotalChanged is raised once";
    EXPECT_NE(s_Logs[1].find("Tickets: the total is now " + std::to_string(kSeededTotal)), std::string::npos);
    // 5200 and not 5400: the received total replaces run 1's 200 tickets and isn't added to them.
    EXPECT_EQ(s_Tickets[1], std::to_string(kSeededTotal + kRunTickets))
        << "the run's tickets come on top of the adopted total";
    EXPECT_EQ(s_GameBest[1], std::to_string(kSeededBest)) << "the larger of stored and received";
    EXPECT_EQ(s_Best[1], (std::vector<std::string>{"arcade.board.Ostrak_Best|" + std::to_string(kSeededBest),
                                                   "arcade.tickets|" + std::to_string(kSeededTotal + kRunTickets)}));
    EXPECT_TRUE(s_Pending[1].empty()) << s_Pending[1].front();
}

TEST_F(ArcadeScoresRun, ARunOnALockedStoreKeepsItsScoresPendingAndTheNextRunSendsThemAgain)
{
    ASSERT_EQ(s_Runs[2].status, 0) << s_Runs[2].out;
    EXPECT_EQ(s_Best[2], s_Best[1]) << "nothing reached the locked store";
    // 5000 + 2 x 200 = 5400: run 3's tickets count locally although the store never received them.
    const long total = kSeededTotal + 2 * kRunTickets;
    ASSERT_EQ(s_Pending[2].size(), 1u) << "the scores' list under the bare identifier";
    EXPECT_NE(s_Pending[2][0].find("\"arcade.tickets\", " + std::to_string(total)), std::string::npos) << s_Pending[2][0];
    // The pending entry is the game's own score, even though the player's best is already 9000.
    EXPECT_NE(s_Pending[2][0].find("\"arcade.board.Ostrak_Best\", 2960"), std::string::npos) << s_Pending[2][0];
    EXPECT_NE(s_Logs[2].find("it is reported again after the next sign-in"), std::string::npos);

    ASSERT_EQ(s_Runs[3].status, 0) << s_Runs[3].out;
    EXPECT_NE(s_Logs[3].find("sent again: arcade.tickets " + std::to_string(total)), std::string::npos);
    EXPECT_TRUE(s_Pending[3].empty()) << "confirmed at the next run: " << s_Pending[3].front();
    // Only the resend can have stored 5400: run 2 stopped at 5200, run 3 wrote nothing, and run
    // 4's own games report 5525 and 5600.
    const auto resent = Query(s_Store, "SELECT count(*) FROM scores WHERE player = 'arcade-player' AND category = "
                                       "'arcade.tickets' AND value = " + std::to_string(total));
    EXPECT_EQ(resent, (std::vector<std::string>{"1"})) << "the pending total reached the store";
    EXPECT_EQ(s_Best[3].back(), "arcade.tickets|" + std::to_string(total + kRunTickets));
}
} // namespace
