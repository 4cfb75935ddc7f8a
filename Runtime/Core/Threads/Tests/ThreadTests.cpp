/*
 * Tests the Thread wrapper through its whole life: naming, starting, polling for quit, joining,
 * priorities, sleeping and the main-thread identity. Small entry functions either return at once
 * or loop until quit is signalled, and they report back through the user pointer. Results in plain
 * variables are read after WaitForExit, while WaitUntil watches a thread that has not been joined
 * yet. LogCapture shows which calls logged an error and which stayed silent.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>

#include "Runtime/Core/Threads/Tests/LogCapture.h"
#include "Runtime/Core/Threads/Tests/WaitUntil.h"
#include "Runtime/Core/Threads/Thread.h"

using ThreadTesting::LogCapture;
using ThreadTesting::WaitUntil;

namespace
{
// Reads the name of the calling thread. The buffer is larger than the 16 bytes a Linux thread name
// can take.
std::string CurrentSystemName()
{
    char name[64] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

// Has to run as the entry function, since the name looked up belongs to whichever thread makes the
// call.
void* RecordSystemName(void* out)
{
    *static_cast<std::string*>(out) = CurrentSystemName();
    return nullptr;
}

// Finishes at once, for tests of a thread that stops by itself. The returned pointer does not
// reach the owner, because WaitForExit discards it.
void* ReturnUserData(void* data)
{
    return data;
}

// The entry function receives only this pointer, so the work carries its own Thread for polling.
// The member must be set before Run.
struct PollingWork
{
    Thread* thread;
    std::atomic<int> rounds{0};
};

// Ends only on a quit request, so a test that starts it must join with WaitForExit(true); a plain
// join would block for good.
void* PollUntilQuit(void* data)
{
    PollingWork* work = static_cast<PollingWork*>(data);
    while (!work->thread->IsQuitSignaled())
    {
        work->rounds.fetch_add(1);
        Thread::Sleep(0.0005);
    }
    return nullptr;
}
} // namespace

TEST(Thread, NamesReachTheOperatingSystemCutToFifteenCharacters)
{
    struct Row
    {
        const char* name;
        const char* seen;
    };
    const Row rows[] = {
        {"CorvaWorker", "CorvaWorker"},
        {"CorvaPreload", "CorvaPreload"},
        {"CorvaScreenshotWriter", "CorvaScreenshot"},
    };
    for (const Row& row : rows)
    {
        Thread thread;
        thread.SetName(row.name);
        std::string seen;
        thread.Run(RecordSystemName, &seen);
        thread.WaitForExit();
        // "CorvaScreenshotWriter" has 21 characters, so the system shows the first 15,
        // "CorvaScreenshot", while GetName still returns the full text.
        EXPECT_EQ(seen, row.seen) << row.name;
        EXPECT_STREQ(thread.GetName(), row.name);
    }
}

TEST(Thread, StartsIdleWithNormalPriorityAndNoName)
{
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);
    EXPECT_EQ(thread.GetName(), nullptr);
    // Joining a thread that never ran is harmless.
    LogCapture log;
    EXPECT_EQ(thread.WaitForExit(true), 0);
    EXPECT_TRUE(log.Take().empty());
}

TEST(Thread, StopsRunningWhenItsEntryReturnsAndCanRunAgainAfterTheJoin)
{
    Thread thread;
    int value = 7;
    thread.Run(ReturnUserData, &value, 0, 3);
    EXPECT_EQ(thread.GetProcessor(), 3);
    // Nobody has joined yet: the thread itself clears the flag.
    EXPECT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    EXPECT_FALSE(thread.IsQuitSignaled());
    // The thread has ended but its handle is still held. Without this join the next Run would be
    // refused.
    EXPECT_EQ(thread.WaitForExit(false), 0);

    // A given stack size is honoured by the platform; the thread runs the same way.
    std::string seen;
    thread.SetName("CorvaAgain");
    thread.Run(RecordSystemName, &seen, 256 * 1024);
    thread.WaitForExit();
    EXPECT_EQ(seen, "CorvaAgain");
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, StartingAgainBeforeTheJoinIsRefused)
{
    PollingWork work;
    Thread thread;
    work.thread = &thread;
    thread.SetName("CorvaTwice");
    thread.Run(PollUntilQuit, &work);
    LogCapture log;
    // The refused call returns before it changes any state, so the first thread polls on and the
    // single join below ends it.
    thread.Run(PollUntilQuit, &work);
    EXPECT_EQ(log.Count("Thread 'CorvaTwice' is started again before it was joined"), 1);
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, WaitForExitWithQuitStopsAPollingThread)
{
    PollingWork work;
    Thread thread;
    work.thread = &thread;
    thread.Run(PollUntilQuit, &work);
    EXPECT_TRUE(thread.IsRunning());
    // More than two rounds prove that the entry function is really looping before it is told to
    // quit.
    EXPECT_TRUE(WaitUntil([&] { return work.rounds.load() > 2; }));
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(true);
    // The request stays set after the join.
    EXPECT_TRUE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());

    // Run clears the request again.
    thread.Run(PollUntilQuit, &work);
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(true);
}

TEST(Thread, QuitIsNotSignalledOnAThreadThatAlreadyFinished)
{
    Thread thread;
    thread.Run(ReturnUserData, nullptr);
    // WaitForExit signals quit only while the thread is running, so the test must first see it
    // stopped.
    ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsQuitSignaled());
}

namespace
{
void* JoinSelf(void* data)
{
    static_cast<Thread*>(data)->WaitForExit(false);
    return nullptr;
}
} // namespace

TEST(Thread, JoiningItselfIsLoggedAndFails)
{
    LogCapture log;
    {
        Thread thread;
        thread.SetName("CorvaSelf");
        thread.Run(JoinSelf, &thread);
        ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
        // The self-join let the handle go; this join has nothing to wait for.
        thread.WaitForExit(false);
    }
    const std::vector<std::string> lines = log.Take();
    // The self-join logs two lines, the warning and then the EDEADLK result of pthread_join. The
    // owner's later join adds none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("***Thread 'CorvaSelf' tried to join itself!***", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Error joining threads: " + std::to_string(EDEADLK), 0), 0u) << lines[1];
}

// PriorityForPolicy depends only on its arguments, so ranges can be checked that the test's own
// threads do not use. In the 15 to 47 rows with default 31, scale value 1 gives 15 + 16 / 2 = 23.
TEST(Thread, PriorityScaleMapsOntoThePolicyRange)
{
    struct Row
    {
        int priority, minimum, maximum, defaultPriority, expected;
    };
    const Row rows[] = {
        {0, 15, 47, 31, 15}, {1, 15, 47, 31, 23}, {2, 15, 47, 31, 31}, {3, 15, 47, 31, 15}, {4, 15, 47, 31, 47},
        // Division toward zero: 0 + (5 - 0) / 2.
        {1, 0, 10, 5, 2},
        // The time-sharing policy has an empty range.
        {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {4, 0, 0, 0, 0},
        // Values off the scale count as the lowest.
        {7, 1, 99, 50, 1}, {-1, 1, 99, 50, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Thread::PriorityForPolicy(row.priority, row.minimum, row.maximum, row.defaultPriority), row.expected)
            << row.priority << " in " << row.minimum << ".." << row.maximum << " default " << row.defaultPriority;
}

TEST(Thread, PriorityIsStoredOnlyOnARunningThread)
{
    Thread thread;
    // Ignored because nothing is running, so the stored value stays at normal.
    thread.SetPriority(Thread::kLowestPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);

    PollingWork work;
    work.thread = &thread;
    LogCapture log;
    thread.Run(PollUntilQuit, &work);
    thread.SetPriority(Thread::kBelowNormalPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kBelowNormalPriority);
    thread.WaitForExit(true);
    // The time-sharing policy accepts every target (all are its single level): nothing logged.
    EXPECT_TRUE(log.Take().empty());

    // The stored priority is applied to the next run.
    thread.Run(PollUntilQuit, &work);
    EXPECT_EQ(thread.GetPriority(), Thread::kBelowNormalPriority);
    thread.WaitForExit(true);
}

TEST(Thread, SleepRequestsWholeSecondsAndMicroseconds)
{
    struct Row
    {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    };
    const Row rows[] = {
        {0.0000005, 0, 0},
        {1.25, 1, 250000000},
        {0.001, 0, 1000000},
        {2.0000019, 2, 1000},
        {0.0, 0, 0},
        {-3.5, 0, 0},
        // Far above single precision's integer range the fraction is still kept.
        {16777217.5, 16777217, 500000000},
    };
    for (const Row& row : rows)
    {
        // Checks the computed request without sleeping. For 2.0000019 the fraction is 1.9
        // microseconds, which is cut to 1 and gives 1000 nanoseconds.
        const timespec request = Thread::SleepDuration(row.seconds);
        EXPECT_EQ((long)request.tv_sec, row.wholeSeconds) << row.seconds;
        EXPECT_EQ(request.tv_nsec, row.nanoseconds) << row.seconds;
    }

    const auto start = std::chrono::steady_clock::now();
    Thread::Sleep(0.02);
    // Only the lower bound is checked, as the system may wake the thread later than asked.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

namespace
{
void* AskIfMain(void* out)
{
    *static_cast<bool*>(out) = Thread::CurrentThreadIsMainThread();
    return nullptr;
}
} // namespace

TEST(Thread, TellsTheRecordedMainThreadFromOthers)
{
    // This sets process-wide state that is not restored, so tests running later in the same
    // process see this thread as the main one.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    EXPECT_TRUE(pthread_equal(Thread::GetMainThreadID(), pthread_self()));

    // Starts true, so the entry function must have written false for the test to pass.
    bool isMain = true;
    Thread thread;
    thread.Run(AskIfMain, &isMain);
    thread.WaitForExit();
    EXPECT_FALSE(isMain);
}
