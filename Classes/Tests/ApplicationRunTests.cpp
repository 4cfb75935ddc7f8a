// The application binary with bad options: a clear error and a non-zero exit before anything starts
// (no lifecycle line, no runtime).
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
    const CommandRun run = RunCommand(std::string(CORVA_APP_BINARY) + " " + arguments);
    exitStatus = run.status;
    return run.out;
}
} // namespace

TEST(ApplicationRunTest, BadOptionsStopTheRunBeforeAnythingStarts)
{
    char pattern[] = "/tmp/corva-app-options-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string folder = made;
    const std::string file = folder + "/taken";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    struct Case
    {
        std::string arguments;
        std::string says;
    } cases[] = {{"--headless --frames zero", "--frames needs a whole number of 1 or more, got 'zero'"},
                 {"--headless --frames -2", "got '-2'"},
                 {"--headless --frames", "--frames needs a value"},
                 {"--headless --png " + file, "--png folder '" + file + "' is not a folder"},
                 {"--headless --png " + file + "/frames", "cannot be made"}};
    for (const Case& c : cases)
    {
        int status = -1;
        const std::string out = RunApp(c.arguments, status);
        EXPECT_NE(status, 0) << c.arguments << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.arguments << "\n" << out;
        EXPECT_EQ(out.find("-> applicationDidFinishLaunching()"), std::string::npos) << out;
        EXPECT_EQ(out.find("Mono path"), std::string::npos) << out;
    }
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
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.content, f);
        std::fclose(f);
        int status = -1;
        const std::string out = RunApp("--headless --frames 3 --input " + file, status);
        EXPECT_EQ(status, 2) << c.content << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.content << "\n" << out;
        EXPECT_EQ(out.find("-> applicationDidFinishLaunching()"), std::string::npos) << out;
        EXPECT_EQ(out.find("Mono path"), std::string::npos) << out;
    }
    int status = -1;
    const std::string out = RunApp("--headless --input " + folder + "/none.txt", status);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find(folder + "/none.txt: the input file cannot be read"), std::string::npos) << out;
    std::remove(file.c_str());
    std::remove(folder.c_str());
}
