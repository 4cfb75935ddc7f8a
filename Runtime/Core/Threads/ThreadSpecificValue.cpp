/*
 * Wraps one pthread key: if creating it fails, the error is logged, and from then on reads give
 * null and writes are dropped.
 */
#include "Runtime/Core/Threads/ThreadSpecificValue.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"

ThreadSpecificValue::ThreadSpecificValue()
{
    const int result = pthread_key_create(&m_Key, nullptr);
    if (result == 0)
        m_Valid = true;
    else
        ErrorString(FormatString("Failed to create a thread-local key (error %d)", result));
}

ThreadSpecificValue::~ThreadSpecificValue()
{
    if (m_Valid)
        pthread_key_delete(m_Key);
}

void* ThreadSpecificValue::GetValue() const
{
    return m_Valid ? pthread_getspecific(m_Key) : nullptr;
}

void ThreadSpecificValue::SetValue(void* value)
{
    if (!m_Valid)
        return;
    // pthread_setspecific can run out of memory for the thread's slot, so its result is checked on
    // every write.
    const int result = pthread_setspecific(m_Key, value);
    if (result != 0)
        ErrorString(FormatString("Failed to set a thread-local value (error %d)", result));
}
