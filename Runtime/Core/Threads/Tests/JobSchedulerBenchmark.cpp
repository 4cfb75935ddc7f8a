// Job dispatch latency and throughput of the JobScheduler, against a plain std::thread pool
// (one mutex, one condition variable, a queue) with the same number of workers, in the same run.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/System/ProcessorCount.h"
#include "Runtime/Core/Threads/JobScheduler.h"

namespace
{
int BenchmarkWorkerCount()
{
    // One processor yields 0 workers. A plain pool of that size would have no thread to empty its
    // queue and WaitAll would never return, so both contenders get at least 1.
    const int workers = JobScheduler::WorkerCountForProcessors(GetProcessorCount());
    return workers < 1 ? 1 : workers;
}

// The baseline: the straightforward pool anyone would write first.
class PlainThreadPool
{
public:
    explicit PlainThreadPool(int workers)
    {
        for (int i = 0; i < workers; ++i)
            m_Threads.emplace_back([this] { Work(); });
    }
    ~PlainThreadPool()
    {
        {
            // Setting the flag under the mutex keeps a worker from missing the notification
            // between testing its condition and going to sleep.
            std::lock_guard<std::mutex> hold(m_Mutex);
            m_Quit = true;
        }
        m_WorkReady.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
    }

    void Submit(JobFunction function, void* data, void** result)
    {
        {
            std::lock_guard<std::mutex> hold(m_Mutex);
            m_Queue.push_back({function, data, result});
            // Counts tasks that are queued or still running, so an empty queue alone does not
            // satisfy WaitAll.
            ++m_Pending;
        }
        m_WorkReady.notify_one();
    }

    // Blocks until every submitted task has finished, whoever submitted it; the calling thread
    // runs none of them itself.
    void WaitAll()
    {
        std::unique_lock<std::mutex> hold(m_Mutex);
        m_AllDone.wait(hold, [this] { return m_Pending == 0; });
    }

private:
    struct Task
    {
        JobFunction function;
        void* data;
        void** result;
    };

    void Work()
    {
        std::unique_lock<std::mutex> hold(m_Mutex);
        for (;;)
        {
            m_WorkReady.wait(hold, [this] { return m_Quit || !m_Queue.empty(); });
            // Waking with an empty queue happens only once m_Quit is set, so tasks still queued at
            // destruction are run before the workers leave.
            if (m_Queue.empty())
                return;
            // Copied because pop_front destroys the queue's element, while the task is used after
            // the lock is released.
            const Task task = m_Queue.front();
            m_Queue.pop_front();
            // The job runs unlocked so that other workers can take tasks and producers can submit
            // meanwhile.
            hold.unlock();
            void* answer = task.function(task.data);
            if (task.result)
                *task.result = answer;
            // The result is stored before this lock and the decrement happens under it, so a
            // thread returning from WaitAll sees every result.
            hold.lock();
            if (--m_Pending == 0)
                m_AllDone.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_AllDone;
    std::deque<Task> m_Queue;
    long m_Pending = 0;
    bool m_Quit = false;
    // Started in the constructor body, when the mutex, conditions and queue that the workers use
    // already exist.
    std::vector<std::thread> m_Threads;
};

void* EmptyJob(void* data)
{
    return data;
}

// A small job: sums 256 integers of its own slice.
constexpr int kSmallJobValues = 256;

void* SmallJob(void* data)
{
    const int32_t* values = static_cast<const int32_t*>(data);
    intptr_t sum = 0;
    for (int i = 0; i < kSmallJobValues; ++i)
        sum += values[i];
    // The sum itself travels in the pointer value; it is not an address and must not be
    // dereferenced.
    return reinterpret_cast<void*>(sum);
}

// Input and result storage for one batch. Job 2 reads values 512 to 767, the first of which is 512
// % 97 = 27.
struct JobBatch
{
    std::vector<int32_t> values;
    std::vector<void*> results;
    explicit JobBatch(int jobs) : values((size_t)jobs * kSmallJobValues), results((size_t)jobs)
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (int32_t)(i % 97);
    }
    void* Slice(int job) { return values.data() + (size_t)job * kSmallJobValues; }
};

void RunSchedulerBatch(benchmark::State& state, JobFunction function)
{
    const int jobs = (int)state.range(0);
    // Built before the timed loop, so starting threads and filling the input are not measured.
    JobScheduler scheduler(BenchmarkWorkerCount());
    JobBatch batch(jobs);
    for (auto _ : state)
    {
        const int group = scheduler.BeginGroup(jobs);
        for (int i = 0; i < jobs; ++i)
            scheduler.SubmitJob(group, function, batch.Slice(i), &batch.results[(size_t)i]);
        // Waiting also frees the group, so each iteration can begin a new one without running out.
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(batch.results.data());
    }
    // Counts jobs rather than batches: 10 iterations of 64 jobs report 640 items.
    state.SetItemsProcessed(state.iterations() * jobs);
    state.counters["workers"] = scheduler.GetWorkerCount();
}

void RunPlainPoolBatch(benchmark::State& state, JobFunction function)
{
    const int jobs = (int)state.range(0);
    PlainThreadPool pool(BenchmarkWorkerCount());
    JobBatch batch(jobs);
    for (auto _ : state)
    {
        for (int i = 0; i < jobs; ++i)
            pool.Submit(function, batch.Slice(i), &batch.results[(size_t)i]);
        pool.WaitAll();
        benchmark::DoNotOptimize(batch.results.data());
    }
    state.SetItemsProcessed(state.iterations() * jobs);
    state.counters["workers"] = BenchmarkWorkerCount();
}

void BM_JobScheduler_EmptyJobs(benchmark::State& state) { RunSchedulerBatch(state, EmptyJob); }
void BM_PlainThreadPool_EmptyJobs(benchmark::State& state) { RunPlainPoolBatch(state, EmptyJob); }
void BM_JobScheduler_SmallJobs(benchmark::State& state) { RunSchedulerBatch(state, SmallJob); }
void BM_PlainThreadPool_SmallJobs(benchmark::State& state) { RunPlainPoolBatch(state, SmallJob); }
} // namespace

// Range 1 is the round trip of one job (dispatch latency); larger ranges give throughput.
BENCHMARK(BM_JobScheduler_EmptyJobs)->Arg(1)->Arg(64)->Arg(1024)->UseRealTime();
// Wall-clock time is used because the jobs run largely on worker threads, whose work the main
// thread's CPU time would leave out.
BENCHMARK(BM_PlainThreadPool_EmptyJobs)->Arg(1)->Arg(64)->Arg(1024)->UseRealTime();
BENCHMARK(BM_JobScheduler_SmallJobs)->Arg(1)->Arg(64)->Arg(1024)->UseRealTime();
BENCHMARK(BM_PlainThreadPool_SmallJobs)->Arg(1)->Arg(64)->Arg(1024)->UseRealTime();

BENCHMARK_MAIN();
