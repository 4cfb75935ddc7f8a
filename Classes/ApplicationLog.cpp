/*
 * Moves the process's standard output and error into a log file and keeps a copy of the terminal's
 * descriptor for the few lines still meant for it. Start chooses the file, redirects, and only
 * then installs the hooks: engine console lines are filtered and shortened on their way to the
 * terminal, shell lines pass as they are. If the log stays on the terminal, by option or because
 * the file failed, the only hook installed is the one that drops detail lines.
 */
#include "Classes/ApplicationLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Classes/ApplicationOptions.h"
#include "Classes/ShellLog.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
void ObserveConsoleLine(int logType, int consoleKind, const char* text)
{
    if (text == nullptr || !ApplicationLog::ShowsOnTerminal(logType, consoleKind))
        return;
    const std::string shown = ApplicationLog::TerminalForm(logType, text);
    if (!shown.empty())
        ApplicationLog::Get().WriteToTerminal(shown.c_str());
}

// Where the engine's trailer starts in a formatted entry (see WriteLogMessage): after a multi-line
// text on a line of its own, else at the end of the one line; npos when there is none.
size_t TrailerStart(const std::string& text)
{
    for (const char* opening : {" \n(Filename: ", " \n(Error: "})
    {
        // The last match is taken, so a message that quotes the same words itself loses only the
        // trailer. For "boom (Filename: a.cs Line: 3)" the result is 4, the space after "boom".
        const size_t at = text.rfind(opening);
        if (at != std::string::npos)
            return at;
    }
    for (const char* opening : {" (Filename: ", " (Error: "})
    {
        const size_t at = text.rfind(opening);
        if (at != std::string::npos)
            return at;
    }
    return std::string::npos;
}

void ShellLineToTerminal(const char* line)
{
    ApplicationLog::Get().WriteToTerminal(line);
}

// On the terminal the log file's detail lines are dropped.
int DropDetailLines(int consoleKind, const char*, va_list)
{
    return consoleKind == kConsoleKindDetail ? 0 : 1;
}

// A run that ends before its first scene (a bundle that does not start, no GL) says where its log is.
void SayWhereTheLogIsAtAnEarlyEnd()
{
    const ApplicationLog& log = ApplicationLog::Get();
    if (log.FilePath().empty() || log.HasAnnouncedStart())
        return;
    const std::string line = "corva-arcade: the run ended before its first scene; the full log is in '" +
                             log.FilePath() + "'\n";
    log.WriteToTerminal(line.c_str());
}
} // namespace

ApplicationLog& ApplicationLog::Get()
{
    static ApplicationLog log;
    return log;
}

std::string ApplicationLog::TerminalForm(int logType, const std::string& text)
{
    if (logType == kLogTypeNone)
        return text;
    // Without a trailer the start is npos, and substr then keeps the whole text.
    std::string message = text.substr(0, TrailerStart(text));
    if (logType == kLogTypeWarning)
        message = message.substr(0, message.find('\n'));
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ' || message.back() == '\r'))
        message.pop_back();
    // A text with nothing left stays empty instead of becoming a blank line; the caller then
    // writes nothing.
    return message.empty() ? std::string() : message + "\n";
}

std::string ApplicationLog::DefaultFilePath()
{
    const std::string library = GetLibraryFolder();
    return library.empty() ? std::string() : library + "/Player.log";
}

bool ApplicationLog::ShowsOnTerminal(int logType, int consoleKind)
{
    switch (logType)
    {
    case kLogTypeError:
    case kLogTypeAssert:
    case kLogTypeWarning:
    case kLogTypeException:
        return true;
    case kLogTypeNone:
        return consoleKind == kConsoleKindError;
    default:
        return false;
    }
}

void ApplicationLog::WriteToTerminal(const char* text) const
{
    if (m_Terminal < 0 || text == nullptr)
        return;
    // One write per line, so lines from different threads stay whole; a terminal that is gone is
    // not worth stopping for.
    size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t written = write(m_Terminal, text, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

bool ApplicationLog::RedirectInto(const std::string& path, const std::string& previous, std::string& error)
{
    // The old log is renamed before the open below, whose O_TRUNC would empty it. With no previous
    // path, as for a file named by option, the old content is simply overwritten.
    if (!previous.empty() && IsFileCreated(path))
    {
        if (std::rename(path.c_str(), previous.c_str()) != 0)
        {
            error = "the previous log '" + path + "' cannot be kept as '" + previous + "': " + std::strerror(errno);
            return false;
        }
    }
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
    {
        error = "the log file '" + PrintableArgument(path, kPrintablePathLength) + "' cannot be written: " +
                std::strerror(errno);
        return false;
    }
    // The copy must be taken before dup2 replaces standard error. It gets a number of 3 or more,
    // clear of the standard streams, and is closed on exec so that child programs do not inherit
    // it.
    const int terminal = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    // Text still buffered belongs to the terminal; flushed after the redirection it would land in
    // the file.
    std::fflush(stdout);
    std::fflush(stderr);
    if (dup2(file, STDOUT_FILENO) < 0 || dup2(file, STDERR_FILENO) < 0)
    {
        error = "the log file '" + PrintableArgument(path, kPrintablePathLength) + "' cannot take the output: " +
                std::strerror(errno);
        close(file);
        // Standard error goes back to the terminal because Start prints the reason there.
        if (terminal >= 0)
        {
            dup2(terminal, STDERR_FILENO);
            close(terminal);
        }
        return false;
    }
    // Descriptors 1 and 2 now hold the file open, so this one is no longer needed.
    close(file);
    // Whole lines reach the file even when the process ends abruptly.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    // Set only once both streams are on the file, so a path that is not empty means the
    // redirection is in place.
    m_Terminal = terminal;
    m_FilePath = path;
    return true;
}

void ApplicationLog::Start(const ApplicationOptions& options)
{
    if (!options.verbose)
    {
        std::string path = options.logFile;
        std::string previous;
        std::string error;
        if (path.empty())
        {
            const std::string library = GetLibraryFolder();
            if (library.empty())
                error = "there is no Library folder for Player.log (set CORVA_LIBRARY_DIR, XDG_DATA_HOME or HOME)";
            else if (!CreateDirectoryRecursive(library))
                error = "the Library folder '" + library + "' cannot be made";
            path = DefaultFilePath();
            previous = library + "/Player-prev.log";
        }
        // An error from the folder steps skips the redirection and falls through to the message
        // below.
        if (error.empty() && RedirectInto(path, previous, error))
        {
            SetConsoleLineObserver(&ObserveConsoleLine);
            SetShellTerminalSink(&ShellLineToTerminal);
            // Exit handlers and static destructors run in reverse order of registration. The log
            // object already exists here, so this handler runs before it is destroyed and can
            // still read it.
            std::atexit(&SayWhereTheLogIsAtAnEarlyEnd);
            return;
        }
        std::fprintf(stderr, "corva-arcade: %s; the log goes to the terminal\n", error.c_str());
    }
    SetConsoleOutputHook(&DropDetailLines);
}

void ApplicationLog::AnnounceStart(const std::string& bundle, const std::string& scene)
{
    if (m_Announced)
        return;
    // Marked even when there is no log file; only the line itself depends on one.
    m_Announced = true;
    if (m_FilePath.empty())
        return;
    const std::string line = "corva-arcade: bundle '" + bundle + "', scene '" + scene + "', log '" + m_FilePath + "'\n";
    WriteToTerminal(line.c_str());
}
