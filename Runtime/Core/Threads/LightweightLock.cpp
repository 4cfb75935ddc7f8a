#include "Runtime/Core/Threads/LightweightLock.h"

void LightweightLock::Lock()
{
    // 1 after the add: the lock was free and is ours.
    if (m_Counter.fetch_add(1, std::memory_order_acq_rel) + 1 != 1)
        m_Semaphore.WaitForSignal();
}

void LightweightLock::Unlock()
{
    // Anything left after the subtraction is a waiter: hand the lock to one of them.
    if (m_Counter.fetch_sub(1, std::memory_order_acq_rel) - 1 != 0)
        m_Semaphore.Signal();
}
