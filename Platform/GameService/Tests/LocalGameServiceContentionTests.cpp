// The local game service sharing its store with another writer: a write that finds the store
// locked is retried and never lost, and no frame waits on the store, measured as the time the main
// thread spends blocked (neither running nor waiting for a processor) in a frame.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/GameCenterLocalStore.h"
#include "Platform/GameService/LocalGameService.h"
#include "Platform/GameService/StoreWorker.h"

namespace
{
int64_t Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// The thread's time spent runnable but waiting for a processor, in ns (the second field).
int64_t RunQueueNanoseconds()
{
    char text[128] = {};
    const int file = open("/proc/thread-self/schedstat", O_RDONLY);
    if (file < 0)
        return 0;
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    long long onProcessor = 0;
    long long waiting = 0;
    return length > 0 && sscanf(text, "%lld %lld", &onProcessor, &waiting) == 2 ? waiting : 0;
}

long VoluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// How long a stretch of the main thread took, how much of it ran, and how long it was blocked: the
// time it slept (gave up the processor of its own accord) rather than ran or waited for a processor.
class FrameClock
{
public:
    void Start()
    {
        m_Wall = Nanoseconds(CLOCK_MONOTONIC);
        m_Running = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
        m_Queued = RunQueueNanoseconds();
        m_Sleeps = VoluntarySwitches();
    }
    void Stop()
    {
        const int64_t wall = Nanoseconds(CLOCK_MONOTONIC) - m_Wall;
        const int64_t running = Nanoseconds(CLOCK_THREAD_CPUTIME_ID) - m_Running;
        const int64_t queued = RunQueueNanoseconds() - m_Queued;
        const long sleeps = VoluntarySwitches() - m_Sleeps;
        maxWall = std::max(maxWall, wall);
        maxRunning = std::max(maxRunning, running);
        // Blocked only when it slept: on this kind of machine the processor time of a thread that
        // never left the processor can lag its wall time by a scheduler tick.
        if (sleeps > 0)
            maxBlocked = std::max(maxBlocked, wall - running - queued);
    }
    int64_t maxWall = 0;
    int64_t maxRunning = 0;
    int64_t maxBlocked = 0;

private:
    int64_t m_Wall = 0;
    int64_t m_Running = 0;
    int64_t m_Queued = 0;
    long m_Sleeps = 0;
};

class LocalGameServiceContention : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corva-store-contention-XXXXXX";
        m_Folder = mkdtemp(pattern);
        m_Path = m_Folder + "/GameCenter.sqlite";
    }
    void TearDown() override
    {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            unlink((m_Path + suffix).c_str());
        rmdir(m_Folder.c_str());
    }
    int64_t Count(const char* sql)
    {
        sqlite3* database = nullptr;
        EXPECT_EQ(sqlite3_open_v2(m_Path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // The other writer may still be writing or checkpointing: a reader of the log can be told
        // "busy" for a moment then, which is not a count.
        sqlite3_busy_timeout(database, 5000);
        sqlite3_stmt* statement = nullptr;
        int64_t count = -1;
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        else
            ADD_FAILURE() << "the store could not be read: " << sqlite3_errmsg(database) << " (" << sql << ")";
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return count;
    }
    std::string m_Folder;
    std::string m_Path;
};

constexpr int64_t kFrameBudget = 5000000;

// Frames as fast as they come, each measured, until the condition holds or the time is up.
template <typename Condition>
bool TurnUntil(RunLoop& loop, double& now, FrameClock& clock, std::chrono::milliseconds limit, Condition done)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        clock.Start();
        loop.RunTurn(now += 1.0 / 60.0);
        clock.Stop();
    }
    return true;
}
} // namespace

TEST_F(LocalGameServiceContention, AWriteThatFindsTheStoreLockedIsRetriedAndNeverHoldsUpAFrame)
{
    RunLoop loop;
    LocalGameService service({m_Path, "Corva Player", "G:1"}, loop);
    ASSERT_TRUE(service.IsLoaded()) << service.GetOpenError();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_Path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::vector<std::string> answers;
    service.ReportScore("board", 700, [&](const std::string& e) { answers.push_back("score:" + e); });
    service.ReportAchievement("a", 50.0, [&](const std::string& e) { answers.push_back("achievement:" + e); });
    std::optional<GameServiceLeaderboard> loaded;
    GameServiceLeaderboardQuery query;
    query.category = "board";
    service.LoadScores(query, [&](GameServiceLeaderboard board, const std::string& e) {
        answers.push_back("scores:" + e);
        loaded = std::move(board);
    });
    bool authenticated = false;
    service.AuthenticateLocalPlayer([&](bool answer) { authenticated = answer; });
    // The store has met the lock before the frames.
    service.WaitForStore();
    FrameClock clock;
    double now = 0.0;
    for (int turn = 0; turn < 5; ++turn)
    {
        clock.Start();
        loop.RunTurn(now += 1.0);
        clock.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(answers.empty()) << "nothing answers while the store is locked";
    EXPECT_TRUE(authenticated) << "what needs no write is not held up by one";
    EXPECT_LT(clock.maxBlocked, kFrameBudget) << "a locked store held up a frame";

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(TurnUntil(loop, now, clock, std::chrono::seconds(10), [&] { return answers.size() == 3; }))
        << answers.size() << " answers once the lock was gone";
    EXPECT_LT(clock.maxBlocked, kFrameBudget) << "a frame waited for the store to catch up";
    // In the order asked, the load seeing the score reported before it.
    EXPECT_EQ(answers, (std::vector<std::string>{"score:", "achievement:", "scores:"}));
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->scores.size(), 1u);
    EXPECT_EQ(loaded->scores[0].value, 700);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM scores"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM achievements"), 1);
}

