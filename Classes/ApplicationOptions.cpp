/*
 * Turns the command line into an ApplicationOptions and builds the help text, both driven by the
 * rows of one static table. ParseApplicationOptions looks for help or version first, then walks
 * the words from left to right: each word is matched to a row, and the row's function checks the
 * value and stores it in a local copy. Checks that concern two options, and the making of the PNG
 * folder, wait until every word has been read. The caller's options are assigned only on success,
 * and each refusal leaves one message in the error string.
 */
#include "Classes/ApplicationOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "Classes/ScriptedInput.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// The text must not be null, since it is turned into a std::string on the way to
// PrintableArgument. The quotes come on top of the limit.
std::string Quoted(const char* text, size_t limit = kPrintableWordLength)
{
    return "'" + PrintableArgument(text, limit) + "'";
}

bool ParseFrameCount(const char* text, ApplicationOptions& options, std::string& error)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a leftover ERANGE would refuse a good
    // number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // The end pointer must reach the terminator, so "10x" is refused. The upper bound keeps the
    // later cast to int exact: 2147483647 passes, while 2147483648 is refused even where long
    // could hold it. strtol itself would accept a leading plus sign or space, so those two are
    // tested by hand.
    if (*text == '\0' || *end != '\0' || errno == ERANGE || value < 1 || value > 0x7fffffff || text[0] == '+' ||
        text[0] == ' ')
    {
        error = "--frames needs a whole number of 1 or more, got " + Quoted(text);
        return false;
    }
    options.frames = int(value);
    return true;
}

// A step the clock can take: finite, above zero, and no longer than an hour, so that a typo cannot
// make every timer in the game fire at once.
bool ParseFrameTime(const char* text, ApplicationOptions& options, std::string& error)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    // strtod also reads "nan" and "inf", hence the finite test. A number too small for a double,
    // such as 1e-400, is refused through ERANGE. Zero must not get through, because a frameTime of
    // 0 means the real clock.
    if (*text == '\0' || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value <= 0.0 || value > 3600.0 ||
        text[0] == '+' || text[0] == ' ')
    {
        error = "--frame-time needs seconds above 0 and at most 3600, got " + Quoted(text);
        return false;
    }
    options.frameTime = value;
    return true;
}

// Only stores the name. The folder is made and tested by EnsureWritableFolder once the whole line
// has been accepted.
bool TakePngFolder(const char* text, ApplicationOptions& options, std::string& error)
{
    if (*text == '\0')
    {
        error = "--png needs a folder";
        return false;
    }
    options.pngFolder = text;
    return true;
}

// An empty name is refused because an empty logFile stands for "not given", both in the default
// and in the later test against --verbose.
bool TakeLogFile(const char* text, ApplicationOptions& options, std::string& error)
{
    if (*text == '\0')
    {
        error = "--log needs a file name";
        return false;
    }
    options.logFile = text;
    return true;
}

// The functions for options without a value share the signature of the others so that one table
// can hold them all. They are called with a null value, must not read it, and cannot fail.
bool SetHeadless(const char*, ApplicationOptions& options, std::string&)
{
    options.headless = true;
    return true;
}

bool SetUnpaced(const char*, ApplicationOptions& options, std::string&)
{
    options.unpaced = true;
    return true;
}

bool SetVerbose(const char*, ApplicationOptions& options, std::string&)
{
    options.verbose = true;
    return true;
}

// The address of this function, like that of SetVersion, is what AsksForHelpOrVersion looks for in
// the table. A new option that should end the run early needs its own function named there.
bool SetHelp(const char*, ApplicationOptions& options, std::string&)
{
    options.help = true;
    return true;
}

bool SetVersion(const char*, ApplicationOptions& options, std::string&)
{
    options.version = true;
    return true;
}

// The scripted input's file; what it holds is checked before the run (Classes/ScriptedInput.h).
bool TakeScene(const char* text, ApplicationOptions& options, std::string& error)
{
    const std::string name = text;
    // A scene is named as the build settings list it, never by a path.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    {
        error = "--scene needs a scene's name (no path), got " + Quoted(text);
        return false;
    }
    options.scene = name;
    return true;
}

bool TakeInputFile(const char* text, ApplicationOptions& options, std::string& error)
{
    if (*text == '\0')
    {
        error = "--input needs a file";
        return false;
    }
    options.inputFile = text;
    return true;
}

