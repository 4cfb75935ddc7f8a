/*
 * Wraps a POSIX semaphore whose count starts at zero, so a wait blocks until some thread has
 * signalled. The constructor records whether sem_init succeeded, and the destructor, both waits
 * and the signal test that flag before touching the handle.
 */
#include "Runtime/Core/Threads/Semaphore.h"

#include <cerrno>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"

void LogSemaphoreFailure(const char* verb, int code)
{
    ErrorString(FormatString("Failed to %s a semaphore (errno:%d)\n", verb, code));
}

Semaphore::Semaphore()
{
    if (sem_init(&m_Semaphore, 0, 0) == 0)
        m_Valid = true;
    else
        LogSemaphoreFailure("open", errno);
}

Semaphore::~Semaphore()
{
    if (m_Valid && sem_destroy(&m_Semaphore) != 0)
        LogSemaphoreFailure("close", errno);
}

bool Semaphore::TryWait()
{
    if (!m_Valid)
        return false;
    while (sem_trywait(&m_Semaphore) != 0)
    {
        // A zero count is an ordinary outcome here, so it returns false without logging.
        if (errno == EAGAIN)
            return false;
        if (errno != EINTR)
        {
            LogSemaphoreFailure("wait on", errno);
            return false;
        }
    }
    return true;
}

void Semaphore::WaitForSignal()
{
    if (!m_Valid)
    {
        // No system call has failed on this path, so errno would be stale; EINVAL is passed
        // instead, and the caller returns without having waited.
        LogSemaphoreFailure("wait on", EINVAL);
        return;
    }
    // An interrupted wait is not a failure of the semaphore: wait again.
    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno != EINTR)
        {
            LogSemaphoreFailure("wait on", errno);
            return;
        }
    }
}

void Semaphore::Signal()
{
    if (!m_Valid)
    {
        LogSemaphoreFailure("post to", EINVAL);
        return;
    }
    if (sem_post(&m_Semaphore) != 0)
        LogSemaphoreFailure("post to", errno);
}
