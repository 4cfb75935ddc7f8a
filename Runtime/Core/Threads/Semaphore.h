#pragma once
// A counting kernel semaphore (POSIX, process-private). Failures are logged with the operation
// that failed; nothing is retried except a wait that a signal interrupted.

#include <semaphore.h>

class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void WaitForSignal();
    void Signal();
    // Takes one count when there is one; never blocks.
    bool TryWait();

private:
    sem_t m_Semaphore;
    bool m_Valid = false;
};

// Logs "Failed to <verb> a semaphore (errno:<code>)"; the verbs are "open", "wait on", "post to"
// and "close".
void LogSemaphoreFailure(const char* verb, int code);
