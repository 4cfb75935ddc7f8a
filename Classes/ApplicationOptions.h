#pragma once
// The application's own command line: one table of options from which parsing and --help both come,
// so an option cannot exist without its help line. A headless run on surfaceless EGL, a run that ends
// by itself after a number of frames, each presented frame written as a PNG file, a clock that moves
// by a fixed step each frame (at the display's pace or as fast as the frames are made), scripted input read from a file, and where the engine's log goes.
// Anything the table does not know is refused before anything starts; what follows "--" is left for
// the engine's own command line.

#include <string>
#include <vector>

// The statuses the application ends with.
enum ApplicationExitStatus
{
    kExitRunEnded = 0,
    kExitCouldNotStart = 1,
    kExitBadInput = 2,
};

struct ApplicationOptions
{
    bool headless = false;
    // 0: run until quit.
    int frames = 0;
    // Empty: no frames written.
    std::string pngFolder;
    // Seconds the clock moves each frame; 0: the real clock.
    double frameTime = 0.0;
    // On the fixed clock, each frame starts once the last is done instead of at the next 60 Hz refresh.
    bool unpaced = false;
    // The scene to start in, by its name in the build settings; empty: the first scene.
    std::string scene;
    // Scripted input (Classes/ScriptedInput.h); empty: none. Its content is checked before the run.
    std::string inputFile;
    // Empty: Player.log in the Library folder (or the terminal, with verbose).
    std::string logFile;
    // The whole log on the terminal, as the application printed it before it had a log file.
    bool verbose = false;
    // Print the help or the version and end; nothing else is checked or started.
    bool help = false;
    bool version = false;
};

struct ApplicationOptionRow
{
    const char* name;
    // Another spelling ("-h"), or null.
    const char* alias;
    // What the value is called in the help; null for an option that takes none.
    const char* argument;
    // One line for --help.
    const char* meaning;
    // Takes the value (null for an option without one) into the options; false with the error.
    bool (*apply)(const char* value, ApplicationOptions& options, std::string& error);
    // Given twice is refused: only one value makes sense.
    bool once;
};

// Rows of the help's environment and exit-status lists.
struct ApplicationHelpRow
{
    const char* name;
    const char* meaning;
};

const std::vector<ApplicationOptionRow>& ApplicationOptionTable();
const std::vector<ApplicationHelpRow>& ApplicationEnvironmentTable();
const std::vector<ApplicationHelpRow>& ApplicationExitStatusTable();

// False with the error naming the option and what was wrong with it when the command line is
// unusable (the caller adds where to look and ends with kExitBadInput); the options are left as they
// were then. The PNG folder is made when missing and must be writable.
bool ParseApplicationOptions(int argc, char** argv, ApplicationOptions& options, std::string& error);

// What --help prints: the usage line, the options, the environment and the exit statuses.
std::string ApplicationHelpText();

// A command-line word as a message can quote it: valid UTF-8 kept, other bytes and control characters
// as \xNN, cut after the limit's characters (paths get a longer one).
constexpr size_t kPrintableWordLength = 80;
constexpr size_t kPrintablePathLength = 4096;
std::string PrintableArgument(const std::string& text, size_t limit = kPrintableWordLength);
