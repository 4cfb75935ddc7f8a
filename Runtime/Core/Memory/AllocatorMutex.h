#pragma once
// The lock an allocator guards itself with. It needs no heap and is usable from the first static
// initialiser. It is not recursive: nothing an allocator does under it comes back to the same
// allocator (messages are printed and logged after it is released), so the owner bookkeeping of
// a recursive mutex would be paid on every call for nothing. An uncontended lock is one atomic
// instruction and the unlock a plain store, since locked instructions are what an allocation
// through this lock costs most; a waiter spins briefly, then yields, and sleeps in the kernel
// only when the wait goes on. Locks that register for fork are all held across fork(), so that
// a child process never inherits an allocator locked by a thread that does not exist there.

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
    // The sleeper count is read after the store without a fence: a waiter that registers just
    // then can miss this wake, and sleeps only until its short timeout before it looks again.
    void Unlock()
    {
        m_State.store(kUnlocked, std::memory_order_release);
        if (__builtin_expect(m_Sleepers.load(std::memory_order_relaxed) != 0, 0))
            WakeWaiter();
    }

    // Holds the lock across fork(); at most a fixed number of locks can register.
    void RegisterForFork();
    void UnregisterForFork();
    // In a child after fork(): the lock was taken by the parent's forking thread, which is the
    // child's only thread, so it is made free again.
    void ReinitializeInChild()
    {
        m_State.store(kUnlocked, std::memory_order_relaxed);
        m_Sleepers.store(0, std::memory_order_relaxed);
    }

private:
    static constexpr int kUnlocked = 0;
    static constexpr int kLocked = 1;

    [[gnu::noinline]] void LockContended();
    bool TryLockSpinning();
    [[gnu::noinline]] void WakeWaiter();

    std::atomic<int> m_State{kUnlocked};
    std::atomic<int> m_Sleepers{0};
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
