#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Tests/LogCapture.h"
#include "Runtime/Core/Threads/Thread.h"

using ThreadTesting::LogCapture;

namespace
{
// Bounded both ways: each producer stops after its rounds or at the deadline, whichever is first.
constexpr int kProducers = 17;
constexpr int kRoundsPerProducer = 2000;
constexpr int kMaxJobsPerGroup = 600;
constexpr int kChildrenPerParent = 40;
// Per worker count tried; two counts are tried.
constexpr auto kTimeBudget = std::chrono::milliseconds(750);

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

// A job that runs a group of its own from inside the scheduler and checks it; when no group is
// free it does the children's work itself.
struct ParentJob
{
    JobScheduler* scheduler = nullptr;
    Cell children[kChildrenPerParent];
    std::atomic<int> childFaults{0};
    std::atomic<int> refusedGroups{0};
};

void* RunChildren(void* data)
{
    ParentJob* parent = static_cast<ParentJob*>(data);
    for (Cell& child : parent->children)
    {
        child.runs.store(0, std::memory_order_relaxed);
        child.result = nullptr;
    }
    const int group = parent->scheduler->BeginGroup(kChildrenPerParent);
    if (group < 0)
        parent->refusedGroups.fetch_add(1, std::memory_order_relaxed);
    for (Cell& child : parent->children)
    {
        if (group < 0 || !parent->scheduler->SubmitJob(group, MarkRun, &child, &child.result))
            child.result = MarkRun(&child);
    }
    if (group >= 0)
        parent->scheduler->WaitForGroup(group);
    for (const Cell& child : parent->children)
    {
        if (child.runs.load(std::memory_order_relaxed) != 1 || child.result != reinterpret_cast<const char*>(&child) + 1)
            parent->childFaults.fetch_add(1, std::memory_order_relaxed);
    }
    return parent;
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
    std::atomic<long> parents{0};
    std::atomic<long> childFaults{0};
};

struct Producer
{
    JobScheduler* scheduler = nullptr;
    Totals* totals = nullptr;
    uint32_t seed = 1;
    std::chrono::steady_clock::time_point deadline;
    std::vector<Cell> cells = std::vector<Cell>(kMaxJobsPerGroup);
    ParentJob parent;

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
            // Some groups also carry a job that runs a nested group.
            void* parentResult = nullptr;
            const bool withParent = count > 0 && (producer->Next() % 16) == 0;
            if (withParent)
            {
                producer->parent.scheduler = &scheduler;
                producer->parent.childFaults.store(0);
                producer->parent.refusedGroups.store(0);
                // The last reserved slot goes to the parent; the cells fill the others.
                if (!scheduler.SubmitJob(group, RunChildren, &producer->parent, &parentResult))
                    totals.refusedJobs.fetch_add(1);
            }
            for (int i = 0; i < count - (withParent ? 1 : 0); ++i)
            {
                Cell& cell = producer->cells[(size_t)i];
                if (!scheduler.SubmitJob(group, MarkRun, &cell, &cell.result))
                    totals.refusedJobs.fetch_add(1);
                // Now and then the producer pauses mid-group so workers go idle and are woken again.
                if ((producer->Next() & 1023) == 0)
                    Thread::Sleep(0.0002);
            }
            scheduler.WaitForGroup(group);
            if (withParent)
            {
                totals.parents.fetch_add(1);
                if (parentResult != &producer->parent)
                    totals.childFaults.fetch_add(1);
                totals.childFaults.fetch_add(producer->parent.childFaults.load());
                totals.refusedGroups.fetch_add(producer->parent.refusedGroups.exchange(0));
                // The cell the parent displaced counts as run.
                Cell& last = producer->cells[(size_t)count - 1];
                last.runs.store(1);
                last.result = reinterpret_cast<char*>(&last) + 1;
            }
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
    for (int workers : {1, 4})
    {
        JobScheduler scheduler(workers);
        std::vector<Producer> producers(kProducers);
        std::vector<Thread> threads(kProducers);
        const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
        for (int i = 0; i < kProducers; ++i)
        {
            producers[(size_t)i].scheduler = &scheduler;
            producers[(size_t)i].totals = &totals;
            producers[(size_t)i].seed = 12345u + (uint32_t)(i + 100 * workers);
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
    EXPECT_EQ(totals.childFaults.load(), 0);
    EXPECT_GT(totals.groups.load(), 0);
    EXPECT_GT(totals.parents.load(), 0);
    // Seventeen producers and their nested groups share sixteen groups: every refusal was logged, and
    // nothing else was.
    EXPECT_EQ(log.Count("JobScheduler: too many job groups"), totals.refusedGroups.load());
    EXPECT_EQ((long)log.Take().size(), totals.refusedGroups.load());
    printf("%ld jobs in %ld groups (%ld with a nested group), %ld groups refused and run by their producer\n",
           totals.jobs.load(), totals.groups.load(), totals.parents.load(), totals.refusedGroups.load());
}

int main(int argc, char** argv)
{
    // As in the running engine: the main thread recorded and the memory manager set up, so every
    // worker and producer gets and gives back its own temp stack.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    MemoryManagerThreadInitialize();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
