#include "Runtime/Core/Threads/JobScheduler.h"

#include <chrono>
#include <exception>
#include <thread>

#include "Platform/System/ProcessorCount.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/Thread.h"

struct JobInfo
{
    JobFunction function = nullptr;
    void* userData = nullptr;
    void** result = nullptr;
};

struct JobGroup
{
    // -1 when free; otherwise 1 for the owner plus the submitted jobs not yet finished.
    std::atomic<int> pending{-1};
    // Workers currently taking jobs from this group; the jobs array is not resized while any are.
    std::atomic<int> activeWorkers{0};
    std::atomic<int> nextJob{0};
    std::atomic<int> jobCount{0};
    // What the owner asked BeginGroup for; only the owner reads it.
    int reservedCount = 0;
    // Under the "DynamicArray" label; written only by the owner, before the job count covers an entry.
    dynamic_array<JobInfo> jobs{kDynamicArrayDefaultLabel};
    Semaphore done;
};

namespace
{
// Job arrays grow in whole steps and stay allocated between uses.
constexpr int kJobArrayStep = 256;

JobScheduler* g_JobScheduler = nullptr;

// Tells the processor this is a spin: the other hardware thread of its core runs meanwhile.
inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// How long a thread that waits for work or for a group's end stays awake before it sleeps.
constexpr auto kSpinTime = std::chrono::microseconds(100);

// Spins while the condition holds, for at most kSpinTime; true when the time ran out.
template <class Condition>
bool SpinWhile(Condition&& condition)
{
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (;;)
    {
        for (int i = 0; i < 64; ++i)
        {
            if (!condition())
                return false;
            SpinPause();
        }
        if (std::chrono::steady_clock::now() >= until)
            return true;
        // Another thread or process waiting for this processor gets its turn meanwhile.
        std::this_thread::yield();
    }
}

bool TakeJob(JobGroup& group, int& index)
{
    int next = group.nextJob.load(std::memory_order_acquire);
    while (next < group.jobCount.load(std::memory_order_acquire))
    {
        if (group.nextJob.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel))
        {
            index = next;
            return true;
        }
    }
    return false;
}

// A job must not take its worker down with it: its exception is reported and the job counts
// as finished without a result.
bool RunJob(const JobInfo& job, void*& result)
{
    try
    {
        result = job.function(job.userData);
        return true;
    }
    catch (const std::exception& exception)
    {
        ErrorString(FormatString("JobScheduler: a job threw an exception: %s", exception.what()));
    }
    catch (...)
    {
        ErrorString("JobScheduler: a job threw an exception");
    }
    return false;
}

void RunJobNow(const JobInfo& job)
{
    void* result = nullptr;
    if (RunJob(job, result) && job.result)
        *job.result = result;
}
} // namespace

int JobScheduler::WorkerCountForProcessors(int processorCount)
{
    const int workers = processorCount - 1;
    if (workers < 0)
        return 0;
    return workers > kMaxWorkerCount ? kMaxWorkerCount : workers;
}

JobScheduler::JobScheduler(int workerCount, int groupCount, int processor)
    : m_GroupCount(groupCount < 0 ? 0 : groupCount), m_WorkerCount(workerCount < 0 ? 0 : workerCount),
      m_Spins(m_WorkerCount <= GetProcessorCount())
{
    m_Groups.reset(new JobGroup[m_GroupCount]);
    if (m_WorkerCount >= 1)
    {
        m_Threads.reset(new Thread[m_WorkerCount]);
        for (int i = 0; i < m_WorkerCount; ++i)
        {
            m_Threads[i].SetName("CorvaWorker");
            m_Threads[i].Run(WorkerLoop, this, 0, processor < 0 ? -1 : processor + i);
        }
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount > 0)
    {
        m_Quit.store(true, std::memory_order_seq_cst);
        for (int i = 0; i < m_WorkerCount; ++i)
            m_WorkSemaphore.Signal();
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Threads[i].WaitForExit(true);
    }
}

