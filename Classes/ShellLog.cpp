/*
 * Formats a log line once and sends it to standard error, then the system-log sink, then, for
 * ShellLog and ShellLogV, the terminal sink if one is set. The sinks are plain globals without a
 * lock.
 */
#include "Classes/ShellLog.h"

#include <syslog.h>

#include <cstdio>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
void WriteToSyslog(const char* line)
{
    // The line goes in as an argument, so a percent sign in it is not read as a format.
    syslog(LOG_NOTICE, "%s", line);
}

ShellSystemLogSink g_SystemLogSink = &WriteToSyslog;
ShellTerminalSink g_TerminalSink = nullptr;

std::string Format(const char* format, va_list args)
{
    va_list measure;
    // Measuring consumes a va_list, so it works on a copy and leaves args for the real formatting.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return std::string();
    // One byte more for vsnprintf's terminator: "abc" measures 3, needs 4, and is cut back to 3.
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(length));
    return text;
}

void WriteLine(const std::string& line, bool toTerminal)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    g_SystemLogSink(line.c_str());
    if (toTerminal && g_TerminalSink)
    {
        // Many callers end their format with a line feed of their own; the terminal gets one.
        const size_t end = line.find_last_not_of('\n');
        // "lost\n\n" has its last other character at 3, so 4 characters are kept and one line feed
        // added; a line of line feeds alone becomes a single one.
        g_TerminalSink((line.substr(0, end == std::string::npos ? 0 : end + 1) + "\n").c_str());
    }
}
} // namespace

void ShellLogV(const char* format, va_list args)
{
    WriteLine(Format(format, args), true);
}

void ShellLogInfo(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLine(Format(format, args), false);
    va_end(args);
}

void SetShellTerminalSink(ShellTerminalSink sink)
{
    g_TerminalSink = sink;
}

void ShellLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ShellLogV(format, args);
    va_end(args);
}

void SetShellSystemLogSink(ShellSystemLogSink sink)
{
    g_SystemLogSink = sink ? sink : &WriteToSyslog;
}

int LogToSystemLog(int consoleKind, const char* format, va_list args)
{
    if (consoleKind == kConsoleKindDetail)
        return 1;
    ShellLogV(format, args);
    return 1;
}
