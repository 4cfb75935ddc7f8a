// The application's options: what each gives, and bad command lines refused with the option and what
// was wrong named, before anything starts. The table is the one --help and the README print; which
// log lines the terminal shows beside a log file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/ApplicationLog.h"
#include "Classes/ApplicationOptions.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// Runs the parser as main would. The words are taken by value because the parser wants writable
// character pointers, and they live until it returns.
bool Parse(std::vector<std::string> words, ApplicationOptions& options, std::string& error)
{
    // Stands in for the program's name, which the parser finds at index 0. An empty list of words
    // is thus a command line of one entry.
    words.insert(words.begin(), "corva-app");
    // The pointers lead into the strings, so the words must not be changed once they are
    // collected. No null pointer closes the list, unlike the one main gets, so the parser has to
    // go by the count.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    return ParseApplicationOptions(int(argv.size()), argv.data(), options, error);
}

// Makes a new folder and gives its path, or an empty string when that fails, which callers must
// check before they build paths on it. mkdtemp writes the name over the X characters, so the
// pattern has to be an array and not a pointer to a literal.
std::string TempFolder()
{
    char pattern[] = "/tmp/corva-options-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "";
}
} // namespace

TEST(ApplicationOptionsTest, HeadlessFramesAndAPngFolderThatIsMadeWhenMissing)
{
    const std::string root = TempFolder();
    ASSERT_FALSE(root.empty());
    // Only named here, not made: that it exists after the parse is the parser's doing.
    const std::string folder = root + "/frames";
    ApplicationOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--frames", "12", "--png", folder}, options, error)) << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.pngFolder, folder);
    struct stat info{};
    EXPECT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    ApplicationOptions plain;
    ASSERT_TRUE(Parse({}, plain, error));
    EXPECT_FALSE(plain.headless) << "windowed by default";
    EXPECT_EQ(plain.frames, 0);
    EXPECT_TRUE(plain.pngFolder.empty());
    EXPECT_TRUE(plain.logFile.empty());
    EXPECT_FALSE(plain.verbose);
    EXPECT_FALSE(plain.help);
    EXPECT_FALSE(plain.version);
    rmdir(folder.c_str());

    // The whole path is made: here three folders of which none is there yet, given relative to the
    // working folder and with a doubled and a trailing slash.
    const std::string deep = root + "/a/b//c/";
    ASSERT_TRUE(Parse({"--png", deep}, options, error)) << error;
    // Checks every level, since a parser that made only the last folder would have failed, and one
    // that stopped early would leave the deeper ones out.
    for (const std::string& made : {root + "/a", root + "/a/b", root + "/a/b/c"})
    {
        EXPECT_EQ(stat(made.c_str(), &info), 0) << made;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
    }
    // The working folder belongs to the whole process. The result is kept in a variable and the
    // old folder restored before anything is checked, so the later paths and tests are not
    // affected by a failure.
    const std::string before = std::filesystem::current_path().string();
    std::filesystem::current_path(root);
    const bool relative = Parse({"--png", "x/y"}, options, error);
    std::filesystem::current_path(before);
    EXPECT_TRUE(relative) << error;
    EXPECT_EQ(stat((root + "/x/y").c_str(), &info), 0);
    std::filesystem::remove_all(root);
}

