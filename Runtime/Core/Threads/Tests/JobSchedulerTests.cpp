#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/System/ProcessorCount.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Tests/LogCapture.h"
#include "Runtime/Core/Threads/Tests/WaitUntil.h"
#include "Runtime/Core/Threads/Thread.h"

using ThreadTesting::LogCapture;
using ThreadTesting::WaitUntil;

namespace
{
// One cell per job: how often it ran, on which thread, and what it answered.
struct JobCell
{
    std::atomic<int> runs{0};
    pthread_t thread{};
    void* result = nullptr;
};

void* CountRun(void* data)
{
    JobCell* cell = static_cast<JobCell*>(data);
    cell->runs.fetch_add(1, std::memory_order_relaxed);
    cell->thread = pthread_self();
    // The answer is the cell's own address plus one, so a mixed-up result slot shows.
    return reinterpret_cast<char*>(cell) + 1;
}

void* ThrowFromJob(void*)
{
    throw std::runtime_error("broken job");
}

void ExpectEveryJobRanOnce(std::vector<JobCell>& cells)
{
    for (size_t i = 0; i < cells.size(); ++i)
    {
        ASSERT_EQ(cells[i].runs.load(), 1) << "job " << i;
        ASSERT_EQ(cells[i].result, reinterpret_cast<char*>(&cells[i]) + 1) << "job " << i;
    }
}

// Runs count jobs in one group and waits for them.
void RunGroup(JobScheduler& scheduler, std::vector<JobCell>& cells)
{
    const int group = scheduler.BeginGroup((int)cells.size());
    ASSERT_GE(group, 0);
    for (JobCell& cell : cells)
        ASSERT_TRUE(scheduler.SubmitJob(group, CountRun, &cell, &cell.result));
    scheduler.WaitForGroup(group);
}
} // namespace

TEST(JobScheduler, LeavesOneProcessorToTheMainThreadAndCapsTheWorkers)
{
    struct Row
    {
        int processors, workers;
    };
    const Row rows[] = {{1, 0}, {2, 1}, {8, 7}, {128, 127}, {129, 128}, {200, 128}, {0, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(JobScheduler::WorkerCountForProcessors(row.processors), row.workers) << row.processors;
}

TEST(JobScheduler, TheSingleSchedulerExistsBetweenCreateAndDestroy)
{
    EXPECT_EQ(GetJobScheduler(), nullptr);
    CreateJobScheduler();
    ASSERT_NE(GetJobScheduler(), nullptr);
    EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), JobScheduler::WorkerCountForProcessors(GetProcessorCount()));
    EXPECT_EQ(GetJobScheduler()->GetGroupCount(), 16);
    std::vector<JobCell> cells(300);
    RunGroup(*GetJobScheduler(), cells);
    ExpectEveryJobRanOnce(cells);
    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
}

TEST(JobScheduler, WithoutWorkersAJobRunsInlineAndStoresItsResult)
{
    JobScheduler scheduler(0);
    JobCell cell;
    // The group is not even looked at.
    EXPECT_TRUE(scheduler.SubmitJob(-1, CountRun, &cell, &cell.result));
    EXPECT_EQ(cell.runs.load(), 1);
    EXPECT_TRUE(pthread_equal(cell.thread, pthread_self()));
    EXPECT_EQ(cell.result, reinterpret_cast<char*>(&cell) + 1);

    // A group round still works and frees the group.
    std::vector<JobCell> cells(40);
    for (int round = 0; round < 20; ++round)
    {
        for (JobCell& c : cells)
            c.runs = 0;
        RunGroup(scheduler, cells);
        ExpectEveryJobRanOnce(cells);
    }
}

TEST(JobScheduler, EveryJobOfAGroupRunsExactlyOnce)
{
    JobScheduler scheduler(3);
    EXPECT_EQ(scheduler.GetWorkerCount(), 3);
    // Several sizes around the array step, reusing the groups.
    const int sizes[] = {1, 2, 255, 256, 257, 1000, 5000, 3};
    for (int size : sizes)
    {
        std::vector<JobCell> cells((size_t)size);
        RunGroup(scheduler, cells);
        ExpectEveryJobRanOnce(cells);
    }
}

