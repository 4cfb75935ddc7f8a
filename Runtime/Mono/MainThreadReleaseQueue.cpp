/*
 * Lets any thread ask for a release that must run on the main thread: other threads append a
 * callback and its record under a mutex and raise a flag, and the main thread runs them in queue
 * order.
 */
#include "Runtime/Mono/MainThreadReleaseQueue.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "Runtime/Core/Threads/Thread.h"

namespace
{
struct PendingReleases
{
    std::mutex lock;
    std::vector<std::pair<MainThreadRelease, void*>> entries;
};

PendingReleases& Pending()
{
    static PendingReleases pending;
    return pending;
}

std::atomic<bool> g_HasPendingReleases{false};
} // namespace

void ReleaseOnMainThread(MainThreadRelease release, void* record)
{
    if (!Thread::CurrentThreadIsMainThread())
    {
        std::lock_guard<std::mutex> hold(Pending().lock);
        Pending().entries.emplace_back(release, record);
        g_HasPendingReleases.store(true);
        return;
    }
    ProcessMainThreadReleases();
    release(record);
}

void ProcessMainThreadReleases()
{
    if (!g_HasPendingReleases.load())
        return;
    std::vector<std::pair<MainThreadRelease, void*>> due;
    {
        // The list is swapped out so that callbacks run without the lock; one that asks for
        // another release can then re-enter.
        std::lock_guard<std::mutex> hold(Pending().lock);
        due.swap(Pending().entries);
        g_HasPendingReleases.store(false);
    }
    for (const auto& entry : due)
        entry.first(entry.second);
}