int JobScheduler::BeginGroup(int jobCount)
{
    if (jobCount < 0)
    {
        ErrorString(FormatString("JobScheduler: cannot begin a group of %d jobs", jobCount));
        return -1;
    }

    m_Lock.Lock();
    int found = -1;
    for (int i = 0; i < m_GroupCount && found < 0; ++i)
    {
        if (m_Groups[i].pending.load(std::memory_order_acquire) == -1 &&
            m_Groups[i].activeWorkers.load(std::memory_order_acquire) == 0)
            found = i;
    }
    if (found < 0)
    {
        // Every free group still has workers on their way out: claim one and let them leave.
        for (int i = 0; i < m_GroupCount && found < 0; ++i)
        {
            if (m_Groups[i].pending.load(std::memory_order_acquire) == -1)
                found = i;
        }
        if (found >= 0)
        {
            m_Groups[found].pending.store(1, std::memory_order_release);
            while (m_Groups[found].activeWorkers.load(std::memory_order_acquire) != 0)
            {
                m_Lock.Unlock();
                m_Lock.Lock();
            }
        }
    }
    if (found < 0)
    {
        m_Lock.Unlock();
        ErrorString("JobScheduler: too many job groups");
        return -1;
    }

    JobGroup& group = m_Groups[found];
    group.pending.store(1, std::memory_order_release);
    // The count first: a group whose next job is not below its count hands nothing out.
    group.jobCount.store(0, std::memory_order_release);
    group.nextJob.store(0, std::memory_order_release);
    m_Lock.Unlock();

    // No worker can join a group without jobs, so the array may change outside the lock.
    group.reservedCount = jobCount;
    const size_t capacity = ((size_t)jobCount + kJobArrayStep - 1) / kJobArrayStep * kJobArrayStep;
    if (group.jobs.capacity() < capacity)
        group.jobs.reserve(capacity);
    // Entries are written by SubmitJob before any worker can see them.
    group.jobs.resize_uninitialized((size_t)jobCount);
    return found;
}

bool JobScheduler::SubmitJob(int groupIndex, JobFunction function, void* userData, void** result)
{
    if (!function)
    {
        ErrorString("JobScheduler: a job without a function was not queued");
        return false;
    }
    const JobInfo job{function, userData, result};
    if (m_WorkerCount == 0)
    {
        RunJobNow(job);
        return true;
    }
    if (groupIndex < 0 || groupIndex >= m_GroupCount)
    {
        ErrorString("Invalid job group ID");
        return false;
    }

    JobGroup& group = m_Groups[groupIndex];
    if (group.pending.load(std::memory_order_acquire) < 1)
    {
        ErrorString(FormatString("JobScheduler: job group %d is not in use", groupIndex));
        return false;
    }
    const int count = group.jobCount.load(std::memory_order_relaxed);
    if (count >= group.reservedCount)
    {
        // The array cannot grow while workers read it: the job is refused, not written past the end.
        ErrorString(FormatString("JobScheduler: job group %d is full (%d jobs reserved)", groupIndex,
                                 group.reservedCount));
        return false;
    }

    group.pending.fetch_add(1, std::memory_order_acq_rel);
    group.jobs[(size_t)count] = job;
    group.jobCount.store(count + 1, std::memory_order_release);
    m_SubmittedJobs.fetch_add(1, std::memory_order_release);
    WakeWorkers(count + 1 - group.nextJob.load(std::memory_order_acquire));
    return true;
}

void JobScheduler::WaitForGroup(int groupIndex)
{
    if (groupIndex < 0 || groupIndex >= m_GroupCount)
    {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupIndex];
    // A second wait on a group would drive its count below free and corrupt the next use.
    if (group.pending.load(std::memory_order_acquire) < 0)
    {
        ErrorString(FormatString("JobScheduler: job group %d is not in use", groupIndex));
        return;
    }

    if (group.pending.fetch_sub(1, std::memory_order_acq_rel) - 1 > 0)
    {
        m_ActiveGroup.store(groupIndex, std::memory_order_release);
        int index;
        while (TakeJob(group, index))
            ExecuteJob(group, index);
        // The workers' last jobs are usually a few microseconds from done: waiting for them
        // awake spares the kernel's sleep and wake-up, which cost more than that.
        if (m_Spins)
            SpinWhile([&] { return group.pending.load(std::memory_order_acquire) > 0; });
        group.done.WaitForSignal();
    }
    group.pending.fetch_sub(1, std::memory_order_acq_rel);
}

