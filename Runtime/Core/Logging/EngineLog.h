#pragma once
// The engine's one logging entry and the console writer behind it.

#include <cstdarg>
#include <string>

// Log types handed to the script hook.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

// Mode flags used by the engine's callers; the log type and console kind are derived from them.
enum LogModeFlags
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
    kLogModeOutOfMemory = 0x8011,
    kLogModeScriptError = 0x4100,
    kLogModeScriptWarning = 0x4200,
    kLogModeScriptLog = 0x4400,
    kLogModeScriptException = 0x20104,
};

// Console kind of plain printf-style console output.
constexpr int kConsoleKindPrintf = 5;
// Console kind of errors: what ConsoleKindForModeFlags gives an error's flags, and what plain console
// output that reports a failure is written as, so a shell that shows only problems shows it too.
constexpr int kConsoleKindError = 0;
// Console kind of lines worth keeping in a log file but too bulky for a terminal (one GL extension a
// line); a console hook may drop them.
constexpr int kConsoleKindDetail = 6;
// The log type a console observer is given for plain console output, which belongs to no message.
constexpr int kLogTypeNone = -1;

using LogToScriptCallback = void (*)(const char* message, const char* detail, int logType);
// Answers 1 to let the line through to standard output as well; anything else consumes it.
using ConsoleOutputHook = int (*)(int consoleKind, const char* format, va_list args);
// May rewrite the details, file and line of an entry before it is written.
using LogPreprocessCallback = void (*)(const std::string& message, std::string& firstDetail, std::string& secondDetail,
                                       int errorCode, std::string& file, int& line, int modeFlags, int context);

int LogTypeForModeFlags(int modeFlags);
int ConsoleKindForModeFlags(int modeFlags);

void LogEngineMessage(const char* message, int errorCode, const char* file, int line, int modeFlags, int context,
                      int identifier);
inline void LogEngineMessage(const std::string& message, int errorCode, const char* file, int line, int modeFlags,
                             int context, int identifier)
{
    LogEngineMessage(message.c_str(), errorCode, file, line, modeFlags, context, identifier);
}

// firstDetail and secondDetail may be null (not given).
void WriteLogMessage(const char* message, const char* firstDetail, const char* secondDetail, int errorCode,
                     const char* file, int line, int modeFlags, int context, int identifier);

// Sees every line the console writer is given, formatted, before the console hook: the log type of
// the engine message it belongs to (kLogTypeNone for plain console output) and its console kind. It
// cannot consume the line; a shell uses it to show some lines in a second place.
using ConsoleLineObserver = void (*)(int logType, int consoleKind, const char* text);
void SetConsoleLineObserver(ConsoleLineObserver observer);

void SetLogToScriptCallback(LogToScriptCallback hook, bool mayRunOffMainThread);
void SetLogPreprocessCallback(LogPreprocessCallback hook);
void SetConsoleOutputHook(ConsoleOutputHook hook);

void WriteToConsoleV(int consoleKind, const char* format, va_list args);
void PrintfToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Plain console output of the error kind: the wording of a printf-style line, the weight of an error.
void PrintfErrorToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Plain console output of the detail kind.
void PrintfDetailToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// maxLineLength -1 means 1,023 characters.
void PrintLongMessageByLines(const std::string& text, int maxLineLength);

// Engine code reports with an empty file name and its own line.
#define ErrorString(message) LogEngineMessage((message), 0, "", __LINE__, kLogModeError, 0, 0)
#define ErrorStringObject(message, instanceID) LogEngineMessage((message), 0, "", __LINE__, kLogModeError, (instanceID), 0)
#define WarningString(message) LogEngineMessage((message), 0, "", __LINE__, kLogModeWarning, 0, 0)
#define LogString(message) LogEngineMessage((message), 0, "", __LINE__, kLogModeLog, 0, 0)
