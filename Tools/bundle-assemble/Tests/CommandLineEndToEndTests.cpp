// The application's command line as a user meets it, on the sample bundle in child processes: --help
// and --version end before anything starts, bad command lines end with status 2 and one line, a
// headless run keeps the terminal to a few lines and writes its whole log to the log file, --verbose
// gives the whole log on the terminal, and bundles that cannot start end with status 1 and say why
// on the terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/ApplicationOptions.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Runtime/Serialize/SerializedFile/EngineVersion.h"

namespace fs = std::filesystem;
using EndToEnd::Scratch;
using EndToEnd::ReadText;
using EndToEnd::Quoted;

namespace
{
constexpr int kFrames = 30;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

bool HasLineStartingWith(const std::string& text, const std::string& start)
{
    for (const std::string& line : Lines(text))
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

// The application on a bundle, with its folders in the run's own folder; the arguments are the
// caller's, paths quoted.
CommandRun RunApp(const fs::path& folder, const fs::path& bundle, const std::string& arguments)
{
    return RunCommand("timeout 120 env CORVA_BUNDLE_DIR=" + Quoted(bundle) + " CORVA_DOCUMENTS_DIR=" +
                      Quoted(folder / "Documents") + " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") +
                      " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " " + CORVA_APP_BINARY + " " + arguments);
}

// The lines a headless run of the sample printed on the terminal before it had a log file, which
// the log file now holds (as starts of lines).
const char* const kLinesTheTerminalShowed[] = {
    "-> registered mono modules 0x",
    "-> applicationDidFinishLaunching()",
    "Mono path[0] = '",
    "-> applicationDidBecomeActive()",
    "Renderer: ",
    "Version:  OpenGL ES",
    "Creating OpenGL ES 3.0 graphics device",
    "Initialize engine version: ",
    "Loading manager failed, creating from code ",
    "Spinner: coroutine resumed at frame 2 after starting at frame 1",
};

class CommandLineRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("command-line");
        s_Bundle = s_Folder / "Bundle";
        s_Tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(CORVA_SAMPLE_SOURCE) + " " + Quoted(s_Bundle) +
                            " " + CORVA_SAMPLE_ENGINE_DLL + " " + CORVA_SAMPLE_SCRIPTS_DLL);
        if (s_Tool.status != 0)
            return;
        const fs::path run = s_Folder / "logged";
        fs::create_directories(run);
        s_Logged = RunApp(run, s_Bundle,
                          "--headless --frames " + std::to_string(kFrames) + " --png " + Quoted(run / "frames") +
                              " --log " + Quoted(run / "run.log"));
        s_Log = ReadText(run / "run.log");
    }

    void SetUp() override
    {
        HeadlessGLContext gl;
        CORVA_REQUIRE_GL(gl);
        ASSERT_EQ(s_Tool.status, 0) << s_Tool.out;
        ASSERT_EQ(s_Logged.status, 0) << s_Logged.out << s_Log;
    }

    static fs::path s_Folder;
    static fs::path s_Bundle;
    static CommandRun s_Tool;
    static CommandRun s_Logged;
    static std::string s_Log;
};

fs::path CommandLineRun::s_Folder;
fs::path CommandLineRun::s_Bundle;
CommandRun CommandLineRun::s_Tool;
CommandRun CommandLineRun::s_Logged;
std::string CommandLineRun::s_Log;

TEST_F(CommandLineRun, HelpPrintsEveryOptionOfTheTableAndStartsNothing)
{
    for (const char* option : {"--help", "-h", "--frames 3 --help", "--bogus --help"})
    {
        SCOPED_TRACE(option);
        const fs::path folder = Scratch("command-line-help");
        const CommandRun run = RunApp(folder, s_Bundle, option);
        EXPECT_EQ(run.status, 0) << run.out;
        // Standard output and errors together are the help and nothing else: no engine, no GL
        // context, no Mono.
        EXPECT_EQ(run.out, ApplicationHelpText());
        for (const ApplicationOptionRow& row : ApplicationOptionTable())
            EXPECT_NE(run.out.find(std::string("  ") + (row.alias ? std::string(row.alias) + ", " : "") + row.name +
                                   (row.argument ? std::string(" ") + row.argument : "") + " "),
                      std::string::npos)
                << row.name;
        EXPECT_EQ(run.out.find("Renderer:"), std::string::npos);
        EXPECT_FALSE(fs::exists(folder / "Library/Player.log")) << "a log file was made";
        EXPECT_FALSE(fs::exists(folder / "Library/PlayerPrefs.sqlite")) << "the application started";
    }
}

