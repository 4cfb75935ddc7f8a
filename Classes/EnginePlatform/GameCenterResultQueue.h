#pragma once
// Game service results on their way to script: direct deliveries call a static method of the
// managed GameCenterPlatform at once (attaching a foreign thread to the runtime for the call);
// queued ones wait in a first-in first-out queue under a recursive mutex and reach script one per
// frame, on the main thread, from the player loop.

#include <cstdint>
#include <deque>
#include <mutex>

// The value that calls the method without an argument.
constexpr int32_t kGameCenterNoArgument = -1000;

class GameCenterResultQueue
{
public:
    struct Record
    {
        // Static lifetime.
        const char* method;
        int32_t value;
    };
    void Push(const char* method, int32_t value);
    // Under the mutex: the first record, when there is one, is delivered and then removed (the
    // mutex is recursive, so a script that queues from the callback does not block).
    template <class Deliver>
    bool DeliverFirst(Deliver&& deliver)
    {
        std::lock_guard<std::recursive_mutex> hold(m_Mutex);
        if (m_Records.empty())
            return false;
        const Record record = m_Records.front();
        if (record.method)
            deliver(record);
        m_Records.pop_front();
        return true;
    }
    size_t GetCount() const;
    void Clear();

private:
    mutable std::recursive_mutex m_Mutex;
    std::deque<Record> m_Records;
};

GameCenterResultQueue& GetGameCenterResultQueue();

void QueueGameCenterResult(const char* method, int32_t value);
void QueueGameCenterResultNoArg(const char* method);
// The player loop's hook: at most one queued result per frame.
void ProcessGameCenterCallbacks();

// Direct delivery with one int argument, from any thread.
void CallGameCenterPlatform(const char* method, int32_t value);
// Main thread: the method with the int, or without an argument for kGameCenterNoArgument.
void InvokeGameCenterPlatform(const char* method, int32_t value);