// Good command lines, each with what it sets: both spellings of a value, the log's two places, and
// "--" ending the options (what follows is the engine's, unchecked).
TEST(ApplicationOptionsTest, GoodCommandLinesSetWhatTheyName)
{
    // One command line and the values expected after it; a field the line does not name is
    // expected at its default. After "=" anything counts as the value, so "--log=--verbose" names
    // a log file and leaves verbose off. As a separate word "--weird name.log" is still a value,
    // being no option, whereas "--log --verbose" is refused in the table of bad lines.
    struct Row
    {
        std::vector<std::string> words;
        int frames;
        double frameTime;
        std::string logFile;
        bool verbose;
        bool headless;
    } rows[] = {
        {{"--frames", "30"}, 30, 0.0, "", false, false},
        {{"--frames=30"}, 30, 0.0, "", false, false},
        {{"--frames", "2147483647"}, 2147483647, 0.0, "", false, false},
        {{"--frame-time=0.5", "--headless"}, 0, 0.5, "", false, true},
        {{"--log", "run.log", "--frames", "1"}, 1, 0.0, "run.log", false, false},
        {{"--log=-dash.log"}, 0, 0.0, "-dash.log", false, false},
        {{"--log=--verbose"}, 0, 0.0, "--verbose", false, false},
        {{"--log", "--weird name.log"}, 0, 0.0, "--weird name.log", false, false},
        {{"--verbose"}, 0, 0.0, "", true, false},
        {{"--headless", "--headless"}, 0, 0.0, "", false, true},
        {{"--frames", "3", "--", "--bogus", "-batchmode", "--frames", "x", ""}, 3, 0.0, "", false, false},
        {{"--"}, 0, 0.0, "", false, false},
    };
    for (const Row& row : rows)
    {
        // The words in brackets label a failure, so that an empty word shows as [] instead of
        // vanishing.
        std::string line;
        for (const std::string& word : row.words)
            line += "[" + word + "] ";
        ApplicationOptions options;
        std::string error;
        ASSERT_TRUE(Parse(row.words, options, error)) << line << ": " << error;
        EXPECT_EQ(options.frames, row.frames) << line;
        EXPECT_EQ(options.frameTime, row.frameTime) << line;
        EXPECT_EQ(options.logFile, row.logFile) << line;
        EXPECT_EQ(options.verbose, row.verbose) << line;
        EXPECT_EQ(options.headless, row.headless) << line;
        EXPECT_FALSE(options.help) << line;
    }
    ApplicationOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--scene", "Terrain", "--headless"}, options, error)) << error;
    EXPECT_EQ(options.scene, "Terrain");
    // The same object is parsed into again, and the scene of the line before is gone: a good parse
    // starts from the defaults and does not add to what the object held.
    ASSERT_TRUE(Parse({"--headless"}, options, error)) << error;
    EXPECT_EQ(options.scene, "") << "without --scene the run starts in the first scene";
    EXPECT_FALSE(options.unpaced) << "without --unpaced the frames keep the refresh's pace";
    // Both orders are tried because the demand of --unpaced for --frame-time can only be judged
    // once the whole line is read.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--frame-time", "0.02", "--unpaced"},
                                                  std::vector<std::string>{"--unpaced", "--frame-time=0.02"}})
    {
        ASSERT_TRUE(Parse(words, options, error)) << words[0] << ": " << error;
        EXPECT_TRUE(options.unpaced) << words[0];
        EXPECT_EQ(options.frameTime, 0.02) << words[0];
    }
}

