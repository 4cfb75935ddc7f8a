#include "Runtime/Core/Memory/AllocatorMutex.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace
{
constexpr int kMaxForkLocks = 32;

std::atomic<AllocatorMutex*> g_ForkLocks[kMaxForkLocks];
pthread_once_t g_ForkHandlersOnce = PTHREAD_ONCE_INIT;

// Locks are taken in slot order and never nest inside one another elsewhere, so taking them
// all cannot deadlock.
void LockAllForFork()
{
    for (auto& slot : g_ForkLocks)
    {
        if (AllocatorMutex* mutex = slot.load(std::memory_order_acquire))
            mutex->Lock();
    }
}

void UnlockAllAfterFork()
{
    for (int i = kMaxForkLocks - 1; i >= 0; --i)
    {
        if (AllocatorMutex* mutex = g_ForkLocks[i].load(std::memory_order_acquire))
            mutex->Unlock();
    }
}

void ReinitializeAllInChild()
{
    for (auto& slot : g_ForkLocks)
    {
        if (AllocatorMutex* mutex = slot.load(std::memory_order_acquire))
            mutex->ReinitializeInChild();
    }
}

void InstallForkHandlers()
{
    pthread_atfork(LockAllForFork, UnlockAllAfterFork, ReinitializeAllInChild);
}
} // namespace

void AllocatorMutex::RegisterForFork()
{
    pthread_once(&g_ForkHandlersOnce, InstallForkHandlers);
    for (auto& slot : g_ForkLocks)
    {
        AllocatorMutex* expected = nullptr;
        if (slot.compare_exchange_strong(expected, this, std::memory_order_acq_rel))
            return;
    }
}

bool AllocatorMutex::TryLockSpinning()
{
    for (int spin = 0; spin < 100; ++spin)
    {
        int expected = kUnlocked;
        if (m_State.load(std::memory_order_relaxed) == kUnlocked &&
            m_State.compare_exchange_weak(expected, kLocked, std::memory_order_acquire))
            return true;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    return false;
}

void AllocatorMutex::LockContended()
{
    // A holder usually leaves within a few hundred cycles: spin on plain reads first, then give
    // the processor away (the holder may be waiting for it), and only a long wait sleeps.
    for (int round = 0; round < 64; ++round)
    {
        if (TryLockSpinning())
            return;
        sched_yield();
    }
    for (;;)
    {
        if (TryLockSpinning())
            return;
        // The timeout bounds a wake that Unlock missed.
        m_Sleepers.fetch_add(1, std::memory_order_seq_cst);
        const timespec timeout = {0, 1000 * 1000};
        syscall(SYS_futex, reinterpret_cast<int*>(&m_State), FUTEX_WAIT_PRIVATE, kLocked, &timeout, nullptr, 0);
        m_Sleepers.fetch_sub(1, std::memory_order_relaxed);
    }
}

void AllocatorMutex::WakeWaiter()
{
    syscall(SYS_futex, reinterpret_cast<int*>(&m_State), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void AllocatorMutex::UnregisterForFork()
{
    for (auto& slot : g_ForkLocks)
    {
        AllocatorMutex* expected = this;
        if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
            return;
    }
}
