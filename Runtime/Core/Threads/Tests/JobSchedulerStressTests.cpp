#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Tests/LogCapture.h"
#include "Runtime/Core/Threads/Thread.h"

using ThreadTesting::LogCapture;

namespace
{
// Bounded both ways: each producer stops after its rounds or at the deadline, whichever is first.
constexpr int kProducers = 20;
constexpr int kRoundsPerProducer = 2000;
constexpr int kMaxJobsPerGroup = 600;
constexpr auto kTimeBudget = std::chrono::milliseconds(1500);

struct Cell
{
    std::atomic<int> runs{0};
    void* result = nullptr;
};

void* MarkRun(void* data)
{
    Cell* cell = static_cast<Cell*>(data);
    cell->runs.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<char*>(cell) + 1;
}

struct Totals
{
    std::atomic<long> jobs{0};
    std::atomic<long> groups{0};
    std::atomic<long> refusedGroups{0};
    std::atomic<long> lost{0};
    std::atomic<long> doubled{0};
    std::atomic<long> wrongResults{0};
    std::atomic<long> refusedJobs{0};
};

struct Producer
{
    JobScheduler* scheduler = nullptr;
    Totals* totals = nullptr;
    uint32_t seed = 1;
    std::chrono::steady_clock::time_point deadline;
    std::vector<Cell> cells = std::vector<Cell>(kMaxJobsPerGroup);

    uint32_t Next()
    {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
};

void* Produce(void* data)
{
    Producer* producer = static_cast<Producer*>(data);
    JobScheduler& scheduler = *producer->scheduler;
    Totals& totals = *producer->totals;
    for (int round = 0; round < kRoundsPerProducer && std::chrono::steady_clock::now() < producer->deadline; ++round)
    {
        const int count = (int)(producer->Next() % kMaxJobsPerGroup);
        for (int i = 0; i < count; ++i)
        {
            producer->cells[(size_t)i].runs.store(0, std::memory_order_relaxed);
            producer->cells[(size_t)i].result = nullptr;
        }

        const int group = scheduler.BeginGroup(count);
        if (group < 0)
        {
            // Every group is taken: the caller does its work itself.
            totals.refusedGroups.fetch_add(1);
            for (int i = 0; i < count; ++i)
                producer->cells[(size_t)i].result = MarkRun(&producer->cells[(size_t)i]);
        }
        else
        {
            totals.groups.fetch_add(1);
            for (int i = 0; i < count; ++i)
            {
                Cell& cell = producer->cells[(size_t)i];
                if (!scheduler.SubmitJob(group, MarkRun, &cell, &cell.result))
                    totals.refusedJobs.fetch_add(1);
                // Now and then the producer pauses mid-group so workers go idle and are woken again.
                if ((producer->Next() & 1023) == 0)
                    Thread::Sleep(0.0002);
            }
            scheduler.WaitForGroup(group);
        }

        for (int i = 0; i < count; ++i)
        {
            const Cell& cell = producer->cells[(size_t)i];
            const int runs = cell.runs.load(std::memory_order_relaxed);
            if (runs == 0)
                totals.lost.fetch_add(1);
            else if (runs > 1)
                totals.doubled.fetch_add(1);
            if (cell.result != reinterpret_cast<const char*>(&cell) + 1)
                totals.wrongResults.fetch_add(1);
        }
        totals.jobs.fetch_add(count);
    }
    return nullptr;
}
} // namespace

TEST(JobSchedulerStress, ManyProducersAndGroupsLoseAndDoubleNoJob)
{
    LogCapture log;
    Totals totals;
    {
        JobScheduler scheduler(4);
        std::vector<Producer> producers(kProducers);
        std::vector<Thread> threads(kProducers);
        const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
        for (int i = 0; i < kProducers; ++i)
        {
            producers[(size_t)i].scheduler = &scheduler;
            producers[(size_t)i].totals = &totals;
            producers[(size_t)i].seed = 12345u + (uint32_t)i;
            producers[(size_t)i].deadline = deadline;
            threads[(size_t)i].Run(Produce, &producers[(size_t)i]);
        }
        for (Thread& thread : threads)
            thread.WaitForExit();
    }
    EXPECT_EQ(totals.lost.load(), 0);
    EXPECT_EQ(totals.doubled.load(), 0);
    EXPECT_EQ(totals.wrongResults.load(), 0);
    EXPECT_EQ(totals.refusedJobs.load(), 0);
    EXPECT_GT(totals.groups.load(), 0);
    // Twenty producers share sixteen groups: every refusal was logged, and nothing else was.
    EXPECT_EQ(log.Count("JobScheduler: too many job groups"), totals.refusedGroups.load());
    EXPECT_EQ((long)log.Take().size(), totals.refusedGroups.load());
    printf("%ld jobs in %ld groups, %ld groups refused and run by their producer\n", totals.jobs.load(),
           totals.groups.load(), totals.refusedGroups.load());
}
