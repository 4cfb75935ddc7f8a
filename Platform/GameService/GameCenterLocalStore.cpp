/*
 * Keeps scores and achievements in a SQLite file. Opening checks the file, creates missing tables,
 * picks the journal mode and hands the connection to the store object, which closes it on
 * destruction. A score report writes the raw report and the player's best in one transaction;
 * ranked lists read the bests, while a single player's score comes from the raw reports. Failed
 * calls fill the error text and record whether the database was busy; a successful write clears
 * that flag and asks for a checkpoint.
 */
#include "Platform/GameService/GameCenterLocalStore.h"

#include <sqlite3.h>

#include "Platform/GameService/StoreCheckpointer.h"

#include <climits>

namespace
{
// Each statement can run again on a store that has part of the schema. The insert fills the bests
// from existing reports: 500 on date 20, 500 on date 10 and 300 on date 5 give 500 with date 10.
// OR IGNORE leaves a best already present alone.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS scores(id INTEGER PRIMARY KEY, category TEXT NOT NULL, player TEXT NOT NULL,"
    " value INTEGER NOT NULL, date INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_category ON scores(category, player, value);"
    // Each player's best report per category, kept in the same transaction as the report.
    "CREATE TABLE IF NOT EXISTS best_scores(category TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
    " date INTEGER NOT NULL, PRIMARY KEY(category, player));"
    "CREATE INDEX IF NOT EXISTS best_scores_ranked ON best_scores(category, value DESC, date, player);"
    "INSERT OR IGNORE INTO best_scores SELECT category, player, MAX(value), MIN(date) FROM scores AS s WHERE value ="
    " (SELECT MAX(value) FROM scores WHERE category = s.category AND player = s.player) GROUP BY category, player;"
    "CREATE TABLE IF NOT EXISTS achievements(identifier TEXT PRIMARY KEY, percent REAL NOT NULL,"
    " completed INTEGER NOT NULL, last_report INTEGER NOT NULL);";

// Each player's best, the earliest report of that best.
const char kRankedScores[] = "SELECT player, value, date FROM best_scores WHERE category = ?1"
                             " ORDER BY value DESC, date ASC, player ASC LIMIT ?2 OFFSET ?3";

// A better value replaces the best; an equal one keeps the earlier date.
const char kUpdateBest[] =
    "INSERT INTO best_scores(category, player, value, date) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(category, player) DO UPDATE SET value = excluded.value, date = excluded.date"
    " WHERE excluded.value > best_scores.value OR (excluded.value = best_scores.value AND excluded.date < best_scores.date)";

// Owns one prepared statement for the length of a scope. It must not be copied, as both copies
// would finalize the same handle. Parameters count from 1, columns from 0.
class Statement
{
public:
    Statement(sqlite3* database, const char* sql) { m_Ok = sqlite3_prepare_v2(database, sql, -1, &m_Statement, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(m_Statement); }
    bool Ok() const { return m_Ok; }
    sqlite3_stmt* Get() { return m_Statement; }
    void Text(int index, const std::string& text)
    {
        sqlite3_bind_text(m_Statement, index, text.data(), (int)text.size(), SQLITE_TRANSIENT);
    }
    void Integer(int index, int64_t value) { sqlite3_bind_int64(m_Statement, index, value); }
    void Real(int index, double value) { sqlite3_bind_double(m_Statement, index, value); }
    int Step() { return sqlite3_step(m_Statement); }
    std::string ColumnText(int column)
    {
        // An SQL NULL becomes an empty string. The byte count is asked after the text, so it
        // measures the UTF-8 form just fetched.
        const unsigned char* text = sqlite3_column_text(m_Statement, column);
        return text ? std::string((const char*)text, (size_t)sqlite3_column_bytes(m_Statement, column)) : std::string();
    }

private:
    sqlite3_stmt* m_Statement = nullptr;
    bool m_Ok = false;
};

bool Execute(sqlite3* database, const char* sql)
{
    return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
} // namespace

std::unique_ptr<GameCenterLocalStore> GameCenterLocalStore::Open(const std::string& path, std::string& error)
{
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    {
        error = path + ": cannot open the game center store: " + (database ? sqlite3_errmsg(database) : "out of memory");
        // SQLite usually hands back a connection even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(database);
        return nullptr;
    }
    // Opening happens once, before the first frame: it may wait for another writer to finish.
    sqlite3_busy_timeout(database, 2000);
    // Read before anything is written: a file that is not a store stays as it is.
    std::string check;
    // Set inside the block but tested after it: the statement must be finalized before
    // sqlite3_close, which refuses a connection with statements still alive.
    bool readable;
    {
        Statement integrity(database, "PRAGMA quick_check");
        // quick_check gives the single row "ok" for a sound file and otherwise rows describing the
        // damage, the first of which becomes the reason. Without a row, the connection's own
        // message is used.
        readable = integrity.Ok() && integrity.Step() == SQLITE_ROW && (check = integrity.ColumnText(0)) == "ok";
        if (!readable)
            error = path + ": the game center store is unreadable or corrupt: " +
                    (check.empty() ? std::string(sqlite3_errmsg(database)) : check);
    }
    if (!readable)
    {
        sqlite3_close(database);
        return nullptr;
    }
    // A store that has its tables is opened without writing, so that a store another connection is
    // writing (or holds locked) still opens and only its writes wait or fail.
    int tables = 0;
    {
        Statement present(database, "SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'index') AND name IN"
                                    " ('scores', 'scores_by_category', 'best_scores', 'best_scores_ranked', 'achievements')");
        if (present.Ok() && present.Step() == SQLITE_ROW)
            tables = sqlite3_column_int(present.Get(), 0);
    }
    // Five is the number of names in the query above. A table or index added to the schema needs
    // its name there and this number raised, or existing stores would open without it. If a step
    // fails midway, closing the connection rolls the transaction back.
    if (tables != 5 && (!Execute(database, "BEGIN IMMEDIATE") || !Execute(database, kSchema) || !Execute(database, "COMMIT")))
    {
        error = path + ": cannot prepare the game center store: " + sqlite3_errmsg(database);
        sqlite3_close(database);
        return nullptr;
    }
    // A commit goes to the write-ahead log without waiting for the disk (the checkpointer syncs it
    // on a thread of its own), and a write that meets another writer fails at once as busy, for the
    // caller to retry, instead of holding up the calls queued behind it. A store another connection
    // holds locked stays in its rollback journal, synced on
    // each commit, until it is next opened.
    bool logged = false;
    {
        Statement mode(database, "PRAGMA journal_mode=WAL");
        logged = mode.Ok() && mode.Step() == SQLITE_ROW && mode.ColumnText(0) == "wal";
    }
    // Automatic checkpoints are off in log mode because they would run inside a commit, on the
    // caller's thread.
    if (!Execute(database, logged ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL") ||
        (logged && !Execute(database, "PRAGMA wal_autocheckpoint=0")))
    {
        error = path + ": cannot prepare the game center store: " + sqlite3_errmsg(database);
        sqlite3_close(database);
        return nullptr;
    }
    sqlite3_busy_timeout(database, 0);
    std::unique_ptr<GameCenterLocalStore> store(new GameCenterLocalStore(database, path));
    if (logged)
        store->m_Checkpointer = std::make_unique<StoreCheckpointer>(path);
    return store;
}

GameCenterLocalStore::GameCenterLocalStore(sqlite3* database, std::string path)
    : m_Database(database), m_Path(std::move(path))
{
}

GameCenterLocalStore::~GameCenterLocalStore()
{
    // Its last checkpoint first; the last connection's close then copies in what is left.
    m_Checkpointer.reset();
    sqlite3_close(m_Database);
}

// Takes code and message from the connection's latest call, so it has to run before any other
// SQLite call, a ROLLBACK included. It returns false so that a writer can fail in one statement.
// The flag marks failures caused by another holder of the lock, where a retry may succeed.
bool GameCenterLocalStore::Fail(std::string& error, const char* what) const
{
    const int code = sqlite3_errcode(m_Database);
    m_Busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    error = m_Path + ": " + what + ": " + sqlite3_errmsg(m_Database);
    return false;
}

// Belongs after the commit, not inside the transaction: a checkpoint can only copy what is
// committed. Without a write-ahead log there is no checkpointer to ask.
void GameCenterLocalStore::Committed()
{
    m_Busy = false;
    if (m_Checkpointer)
        m_Checkpointer->Request();
}

bool GameCenterLocalStore::ReportScore(const std::string& category, const std::string& playerID, int64_t value,
                                       int64_t date, std::string& error)
{
    // Both statements are prepared before BEGIN, so a failure here leaves no transaction to undo.
    Statement insert(m_Database, "INSERT INTO scores(category, player, value, date) VALUES(?1, ?2, ?3, ?4)");
    if (!insert.Ok())
        return Fail(error, "cannot store the score");
    // With a best of 500 from date 20, a report of 500 from date 10 only moves the date to 10, and
    // a report of 400 changes nothing yet still ends in SQLITE_DONE.
    Statement best(m_Database, kUpdateBest);
    if (!best.Ok())
        return Fail(error, "cannot store the score");
    for (Statement* statement : {&insert, &best})
    {
        statement->Text(1, category);
        statement->Text(2, playerID);
        statement->Integer(3, value);
        statement->Integer(4, date);
    }
    // The report and the best it may change: one transaction.
    if (!Execute(m_Database, "BEGIN IMMEDIATE"))
        return Fail(error, "cannot store the score");
    if (insert.Step() != SQLITE_DONE || best.Step() != SQLITE_DONE)
    {
        Fail(error, "cannot store the score");
        Execute(m_Database, "ROLLBACK");
        return false;
    }
    // A commit that fails as busy leaves the transaction open; without the rollback the next BEGIN
    // on this connection would fail.
    if (!Execute(m_Database, "COMMIT"))
    {
        Fail(error, "cannot store the score");
        Execute(m_Database, "ROLLBACK");
        return false;
    }
    Committed();
    return true;
}

// Ranks count from 1: from 11 and length 10 become LIMIT 10 OFFSET 10 and ranks 11 to 20. They are
// positions, so values 900, 700 and 700 get 1, 2 and 3. error is written only on failure, and rows
// read before one are still returned.
std::vector<GameCenterStoredScore> GameCenterLocalStore::LoadScores(const std::string& category, int from, int length,
                                                                    std::string& error)
{
    std::vector<GameCenterStoredScore> scores;
    if (from < 1)
        from = 1;
    if (length <= 0)
        return scores;
    Statement query(m_Database, kRankedScores);
    if (!query.Ok())
    {
        Fail(error, "cannot read the scores");
        return scores;
    }
    query.Text(1, category);
    query.Integer(2, length);
    query.Integer(3, (int64_t)from - 1);
    int rank = from;
    int step;
    while ((step = query.Step()) == SQLITE_ROW)
        scores.push_back({category, query.ColumnText(0), sqlite3_column_int64(query.Get(), 1),
                          sqlite3_column_int64(query.Get(), 2), rank++});
    if (step != SQLITE_DONE)
        Fail(error, "cannot read the scores");
    return scores;
}

// A player without a score gives nullopt with error untouched; a failed read gives nullopt with
// error set.
std::optional<GameCenterStoredScore> GameCenterLocalStore::LoadPlayerScore(const std::string& category,
                                                                           const std::string& playerID,
                                                                           std::string& error)
{
    Statement best(m_Database, "SELECT value, date FROM scores WHERE category = ?1 AND player = ?2"
                               " ORDER BY value DESC, date ASC, id ASC LIMIT 1");
    if (!best.Ok())
    {
        Fail(error, "cannot read the score");
        return std::nullopt;
    }
    best.Text(1, category);
    best.Text(2, playerID);
    const int found = best.Step();
    if (found != SQLITE_ROW)
    {
        if (found != SQLITE_DONE)
            Fail(error, "cannot read the score");
        return std::nullopt;
    }
    GameCenterStoredScore score{category, playerID, sqlite3_column_int64(best.Get(), 0),
                                sqlite3_column_int64(best.Get(), 1), 0};
    // The rank is one more than the number of players with a strictly better best, so equal values
    // share it: of 900, 700 and 700, both players with 700 are ranked 2.
    Statement better(m_Database, "SELECT COUNT(*) FROM best_scores WHERE category = ?1 AND value > ?2");
    better.Text(1, category);
    better.Integer(2, score.value);
    score.rank = better.Ok() && better.Step() == SQLITE_ROW ? (int)sqlite3_column_int64(better.Get(), 0) + 1 : 0;
    return score;
}

int GameCenterLocalStore::CountPlayers(const std::string& category, std::string& error)
{
    Statement count(m_Database, "SELECT COUNT(DISTINCT player) FROM scores WHERE category = ?1");
    // The comma runs Fail for its effects and returns 0, which an unknown category gives as well;
    // only error tells the two apart.
    if (!count.Ok())
        return Fail(error, "cannot count the scores"), 0;
    count.Text(1, category);
    if (count.Step() != SQLITE_ROW)
        return Fail(error, "cannot count the scores"), 0;
    return (int)sqlite3_column_int64(count.Get(), 0);
}

// The latest report replaces the stored one whatever its percent: 80 followed by 40 leaves 40.
// Being a single statement, it commits by itself.
bool GameCenterLocalStore::ReportAchievement(const std::string& identifier, double percentComplete, int64_t date,
                                             std::string& error)
{
    Statement upsert(m_Database, "INSERT INTO achievements(identifier, percent, completed, last_report)"
                                 " VALUES(?1, ?2, ?3, ?4) ON CONFLICT(identifier) DO UPDATE SET"
                                 " percent = excluded.percent, completed = excluded.completed,"
                                 " last_report = excluded.last_report");
    if (!upsert.Ok())
        return Fail(error, "cannot store the achievement");
    upsert.Text(1, identifier);
    upsert.Real(2, percentComplete);
    // 100.0 is completed, 99.9 is not; a later lower report takes the mark away again.
    upsert.Integer(3, percentComplete >= 100.0 ? 1 : 0);
    upsert.Integer(4, date);
    if (upsert.Step() != SQLITE_DONE)
        return Fail(error, "cannot store the achievement");
    Committed();
    return true;
}

std::vector<GameCenterStoredAchievement> GameCenterLocalStore::LoadAchievements(std::string& error)
{
    std::vector<GameCenterStoredAchievement> achievements;
    Statement query(m_Database,
                    "SELECT identifier, percent, completed, last_report FROM achievements ORDER BY identifier");
    if (!query.Ok())
    {
        Fail(error, "cannot read the achievements");
        return achievements;
    }
    int step;
    while ((step = query.Step()) == SQLITE_ROW)
        achievements.push_back({query.ColumnText(0), sqlite3_column_double(query.Get(), 1),
                                sqlite3_column_int64(query.Get(), 2) != 0, sqlite3_column_int64(query.Get(), 3)});
    if (step != SQLITE_DONE)
        Fail(error, "cannot read the achievements");
    return achievements;
}

// Removes the achievement rows only; scores and bests stay. An empty table succeeds too.
bool GameCenterLocalStore::ResetAchievements(std::string& error)
{
    if (!Execute(m_Database, "DELETE FROM achievements"))
        return Fail(error, "cannot reset the achievements");
    Committed();
    return true;
}

// The bests suffice here, as each stored report leaves a row for its category there.
std::vector<std::string> GameCenterLocalStore::Categories(std::string& error)
{
    std::vector<std::string> categories;
    Statement query(m_Database, "SELECT DISTINCT category FROM best_scores ORDER BY category");
    if (!query.Ok())
    {
        Fail(error, "cannot read the leaderboards");
        return categories;
    }
    int step;
    while ((step = query.Step()) == SQLITE_ROW)
        categories.push_back(query.ColumnText(0));
    if (step != SQLITE_DONE)
        Fail(error, "cannot read the leaderboards");
    return categories;
}

// Players come from score reports across all categories; an achievement row names no player.
std::vector<std::string> GameCenterLocalStore::KnownPlayers(std::string& error)
{
    std::vector<std::string> players;
    Statement query(m_Database, "SELECT DISTINCT player FROM scores ORDER BY player");
    if (!query.Ok())
    {
        Fail(error, "cannot read the players");
        return players;
    }
    int step;
    while ((step = query.Step()) == SQLITE_ROW)
        players.push_back(query.ColumnText(0));
    if (step != SQLITE_DONE)
        Fail(error, "cannot read the players");
    return players;
}
