#pragma once
// The shell's one-time start before the engine runtime exists: the uncaught-exception handler,
// the version flags, the console route, the configuration folder and the controller framework.

#include <string>

// The system version comes from the device description.
void ShellInit(const std::string& systemVersion);

// Saves the terminate handler installed before and puts HandleUncaughtException in its place.
void InstallUncaughtExceptionHandler();
// Logs the exception being handled (type, message, call stack), then runs the saved handler.
[[noreturn]] void HandleUncaughtException();

// Whether the console lines must go to the system log: only when standard output is not open
// for writing (a pipe, a file or a terminal is writable, even where it has no position).
bool StandardOutputNeedsSystemLog();

// Ends the process at once by a trap; the native end of an unhandled managed exception.
[[noreturn]] void ShellCrashOnUnhandledException();
