#pragma once
// A lock that costs no kernel call when uncontended: an atomic counter of holders and waiters,
// with a semaphore that waiters sleep on. Not recursive.

#include <atomic>

#include "Runtime/Core/Threads/Semaphore.h"

class LightweightLock
{
public:
    LightweightLock() = default;
    LightweightLock(const LightweightLock&) = delete;
    LightweightLock& operator=(const LightweightLock&) = delete;

    void Lock();
    void Unlock();

private:
    std::atomic<int> m_Counter{0};
    Semaphore m_Semaphore;
};
