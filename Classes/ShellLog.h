#pragma once
// The shell's own log line: standard error and the system log, as the platform's log function
// writes both. Tests replace the system-log sink to see what reaches it.

#include <cstdarg>

void ShellLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ShellLogV(const char* format, va_list args);
// A line that only says how the start goes: standard error and the system log, never the terminal
// sink.
void ShellLogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While the log goes to a file, receives each ShellLog line (all of them are problems) for the
// terminal as well; null: none.
using ShellTerminalSink = void (*)(const char* line);
void SetShellTerminalSink(ShellTerminalSink sink);

// Receives each formatted line meant for the system log; null restores syslog(3).
using ShellSystemLogSink = void (*)(const char* line);
void SetShellSystemLogSink(ShellSystemLogSink sink);

// The console hook for a process whose standard output cannot be written: the engine's console
// lines go to the system log (but detail lines, which are for a log file); answers 1 so the console
// writer goes on as usual.
int LogToSystemLog(int consoleKind, const char* format, va_list args);