// Expects a name that isn't empty. Returns true only when the path is a folder the process may
// write to, and may have created several levels by then; levels made before a failure are left in
// place.
bool EnsureWritableFolder(const std::string& folder, std::string& error)
{
    const std::string quoted = Quoted(folder.c_str(), kPrintablePathLength);
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0)
    {
        // The whole path is made, each missing folder from the top down; the first that cannot be
        // made is named.
        for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1))
        {
            // With "/tmp/a/b" the parts are "/tmp", "/tmp/a" and then the whole path, where find
            // gives npos and substr takes everything. Starting the search at 1 skips the root
            // slash. Parts ending in a slash, from "a//b" or "out/", are passed over since the
            // same folder was handled one step before. EEXIST is no failure: upper levels usually
            // exist, and another process may make one meanwhile.
            const std::string part = folder.substr(0, end);
            if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            {
                error = "--png folder " + quoted + " cannot be made" +
                        (end == std::string::npos ? std::string() : " (at " + Quoted(part.c_str(), kPrintablePathLength) + ")") +
                        ": " + std::strerror(errno);
                return false;
            }
            if (end == std::string::npos)
                break;
        }
        // Asked again because the first stat failed and left nothing usable in info, which the
        // folder test below reads.
        if (stat(folder.c_str(), &info) != 0)
        {
            error = "--png folder " + quoted + " cannot be made: " + std::strerror(errno);
            return false;
        }
    }
    if (!S_ISDIR(info.st_mode))
    {
        error = "--png folder " + quoted + " is not a folder";
        return false;
    }
    // Creating a file in a folder needs the search permission as well as the write permission.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
    {
        error = "--png folder " + quoted + " cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

const ApplicationOptionRow* FindRow(const std::string& name)
{
    for (const ApplicationOptionRow& row : ApplicationOptionTable())
        if (name == row.name || (row.alias != nullptr && name == row.alias))
            return &row;
    return nullptr;
}

// The option a word names, with "--name=value" split; null when it names none.
const ApplicationOptionRow* RowOfWord(const std::string& word, bool& hasValue, std::string& value)
{
    // Splits at the first equals sign, and only for words starting with two dashes: "--log=a=b"
    // gives --log with the value "a=b", while "-h=1" is looked up whole and matches nothing.
    // "--log=" sets hasValue with an empty value, so the caller hands that to the option's
    // function rather than taking the next word.
    hasValue = false;
    const size_t equals = word.compare(0, 2, "--") == 0 ? word.find('=') : std::string::npos;
    if (equals == std::string::npos)
        return FindRow(word);
    hasValue = true;
    value = word.substr(equals + 1);
    return FindRow(word.substr(0, equals));
}

// Help and version end the run before anything starts, so they win over anything else on the line.
bool AsksForHelpOrVersion(int argc, char** argv, ApplicationOptions& options)
{
    // Looks at whole words with no regard to their place, so "--frames x --help" still prints the
    // help although x is no number. "--help=1" is not matched here and is refused later as an
    // option that takes no value. The scan ends at "--", so an engine argument spelled --help does
    // not count.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    {
        const ApplicationOptionRow* row = FindRow(argv[i]);
        std::string ignored;
        if (row != nullptr && (row->apply == &SetHelp || row->apply == &SetVersion))
            row->apply(nullptr, options, ignored);
    }
    return options.help || options.version;
}

// Gives "-h, --help" for a row with an alias and "--frames N" for one with an argument.
std::string OptionLabel(const ApplicationOptionRow& row)
{
    std::string label = row.alias != nullptr ? std::string(row.alias) + ", " + row.name : std::string(row.name);
    if (row.argument != nullptr)
        label += std::string(" ") + row.argument;
    return label;
}

// Pads the first column to its longest entry plus two spaces. Among the options "--frame-time
// SECONDS" is longest with 20 characters, so "--frames N", with 10, is followed by 12 spaces.
void AppendRows(std::string& text, const std::vector<std::pair<std::string, std::string>>& rows)
{
    size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& row : rows)
        text += "  " + row.first + std::string(width - row.first.size() + 2, ' ') + row.second + "\n";
}
} // namespace