TEST(JobScheduler, SeveralGroupsOfOneOwnerRunSideBySide)
{
    JobScheduler scheduler(2);
    std::vector<std::vector<JobCell>> cells(5);
    std::vector<int> groups;
    for (auto& groupCells : cells)
    {
        groupCells = std::vector<JobCell>(500);
        const int group = scheduler.BeginGroup(500);
        ASSERT_GE(group, 0);
        groups.push_back(group);
        for (JobCell& cell : groupCells)
            ASSERT_TRUE(scheduler.SubmitJob(group, CountRun, &cell, &cell.result));
    }
    // Waited out of order.
    for (int i = 4; i >= 0; --i)
        scheduler.WaitForGroup(groups[(size_t)i]);
    for (auto& groupCells : cells)
        ExpectEveryJobRanOnce(groupCells);
}

TEST(JobScheduler, TheSeventeenthGroupIsRefusedUntilOneIsFree)
{
    for (int workers : {0, 2})
    {
        JobScheduler scheduler(workers);
        LogCapture log;
        std::vector<int> groups;
        for (int i = 0; i < 16; ++i)
            groups.push_back(scheduler.BeginGroup(4));
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(groups[(size_t)i], i);
        EXPECT_EQ(scheduler.BeginGroup(4), -1);
        EXPECT_EQ(log.Count("JobScheduler: too many job groups"), 1);

        // A group without jobs is done at once and free again.
        scheduler.WaitForGroup(groups[5]);
        EXPECT_EQ(scheduler.BeginGroup(4), 5);
        for (int group : groups)
            scheduler.WaitForGroup(group);
        EXPECT_EQ(log.Count("JobScheduler:"), 1) << workers << " workers";
    }
}