TEST_F(CommandLineRun, VersionPrintsTheVersionTheStartUpLogs)
{
    const fs::path folder = Scratch("command-line-version");
    const CommandRun run = RunApp(folder, s_Bundle, "--version");
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string prefix = "Initialize engine version: ";
    const size_t at = s_Log.find(prefix);
    ASSERT_NE(at, std::string::npos) << s_Log;
    const std::string logged = s_Log.substr(at + prefix.size(), s_Log.find('\n', at) - at - prefix.size());
    EXPECT_EQ(logged.rfind(std::string(kCorvaEngineVersion) + " (", 0), 0u) << logged;
    EXPECT_EQ(run.out, "corva-arcade " + logged + "\n");
    EXPECT_FALSE(fs::exists(folder / "Library/Player.log"));
}

TEST_F(CommandLineRun, BadCommandLinesEndWithStatusTwoAndOneLineBeforeAnythingStarts)
{
    struct Row
    {
        const char* arguments;
        const char* line;
    } rows[] = {
        {"--bogus", "corva-arcade: unknown option '--bogus'; see corva-arcade --help\n"},
        {"--headless --frames 2 --bogus",
         "corva-arcade: unknown option '--bogus'; see corva-arcade --help\n"},
        {"--headless --frames x",
         "corva-arcade: --frames needs a whole number of 1 or more, got 'x'; see corva-arcade --help\n"},
        {"--headless --fram 30", "corva-arcade: unknown option '--fram'; see corva-arcade --help\n"},
        {"--headless --frames 3 --frames 4", "corva-arcade: --frames is given more than once; see corva-arcade --help\n"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.arguments);
        const fs::path folder = Scratch("command-line-bad");
        const CommandRun run = RunApp(folder, s_Bundle, row.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, row.line);
        EXPECT_FALSE(fs::exists(folder / "Library")) << "the application started";
    }
}

// A headless run of the sample prints at most five lines to the terminal, the first naming the
// bundle, the scene and the log file; the log file holds everything the terminal used to show.
TEST_F(CommandLineRun, AHeadlessRunKeepsTheTerminalShortAndTheWholeLogInItsFile)
{
    const std::vector<std::string> terminal = Lines(s_Logged.out);
    EXPECT_LE(terminal.size(), 5u) << s_Logged.out;
    ASSERT_FALSE(terminal.empty());
    EXPECT_EQ(terminal[0], "corva-arcade: bundle '" + s_Bundle.string() + "', scene 'Assets/Scenes/Main.scene', log '" +
                               (s_Folder / "logged/run.log").string() + "'");
    for (const char* line : kLinesTheTerminalShowed)
    {
        EXPECT_TRUE(HasLineStartingWith(s_Log, line)) << line << "\n" << s_Log;
        EXPECT_FALSE(HasLineStartingWith(s_Logged.out, line)) << line << " is on the terminal";
    }
    // The extension string as a count and one extension a line, the count matching the lines.
    const std::vector<std::string> log = Lines(s_Log);
    size_t count = 0, extensions = 0;
    for (size_t i = 0; i < log.size(); ++i)
    {
        if (log[i].rfind("Extensions: ", 0) == 0)
        {
            count = std::stoul(log[i].substr(12));
            for (size_t j = i + 1; j < log.size() && log[j].rfind("  GL_", 0) == 0; ++j)
                ++extensions;
        }
        EXPECT_LE(log[i].size(), 300u) << "a line of " << log[i].size() << " characters: " << log[i].substr(0, 100);
    }
    EXPECT_GT(count, 10u) << s_Log;
    EXPECT_EQ(extensions, count);
    EXPECT_FALSE(fs::exists(s_Folder / "logged/Library/Player.log")) << "--log names the one log file";
}

