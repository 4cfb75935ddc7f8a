#pragma once
// Where one run of the application writes its log. By default everything the process writes to its
// standard output and standard error (the engine's console, the shell's lines, Mono's and SDL's own)
// goes, as it is, into a log file: Player.log in the Library folder, the previous run's kept as
// Player-prev.log, or the file --log names. The terminal then gets only warnings, errors and script
// exceptions, short (without the log's file-and-line trailer, a warning in one line), and one line
// naming the bundle, the scene and the log file. With --verbose the log stays on the terminal as it
// was before there was a file, without the log file's detail lines.

#include <string>

struct ApplicationOptions;

class ApplicationLog
{
public:
    // The run's one log; its lines arrive through plain function hooks.
    static ApplicationLog& Get();

    // Call once, before anything is logged. A log file that cannot be written is reported on the
    // terminal and the log stays there.
    void Start(const ApplicationOptions& options);
    // The log file; empty while the log is on the terminal.
    const std::string& FilePath() const { return m_FilePath; }
    // The start line on the terminal, once; from then on an early end no longer says where the log is.
    void AnnounceStart(const std::string& bundle, const std::string& scene);
    bool HasAnnouncedStart() const { return m_Announced; }
    // Which lines of the engine's console the terminal shows beside a log file.
    static bool ShowsOnTerminal(int logType, int consoleKind);
    // What the terminal shows of a console line of that log type: an engine message without the
    // trailer the log file keeps (" (Filename: F Line: N)", or a line of its own after a multi-line
    // text), a warning as its first line alone; plain console output as it is. Empty: nothing.
    static std::string TerminalForm(int logType, const std::string& text);
    // Writes the text to the terminal as it is (nothing while the log is on the terminal itself).
    void WriteToTerminal(const char* text) const;

    // The default log file in the Library folder; empty when there is no Library folder.
    static std::string DefaultFilePath();

private:
    ApplicationLog() = default;
    // Moves standard output and standard error onto the file, a file already there first renamed to
    // the previous path unless that is empty; false with the error when it cannot be opened.
    bool RedirectInto(const std::string& path, const std::string& previous, std::string& error);

    // The terminal's standard error, kept apart from the redirected one; -1 while there is no file.
    int m_Terminal = -1;
    std::string m_FilePath;
    bool m_Announced = false;
};
