/*
 * Wraps a pthread condition variable whose timed waits use an absolute deadline. The constructor
 * selects the clock and WaitFor reads the same one, so the two must change together. Pthread waits
 * may also return without a notification, so callers need to test their condition again after
 * waking.
 */
#include "Runtime/Core/Threads/ConditionVariable.h"

#include <errno.h>
#include <time.h>

#include "Runtime/Core/Threads/Mutex.h"

ConditionVariable::ConditionVariable()
{
    // Timed waits measure against the monotonic clock, so a change of wall time cannot stretch them.
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&m_Condition, &attributes);
    pthread_condattr_destroy(&attributes);
}

ConditionVariable::~ConditionVariable()
{
    pthread_cond_destroy(&m_Condition);
}

void ConditionVariable::Wait(Mutex& mutex)
{
    pthread_cond_wait(&m_Condition, &mutex.m_Mutex);
}

bool ConditionVariable::WaitFor(Mutex& mutex, double seconds)
{
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    if (seconds < 0)
        seconds = 0;
    const long long whole = (long long)seconds;
    // The sum can pass one second, so the excess is carried: 1.75 s from tv_nsec 500,000,000 gives
    // 1,250,000,000, which adds 2 to tv_sec and leaves 250,000,000.
    long long nanoseconds = deadline.tv_nsec + (long long)((seconds - (double)whole) * 1e9);
    deadline.tv_sec += (time_t)(whole + nanoseconds / 1000000000LL);
    deadline.tv_nsec = (long)(nanoseconds % 1000000000LL);
    return pthread_cond_timedwait(&m_Condition, &mutex.m_Mutex, &deadline) != ETIMEDOUT;
}

void ConditionVariable::NotifyOne()
{
    pthread_cond_signal(&m_Condition);
}

void ConditionVariable::NotifyAll()
{
    pthread_cond_broadcast(&m_Condition);
}