// With --scene the start line names the scene that runs, not the bundle's first one.
TEST_F(CommandLineRun, TheStartLineNamesTheSceneGivenWithScene)
{
    const fs::path folder = Scratch("command-line-scene");
    const CommandRun run = RunApp(folder, s_Bundle,
                                  "--headless --frames 1 --scene soundeffects --log " + Quoted(folder / "run.log"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> terminal = Lines(run.out);
    ASSERT_FALSE(terminal.empty());
    EXPECT_EQ(terminal[0], "corva-arcade: bundle '" + s_Bundle.string() + "', scene 'Assets/Scenes/SoundEffects.scene', log '" +
                               (folder / "run.log").string() + "'");
}

// --verbose is the terminal as it was: the whole log there (without the log file's one extension a
// line), no log file, and the same frames.
TEST_F(CommandLineRun, VerboseGivesTheWholeLogOnTheTerminalAndTheSameFrames)
{
    const fs::path folder = Scratch("command-line-verbose");
    const CommandRun run = RunApp(folder, s_Bundle,
                                  "--headless --verbose --frames " + std::to_string(kFrames) + " --png " +
                                      Quoted(folder / "frames"));
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* line : kLinesTheTerminalShowed)
        EXPECT_TRUE(HasLineStartingWith(run.out, line)) << line << "\n" << run.out;
    EXPECT_TRUE(HasLineStartingWith(run.out, "Extensions: ")) << run.out;
    EXPECT_FALSE(HasLineStartingWith(run.out, "  GL_")) << run.out;
    EXPECT_FALSE(HasLineStartingWith(run.out, "corva-arcade: ")) << "no start line without a log file";
    EXPECT_FALSE(fs::exists(folder / "Library/Player.log"));
    for (int frame = 1; frame <= kFrames + 1; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05d.png", frame);
        const fs::path logged = s_Folder / "logged/frames" / name;
        ASSERT_EQ(fs::exists(folder / "frames" / name), fs::exists(logged)) << name;
        if (fs::exists(logged))
        {
            EXPECT_EQ(ReadText(folder / "frames" / name), ReadText(logged)) << name << " differs between the runs";
        }
    }
}

// Without --log the log is Player.log in the Library folder, and the run before's is kept beside it.
TEST_F(CommandLineRun, TheDefaultLogIsPlayerLogInTheLibraryWithThePreviousKept)
{
    const fs::path folder = Scratch("command-line-default-log");
    const fs::path log = folder / "Library/Player.log";
    const CommandRun first = RunApp(folder, s_Bundle, "--headless --frames 1");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(Lines(first.out).front().substr(first.out.find(", log '")), ", log '" + log.string() + "'");
    const std::string firstLog = ReadText(log);
    EXPECT_TRUE(HasLineStartingWith(firstLog, "Initialize engine version: ")) << firstLog;
    EXPECT_FALSE(fs::exists(folder / "Library/Player-prev.log"));

    const CommandRun second = RunApp(folder, s_Bundle, "--headless --frames 2");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(ReadText(folder / "Library/Player-prev.log"), firstLog);
    EXPECT_TRUE(HasLineStartingWith(ReadText(log), "Initialize engine version: "));
    EXPECT_NE(ReadText(log), firstLog) << "the second run wrote a log of its own";
}

TEST_F(CommandLineRun, ALogFileThatCannotBeWrittenIsReportedAndTheLogGoesToTheTerminal)
{
    const fs::path folder = Scratch("command-line-unwritable-log");
    fs::create_directories(folder / "a-folder");
    for (const fs::path& log : {folder / "missing/run.log", folder / "a-folder"})
    {
        SCOPED_TRACE(log.string());
        const CommandRun run = RunApp(folder, s_Bundle, "--headless --frames 1 --log " + Quoted(log));
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.rfind("corva-arcade: the log file '" + log.string() + "' cannot be written: ", 0), 0u)
            << run.out;
        EXPECT_NE(run.out.find("; the log goes to the terminal\n"), std::string::npos) << run.out;
        EXPECT_TRUE(HasLineStartingWith(run.out, "-> applicationDidFinishLaunching()")) << run.out;
        EXPECT_TRUE(HasLineStartingWith(run.out, "Initialize engine version: ")) << run.out;
    }
}

// Beside a log file the terminal shows a script's warnings, errors and exceptions, not its plain
// lines; the log holds all of them.
TEST_F(CommandLineRun, TheTerminalShowsAScriptsWarningsErrorsAndExceptionsOnly)
{
    const fs::path folder = Scratch("command-line-script-problems");
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(CORVA_SCRIPT_PROBLEMS_SOURCE) + " " +
                                       Quoted(folder / "Bundle") + " " + CORVA_SAMPLE_ENGINE_DLL + " " +
                                       CORVA_SCRIPT_PROBLEMS_SCRIPTS_DLL);
    ASSERT_EQ(tool.status, 0) << tool.out;
    const CommandRun run = RunApp(folder, folder / "Bundle", "--headless --frames 4 --log " + Quoted(folder / "run.log"));
    const std::string log = ReadText(folder / "run.log");
    EXPECT_EQ(run.status, 0) << run.out << log;
    for (const char* line : {"Complainer: a warning", "Complainer: an error"})
    {
        EXPECT_TRUE(HasLineStartingWith(run.out, line)) << line << "\n" << run.out;
        EXPECT_TRUE(HasLineStartingWith(log, line)) << line << "\n" << log;
    }
    const std::string thrown = "InvalidOperationException: Complainer: thrown in its second update";
    EXPECT_NE(run.out.find(thrown), std::string::npos) << run.out;
    EXPECT_NE(log.find(thrown), std::string::npos) << log;
    EXPECT_TRUE(HasLineStartingWith(log, "Complainer: a plain line")) << log;
    EXPECT_FALSE(HasLineStartingWith(run.out, "Complainer: a plain line")) << run.out;
}