// Each bad command line: the one message that names the option (or the word) and what was wrong.
TEST(ApplicationOptionsTest, BadCommandLinesAreRefusedWithTheOptionAndTheFaultNamed)
{
    // Long enough to need cutting in a message. The cut counts the whole quoted word: a value
    // keeps 80 letters, while an option keeps its two dashes and 78 letters.
    const std::string huge(5000, 'y');
    // Messages are compared whole, so a change of wording has to be made here too. The literal
    // with \xff is split in two because a hex escape swallows every hex digit after it, and the
    // "a" of "ames" is one.
    struct Row
    {
        std::vector<std::string> words;
        std::string message;
    } rows[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--frames", "2", "--bogus"}, "unknown option '--bogus'"},
        {{"--fram", "30"}, "unknown option '--fram'"},
        {{"--Frames", "30"}, "unknown option '--Frames'"},
        {{"--bogus=1"}, "unknown option '--bogus=1'"},
        {{"-batchmode"}, "unknown option '-batchmode' (the engine's arguments go after --)"},
        {{"-"}, "unknown option '-' (the engine's arguments go after --)"},
        {{"bundle"}, "unexpected argument 'bundle' (options start with --)"},
        {{""}, "unexpected argument '' (options start with --)"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--png", "--"}, "--png needs a value"},
        {{"--log", "--verbose"}, "--log needs a value"},
        {{"--frame-time"}, "--frame-time needs a value"},
        {{"--frames", "x"}, "--frames needs a whole number of 1 or more, got 'x'"},
        {{"--frames="}, "--frames needs a whole number of 1 or more, got ''"},
        {{"--frames", "3", "--frames", "4"}, "--frames is given more than once"},
        {{"--frames=3", "--frames=3"}, "--frames is given more than once"},
        {{"--png", "a", "--png", "b"}, "--png is given more than once"},
        {{"--frame-time", "1", "--frame-time", "2"}, "--frame-time is given more than once"},
        {{"--log", "a", "--log", "b"}, "--log is given more than once"},
        {{"--log", ""}, "--log needs a file name"},
        // A scene is named, never reached by a path.
        {{"--scene", "../level0"}, "--scene needs a scene's name (no path), got '../level0'"},
        {{"--scene", "Scenes/Terrain"}, "--scene needs a scene's name (no path), got 'Scenes/Terrain'"},
        {{"--scene="}, "--scene needs a scene's name (no path), got ''"},
        {{"--scene", "A", "--scene", "B"}, "--scene is given more than once"},
        {{"--png="}, "--png needs a folder"},
        {{"--headless=yes"}, "--headless takes no value, got 'yes'"},
        {{"--verbose", "--log", "x.log"}, "--log and --verbose both say where the log goes; give one of them"},
        // Only a fixed clock can run ahead of the refresh: on the real one the game would run fast.
        {{"--unpaced", "--headless"}, "--unpaced needs --frame-time (on the real clock the 60 Hz refresh paces the game)"},
        {{"--unpaced=no", "--frame-time", "1"}, "--unpaced takes no value, got 'no'"},
        // Outside bytes are quoted printable and short: invalid UTF-8 and control characters as
        // \xNN, valid UTF-8 as it is, anything past 80 characters cut.
        {{"--fr\xff" "ames"}, "unknown option '--fr\\xffames'"},
        {{"--frames", "\x1b[2J"}, "--frames needs a whole number of 1 or more, got '\\x1b[2J'"},
        {{"--frames", "f\xc3\xbcnf"}, "--frames needs a whole number of 1 or more, got 'f\xc3\xbcnf'"},
        {{"--frames", "\xc3"}, "--frames needs a whole number of 1 or more, got '\\xc3'"},
        {{"--frames", huge}, "--frames needs a whole number of 1 or more, got '" + std::string(80, 'y') + "...'"},
        {{"--" + huge}, "unknown option '--" + std::string(78, 'y') + "...'"},
    };
    for (const Row& row : rows)
    {
        std::string line;
        // Cut to 40 characters so that the rows with 5000 letters do not flood a failure's output.
        for (const std::string& word : row.words)
            line += "[" + word.substr(0, 40) + "] ";
        ApplicationOptions options;
        // Neither the default nor a number used in the rows, so any write shows. It matters most
        // where a good value comes before the fault, as in "--frames 3 --frames 4": the parser may
        // hand over its values only when the whole line has passed.
        options.frames = 77;
        std::string error;
        EXPECT_FALSE(Parse(row.words, options, error)) << line;
        EXPECT_EQ(error, row.message) << line;
        EXPECT_EQ(options.frames, 77) << line << ": nothing taken from a refused line";
    }
}

// Help and version end the run at once, so they win over anything wrong beside them, but not after
// "--", where the words are the engine's.
TEST(ApplicationOptionsTest, HelpAndVersionWinOverTheRestOfTheLine)
{
    // The lines hold faults that are refused when they stand alone, such as "--frames 0", and the
    // fault comes before the word that ends the run in some rows and after it in others.
    struct Row
    {
        std::vector<std::string> words;
        bool help;
        bool version;
    } rows[] = {
        {{"--help"}, true, false},
        {{"-h"}, true, false},
        {{"--bogus", "--help"}, true, false},
        {{"--frames", "x", "-h"}, true, false},
        {{"--version"}, false, true},
        {{"--version", "--frames", "0"}, false, true},
    };
    for (const Row& row : rows)
    {
        ApplicationOptions options;
        std::string error;
        ASSERT_TRUE(Parse(row.words, options, error)) << row.words.front() << ": " << error;
        EXPECT_EQ(options.help, row.help) << row.words.front();
        EXPECT_EQ(options.version, row.version) << row.words.front();
    }
    ApplicationOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--", "--help"}, options, error)) << error;
    EXPECT_FALSE(options.help);
    // The "--" hides the help behind it but not the fault in front of it, so this line is refused
    // like any other.
    EXPECT_FALSE(Parse({"--bogus", "--", "--help"}, options, error));
    EXPECT_EQ(error, "unknown option '--bogus'");
}

TEST(ApplicationOptionsTest, BadFrameCountsAreRefusedWithTheValueNamed)
{
    // Besides words that are no number, these are the near misses: zero, signs in front, a
    // fraction, letters after the digits, and a value above 2147483647, the largest count
    // accepted.
    const char* bad[] = {"0", "-3", "abc", "12x", "", "99999999999", "1.5", "+4"};
    for (const char* value : bad)
    {
        ApplicationOptions options;
        options.frames = 77;
        std::string error;
        EXPECT_FALSE(Parse({"--frames", value}, options, error)) << value;
        EXPECT_NE(error.find("--frames"), std::string::npos) << error;
        // The quotes are part of the search, so the empty value has to appear as '' and 12x must
        // not be shortened to 12.
        EXPECT_NE(error.find(std::string("'") + value + "'"), std::string::npos) << error;
        EXPECT_EQ(options.frames, 77) << "nothing taken from a refused line";
    }
}

TEST(ApplicationOptionsTest, AFrameTimeIsAStepInSecondsAboveZero)
{
    // 3600 is in the list because the upper limit itself is allowed; 3600.5 among the bad values
    // lies just past it.
    const struct
    {
        const char* value;
        double seconds;
    } good[] = {{"0.02", 0.02}, {"1", 1.0}, {"1e-3", 0.001}, {"3600", 3600.0}};
    for (const auto& row : good)
    {
        ApplicationOptions options;
        std::string error;
        ASSERT_TRUE(Parse({"--frame-time", row.value}, options, error)) << row.value << ": " << error;
        // Compared exactly, not within a tolerance: the parser has to arrive at the same double as
        // the compiler does for the literal.
        EXPECT_EQ(options.frameTime, row.seconds) << row.value;
    }
    ApplicationOptions plain;
    std::string error;
    ASSERT_TRUE(Parse({"--headless"}, plain, error));
    EXPECT_EQ(plain.frameTime, 0.0) << "the real clock unless asked";

    // Several of these would pass a plain strtod: it skips the leading space, takes the plus sign,
    // reads "nan" and "inf", and turns 1e999 into infinity. A nan is also false in every
    // comparison, so a check that only looks for values too small or too large would let it
    // through.
    const char* bad[] = {"0", "-0.02", "abc", "0.02s", "", "nan", "inf", "1e999", "3600.5", "+1", " 1"};
    for (const char* value : bad)
    {
        ApplicationOptions options;
        // A valid step that is not the default, so that both a write and a reset to 0 would show.
        options.frameTime = 5.0;
        EXPECT_FALSE(Parse({"--frame-time", value}, options, error)) << value;
        EXPECT_NE(error.find(std::string("--frame-time needs seconds above 0 and at most 3600, got '") + value + "'"),
                  std::string::npos)
            << error;
        EXPECT_EQ(options.frameTime, 5.0) << "nothing taken from a refused line";
    }
}

TEST(ApplicationOptionsTest, APngFolderThatCannotBeWrittenIsRefused)
{
    const std::string root = TempFolder();
    ASSERT_FALSE(root.empty());
    // A plain file in the place of a folder makes the parser's folder creation fail for any user,
    // root included.
    const std::string file = root + "/plain-file";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Mode 0555 lets everyone list and enter the folder but gives nobody the right to write.
    const std::string readOnly = root + "/read-only";
    ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
    // The message depends on where the creation stopped. For "below" the folder asked for is
    // itself the one that fails, so it is named once; for "below/deeper" the failure comes one
    // level earlier, and that level is named as well.
    struct Case
    {
        std::string folder;
        std::string says;
    } cases[] = {{file, "is not a folder"},
                 {file + "/below", "cannot be made: Not a directory"},
                 {file + "/below/deeper", "cannot be made (at '" + file + "/below'): Not a directory"}};
    for (const Case& c : cases)
    {
        ApplicationOptions options;
        std::string error;
        EXPECT_FALSE(Parse({"--png", c.folder}, options, error)) << c.folder;
        EXPECT_NE(error.find("'" + c.folder + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Root may write anywhere; the check is only meaningful for other users.
    if (geteuid() != 0)
    {
        ApplicationOptions options;
        std::string error;
        // The folder exists already, so nothing has to be made and only the check for writing can
        // refuse it.
        EXPECT_FALSE(Parse({"--png", readOnly}, options, error));
        EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    }
    ApplicationOptions options;
    std::string error;
    EXPECT_FALSE(Parse({"--png", ""}, options, error));
    EXPECT_EQ(error, "--png needs a folder");
    // rmdir removes only empty folders, so the root goes last. Its contents are the plain file and
    // the read-only folder.
    unlink(file.c_str());
    rmdir(readOnly.c_str());
    rmdir(root.c_str());
}

TEST(ApplicationOptionsTest, AnInputFileIsTakenAsGivenAndNeedsAName)
{
    ApplicationOptions options;
    std::string error;
    // The test makes no such file, so the parse must not depend on finding one.
    ASSERT_TRUE(Parse({"--headless", "--input", "/tmp/session.txt"}, options, error)) << error;
    EXPECT_EQ(options.inputFile, "/tmp/session.txt");
    // Shared by all the refused lines below, so the final look at its input file covers them
    // together.
    ApplicationOptions plain;
    EXPECT_FALSE(Parse({"--input"}, plain, error));
    EXPECT_EQ(error, "--input needs a value");
    // An empty word is a value, though a useless one, so it gets a different message from a value
    // that is absent.
    EXPECT_FALSE(Parse({"--input", ""}, plain, error));
    EXPECT_EQ(error, "--input needs a file");
    EXPECT_TRUE(plain.inputFile.empty());
    // A row of the table like the others: its value after "=", a forgotten value, given twice.
    ApplicationOptions joined;
    ASSERT_TRUE(Parse({"--input=/tmp/session.txt", "--headless"}, joined, error)) << error;
    EXPECT_EQ(joined.inputFile, "/tmp/session.txt");
    EXPECT_TRUE(joined.headless);
    EXPECT_FALSE(Parse({"--input", "--headless"}, plain, error));
    EXPECT_EQ(error, "--input needs a value");
    EXPECT_FALSE(Parse({"--input", "a.txt", "--input", "b.txt"}, plain, error));
    EXPECT_EQ(error, "--input is given more than once");
    // Holds even after "--input a.txt --input b.txt", where the first file was good by itself.
    EXPECT_TRUE(plain.inputFile.empty());
}

// Every option of the table has a name of its own and a help line, and the help prints each with
// its argument; every environment variable and exit status of the tables is in the help too.
TEST(ApplicationOptionsTest, TheHelpComesFromTheTables)
{
    const std::string help = ApplicationHelpText();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test of the first words.
    EXPECT_EQ(help.rfind("usage: corva-arcade ", 0), 0u) << help;
    // Names and aliases go into one set, so an alias that equals another option's name is caught
    // as well as a name used twice.
    std::set<std::string> names;
    for (const ApplicationOptionRow& row : ApplicationOptionTable())
    {
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice in the table";
        if (row.alias)
        {
            EXPECT_TRUE(names.insert(row.alias).second) << row.alias << " twice in the table";
        }
        // Stops the test on a null, since the next line builds a string from the pointer.
        ASSERT_NE(row.meaning, nullptr);
        EXPECT_NE(std::string(row.meaning), "") << row.name;
        EXPECT_NE(row.apply, nullptr) << row.name;
        // The option as the help shows it, followed by a space and its argument if it takes one.
        const std::string label = std::string(row.name) + (row.argument ? std::string(" ") + row.argument : "");
        // The two spaces after the label require a gap before the meaning, so the longest label
        // may not run into its text.
        EXPECT_NE(help.find(label + "  "), std::string::npos) << label << "\n" << help;
        EXPECT_NE(help.find(std::string("  ") + row.meaning + "\n"), std::string::npos) << row.meaning;
    }
    for (const ApplicationHelpRow& row : ApplicationEnvironmentTable())
        EXPECT_NE(help.find(std::string("  ") + row.name + " "), std::string::npos) << row.name;
    // Stricter than for the variables: name, exactly two spaces, the meaning and the end of the
    // line have to follow one another.
    for (const ApplicationHelpRow& row : ApplicationExitStatusTable())
        EXPECT_NE(help.find(std::string("  ") + row.name + "  " + row.meaning + "\n"), std::string::npos) << row.name;
    // The help's lines fit a terminal.
    size_t start = 0;
    while (start < help.size())
    {
        const size_t end = help.find('\n', start);
        // Has to end the test and not merely note the failure: with no line feed found, end + 1
        // wraps round to 0 and the loop would start again without end.
        ASSERT_NE(end, std::string::npos) << "the help ends with a line feed";
        EXPECT_LE(end - start, 110u) << help.substr(start, end - start);
        start = end + 1;
    }
}

// The README's copy of the help is the help the table gives, whole.
TEST(ApplicationOptionsTest, TheReadmeListsTheOptionsOfTheTable)
{
    const char* source = std::getenv("CORVA_SOURCE_DIR");
    ASSERT_TRUE(source && *source) << "CORVA_SOURCE_DIR names the source tree in the tests' environment";
    std::ifstream in(std::string(source) + "/README.md");
    ASSERT_TRUE(in) << source;
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function instead of a string.
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fences are part of the search, so a line left over at either end of the README's block
    // fails as much as a changed one.
    EXPECT_NE(readme.find("```text\n" + ApplicationHelpText() + "```\n"), std::string::npos)
        << "README.md's help block differs from corva-arcade --help, which now reads:\n"
        << ApplicationHelpText();
}

// Every environment variable the application's own code reads is in the help's list.
TEST(ApplicationOptionsTest, TheHelpNamesEveryEnvironmentVariableTheCodeReads)
{
    namespace fs = std::filesystem;
    const char* source = std::getenv("CORVA_SOURCE_DIR");
    ASSERT_TRUE(source && *source);
    std::set<std::string> listed;
    for (const ApplicationHelpRow& row : ApplicationEnvironmentTable())
        listed.insert(row.name);
    // The second group is the variable's name. Only names written as literals in the call are
    // found, not those passed in a variable, and a longer function name that ends in one of the
    // three matches too. The backslash before the closing quote keeps the bracket and quote from
    // ending the raw string there.
    const std::regex read(R"((getenv|Environment|XdgFolder)\("([A-Z_][A-Z0-9_]*)\")");
    std::set<std::string> found;
    for (const char* folder : {"Classes", "Platform", "Runtime", "Assets"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(source) / folder))
        {
            const std::string path = entry.path().string();
            const std::string extension = entry.path().extension().string();
            // Tests, benchmarks and fuzzers are left out, as their variables are no concern of the
            // help's reader. This file, for one, reads CORVA_SOURCE_DIR.
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
                path.find("/Tests/") != std::string::npos || path.find("/Benchmarks/") != std::string::npos ||
                path.find("/Fuzz/") != std::string::npos)
                continue;
            std::ifstream in(path);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The iterator refers to both the text and the expression, so each has to be a named
            // object that outlives the loop.
            for (std::sregex_iterator it(text.begin(), text.end(), read), end; it != end; ++it)
            {
                found.insert((*it)[2].str());
                EXPECT_EQ(listed.count((*it)[2].str()), 1u) << path << " reads " << (*it)[2].str();
            }
        }
    // The scan itself finds what it looks for.
    EXPECT_EQ(found.count("CORVA_LIBRARY_DIR"), 1u);
    EXPECT_EQ(found.count("MONO_THREADS_SUSPEND"), 1u);
}

// Beside a log file the terminal shows the engine's warnings, errors, asserts and script exceptions
// (a script exception has the console kind of a plain log line) and plain console output of the
// error kind; nothing else.
TEST(ApplicationLogTest, TheTerminalShowsProblemsOnly)
{
    // Both numbers are needed. With a log type set, the type alone decides: an exception shows
    // with kind 0 as with kind 3, and a plain log line stays hidden even with kind 3. With
    // kLogTypeNone the kind decides, and only the error kind shows.
    struct Row
    {
        int logType;
        int kind;
        bool shown;
    } rows[] = {
        {kLogTypeError, 0, true},          {kLogTypeAssert, 1, true},
        {kLogTypeWarning, 2, true},        {kLogTypeException, 3, true},
        {kLogTypeException, 0, true},      {kLogTypeLog, 3, false},
        {kLogTypeLog, 0, false},           {kLogTypeNone, kConsoleKindPrintf, false},
        {kLogTypeNone, kConsoleKindError, true}, {kLogTypeNone, kConsoleKindDetail, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ApplicationLog::ShowsOnTerminal(row.logType, row.kind), row.shown)
            << "log type " << row.logType << ", kind " << row.kind;
}

namespace
{
// Global because the observer is a plain function pointer, which cannot carry a list of its own.
std::vector<std::string> g_Entries;
void KeepEntry(int, int, const char* text)
{
    // Stores a copy, so the entry can be read after the writer has returned.
    g_Entries.emplace_back(text);
}
} // namespace

// On the terminal each engine message is short: the entry as the engine writes it (captured from its
// console writer, in both of its shapes) less the file-and-line trailer the log file keeps; a
// warning is one line even when a stack trace follows it; plain console output is left as it is.
TEST(ApplicationLogTest, TheTerminalShowsEachWarningInOneLineWithoutTheLogsTrailer)
{
    // The arguments for one engine message and what the terminal should show of it. A warning ends
    // at its first line feed, so "two\nlines" becomes "two", while an error keeps its stack trace.
    // A file-and-line text in the middle of a message stays, since only the one at the end is the
    // trailer.
    struct Row
    {
        const char* message;
        const char* secondDetail; // null: none, the entry in one line
        int errorCode;
        int modeFlags;
        int logType;
        std::string shown;
    } rows[] = {
        {"Feed: the fetch failed", "", 0, kLogModeScriptWarning, kLogTypeWarning, "Feed: the fetch failed\n"},
        {"Feed: no feed text to apply", nullptr, 0, kLogModeWarning, kLogTypeWarning, "Feed: no feed text to apply\n"},
        {"careful", "at Room.Start ()\nat Room.Awake ()", 0, kLogModeScriptWarning, kLogTypeWarning, "careful\n"},
        {"two\nlines", nullptr, 0, kLogModeWarning, kLogTypeWarning, "two\n"},
        {"coded", nullptr, 7, kLogModeWarning, kLogTypeWarning, "coded\n"},
        {"it broke", "at Room.Start ()", 0, kLogModeScriptError, kLogTypeError, "it broke\nat Room.Start ()\n"},
        {"failed", nullptr, -3, kLogModeError, kLogTypeError, "failed\n"},
        {"names (Filename: x Line: 1) inside", nullptr, 0, kLogModeWarning, kLogTypeWarning,
         "names (Filename: x Line: 1) inside\n"},
    };
    for (const Row& row : rows)
    {
        g_Entries.clear();
        SetConsoleLineObserver(&KeepEntry);
        // Prints nothing and reports 0 characters, which keeps the test's own output free of the
        // messages.
        SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
        WriteLogMessage(row.message, "", row.secondDetail, row.errorCode, "CorvaEngineDebug", 49, row.modeFlags, 0, 0);
        // Both are taken out before the first check, because a failed ASSERT leaves the function
        // at once and would leave them installed for later tests.
        SetConsoleOutputHook(nullptr);
        SetConsoleLineObserver(nullptr);
        ASSERT_EQ(g_Entries.size(), 1u) << row.message;
        // Makes sure the trailer is there to be removed, with the name and the 49 passed above;
        // otherwise the next check would prove nothing.
        EXPECT_NE(g_Entries[0].find("Filename: CorvaEngineDebug Line: 49)"), std::string::npos) << g_Entries[0];
        EXPECT_EQ(ApplicationLog::TerminalForm(row.logType, g_Entries[0]), row.shown) << g_Entries[0];
    }
    // With no log type the text is plain console output, so even an ending that looks like a
    // trailer stays.
    EXPECT_EQ(ApplicationLog::TerminalForm(kLogTypeNone, "plain (Filename: x Line: 2)\n"), "plain (Filename: x Line: 2)\n");
    // Blank text in front of the trailer leaves an empty string, not a lone line feed that would
    // show as an empty line.
    EXPECT_EQ(ApplicationLog::TerminalForm(kLogTypeWarning, " \n(Filename:  Line: 3)\n\n"), "") << "nothing to show";
}
