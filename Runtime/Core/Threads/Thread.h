#pragma once
// The engine's one thread wrapper. Every engine thread is started through it, so each one gets
// the memory manager's per-thread set-up and tear-down, a name, a priority on a five-step scale
// and an orderly stop-and-join. Also the main-thread identity and a fractional-second sleep.

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <ctime>

class Thread
{
public:
    using ThreadID = pthread_t;
    using EntryFunction = void* (*)(void* userData);

    // The priority scale: 0 lowest ... 4 highest, 2 is the thread's own default.
    enum
    {
        kLowestPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kAboveNormalPriority = 3,
        kHighestPriority = 4,
    };

    Thread();
    // Does not stop or join the thread: owners call WaitForExit first.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // stackSize 0 takes the system default. The processor hint is kept but not applied.
    void Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    // Optionally asks the entry function to finish, then joins. Always answers 0.
    int WaitForExit(bool signalQuit = false);

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    // Long-running entry functions poll this to know when to return.
    bool IsQuitSignaled() const { return m_QuitSignaled.load(std::memory_order_acquire); }
    void SignalQuit() { m_QuitSignaled.store(true, std::memory_order_release); }

    // Only a running thread takes a new priority; on an idle thread the call does nothing.
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    // Set by the owner before Run. The text is not copied and must outlive the thread. The
    // operating system sees at most its first 15 characters.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    int GetProcessor() const { return m_Processor; }

    // The scheduling priority a scale value maps to within a policy's range; defaultPriority is
    // what the thread had when it started.
    static int PriorityForPolicy(int priority, int minimum, int maximum, int defaultPriority);
    // The nanosleep request Sleep makes: whole seconds and microsecond resolution.
    static timespec SleepDuration(double seconds);

    static ThreadID GetCurrentThreadID();
    static void SetMainThreadID(ThreadID id);
    static ThreadID GetMainThreadID();
    // Before the runtime start has recorded a main thread, every thread counts as the main one.
    static bool CurrentThreadIsMainThread();
    static void Sleep(double seconds);

private:
    static void* ThreadEntry(void* thread);
    void ApplyPriority(int priority);

    bool m_HasThread = false;
    pthread_t m_Thread{};
    int m_DefaultPriority = 0;
    int m_Processor = -1;
    void* m_UserData = nullptr;
    EntryFunction m_EntryFunction = nullptr;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitSignaled{false};
    int m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};