void JobScheduler::ExecuteJob(JobGroup& group, int index)
{
    const JobInfo job = group.jobs[(size_t)index];
    void* result = nullptr;
    if (RunJob(job, result) && job.result)
        *job.result = result;
    // The decrement publishes the result: whoever sees the count reach 0 sees the store.
    if (group.pending.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0)
        group.done.Signal();
}

void JobScheduler::WakeWorkers(int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (m_IdleWorkers.load(std::memory_order_acquire) <= 0)
            return;
        if (m_IdleWorkers.fetch_sub(1, std::memory_order_acq_rel) - 1 < 0)
        {
            m_IdleWorkers.fetch_add(1, std::memory_order_acq_rel);
            return;
        }
        m_WorkSemaphore.Signal();
    }
}

bool JobScheduler::FindJob(int& currentGroup, int& index)
{
    // Staying on the active group needs no lock.
    if (currentGroup != -1 && currentGroup == m_ActiveGroup.load(std::memory_order_acquire) &&
        TakeJob(m_Groups[currentGroup], index))
        return true;

    m_Lock.Lock();
    if (currentGroup != -1)
        m_Groups[currentGroup].activeWorkers.fetch_sub(1, std::memory_order_acq_rel);
    currentGroup = -1;
    const int start = m_ActiveGroup.load(std::memory_order_acquire);
    for (int step = 0; step < m_GroupCount; ++step)
    {
        const int candidate = (start + step) % m_GroupCount;
        if (TakeJob(m_Groups[candidate], index))
        {
            m_Groups[candidate].activeWorkers.fetch_add(1, std::memory_order_acq_rel);
            m_ActiveGroup.store(candidate, std::memory_order_release);
            currentGroup = candidate;
            m_Lock.Unlock();
            return true;
        }
    }
    m_Lock.Unlock();
    return false;
}

void* JobScheduler::WorkerLoop(void* data)
{
    JobScheduler* scheduler = static_cast<JobScheduler*>(data);
    int currentGroup = -1;
    while (!scheduler->m_Quit.load(std::memory_order_acquire))
    {
        int index;
        const unsigned submitted = scheduler->m_SubmittedJobs.load(std::memory_order_acquire);
        if (scheduler->FindJob(currentGroup, index))
            scheduler->ExecuteJob(scheduler->m_Groups[currentGroup], index);
        // The stages of a frame come one after another with a short serial step between them:
        // a worker that ran out of jobs watches for the next one a while before it sleeps, so
        // the next stage need not wait for the kernel to wake it.
        else if (scheduler->m_Spins && !SpinWhile([&] {
                     return scheduler->m_SubmittedJobs.load(std::memory_order_acquire) == submitted &&
                            !scheduler->m_Quit.load(std::memory_order_acquire);
                 }))
            continue;
        else
        {
            scheduler->m_IdleWorkers.fetch_add(1, std::memory_order_acq_rel);
            scheduler->m_WorkSemaphore.WaitForSignal();
        }
    }
    return nullptr;
}

void CreateJobScheduler()
{
    CreateJobSchedulerForProcessors(GetProcessorCount());
}

void CreateJobSchedulerForProcessors(int processorCount)
{
    if (g_JobScheduler)
    {
        ErrorString("JobScheduler: the job scheduler already exists");
        return;
    }
    g_JobScheduler = new JobScheduler(JobScheduler::WorkerCountForProcessors(processorCount),
                                      JobScheduler::kDefaultGroupCount, -1);
}

void DestroyJobScheduler()
{
    delete g_JobScheduler;
    g_JobScheduler = nullptr;
}

JobScheduler* GetJobScheduler()
{
    return g_JobScheduler;
}
