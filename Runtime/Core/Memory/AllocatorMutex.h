#pragma once
// The lock an allocator guards itself with. It needs no heap and is usable from the first static
// initialiser. It is not recursive: nothing an allocator does under it comes back to the same
// allocator (messages are printed and logged after it is released), so the owner bookkeeping of
// a recursive mutex would be paid on every call for nothing. An uncontended lock and unlock are
// one atomic instruction each; a waiter spins briefly and then sleeps in the kernel. Locks that
// register for fork are all held across fork(), so that a child process never inherits an
// allocator locked by a thread that does not exist there.

#include <atomic>

class AllocatorMutex
{
public:
    AllocatorMutex() = default;
    AllocatorMutex(const AllocatorMutex&) = delete;
    AllocatorMutex& operator=(const AllocatorMutex&) = delete;

    void Lock()
    {
        int expected = kUnlocked;
        if (__builtin_expect(!m_State.compare_exchange_strong(expected, kLocked, std::memory_order_acquire), 0))
            LockContended();
    }
    void Unlock()
    {
        if (__builtin_expect(m_State.exchange(kUnlocked, std::memory_order_release) == kLockedWithWaiters, 0))
            WakeWaiter();
    }

    // Holds the lock across fork(); at most a fixed number of locks can register.
    void RegisterForFork();
    void UnregisterForFork();
    // In a child after fork(): the lock was taken by the parent's forking thread, which is the
    // child's only thread, so it is made free again.
    void ReinitializeInChild() { m_State.store(kUnlocked, std::memory_order_relaxed); }

private:
    static constexpr int kUnlocked = 0;
    static constexpr int kLocked = 1;
    static constexpr int kLockedWithWaiters = 2;

    [[gnu::noinline]] void LockContended();
    [[gnu::noinline]] void WakeWaiter();

    std::atomic<int> m_State{kUnlocked};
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
