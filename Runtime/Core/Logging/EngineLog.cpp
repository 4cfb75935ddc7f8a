/*
 * Turns engine messages into a log type, a console kind and formatted console text.
 * LogEngineMessage lets the preprocess hook supply details, then WriteLogMessage offers the
 * message to the script hook and formats it with its file and line. That text and the Printf
 * functions all end in WriteToConsoleV, which shows it to the observer, then to the console hook,
 * and last to standard output. The hooks are shared by all threads, while the re-entry guard and
 * the current log type belong to one thread.
 */
#include "Runtime/Core/Logging/EngineLog.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Threads/Thread.h"

namespace
{
// Hooks are installed on the main thread during start-up and shut-down, before and after
// other engine threads run, so no lock guards them.
struct LogState
{
    LogToScriptCallback scriptHook = nullptr;
    bool scriptHookOffMainThread = false;
    ConsoleOutputHook consoleHook = nullptr;
    LogPreprocessCallback preprocessHook = nullptr;
    ConsoleLineObserver lineObserver = nullptr;
};

LogState g_Log;

// Set while this thread is inside WriteLogMessage: a hook that logs again must not recurse.
thread_local bool t_InsideLog = false;
// The log type of the message this thread's WriteLogMessage is writing, for the line observer.
thread_local int t_LineLogType = kLogTypeNone;

void WriteToConsole(int consoleKind, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteToConsoleV(consoleKind, format, args);
    va_end(args);
}
} // namespace

