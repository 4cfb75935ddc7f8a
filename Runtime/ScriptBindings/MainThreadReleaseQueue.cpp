/*
 * Runs release functions on the main thread whichever thread asks: other threads queue under a
 * lock, and the main thread drains the queue.
 */
#include "Runtime/ScriptBindings/MainThreadReleaseQueue.h"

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
} // namespace

void ReleaseOnMainThread(MainThreadRelease release, void* record)
{
    if (!Thread::CurrentThreadIsMainThread())
    {
        std::lock_guard<std::mutex> hold(Pending().lock);
        Pending().entries.emplace_back(release, record);
        return;
    }
    // Releases queued earlier run before this one.
    ProcessMainThreadReleases();
    release(record);
}

void ProcessMainThreadReleases()
{
    std::vector<std::pair<MainThreadRelease, void*>> due;
    {
        // Swapping lets the releases run unlocked; one that called back into this queue would
        // otherwise block on the mutex.
        std::lock_guard<std::mutex> hold(Pending().lock);
        due.swap(Pending().entries);
    }
    for (const auto& entry : due)
        entry.first(entry.second);
}