// A bundle that cannot start ends with status 1 and its message on the terminal, which also says
// where the whole log is.
TEST_F(CommandLineRun, ABadBundleFolderEndsWithStatusOneAndItsMessageOnTheTerminal)
{
    const fs::path folder = Scratch("command-line-bad-bundle");
    {
        const CommandRun run = RunApp(folder, folder / "Missing", "--headless --frames 1 --log " + Quoted(folder / "missing.log"));
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find((folder / "Missing/Configuration.json").string() +
                               ": the configuration record is missing"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("the full log is in '" + (folder / "missing.log").string() + "'"), std::string::npos)
            << run.out;
    }
    fs::copy(s_Bundle, folder / "NoMainData", fs::copy_options::recursive);
    fs::remove(folder / "NoMainData/Data/mainData");
    const CommandRun run = RunApp(folder, folder / "NoMainData", "--headless --frames 1 --log " + Quoted(folder / "run.log"));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_LE(Lines(run.out).size(), 5u) << run.out;
    for (const std::string& line : {std::string("No mainData file was found, quitting player!"),
                                    std::string("   engine intialization failed"),
                                    "corva-arcade: the run ended before its first scene; the full log is in '" +
                                        (folder / "run.log").string() + "'"})
        EXPECT_TRUE(HasLineStartingWith(run.out, line)) << line << "\n" << run.out;
    const std::string log = ReadText(folder / "run.log");
    EXPECT_TRUE(HasLineStartingWith(log, "-> applicationDidFinishLaunching()")) << log;
    EXPECT_TRUE(HasLineStartingWith(log, "No mainData file was found, quitting player!")) << log;
}
} // namespace

namespace
{
// The width and height a PNG file's header gives.
std::pair<int, int> PngSize(const fs::path& png)
{
    const std::string bytes = ReadText(png);
    if (bytes.size() < 24)
        return {0, 0};
    auto word = [&bytes](size_t at) {
        return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
               int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
    };
    return {word(16), word(20)};
}

fs::path FrameFile(const fs::path& folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%05d.png", frame);
    return folder / name;
}
} // namespace

// "orientation N" turns the device as a phone is turned: the frames up to the turn keep the
// starting shape, the frame of the turn and those after it are the turned view's (sides swapped).
TEST_F(CommandLineRun, AScriptedDeviceTurnTurnsTheViewFromItsFrame)
{
    const fs::path folder = Scratch("command-line-turn");
    const std::pair<int, int> first = PngSize(FrameFile(s_Folder / "logged" / "frames", 1));
    ASSERT_GT(first.first, 0);
    // The sample starts in the shape of its screen; the turn goes to the other shape.
    const int turn = first.first > first.second ? 1 : 3;
    std::ofstream(folder / "input.txt") << "# the device turns at frame 6\n6 orientation " << turn << "\n";
    const CommandRun run = RunApp(folder, s_Bundle,
                                  "--headless --frames 10 --png " + Quoted(folder / "frames") + " --input " +
                                      Quoted(folder / "input.txt") + " --log " + Quoted(folder / "run.log"));
    ASSERT_EQ(run.status, 0) << run.out;
    for (int f = 1; f <= 10; ++f)
    {
        const std::pair<int, int> size = PngSize(FrameFile(folder / "frames", f));
        const std::pair<int, int> want = f < 6 ? first : std::make_pair(first.second, first.first);
        EXPECT_EQ(size, want) << "frame " << f;
    }
}

// The controller and turn lines are checked with the rest of the file: a bad one stops the run with
// status 2 and the file and line before anything starts.
TEST_F(CommandLineRun, BadControllerAndTurnLinesStopTheRunNamingTheFileAndLine)
{
    const struct
    {
        const char* line;
        const char* says;
    } cases[] = {
        {"1 controller-button turbo down", ":2: no controller button is named 'turbo'"},
        {"1 controller-axis leftx 2", ":2: the axis value '2' is not a number from -1 to 1"},
        {"1 orientation 9", ":2: the orientation '9' is not 1 to 6"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const fs::path folder = Scratch("command-line-bad-input");
        std::ofstream(folder / "input.txt") << "1 controller-button a down\n" << c.line << "\n";
        const CommandRun run = RunApp(folder, s_Bundle, "--headless --frames 2 --input " + Quoted(folder / "input.txt"));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find((folder / "input.txt").string() + c.says), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(folder / "Library")) << "the application started";
    }
}
