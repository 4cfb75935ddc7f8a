#pragma once
// The game service's local backend: one SQLite file in the Library folder holding the scores
// reported to each leaderboard and the local player's achievement progress. Every write is one
// transaction, so a crash mid-write loses nothing already stored; statements take their values
// as bound parameters only. One thread at a time (the local service's store thread): no call waits
// for another writer; one that meets another writer fails with WasBusy() set, and is to be retried.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
class StoreCheckpointer;

struct GameCenterStoredScore
{
    std::string category;
    std::string playerID;
    int64_t value = 0;
    // Seconds since 1970 (negative before it).
    int64_t date = 0;
    // 1 for the best.
    int rank = 0;
};

struct GameCenterStoredAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    int64_t lastReportedDate = 0;
};

class GameCenterLocalStore
{
public:
    // Null with the reason (naming the file) when it cannot be opened or is not a store; an
    // existing file that is not one is left as it is.
    static std::unique_ptr<GameCenterLocalStore> Open(const std::string& path, std::string& error);
    ~GameCenterLocalStore();
    GameCenterLocalStore(const GameCenterLocalStore&) = delete;
    GameCenterLocalStore& operator=(const GameCenterLocalStore&) = delete;

    bool ReportScore(const std::string& category, const std::string& playerID, int64_t value, int64_t date,
                     std::string& error);
    // Each player's best score in the category, best first (ties: the earlier report first),
    // ranks from..from+length-1 of what exists; a range outside it answers what is there.
    std::vector<GameCenterStoredScore> LoadScores(const std::string& category, int from, int length,
                                                  std::string& error);
    std::optional<GameCenterStoredScore> LoadPlayerScore(const std::string& category, const std::string& playerID,
                                                         std::string& error);
    // The number of players with a score in the category.
    int CountPlayers(const std::string& category, std::string& error);

    bool ReportAchievement(const std::string& identifier, double percentComplete, int64_t date, std::string& error);
    std::vector<GameCenterStoredAchievement> LoadAchievements(std::string& error);
    bool ResetAchievements(std::string& error);

    // Every leaderboard the store has a score in, by name.
    std::vector<std::string> Categories(std::string& error);
    // Every player ID the store has a score of.
    std::vector<std::string> KnownPlayers(std::string& error);
    const std::string& GetPath() const { return m_Path; }
    // Whether the last failed call failed only because another connection was writing: nothing
    // was changed, and the same call succeeds once that writer is done.
    bool WasBusy() const { return m_Busy; }

private:
    GameCenterLocalStore(sqlite3* database, std::string path);
    bool Fail(std::string& error, const char* what) const;
    void Committed();

    sqlite3* m_Database;
    std::string m_Path;
    mutable bool m_Busy = false;
    std::unique_ptr<StoreCheckpointer> m_Checkpointer;
};
