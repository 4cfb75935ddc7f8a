// The application binary with bad options: a one-line error naming the option, status 2, before
// anything starts (no lifecycle line, no runtime).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Platform/System/Tests/CommandRun.h"

namespace
{
// Runs the application with the arguments (paths the test made itself) and answers its output.
std::string RunApp(const std::string& arguments, int& exitStatus)
{
    // The arguments are joined on unquoted, since two of the cases below hold $(...) substitutions
    // that a shell has to expand before the application sees its options.
    const CommandRun run = RunCommand(std::string(CORVA_APP_BINARY) + " " + arguments);
    exitStatus = run.status;
    return run.out;
}
} // namespace

TEST(ApplicationRunTest, BadOptionsStopTheRunBeforeAnythingStarts)
{
    // mkdtemp writes the made name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/corva-app-options-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string folder = made;
    // A plain file where a folder is expected. Given as --png itself it is "not a folder", and a
    // path below it, taken/frames, cannot be made.
    const std::string file = folder + "/taken";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // says is the part of the message that matters for the case and is searched for anywhere in
    // the output, so it may leave out the start or the end of the line.
    struct Case
    {
        std::string arguments;
        std::string says;
    } cases[] = {{"--headless --frames zero", "--frames needs a whole number of 1 or more, got 'zero'"},
                 {"--headless --frames -2", "got '-2'"},
                 {"--headless --frames", "--frames needs a value"},
                 {"--headless --png " + file, "--png folder '" + file + "' is not a folder"},
                 {"--headless --png " + file + "/frames", "cannot be made"},
                 {"--headless --frames 2 --bogus", "unknown option '--bogus'"},
                 {"--headless -batchmode", "unknown option '-batchmode'"},
                 {"--headless --log " + folder + "/a.log --log " + folder + "/b.log", "--log is given more than once"},
                 {"$(printf '\\055\\055fr\\377\\001')", "unknown option '--fr\\xff\\x01'"},
                 {"--frames $(head -c 100000 /dev/zero | tr '\\0' 7)", "--frames needs a whole number of 1 or more"}};
    for (const Case& c : cases)
    {
        int status = -1;
        const std::string out = RunApp(c.arguments, status);
        EXPECT_EQ(status, 2) << c.arguments << "\n" << out;
        // This also rules out an empty output, which the one-line check after it would let
        // through: with size() 0, size() - 1 wraps round to npos, which is what find answers too.
        EXPECT_NE(out.find(c.says), std::string::npos) << c.arguments << "\n" << out;
        // One line, which says where to look.
        EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
        EXPECT_NE(out.find("; see corva-arcade --help\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("-> applicationDidFinishLaunching()"), std::string::npos) << out;
        EXPECT_EQ(out.find("Mono path"), std::string::npos) << out;
    }
    // The file goes before the folder, as remove takes a folder away only when it is empty.
    std::remove(file.c_str());
    std::remove(folder.c_str());
}

TEST(ApplicationRunTest, ABadInputFileStopsTheRunWithStatus2NamingTheFileAndLine)
{
    char pattern[] = "/tmp/corva-app-input-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string folder = made;
    const std::string file = folder + "/input.txt";
    const std::string log = folder + "/run.log";
    // The messages start with the path of the input file, known only at run time, so says is a
    // std::string built here while the content stays a literal.
    const struct
    {
        const char* content;
        std::string says;
    } cases[] = {
        {"1 mouse-move 1 2\n2 dance\n", file + ":2: unknown kind 'dance'"},
        {"3 wheel 1\n2 wheel 1\n", file + ":2: frame 2 comes after frame 3"},
        {"1 mouse-down 1 inf\n", file + ":1: the position '1 inf' is not two finite numbers"},
        {"1 key-up\n", file + ":1: key-up takes 1 argument, got 0"},
    };
    for (const auto& c : cases)
    {
        // Opening with "w" empties the file, so each case is read alone, with its line numbers
        // starting from 1.
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.content, f);
        std::fclose(f);
        int status = -1;
        // The other options are good ones, which leaves the input file as the only reason to stop.
        const std::string out = RunApp("--headless --frames 3 --log " + log + " --input " + file, status);
        EXPECT_EQ(status, 2) << c.content << "\n" << out;
        // One line on the terminal, and the log file never made: the check comes before anything starts.
        EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
        // rfind with position 0 can match only at the very start, so this asks whether the line
        // begins with the program's name.
        EXPECT_EQ(out.rfind("corva-arcade: ", 0), 0u) << out;
        // access answers 0 when the path exists. The log path is the same for each case, so a log
        // made by one run would also show in the runs after it.
        EXPECT_NE(access(log.c_str(), F_OK), 0) << c.content;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.content << "\n" << out;
        EXPECT_EQ(out.find("-> applicationDidFinishLaunching()"), std::string::npos) << out;
        EXPECT_EQ(out.find("Mono path"), std::string::npos) << out;
    }
    int status = -1;
    // none.txt is never written. With no line to name, the message has the path alone, without a
    // line number.
    const std::string out = RunApp("--headless --log " + log + " --input " + folder + "/none.txt", status);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find(folder + "/none.txt: the input file cannot be read"), std::string::npos) << out;
    std::remove(file.c_str());
    std::remove(folder.c_str());
}
