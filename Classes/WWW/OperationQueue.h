#pragma once
// A serial operation queue on a worker thread of its own, made through the engine's thread
// wrapper: operations run one after another in the order added. Destroying the queue runs the
// operations already added, then joins the thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include <pthread.h>

class Thread;

class OperationQueue
{
public:
    explicit OperationQueue(const char* name = "OperationQueue");
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    // True on the queue's own thread.
    bool IsCurrentQueueThread() const;

private:
    static void* Main(void* queue);
    void Run();

    std::unique_ptr<Thread> m_Thread;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::function<void()>> m_Operations;
    bool m_Stopping = false;
    pthread_t m_QueueThread{};
};