// Built on the first call and never changed, so pointers to its rows stay valid; the parser keeps
// such pointers to find repeats. A row with a null argument has its function called with null, any
// other with a real string, so the third column has to agree with what the function reads. The
// help lists the rows in this order.
const std::vector<ApplicationOptionRow>& ApplicationOptionTable()
{
    static const std::vector<ApplicationOptionRow> table = {
        {"--headless", nullptr, nullptr, "run without a window, on surfaceless EGL", &SetHeadless, false},
        {"--frames", nullptr, "N", "end after N frames (1 or more); without it the run goes on until quit",
         &ParseFrameCount, true},
        {"--png", nullptr, "DIR", "write each presented frame as DIR/frame-NNNNN.png (DIR made when missing)",
         &TakePngFolder, true},
        {"--frame-time", nullptr, "SECONDS", "move the engine's clock by SECONDS (above 0, at most 3600) each frame",
         &ParseFrameTime, true},
        {"--unpaced", nullptr, nullptr, "with --frame-time, start each frame once the last is done, not at the 60 Hz refresh",
         &SetUnpaced, false},
        {"--scene", nullptr, "NAME", "start in the bundle's scene NAME instead of its first scene", &TakeScene, true},
        {"--input", nullptr, "FILE", "play the scripted input in FILE (one FRAME KIND ARGS event a line)",
         &TakeInputFile, true},
        {"--log", nullptr, "FILE", "write the log to FILE instead of Player.log in the Library folder", &TakeLogFile,
         true},
        {"--verbose", nullptr, nullptr, "write the whole log to the terminal instead of a file", &SetVerbose, false},
        {"--version", nullptr, nullptr, "print the engine's version and end", &SetVersion, false},
        {"--help", "-h", nullptr, "print this help and end", &SetHelp, false},
    };
    return table;
}

// Text for the help only: no variable is read here, so a default that changes where it is applied
// must be changed in its row too.
const std::vector<ApplicationHelpRow>& ApplicationEnvironmentTable()
{
    static const std::vector<ApplicationHelpRow> table = {
        {"CORVA_BUNDLE_DIR", "the bundle to run (default: the program's folder)"},
        {"CORVA_DOCUMENTS_DIR", "the Documents folder (default: $XDG_DATA_HOME/Corva/Documents)"},
        {"CORVA_LIBRARY_DIR", "the Library folder, home of Player.log (default: $XDG_DATA_HOME/Corva/Library)"},
        {"CORVA_CACHES_DIR", "the Caches folder (default: $XDG_CACHE_HOME/Corva)"},
        {"XDG_DATA_HOME", "holds the default Documents and Library (default: $HOME/.local/share)"},
        {"XDG_CACHE_HOME", "holds the default Caches folder (default: $HOME/.cache)"},
        {"HOME", "where the XDG defaults are"},
        {"LANG", "the device's language when the bundle's configuration names none"},
        {"SDL_VIDEODRIVER", "SDL's video driver for the window (x11, wayland, offscreen)"},
        {"SDL_AUDIODRIVER", "SDL's audio driver (disk writes the sound to SDL_DISKAUDIOFILE)"},
        {"EGL_PLATFORM", "EGL's platform (default without a window: surfaceless)"},
        {"MESA_GLES_VERSION_OVERRIDE", "the highest GL ES version Mesa offers (2.0: the ES 2.0 device)"},
        {"MONO_THREADS_SUSPEND", "Mono's thread-suspend mode (default: preemptive)"},
    };
    return table;
}

// The numbers are written out by hand and have to match ApplicationExitStatus in the header.
const std::vector<ApplicationHelpRow>& ApplicationExitStatusTable()
{
    static const std::vector<ApplicationHelpRow> table = {
        {"0", "the run ended as asked (its frames, or quit), or --help or --version"},
        {"1", "the run could not start: no bundle, no GL, a first scene that does not load"},
        {"2", "a bad command line or a bad input file"},
    };
    return table;
}

std::string PrintableArgument(const std::string& text, size_t limit)
{
    std::string printable;
    size_t shown = 0;
    for (size_t at = 0; at < text.size();)
    {
        // Tested only while text remains, so a text of exactly the limit's length comes back
        // whole, without the dots.
        if (shown == limit)
            return printable + "...";
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // The lead byte tells how long the UTF-8 sequence should be: 0xC3 gives 2, 0xE2 gives 3. A
        // continuation byte such as 0x80 gives 0 and falls through to the escape.
        const size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (length > 1 && at + length <= text.size() && IsValidUTF8(text.data() + at, length))
        {
            printable.append(text, at, length);
            at += length;
        }
        else if (length == 1 && c >= 0x20 && c != 0x7f)
        {
            printable += char(c);
            ++at;
        }
        else
        {
            // Escapes a single byte and moves on by one, so the bytes after a broken lead byte are
            // judged on their own. The escape character 0x1b becomes \x1b, from the digits at 1
            // and 11. It counts as one character towards the limit although four are written.
            static const char kDigits[] = "0123456789abcdef";
            printable += "\\x";
            printable += kDigits[c >> 4];
            printable += kDigits[c & 15];
            ++at;
        }
        ++shown;
    }
    return printable;
}

