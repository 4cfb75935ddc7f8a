/*
 * Forwards the kit's messages to the engine log under error, assert or plain log mode.
 */
#include "Runtime/Physics/ErrorStream.h"

#include "Runtime/Core/Logging/EngineLog.h"

void ErrorStream::ReportError(int code, const char* message, const char* file, int line)
{
    if (code == kErrorDebugWarning)
        return;
    // Null text or a null file name becomes an empty string before it reaches the log.
    LogEngineMessage(message ? message : "", 0, file ? file : "", line, kLogModeError, 0, 0);
}

int ErrorStream::ReportAssertionViolation(const char* message, const char* file, int line)
{
    LogEngineMessage(message ? message : "", 0, file ? file : "", line, kLogModeAssert, 0, 0);
    return 0;
}

void ErrorStream::Print(const char* message)
{
    LogEngineMessage(message ? message : "", 0, "", 0, kLogModeLog, 0, 0);
}
