#include "Runtime/Core/Memory/AllocatorMutex.h"

#include <atomic>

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

void AllocatorMutex::ReinitializeInChild()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_Mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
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