bool ParseApplicationOptions(int argc, char** argv, ApplicationOptions& options, std::string& error)
{
    // Everything is gathered here, so a refusal halfway leaves the caller's options alone.
    ApplicationOptions parsed;
    if (AsksForHelpOrVersion(argc, argv, parsed))
    {
        // Only the help and version flags can be set in this case; the rest of the line has been
        // neither read nor checked. The caller has to look at these two before anything else.
        options = parsed;
        return true;
    }
    std::vector<const ApplicationOptionRow*> seen;
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        // The rest is the engine's.
        if (word == "--")
            break;
        bool hasValue = false;
        std::string value;
        // A lone "-" is too short to be looked up and ends as an unknown option. Single-dash words
        // are looked up too, for aliases such as -h.
        const ApplicationOptionRow* row = word.size() > 1 && word[0] == '-' ? RowOfWord(word, hasValue, value) : nullptr;
        if (row == nullptr)
        {
            if (word.compare(0, 2, "--") == 0)
                error = "unknown option " + Quoted(word.c_str());
            else if (!word.empty() && word[0] == '-')
                error = "unknown option " + Quoted(word.c_str()) + " (the engine's arguments go after --)";
            else
                error = "unexpected argument " + Quoted(word.c_str()) + " (options start with --)";
            return false;
        }
        const std::string name = row->name;
        // Rows are compared by address, so "--frames 5 --frames=6" is caught whichever way the
        // value is written. Repeating a plain flag does no harm and is allowed.
        if (row->once && std::find(seen.begin(), seen.end(), row) != seen.end())
        {
            error = name + " is given more than once";
            return false;
        }
        seen.push_back(row);
        if (row->argument == nullptr)
        {
            if (hasValue)
            {
                error = name + " takes no value, got " + Quoted(value.c_str());
                return false;
            }
            row->apply(nullptr, parsed, error);
            continue;
        }
        if (!hasValue)
        {
            // The next word is the value, unless there is none or it is an option of the table (a
            // forgotten value would otherwise make a folder or a log file of that name).
            bool nextIsOption = false;
            if (i + 1 < argc)
            {
                bool nextHasValue = false;
                std::string nextValue;
                // "--log --verbose" is therefore refused, while "--log=--verbose" does name a file
                // of that name. A word that merely starts with a dash is still taken: "--frames
                // -5" reaches ParseFrameCount, which refuses it with its own message.
                nextIsOption = std::strcmp(argv[i + 1], "--") == 0 ||
                               RowOfWord(argv[i + 1], nextHasValue, nextValue) != nullptr;
            }
            if (i + 1 >= argc || nextIsOption)
            {
                error = name + " needs a value";
                return false;
            }
            // Moves the loop past the value, which would otherwise be read as an option next.
            value = argv[++i];
        }
        if (!row->apply(value.c_str(), parsed, error))
            return false;
    }
    // These checks follow the loop because the options may come in any order.
    if (parsed.verbose && !parsed.logFile.empty())
    {
        error = "--log and --verbose both say where the log goes; give one of them";
        return false;
    }
    // On the real clock the refresh is what paces the game; only a fixed clock can run ahead of it.
    if (parsed.unpaced && parsed.frameTime <= 0.0)
    {
        error = "--unpaced needs --frame-time (on the real clock the 60 Hz refresh paces the game)";
        return false;
    }
    // Comes last because it changes the disk: a line refused for another reason makes no folder.
    if (!parsed.pngFolder.empty() && !EnsureWritableFolder(parsed.pngFolder, error))
        return false;
    options = parsed;
    return true;
}

std::string ApplicationHelpText()
{
    std::string text = "usage: corva-arcade [OPTION]... [-- ENGINE-ARGUMENT...]\n"
                       "Runs the bundle in CORVA_BUNDLE_DIR from its first scene, in a window unless --headless.\n"
                       "Arguments after -- are the engine's (-batchmode: a run without a user).\n"
                       "\nOptions:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const ApplicationOptionRow& row : ApplicationOptionTable())
        rows.emplace_back(OptionLabel(row), row.meaning);
    // Each list goes through AppendRows by itself and so gets its own column width.
    AppendRows(text, rows);
    text += "\nEnvironment:\n";
    rows.clear();
    for (const ApplicationHelpRow& row : ApplicationEnvironmentTable())
        rows.emplace_back(row.name, row.meaning);
    AppendRows(text, rows);
    text += "\nInput kinds (--input: one FRAME KIND ARGS a line, positions in screen points, # a comment):\n";
    AppendRows(text, ScriptedInputKindHelp());
    text += "\nThe terminal shows warnings, errors and script exceptions and one line naming the bundle, the\n"
            "scene and the log file; the whole log goes to the log file (the previous run's default log is\n"
            "kept as Player-prev.log).\n"
            "\nExit status:\n";
    rows.clear();
    for (const ApplicationHelpRow& row : ApplicationExitStatusTable())
        rows.emplace_back(row.name, row.meaning);
    AppendRows(text, rows);
    return text;
}
