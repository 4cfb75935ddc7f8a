/*
 * Runs queued functions on a worker thread: AddOperation pushes under the mutex and wakes Run,
 * which takes them from the front one at a time. The destructor sets m_Stopping under the same
 * mutex, wakes the worker and waits for it to end.
 */
#include "Classes/WWW/OperationQueue.h"

#include "Runtime/Core/Threads/Thread.h"

OperationQueue::OperationQueue(const char* name) : m_Thread(std::make_unique<Thread>())
{
    m_Thread->SetName(name);
    m_Thread->Run(&OperationQueue::Main, this);
}

OperationQueue::~OperationQueue()
{
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread->WaitForExit();
}

void OperationQueue::AddOperation(std::function<void()> operation)
{
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        m_Operations.push_back(std::move(operation));
    }
    m_Wake.notify_one();
}

bool OperationQueue::IsCurrentQueueThread() const
{
    return m_Thread->IsRunning() && pthread_equal(Thread::GetCurrentThreadID(), m_QueueThread) != 0;
}

void* OperationQueue::Main(void* queue)
{
    static_cast<OperationQueue*>(queue)->Run();
    return nullptr;
}

void OperationQueue::Run()
{
    m_QueueThread = Thread::GetCurrentThreadID();
    std::unique_lock<std::mutex> hold(m_Mutex);
    for (;;)
    {
        m_Wake.wait(hold, [this] { return m_Stopping || !m_Operations.empty(); });
        // Stopping takes effect only once the queue is empty, so operations added earlier still
        // run.
        if (m_Operations.empty())
            return;
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        // The mutex is free while the operation runs, so the operation can itself call
        // AddOperation without deadlock.
        hold.unlock();
        operation();
        hold.lock();
    }
}
