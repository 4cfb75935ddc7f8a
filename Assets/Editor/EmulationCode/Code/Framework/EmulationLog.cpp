/*
 * Formats each error into a fixed buffer and passes it to a single sink shared by the whole
 * process.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"

#include <cstdarg>
#include <cstdio>

namespace
{
void WriteToStderr(const char* message)
{
    fprintf(stderr, "%s\n", message);
}

EmulationLogSink s_Sink = WriteToStderr;
} // namespace

EmulationLogSink SetEmulationLogSink(EmulationLogSink sink)
{
    EmulationLogSink previous = s_Sink;
    s_Sink = sink != nullptr ? sink : WriteToStderr;
    return previous;
}

void EmulationError(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 511 characters plus the terminator.
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    // The text lives on this stack frame, so a sink that keeps it must copy it.
    s_Sink(line);
}
