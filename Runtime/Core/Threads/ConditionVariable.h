#pragma once
// A condition variable over the engine's Mutex. The mutex must be held exactly once by the
// waiting thread: a wait releases that one hold and takes it back before returning.

#include <pthread.h>

class Mutex;

class ConditionVariable
{
public:
    ConditionVariable();
    ~ConditionVariable();
    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;

    void Wait(Mutex& mutex);
    // False when the time ran out before a notification (the mutex is held again either way).
    bool WaitFor(Mutex& mutex, double seconds);
    void NotifyOne();
    void NotifyAll();

private:
    pthread_cond_t m_Condition;
};
