// Loading a 10,000-score leaderboard from the local store against a bare SQLite query of the
// same rows (each player's best), in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <string>

#include "Platform/GameService/GameCenterLocalStore.h"

namespace
{
constexpr int kScores = 10000;

struct Fixture
{
    std::string path;
    std::unique_ptr<GameCenterLocalStore> store;
    Fixture()
    {
        char pattern[] = "/tmp/corva-score-bench-XXXXXX";
        path = std::string(mkdtemp(pattern)) + "/GameCenter.sqlite";
        std::string error;
        store = GameCenterLocalStore::Open(path, error);
        store.reset();
        // Filled in one transaction of its own (the benchmark measures loads, not writes), each
        // player's one score also his best: a store that has its tables opens without deriving them.
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(database, "INSERT INTO scores(category, player, value, date) VALUES('board', ?1, ?2, ?3)", -1,
                           &insert, nullptr);
        for (int i = 0; i < kScores; ++i)
        {
            const std::string player = "G:" + std::to_string(i);
            sqlite3_bind_text(insert, 1, player.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, (i * 7919) % 100003);
            sqlite3_bind_int64(insert, 3, i);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(database, "INSERT INTO best_scores SELECT category, player, value, date FROM scores", nullptr,
                     nullptr, nullptr);
        sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(database);
        store = GameCenterLocalStore::Open(path, error);
    }
    // The store's folder goes with the run instead of piling up in /tmp.
    ~Fixture()
    {
        store.reset();
        const std::string folder = path.substr(0, path.rfind('/'));
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            unlink((path + suffix).c_str());
        rmdir(folder.c_str());
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_BareSQLiteQuery(benchmark::State& state)
{
    sqlite3* database = nullptr;
    sqlite3_open_v2(GetFixture().path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state)
    {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(database, "SELECT player, value, date FROM best_scores WHERE category = 'board' ORDER BY value DESC",
                           -1, &query, nullptr);
        int rows = 0;
        while (sqlite3_step(query) == SQLITE_ROW)
        {
            benchmark::DoNotOptimize(sqlite3_column_text(query, 0));
            benchmark::DoNotOptimize(sqlite3_column_int64(query, 1));
            ++rows;
        }
        sqlite3_finalize(query);
        if (rows != kScores)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(database);
}

void BM_StoreLoadScores(benchmark::State& state)
{
    GameCenterLocalStore& store = *GetFixture().store;
    for (auto _ : state)
    {
        std::string error;
        const std::vector<GameCenterStoredScore> scores = store.LoadScores("board", 1, kScores, error);
        if (scores.size() != (size_t)kScores)
            state.SkipWithError("wrong score count");
        benchmark::DoNotOptimize(scores.data());
    }
}
} // namespace

BENCHMARK(BM_BareSQLiteQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoadScores)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