// The first matching test wins: 0x3 has 0x1 from the error group and 0x2 from the assert one, and
// gives an error.
int LogTypeForModeFlags(int modeFlags)
{
    if (modeFlags & 0x20000)
        return kLogTypeException;
    if (modeFlags & 0x102951)
        return kLogTypeError;
    if (modeFlags & 0x2)
        return kLogTypeAssert;
    if (modeFlags & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

// Chosen apart from the log type, and the two need not agree: 0x202 is an assert by type but kind
// 2 here, and 0x1000 is a warning but kind 0.
int ConsoleKindForModeFlags(int modeFlags)
{
    if (modeFlags & 0x404)
        return 3;
    if (modeFlags & 0x280)
        return 2;
    if (modeFlags & 0x2)
        return 1;
    return 0;
}

void LogEngineMessage(const char* message, int errorCode, const char* file, int line, int modeFlags, int context,
                      int identifier)
{
    if (g_Log.preprocessHook)
    {
        // A std::string can't be built from null, so a null file becomes empty first.
        std::string first, second, fileText = file ? file : "";
        g_Log.preprocessHook(message ? message : "", first, second, errorCode, fileText, line, modeFlags, context);
        WriteLogMessage(message, first.c_str(), second.c_str(), errorCode, fileText.c_str(), line, modeFlags, context,
                        identifier);
        return;
    }
    WriteLogMessage(message, "", "", errorCode, file, line, modeFlags, context, identifier);
}

void WriteLogMessage(const char* message, const char* firstDetail, const char* secondDetail, int errorCode,
                     const char* file, int line, int modeFlags, int context, int identifier)
{
    const int logType = LogTypeForModeFlags(modeFlags);
    // Drops a message that a hook logs from inside this call; messages from other threads still
    // get through, as the flag is per thread.
    if (t_InsideLog)
        return;
    t_InsideLog = true;

    if (!message)
        message = "";
    if (!file)
        file = "";

    // Off the main thread the script hook is skipped unless it was installed with leave to run
    // there; the console output below still happens. The first detail goes only to this hook.
    if (g_Log.scriptHook && (g_Log.scriptHookOffMainThread || Thread::CurrentThreadIsMainThread()))
        g_Log.scriptHook(message, firstDetail ? firstDetail : "", logType);

    std::string text = message;
    // Only a null detail leaves the text as it is. An empty one still adds the newline, so the
    // message takes the multi-line layout below.
    if (secondDetail)
    {
        text += "\n";
        text += secondDetail;
    }

    const int kind = ConsoleKindForModeFlags(modeFlags);
    // WriteToConsoleV hands this to the observer. It goes back to none after the write, so that
    // plain Printf lines carry no type.
    t_LineLogType = logType;
    const bool multiLine = text.find('\n') != std::string::npos;
    if (multiLine)
    {
        if (errorCode != 0)
            WriteToConsole(kind, "%s \n(Error: %li Filename: %s Line: %li)\n\n", text.c_str(), (long)errorCode, file,
                           (long)line);
        else
            WriteToConsole(kind, "%s \n(Filename: %s Line: %li)\n\n", text.c_str(), file, (long)line);
    }
    else
    {
        if (errorCode != 0)
            WriteToConsole(kind, "%s (Error: %li Filename: %s Line: %li)\n", text.c_str(), (long)errorCode, file,
                           (long)line);
        else
            WriteToConsole(kind, "%s (Filename: %s Line: %li)\n", text.c_str(), file, (long)line);
    }

    t_LineLogType = kLogTypeNone;
    t_InsideLog = false;
}

void SetLogToScriptCallback(LogToScriptCallback hook, bool mayRunOffMainThread)
{
    g_Log.scriptHook = hook;
    g_Log.scriptHookOffMainThread = mayRunOffMainThread;
}

void SetLogPreprocessCallback(LogPreprocessCallback hook)
{
    g_Log.preprocessHook = hook;
}

void SetConsoleOutputHook(ConsoleOutputHook hook)
{
    g_Log.consoleHook = hook;
}

void SetConsoleLineObserver(ConsoleLineObserver observer)
{
    g_Log.lineObserver = observer;
}

void WriteToConsoleV(int consoleKind, const char* format, va_list args)
{
    if (g_Log.lineObserver)
    {
        // Each formatting pass uses up its va_list, so measuring, formatting and the hook work on
        // copies and args is still whole for the final vfprintf.
        va_list measure;
        va_copy(measure, args);
        const int length = vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        if (length > 0)
        {
            std::string text(size_t(length) + 1, '\0');
            va_list observed;
            va_copy(observed, args);
            vsnprintf(text.data(), text.size(), format, observed);
            va_end(observed);
            text.resize(size_t(length));
            g_Log.lineObserver(t_LineLogType, consoleKind, text.c_str());
        }
    }
    if (g_Log.consoleHook)
    {
        va_list hookArgs;
        va_copy(hookArgs, args);
        const int result = g_Log.consoleHook(consoleKind, format, hookArgs);
        va_end(hookArgs);
        // Only a return of 1 lets the text go on to standard output; any other value ends here.
        // The observer has seen the text either way.
        if (result != 1)
            return;
    }
    // One formatted write and one flush per line, so lines from different threads stay whole.
    vfprintf(stdout, format, args);
    fflush(stdout);
}

void PrintfToConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteToConsoleV(kConsoleKindPrintf, format, args);
    va_end(args);
}

void PrintfErrorToConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteToConsoleV(kConsoleKindError, format, args);
    va_end(args);
}

void PrintfDetailToConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteToConsoleV(kConsoleKindDetail, format, args);
    va_end(args);
}

// Splits at line breaks and at the length limit, and drops blank lines: "abc\r\n\nde" with a limit
// of 2 prints ab, c and de.
void PrintLongMessageByLines(const std::string& text, int maxLineLength)
{
    // Negative means 1023, and 0 is raised to 1 because with a limit of 0 the loop below would
    // never advance.
    const size_t maxLength = maxLineLength < 0 ? 1023 : (size_t)(maxLineLength > 0 ? maxLineLength : 1);
    const size_t size = text.size();
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };

    size_t pos = 0;
    while (pos < size && isBreak(text[pos]))
        ++pos;
    while (pos < size)
    {
        size_t end = pos;
        while (end < size && !isBreak(text[end]) && end - pos < maxLength)
            ++end;
        // The text is an argument and not the format, so percent signs in it are printed as they
        // are.
        PrintfToConsole("%s\n", text.substr(pos, end - pos).c_str());
        pos = end;
        while (pos < size && isBreak(text[pos]))
            ++pos;
    }
}
