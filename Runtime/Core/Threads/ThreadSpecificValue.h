#pragma once
// One pointer per thread behind a process-wide thread-local key. Threads that never set it read
// null. No destructor runs for a thread's value when the thread ends: its owner cleans up.

#include <pthread.h>

class ThreadSpecificValue
{
public:
    ThreadSpecificValue();
    ~ThreadSpecificValue();
    ThreadSpecificValue(const ThreadSpecificValue&) = delete;
    ThreadSpecificValue& operator=(const ThreadSpecificValue&) = delete;

    void* GetValue() const;
    void SetValue(void* value);

private:
    pthread_key_t m_Key{};
    bool m_Valid = false;
};
