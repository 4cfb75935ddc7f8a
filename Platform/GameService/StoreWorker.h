#pragma once
// The local game service's store on a thread of its own, which alone uses its connection: inside
// its calls SQLite may sleep (retrying a read of a log another process is writing) and the disk may
// be slow, so no frame makes them. The main thread hands calls over and later looks how many are
// done, and never waits for this thread to do either: while the thread holds the queue, the call
// waits in a list of the main thread's own and the look is made on the next turn.
//
// The calls run one at a time in the order queued. One that finds another writer at work is tried
// again shortly, those after it waiting behind it, until it is done or, once it has waited
// kLongestStoreWait since it was queued, it is told to answer (with the busy store's error).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class GameCenterLocalStore;

class StoreWorker
{
public:
    // Runs on the store's thread: false when another writer held the store and the call is to be
    // tried again; never false when it must answer.
    using Call = std::function<bool(GameCenterLocalStore& store, bool mustAnswer)>;
    static constexpr std::chrono::seconds kLongestStoreWait{2};

    explicit StoreWorker(std::unique_ptr<GameCenterLocalStore> store);
    // Finishes the writes queued (FinishWrites), drops the reads still queued, closes the store.
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // The methods below are the main thread's.
    // After every call queued before it; a write (one that changes the store) is finished even when
    // the run ends.
    void Queue(Call call, bool writes);
    // How many calls are done, which are the first that many queued, without waiting; none when the
    // store's thread holds the queue this moment.
    std::optional<uint64_t> PollDone();
    // Blocks until each call queued so far has been tried since: done, or waiting for another writer.
    // For tests that turn the loop faster than the store answers; never from a frame.
    void WaitUntilTried();
    // Blocks until every write queued so far is done (each within its wait for a busy store): for the
    // end of the run.
    void FinishWrites();

private:
    struct Queued
    {
        Call call;
        bool writes;
        std::chrono::steady_clock::time_point since;
    };
    void HandOver();
    void Run();

    static constexpr std::chrono::milliseconds kRetry{1};
    std::unique_ptr<GameCenterLocalStore> m_Store;
    // The main thread's: calls not yet handed over.
    std::vector<Queued> m_PutOff;
    // Under m_Lock.
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Progress;
    std::deque<Queued> m_Calls;
    uint64_t m_Done = 0;
    uint64_t m_WritesLeft = 0;
    // Tries asked for by WaitUntilTried, and the last one made.
    uint64_t m_TriesAsked = 0;
    uint64_t m_Tried = 0;
    bool m_Stopping = false;
    std::thread m_Thread;
};
