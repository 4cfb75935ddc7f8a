#pragma once
// The recursive lock each allocator guards itself with. It needs no heap and is usable from
// the first static initialiser. Locks that register for fork are all held across fork(), so
// that a child process never inherits an allocator locked by a thread that does not exist there.

#include <pthread.h>

class AllocatorMutex
{
public:
    AllocatorMutex() = default;
    AllocatorMutex(const AllocatorMutex&) = delete;
    AllocatorMutex& operator=(const AllocatorMutex&) = delete;

    void Lock() { pthread_mutex_lock(&m_Mutex); }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }

    // Holds the lock across fork(); at most a fixed number of locks can register.
    void RegisterForFork();
    void UnregisterForFork();
    // In a child after fork(): the lock is owned by the parent's thread identity, so it is made
    // anew instead of unlocked.
    void ReinitializeInChild();

private:
    pthread_mutex_t m_Mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

class AllocatorLock
{
public:
    // A null mutex locks nothing (allocators with locking turned off).
    explicit AllocatorLock(AllocatorMutex* mutex) : m_Mutex(mutex)
    {
        if (m_Mutex)
            m_Mutex->Lock();
    }
    ~AllocatorLock()
    {
        if (m_Mutex)
            m_Mutex->Unlock();
    }
    AllocatorLock(const AllocatorLock&) = delete;
    AllocatorLock& operator=(const AllocatorLock&) = delete;

private:
    AllocatorMutex* m_Mutex;
};
