#pragma once
// A recursive mutex: the thread that holds it may lock it again without blocking.

#include <pthread.h>

class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when acquired (also when the caller already holds it).
    bool TryLock();
    // True when another thread holds it; the calling thread's own hold does not count.
    bool IsLocked();

    // Holds the mutex for a scope.
    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

private:
    friend class ConditionVariable;
    pthread_mutex_t m_Mutex;
};
