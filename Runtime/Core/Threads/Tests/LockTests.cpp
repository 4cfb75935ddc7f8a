/*
 * Checks the engine's locks, condition variable, semaphore, per-thread values and processor count
 * by running real threads against them. Work goes to a Thread through its untyped user pointer,
 * and results kept in plain locals are read after the join, which makes the other thread's writes
 * visible. Tests that need a thread to be blocked sleep 20 ms first, then raise a flag before they
 * release it, so the blocked thread can tell whether it got through too early. The contention
 * tests use an unprotected counter, whose total shows lost increments.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include <unistd.h>

#include "Platform/System/ProcessorCount.h"
#include "Runtime/Core/Threads/ConditionVariable.h"
#include "Runtime/Core/Threads/LightweightLock.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Tests/LogCapture.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadSpecificValue.h"

using ThreadTesting::LogCapture;

namespace
{
// Runs a function on an engine thread and joins it.
template <typename Function>
void RunOnOtherThread(Function function)
{
    // Run takes a plain function pointer, so the callable travels as user data and a captureless
    // lambda casts it back.
    Thread thread;
    thread.Run(
        [](void* data) -> void* {
            (*static_cast<Function*>(data))();
            return nullptr;
        },
        &function);
    // The join has to come before the return, because the new thread works on the parameter in
    // this stack frame.
    thread.WaitForExit();
}
} // namespace

// Two Lock calls and one TryLock make three holds. After two releases one hold is left and the
// other thread is still refused; the third release lets it in.
TEST(Mutex, IsRecursiveAndExcludesOtherThreads)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    // Only another thread's hold counts as locked.
    EXPECT_FALSE(mutex.IsLocked());

    // Both flags start at the value the test rejects, so a probe that did not run would fail it.
    bool otherGotIt = true;
    bool otherSawLocked = false;
    RunOnOtherThread([&] {
        otherSawLocked = mutex.IsLocked();
        otherGotIt = mutex.TryLock();
        if (otherGotIt)
            mutex.Unlock();
    });
    EXPECT_TRUE(otherSawLocked);
    EXPECT_FALSE(otherGotIt);

    // Three holds need three releases before another thread gets in.
    mutex.Unlock();
    mutex.Unlock();
    RunOnOtherThread([&] { otherGotIt = mutex.TryLock(); if (otherGotIt) mutex.Unlock(); });
    EXPECT_FALSE(otherGotIt);
    mutex.Unlock();
    RunOnOtherThread([&] {
        otherSawLocked = mutex.IsLocked();
        otherGotIt = mutex.TryLock();
        if (otherGotIt)
            mutex.Unlock();
    });
    EXPECT_FALSE(otherSawLocked);
    EXPECT_TRUE(otherGotIt);
    // The probe of IsLocked released what it took.
    EXPECT_FALSE(mutex.IsLocked());
}

namespace
{
// One instance is shared by the threads of a run. A test fills in the lock its entry function uses
// and leaves the other pointer null.
struct CountingWork
{
    Mutex* mutex = nullptr;
    LightweightLock* lightweight = nullptr;
    long counter = 0;
    int rounds = 0;
};

void* CountUnderMutex(void* data)
{
    CountingWork* work = static_cast<CountingWork*>(data);
    for (int i = 0; i < work->rounds; ++i)
    {
        Mutex::AutoLock hold(*work->mutex);
        // Re-entry inside the hold must not block.
        Mutex::AutoLock again(*work->mutex);
        // Read and write are separate steps: if two threads both read 5, both write 6 and one
        // increment is gone.
        work->counter = work->counter + 1;
    }
    return nullptr;
}

// Unlike CountUnderMutex, this takes the lock only once per round.
void* CountUnderLightweightLock(void* data)
{
    CountingWork* work = static_cast<CountingWork*>(data);
    for (int i = 0; i < work->rounds; ++i)
    {
        work->lightweight->Lock();
        work->counter = work->counter + 1;
        work->lightweight->Unlock();
    }
    return nullptr;
}

// The lock and the rounds must be set in work before the call. Reading the counter at the end
// needs no lock, since the writers have been joined by then.
long CountOnThreads(Thread::EntryFunction entry, CountingWork& work, int threadCount)
{
    // Sized once and not changed afterwards: Run hands the address of the Thread to the new
    // thread, so the elements must stay where they are.
    std::vector<Thread> threads(threadCount);
    for (Thread& thread : threads)
        thread.Run(entry, &work);
    for (Thread& thread : threads)
        thread.WaitForExit();
    return work.counter;
}
} // namespace

TEST(Mutex, NoIncrementIsLostUnderContention)
{
    Mutex mutex;
    CountingWork work;
    work.mutex = &mutex;
    work.rounds = 20000;
    EXPECT_EQ(CountOnThreads(CountUnderMutex, work, 4), 4 * 20000);
}

TEST(LightweightLock, NoIncrementIsLostUnderContention)
{
    LightweightLock lock;
    CountingWork work;
    work.lightweight = &lock;
    work.rounds = 20000;
    EXPECT_EQ(CountOnThreads(CountUnderLightweightLock, work, 4), 4 * 20000);
}

TEST(LightweightLock, AWaiterGetsTheLockOnlyAfterTheHolderReleasesIt)
{
    LightweightLock lock;
    std::atomic<bool> released{false};
    std::atomic<bool> waiterSawReleased{false};
    // Taken before the waiter starts, so the waiter cannot get the lock first.
    lock.Lock();
    Thread waiter;
    struct Data
    {
        LightweightLock* lock;
        std::atomic<bool>* released;
        std::atomic<bool>* seen;
    } data{&lock, &released, &waiterSawReleased};
    waiter.Run(
        [](void* raw) -> void* {
            Data* d = static_cast<Data*>(raw);
            d->lock->Lock();
            // Sampled while holding the lock, so it tells whether the main thread had already
            // announced the release.
            d->seen->store(d->released->load());
            d->lock->Unlock();
            return nullptr;
        },
        &data);
    // Gives the waiter time to reach Lock. If it starts later than this, the test still passes but
    // has not exercised blocking.
    Thread::Sleep(0.02);
    // The flag must be set before Unlock. In the other order the waiter could take the lock, read
    // false and fail the test.
    released.store(true);
    lock.Unlock();
    waiter.WaitForExit();
    EXPECT_TRUE(waiterSawReleased.load());
}

TEST(ConditionVariable, AWaiterWakesOnNotifyWithTheMutexHeldAndATimedWaitEnds)
{
    Mutex mutex;
    ConditionVariable condition;
    bool ready = false;
    std::atomic<bool> waiterHeldMutex{false};
    Thread waiter;
    struct Data
    {
        Mutex* mutex;
        ConditionVariable* condition;
        bool* ready;
        std::atomic<bool>* held;
    } data{&mutex, &condition, &ready, &waiterHeldMutex};
    waiter.Run(
        [](void* raw) -> void* {
            Data* d = static_cast<Data*>(raw);
            d->mutex->Lock();
            // The loop covers a wake-up without a notification. It also covers a late start: if
            // ready is already true, the waiter does not wait for a notification that has passed.
            while (!*d->ready)
                d->condition->Wait(*d->mutex);
            // Another thread cannot take the mutex while the woken waiter holds it again.
            std::atomic<bool> otherGotIt{true};
            // The probe needs a third thread, because the mutex is recursive and a TryLock by the
            // waiter itself would succeed.
            RunOnOtherThread([&] { otherGotIt.store(d->mutex->TryLock()); if (otherGotIt.load()) d->mutex->Unlock(); });
            d->held->store(!otherGotIt.load());
            d->mutex->Unlock();
            return nullptr;
        },
        &data);
    Thread::Sleep(0.02);
    EXPECT_TRUE(waiter.IsRunning()) << "the waiter waits for the notification";
    // Changing ready under the mutex keeps the notification from falling between the waiter's
    // check and its wait.
    mutex.Lock();
    ready = true;
    condition.NotifyAll();
    mutex.Unlock();
    waiter.WaitForExit();
    EXPECT_TRUE(waiterHeldMutex.load());

    // Nobody notifies: the timed wait reports the timeout after about the time given.
    mutex.Lock();
    const auto start = std::chrono::steady_clock::now();
    const bool notified = condition.WaitFor(mutex, 0.05);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    mutex.Unlock();
    EXPECT_FALSE(notified);
    // The bound sits 5 ms below the requested 50 ms to allow for timing slack. There is no upper
    // bound, as a busy machine may wake the thread late.
    EXPECT_GE(waited, 0.045);
}

TEST(Semaphore, EverySignalLetsExactlyOneWaitThrough)
{
    LogCapture log;
    Semaphore semaphore;
    for (int i = 0; i < 3; ++i)
        semaphore.Signal();
    // Three signals were counted: three waits pass without blocking.
    for (int i = 0; i < 3; ++i)
        semaphore.WaitForSignal();

    // The fourth wait blocks until another thread signals.
    std::atomic<bool> signalled{false};
    std::atomic<bool> passedBeforeSignal{false};
    Thread waiter;
    struct Data
    {
        Semaphore* semaphore;
        std::atomic<bool>* signalled;
        std::atomic<bool>* early;
    } data{&semaphore, &signalled, &passedBeforeSignal};
    waiter.Run(
        [](void* raw) -> void* {
            Data* d = static_cast<Data*>(raw);
            d->semaphore->WaitForSignal();
            // Records true if the wait got through before the main thread set signalled, which is
            // why that flag is stored before Signal is called.
            d->early->store(!d->signalled->load());
            return nullptr;
        },
        &data);
    Thread::Sleep(0.02);
    EXPECT_TRUE(waiter.IsRunning());
    signalled.store(true);
    semaphore.Signal();
    waiter.WaitForExit();
    EXPECT_FALSE(passedBeforeSignal.load());
    EXPECT_TRUE(log.Take().empty());
}

TEST(Semaphore, FailuresNameTheOperationAndTheCode)
{
    LogCapture log;
    const char* verbs[] = {"open", "wait on", "post to", "close"};
    // The error code is passed in directly, so the message can be checked without making a
    // semaphore fail.
    for (const char* verb : verbs)
        LogSemaphoreFailure(verb, EINVAL);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 4u);
    // rfind with position 0 returns 0 only if the line begins with the expected text, so anything
    // that follows the newline is ignored.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i].rfind(std::string("Failed to ") + verbs[i] + " a semaphore (errno:" +
                                     std::to_string(EINVAL) + ")\n",
                                 0),
                  0u)
            << lines[i];
}

TEST(ThreadSpecificValue, EachThreadSeesOnlyItsOwnValue)
{
    ThreadSpecificValue value;
    EXPECT_EQ(value.GetValue(), nullptr);
    int mine = 1;
    value.SetValue(&mine);

    int theirs = 2;
    // Starts as the main thread's pointer, so the null expected below must come from the other
    // thread's own lookup.
    void* seenBeforeSet = &mine;
    void* seenAfterSet = nullptr;
    RunOnOtherThread([&] {
        seenBeforeSet = value.GetValue();
        value.SetValue(&theirs);
        seenAfterSet = value.GetValue();
    });
    EXPECT_EQ(seenBeforeSet, nullptr);
    EXPECT_EQ(seenAfterSet, &theirs);
    EXPECT_EQ(value.GetValue(), &mine);

    // A second key is independent of the first.
    ThreadSpecificValue other;
    EXPECT_EQ(other.GetValue(), nullptr);
    value.SetValue(nullptr);
    EXPECT_EQ(value.GetValue(), nullptr);
}

TEST(ProcessorCount, IsAtLeastOneAndNoMoreThanTheMachineHas)
{
    const int count = GetProcessorCount();
    EXPECT_GE(count, 1);
    // This counts configured processors, including those that are offline, so it serves as an
    // upper bound.
    EXPECT_LE(count, (int)sysconf(_SC_NPROCESSORS_CONF));
}
