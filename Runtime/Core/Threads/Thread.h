#pragma once
// The engine's thread identity and sleep. The main thread is recorded once by the runtime
// start, before the memory manager is set up.

#include <pthread.h>

class Thread
{
public:
    using ThreadID = pthread_t;

    static ThreadID GetCurrentThreadID();
    static void SetMainThreadID(ThreadID id);
    static ThreadID GetMainThreadID();
    // Before the runtime start has recorded a main thread, every thread counts as the main one.
    static bool CurrentThreadIsMainThread();
    static void Sleep(double seconds);
};