TEST_F(LocalGameServiceContention, TwoProcessesWritingAtOnceLoseNoWriteAndNoFrameWaitsOnTheStore)
{
    constexpr int kWrites = 1000;
    {
        // Made before the writers start, as the application's first run makes it.
        std::string error;
        ASSERT_NE(GameCenterLocalStore::Open(m_Path, error), nullptr) << error;
    }
    struct Result
    {
        int answered;
        int failed;
        int frames;
        int64_t maxWall;
        int64_t maxRunning;
        int64_t maxBlocked;
    };
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t writers[2];
    int results[2];
    for (int w = 0; w < 2; ++w)
    {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0)
        {
            close(ends[0]);
            close(start[1]);
            Result result{};
            {
                RunLoop loop;
                LocalGameService service({m_Path, "Corva Player", "G:" + std::to_string(w)}, loop);
                if (!service.IsLoaded())
                    _exit(3);
                char go;
                if (read(start[0], &go, 1) != 1)
                    _exit(4);
                // One report a frame, frames as fast as they come: the two writers meet often.
                FrameClock clock;
                double now = 0.0;
                int issued = 0;
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (result.answered + result.failed < kWrites && std::chrono::steady_clock::now() < end)
                {
                    clock.Start();
                    if (issued < kWrites)
                        service.ReportScore("race", issued++, [&](const std::string& e) {
                            ++(e.empty() ? result.answered : result.failed);
                        });
                    loop.RunTurn(now += 1.0 / 60.0);
                    clock.Stop();
                    ++result.frames;
                }
                result.maxWall = clock.maxWall;
                result.maxRunning = clock.maxRunning;
                result.maxBlocked = clock.maxBlocked;
            }
            _exit(write(ends[1], &result, sizeof result) == (ssize_t)sizeof result ? 0 : 5);
        }
        close(ends[1]);
        results[w] = ends[0];
    }
    close(start[0]);
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    close(start[1]);
    for (int w = 0; w < 2; ++w)
    {
        SCOPED_TRACE("writer " + std::to_string(w));
        Result result{};
        const bool read = ::read(results[w], &result, sizeof result) == (ssize_t)sizeof result;
        close(results[w]);
        int status = 0;
        waitpid(writers[w], &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_TRUE(read);
        EXPECT_EQ(result.answered, kWrites);
        EXPECT_EQ(result.failed, 0);
        EXPECT_LT(result.maxBlocked, kFrameBudget) << "a frame waited on the store";
        std::printf("writer %d: %d frames, longest frame %.2f ms (running %.2f ms, blocked %.2f ms)\n", w,
                    result.frames, result.maxWall / 1e6, result.maxRunning / 1e6, result.maxBlocked / 1e6);
        const std::string player = "'G:" + std::to_string(w) + "'";
        EXPECT_EQ(Count(("SELECT COUNT(DISTINCT value) FROM scores WHERE category = 'race' AND player = " + player).c_str()),
                  kWrites)
            << "every write is in the file";
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM scores"), 2 * kWrites);
    EXPECT_EQ(Count("SELECT value FROM best_scores WHERE player = 'G:1'"), kWrites - 1);
}

// Another writer that holds the store for longer than two seconds is not waited for: the write
// answers the busy store's error once it has waited two seconds (its caller keeps the report) and
// stores nothing; no frame waits meanwhile.
TEST_F(LocalGameServiceContention, AWriteTheStoreHoldsLockedForLongerThanTwoSecondsAnswersItsError)
{
    RunLoop loop;
    LocalGameService service({m_Path, "Corva Player", "G:1"}, loop);
    ASSERT_TRUE(service.IsLoaded()) << service.GetOpenError();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_Path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::optional<std::string> answer;
    const auto asked = std::chrono::steady_clock::now();
    service.ReportScore("board", 700, [&](const std::string& e) { answer = e; });
    service.WaitForStore();
    FrameClock clock;
    double now = 0.0;
    // A frame each 10 ms for a second and a half: retried meanwhile, never answered.
    const auto retried = asked + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < retried && !answer)
    {
        clock.Start();
        loop.RunTurn(now += 1.0 / 60.0);
        clock.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(answer.has_value()) << "retried at first";
    ASSERT_TRUE(TurnUntil(loop, now, clock, std::chrono::seconds(10), [&] { return answer.has_value(); }))
        << "answered once it waited two seconds";
    EXPECT_GE(std::chrono::steady_clock::now() - asked, StoreWorker::kLongestStoreWait);
    EXPECT_NE(answer->find(m_Path), std::string::npos) << *answer;
    EXPECT_LT(clock.maxBlocked, kFrameBudget) << "a frame waited on the locked store";
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    service.FinishStoreWrites();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM scores"), 0);
}
