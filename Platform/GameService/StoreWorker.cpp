/*
 * Runs calls one at a time, in order, on a thread that owns the store. New calls collect in
 * m_PutOff, outside the lock, until HandOver moves them to m_Calls for Run. A call that returns
 * false goes back to the front, so no later call overtakes it.
 */
#include "Platform/GameService/StoreWorker.h"

#include "Platform/GameService/GameCenterLocalStore.h"

StoreWorker::StoreWorker(std::unique_ptr<GameCenterLocalStore> store) : m_Store(std::move(store))
{
    m_Thread = std::thread([this] { Run(); });
}

StoreWorker::~StoreWorker()
{
    // Must come before m_Stopping is set: Run leaves its loop on that flag even with calls still
    // queued.
    FinishWrites();
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stopping = true;
    }
    m_Wake.notify_one();
    m_Thread.join();
}

void StoreWorker::Queue(Call call, bool writes)
{
    m_PutOff.push_back({std::move(call), writes, std::chrono::steady_clock::now()});
    // If the lock is taken, the call stays in m_PutOff until a later Queue, PollDone or wait hands
    // it over.
    std::unique_lock<std::mutex> lock(m_Lock, std::try_to_lock);
    if (lock.owns_lock())
    {
        HandOver();
        lock.unlock();
        m_Wake.notify_one();
    }
}

std::optional<uint64_t> StoreWorker::PollDone()
{
    std::unique_lock<std::mutex> lock(m_Lock, std::try_to_lock);
    if (!lock.owns_lock())
        return std::nullopt;
    const bool handed = !m_PutOff.empty();
    HandOver();
    const uint64_t done = m_Done;
    lock.unlock();
    if (handed)
        m_Wake.notify_one();
    return done;
}

void StoreWorker::WaitUntilTried()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    HandOver();
    const uint64_t asked = ++m_TriesAsked;
    m_Wake.notify_one();
    m_Progress.wait(lock, [&] { return m_Tried >= asked; });
}

void StoreWorker::FinishWrites()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    HandOver();
    m_Wake.notify_one();
    m_Progress.wait(lock, [this] { return m_WritesLeft == 0; });
}

void StoreWorker::HandOver()
{
    for (Queued& queued : m_PutOff)
    {
        // Counted under the same lock as the move, so FinishWrites cannot see zero while a
        // handed-over write is pending.
        m_WritesLeft += queued.writes ? 1 : 0;
        m_Calls.push_back(std::move(queued));
    }
    m_PutOff.clear();
}

void StoreWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return !m_Calls.empty() || m_Stopping || m_TriesAsked != m_Tried; });
        // Stopping comes after the writes are finished: what is left is reads nobody waits for.
        if (m_Stopping)
            break;
        if (m_Calls.empty())
        {
            m_Tried = m_TriesAsked;
            m_Progress.notify_all();
            continue;
        }
        Queued queued = std::move(m_Calls.front());
        m_Calls.pop_front();
        const uint64_t asked = m_TriesAsked;
        lock.unlock();
        const bool mustAnswer = std::chrono::steady_clock::now() - queued.since >= kLongestStoreWait;
        const bool done = queued.call(*m_Store, mustAnswer);
        // Destroys the call's captures outside the lock and before m_Done tells the caller it is
        // finished.
        if (done)
            queued.call = nullptr;
        lock.lock();
        if (done)
        {
            ++m_Done;
            if (queued.writes && --m_WritesLeft == 0)
                m_Progress.notify_all();
            continue;
        }
        // Another writer is at work: this call stays first, tried again shortly (at once when a
        // test asks for a try).
        m_Calls.push_front(std::move(queued));
        // Uses the count read before the call: a try asked for while it ran, say 5 after 4, still
        // gets its own.
        m_Tried = asked;
        m_Progress.notify_all();
        m_Wake.wait_for(lock, kRetry, [&] { return m_TriesAsked != asked || m_Stopping; });
    }
    lock.unlock();
    m_Store.reset();
}
