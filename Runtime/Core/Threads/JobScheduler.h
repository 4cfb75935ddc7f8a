#pragma once
// The engine's worker-thread pool. A caller reserves a job group for a known number of jobs,
// submits function-plus-data jobs into it and waits for the group; while waiting it runs the
// group's remaining jobs itself, so a group finishes even when every worker is busy. Without
// workers (a single-core device) jobs run at submission.
//
// Calling order per group: BeginGroup once, at most that many SubmitJob calls, then WaitForGroup
// exactly once; the group is free again afterwards. One group has one owner; different threads
// may own different groups at the same time. A job may itself begin, fill and wait for a group.

#include <atomic>
#include <memory>

#include "Runtime/Core/Threads/LightweightLock.h"
#include "Runtime/Core/Threads/Semaphore.h"

class Thread;
struct JobGroup;

using JobFunction = void* (*)(void* userData);

class JobScheduler
{
public:
    static constexpr int kDefaultGroupCount = 16;
    static constexpr int kMaxWorkerCount = 128;

    // processor < 0 gives the workers no processor hint; otherwise worker i gets processor + i.
    JobScheduler(int workerCount, int groupCount = kDefaultGroupCount, int processor = -1);
    // Stops and joins the workers. Groups still in use are abandoned.
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Reserves a group for up to jobCount jobs. -1 (logged) when every group is in use.
    int BeginGroup(int jobCount);
    // result, when given, receives the function's answer before the group's wait returns.
    // False (logged) for a bad group, a group that is not begun or already full, and a null
    // function; nothing is queued then.
    bool SubmitJob(int group, JobFunction function, void* userData, void** result);
    // Runs the group's unstarted jobs on the calling thread, waits for the rest and frees the
    // group. A bad or unused group is logged and returns at once.
    void WaitForGroup(int group);

    int GetWorkerCount() const { return m_WorkerCount; }
    int GetGroupCount() const { return m_GroupCount; }
    // Workers that found nothing to do and wait to be woken (tests wait for this to reach the
    // worker count, so that only a wake-up can start the next job).
    int GetIdleWorkerCount() const { return m_IdleWorkers.load(std::memory_order_acquire); }

    // One processor is left to the main thread: count - 1 workers, at most 128.
    static int WorkerCountForProcessors(int processorCount);

private:
    static void* WorkerLoop(void* scheduler);
    bool FindJob(int& currentGroup, int& index);
    void ExecuteJob(JobGroup& group, int index);
    void WakeWorkers(int count);

    std::unique_ptr<JobGroup[]> m_Groups;
    int m_GroupCount = 0;
    int m_WorkerCount = 0;
    std::unique_ptr<Thread[]> m_Threads;
    std::atomic<bool> m_Quit{false};
    LightweightLock m_Lock;
    Semaphore m_WorkSemaphore;
    std::atomic<int> m_IdleWorkers{0};
    // Jobs submitted so far (wrapping): a worker awake between groups watches it for new work.
    std::atomic<unsigned> m_SubmittedJobs{0};
    // Threads wait for work awake a while before they sleep, unless there are more workers
    // than processors: then spinning threads would hold off the ones they wait for.
    bool m_Spins = false;
    std::atomic<int> m_ActiveGroup{0};
};

// The engine's single scheduler, sized from the processor count. Created when the graphics
// services start and destroyed at shut-down; GetJobScheduler answers null outside that time.
void CreateJobScheduler();
void CreateJobSchedulerForProcessors(int processorCount);
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