TEST(JobScheduler, AGroupTakesNoMoreJobsThanItReserved)
{
    JobScheduler scheduler(2);
    LogCapture log;
    std::vector<JobCell> cells(5);
    const int group = scheduler.BeginGroup(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(scheduler.SubmitJob(group, CountRun, &cells[(size_t)i], &cells[(size_t)i].result));
    // The fifth would land past the reserved jobs: it is refused and never runs.
    EXPECT_FALSE(scheduler.SubmitJob(group, CountRun, &cells[4], &cells[4].result));
    scheduler.WaitForGroup(group);
    EXPECT_EQ(log.Count("JobScheduler: job group 0 is full (4 jobs reserved)"), 1);
    cells.pop_back();
    ExpectEveryJobRanOnce(cells);

    // A larger reservation of the same group takes them all.
    std::vector<JobCell> more(700);
    RunGroup(scheduler, more);
    ExpectEveryJobRanOnce(more);
}

TEST(JobScheduler, BadGroupsAreReportedAndNothingIsQueuedOrAwaited)
{
    JobScheduler scheduler(2);
    LogCapture log;
    JobCell cell;
    for (int bad : {-1, 16, 1000})
    {
        EXPECT_FALSE(scheduler.SubmitJob(bad, CountRun, &cell, &cell.result));
        scheduler.WaitForGroup(bad);
    }
    EXPECT_EQ(log.Count("Invalid job group ID"), 6);

    // A group that was never begun, or was already waited for, returns at once and stays free.
    EXPECT_FALSE(scheduler.SubmitJob(3, CountRun, &cell, &cell.result));
    scheduler.WaitForGroup(3);
    const int group = scheduler.BeginGroup(1);
    EXPECT_TRUE(scheduler.SubmitJob(group, CountRun, &cell, &cell.result));
    scheduler.WaitForGroup(group);
    scheduler.WaitForGroup(group);
    EXPECT_EQ(log.Count("is not in use"), 3);
    EXPECT_EQ(cell.runs.load(), 1);

    // Every group can still be reserved: no count was corrupted.
    std::vector<int> groups;
    for (int i = 0; i < 16; ++i)
        groups.push_back(scheduler.BeginGroup(1));
    for (int g : groups)
    {
        EXPECT_GE(g, 0);
        scheduler.WaitForGroup(g);
    }
    EXPECT_EQ(scheduler.BeginGroup(-5), -1);
    EXPECT_EQ(log.Count("JobScheduler: cannot begin a group of -5 jobs"), 1);
}

TEST(JobScheduler, NullAndThrowingJobsAreReportedAndTheGroupStillFinishes)
{
    for (int workers : {0, 3})
    {
        JobScheduler scheduler(workers);
        LogCapture log;
        std::vector<JobCell> cells(100);
        void* thrownResult = &cells;
        const int group = scheduler.BeginGroup(102);
        EXPECT_FALSE(scheduler.SubmitJob(group, nullptr, &cells[0], nullptr));
        for (size_t i = 0; i < cells.size(); ++i)
        {
            if (i == 50)
            {
                EXPECT_TRUE(scheduler.SubmitJob(group, ThrowFromJob, nullptr, &thrownResult));
            }
            EXPECT_TRUE(scheduler.SubmitJob(group, CountRun, &cells[i], &cells[i].result));
        }
        scheduler.WaitForGroup(group);
        ExpectEveryJobRanOnce(cells);
        EXPECT_EQ(log.Count("JobScheduler: a job without a function was not queued"), 1) << workers;
        EXPECT_EQ(log.Count("JobScheduler: a job threw an exception: broken job"), 1) << workers;
        // A job that threw leaves its result slot alone.
        EXPECT_EQ(thrownResult, &cells);
    }
}

namespace
{
struct BlockingJob
{
    Semaphore started;
    Semaphore release;
    char threadName[32] = {};
    pthread_t thread{};
    std::atomic<bool> running{false};
};

void* Block(void* data)
{
    BlockingJob* job = static_cast<BlockingJob*>(data);
    pthread_getname_np(pthread_self(), job->threadName, sizeof(job->threadName));
    job->thread = pthread_self();
    job->running = true;
    job->started.Signal();
    job->release.WaitForSignal();
    return nullptr;
}
} // namespace

TEST(JobScheduler, TheWaitingThreadRunsItsJobsWhenEveryWorkerIsBusy)
{
    JobScheduler scheduler(1);
    BlockingJob blocker;
    const int blocked = scheduler.BeginGroup(1);
    ASSERT_TRUE(scheduler.SubmitJob(blocked, Block, &blocker, nullptr));
    blocker.started.WaitForSignal();

    // The only worker is stuck: the owner of the second group must run all of it.
    std::vector<JobCell> cells(200);
    RunGroup(scheduler, cells);
    ExpectEveryJobRanOnce(cells);
    for (const JobCell& cell : cells)
        ASSERT_TRUE(pthread_equal(cell.thread, pthread_self()));

    blocker.release.Signal();
    scheduler.WaitForGroup(blocked);
}

TEST(JobScheduler, JobsSubmittedAfterTheWorkersWentIdleStillRun)
{
    JobScheduler scheduler(3);
    for (int round = 0; round < 5; ++round)
    {
        // Give the workers time to find nothing and sleep on the work semaphore.
        Thread::Sleep(0.01);
        std::vector<JobCell> cells(64);
        RunGroup(scheduler, cells);
        ExpectEveryJobRanOnce(cells);
    }
}

namespace
{
// A job that depends on the results of a group of its own: it begins it, fills it and waits,
// helping to run it from the worker it is on.
struct ParentJob
{
    JobScheduler* scheduler;
    std::vector<JobCell> children;
    std::atomic<bool> childrenDoneBeforeReturn{false};
};

void* RunChildren(void* data)
{
    ParentJob* parent = static_cast<ParentJob*>(data);
    const int group = parent->scheduler->BeginGroup((int)parent->children.size());
    if (group < 0)
        return nullptr;
    for (JobCell& cell : parent->children)
        parent->scheduler->SubmitJob(group, CountRun, &cell, &cell.result);
    parent->scheduler->WaitForGroup(group);
    bool all = true;
    for (JobCell& cell : parent->children)
        all = all && cell.runs.load() == 1 && cell.result == reinterpret_cast<char*>(&cell) + 1;
    parent->childrenDoneBeforeReturn = all;
    return parent;
}

struct SumInput
{
    std::vector<JobCell>* cells;
    intptr_t sum = 0;
};

void* SumResults(void* data)
{
    SumInput* input = static_cast<SumInput*>(data);
    for (JobCell& cell : *input->cells)
        input->sum += cell.runs.load();
    return nullptr;
}
} // namespace

TEST(JobScheduler, DependentWorkSeesWhatTheGroupsBeforeItProduced)
{
    JobScheduler scheduler(3);
    // Nested: each parent job runs a group of its own and returns only when that is done.
    std::vector<std::unique_ptr<ParentJob>> parents;
    for (int i = 0; i < 6; ++i)
    {
        parents.push_back(std::make_unique<ParentJob>());
        parents.back()->scheduler = &scheduler;
        parents.back()->children = std::vector<JobCell>(300);
    }
    std::vector<void*> results(parents.size());
    const int group = scheduler.BeginGroup((int)parents.size());
    for (size_t i = 0; i < parents.size(); ++i)
        ASSERT_TRUE(scheduler.SubmitJob(group, RunChildren, parents[i].get(), &results[i]));
    scheduler.WaitForGroup(group);
    for (size_t i = 0; i < parents.size(); ++i)
    {
        EXPECT_EQ(results[i], parents[i].get());
        EXPECT_TRUE(parents[i]->childrenDoneBeforeReturn) << "parent " << i;
    }

    // In sequence: a group submitted after another's wait reads everything it produced.
    std::vector<JobCell> first(1000);
    RunGroup(scheduler, first);
    std::vector<SumInput> sums(4);
    const int second = scheduler.BeginGroup(4);
    for (SumInput& sum : sums)
    {
        sum.cells = &first;
        ASSERT_TRUE(scheduler.SubmitJob(second, SumResults, &sum, nullptr));
    }
    scheduler.WaitForGroup(second);
    for (const SumInput& sum : sums)
        EXPECT_EQ(sum.sum, 1000);
}

namespace
{
// Every worker has found nothing and sleeps: from here only a wake-up starts a job.
void WaitUntilEveryWorkerSleeps(const JobScheduler& scheduler)
{
    ASSERT_TRUE(WaitUntil([&] { return scheduler.GetIdleWorkerCount() == scheduler.GetWorkerCount(); }, 10.0))
        << "the workers never went idle";
}

// Two jobs of one group: the first waits (bounded) until the second has run elsewhere.
struct MeetingJobs
{
    std::atomic<bool> secondRan{false};
    std::atomic<bool> firstSawSecond{false};
    pthread_t firstThread{};
    pthread_t secondThread{};
};

void* WaitForTheSecondJob(void* data)
{
    MeetingJobs* jobs = static_cast<MeetingJobs*>(data);
    jobs->firstThread = pthread_self();
    if (WaitUntil([&] { return jobs->secondRan.load(); }, 5.0))
        jobs->firstSawSecond = true;
    return nullptr;
}

void* RunTheSecondJob(void* data)
{
    MeetingJobs* jobs = static_cast<MeetingJobs*>(data);
    jobs->secondThread = pthread_self();
    jobs->secondRan = true;
    return nullptr;
}
} // namespace

TEST(JobScheduler, SubmittingWakesSleepingWorkers)
{
    JobScheduler scheduler(2);
    WaitUntilEveryWorkerSleeps(scheduler);
    MeetingJobs jobs;
    const int group = scheduler.BeginGroup(2);
    ASSERT_TRUE(scheduler.SubmitJob(group, WaitForTheSecondJob, &jobs, nullptr));
    ASSERT_TRUE(scheduler.SubmitJob(group, RunTheSecondJob, &jobs, nullptr));
    // The submitting thread does not wait for the group yet: only woken workers can run the
    // jobs, and the first finishes only when a second worker ran the other.
    EXPECT_TRUE(WaitUntil([&] { return jobs.firstSawSecond.load(); }, 10.0)) << "the sleeping workers were not woken";
    scheduler.WaitForGroup(group);
    EXPECT_FALSE(pthread_equal(jobs.firstThread, pthread_self()));
    EXPECT_FALSE(pthread_equal(jobs.secondThread, pthread_self()));
    EXPECT_FALSE(pthread_equal(jobs.firstThread, jobs.secondThread));
}

TEST(JobScheduler, WorkersCarryTheWorkerName)
{
    JobScheduler scheduler(2);
    // Asleep first, so that a worker that had not yet looked for work cannot take the job by luck.
    WaitUntilEveryWorkerSleeps(scheduler);
    BlockingJob blocker;
    const int group = scheduler.BeginGroup(1);
    ASSERT_TRUE(scheduler.SubmitJob(group, Block, &blocker, nullptr));
    // Started before anyone waits for the group: a woken worker runs it.
    const bool started = WaitUntil([&] { return blocker.running.load(); }, 10.0);
    EXPECT_TRUE(started) << "no worker was woken for the job";
    if (started)
    {
        EXPECT_STREQ(blocker.threadName, "CorvaWorker");
        EXPECT_FALSE(pthread_equal(blocker.thread, pthread_self()));
    }
    // Released first, so that a job the wait runs here returns at once.
    blocker.release.Signal();
    scheduler.WaitForGroup(group);
}
