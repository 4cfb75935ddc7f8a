#include "Runtime/Core/Threads/Thread.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace
{
bool g_MainThreadRecorded = false;
pthread_t g_MainThreadID;
} // namespace

Thread::ThreadID Thread::GetCurrentThreadID()
{
    return pthread_self();
}

void Thread::SetMainThreadID(ThreadID id)
{
    g_MainThreadID = id;
    g_MainThreadRecorded = true;
}

Thread::ThreadID Thread::GetMainThreadID()
{
    return g_MainThreadRecorded ? g_MainThreadID : pthread_self();
}

bool Thread::CurrentThreadIsMainThread()
{
    return !g_MainThreadRecorded || pthread_equal(pthread_self(), g_MainThreadID) != 0;
}

void Thread::Sleep(double seconds)
{
    if (!(seconds > 0.0))
        return;
    timespec request;
    request.tv_sec = (time_t)std::floor(seconds);
    request.tv_nsec = (long)((seconds - (double)request.tv_sec) * 1e9);
    while (nanosleep(&request, &request) == -1 && errno == EINTR)
    {
    }
}
