// CommitSuicide ends the process for modes 0 and 2: each mode runs in a child copy of this binary
// (the Mono variables inherited, so an abort cannot turn into exit status 0), whose status and
// console output are read here. The parents run only in their own CTest entry.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

extern char** environ;

namespace
{
using namespace BindingsTesting;

// Acts as the child's whole program: RunChild starts this binary with a filter for this test and
// the mode in the environment. In an ordinary run the variable is missing and the test skips.
TEST(CommitSuicideChild, Run)
{
    const char* mode = std::getenv("CORVA_COMMIT_SUICIDE_MODE");
    if (!mode)
        GTEST_SKIP() << "runs only as the child of CommitSuicide tests";
    int value = std::atoi(mode);
    // The console goes to standard output here, where the parent reads it.
    SetConsoleOutputHook(nullptr);
    Call("ApplicationProbe", "Suicide", {&value});
    // Still here: the mode did not end the process.
    std::fputs("CommitSuicide returned\n", stdout);
    // _Exit does not flush stdio buffers, so without this the line could be missing from the
    // parent's file.
    std::fflush(stdout);
    // Leaves at once with status 0, before the test framework can report, so that 0 means just
    // that the call returned.
    std::_Exit(0);
}

// The status is the raw value from waitpid, to be read with the WIFEXITED macros, or -1 when no
// child was started.
struct ChildResult
{
    int status;
    std::string output;
};

ChildResult RunChild(int mode)
{
    const std::string outputPath = std::string(std::getenv("CORVA_TEST_SCRATCH") ? std::getenv("CORVA_TEST_SCRATCH") : "/tmp") +
                                   "/suicide-" + std::to_string(mode) + ".txt";
    // readlink writes no terminator and returns the length, to which the string is then cut. On
    // failure the path becomes empty, and the spawn fails.
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    self.resize(length > 0 ? (size_t)length : 0);
    const std::string modeVariable = "CORVA_COMMIT_SUICIDE_MODE=" + std::to_string(mode);
    const std::string filter = "--gtest_filter=CommitSuicideChild.Run";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    environment.push_back(modeVariable);
    // These pointers refer into the strings of environment, so they are collected after its last
    // push_back; a later one could move the strings.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {self.data(), const_cast<char*>(filter.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in order: standard output is first sent to the truncated file, then standard
    // error is made a copy of it.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ChildResult result{-1, std::string()};
    if (spawned != 0)
        return result;
    // The file is read after the child has ended, when its output is complete.
    waitpid(pid, &result.status, 0);
    std::ifstream in(outputPath);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

bool RunsHere()
{
    return std::getenv("CORVA_RUN_COMMIT_SUICIDE") != nullptr;
}

TEST(CommitSuicide, ModeZeroPrintsItsLineAndEndsWithANonZeroStatus)
{
    if (!RunsHere())
        GTEST_SKIP() << "runs in the EngineClassBindingsSuicideTests entry";
    const ChildResult child = RunChild(0);
    // WIFEXITED is false for -1, so without this check the next one would pass although no child
    // had run.
    ASSERT_NE(child.status, -1);
    EXPECT_FALSE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.output;
    EXPECT_NE(child.output.find("Committing suicide -- Intentionally Dereferencing NULL pointer\n"), std::string::npos)
        << child.output;
    // The marker line is printed right after the call, so its absence shows that the call did not
    // return.
    EXPECT_EQ(child.output.find("CommitSuicide returned"), std::string::npos);
}

TEST(CommitSuicide, ModeTwoEndsWithANonZeroStatusAndModeThreeReturns)
{
    if (!RunsHere())
        GTEST_SKIP() << "runs in the EngineClassBindingsSuicideTests entry";
    const ChildResult two = RunChild(2);
    ASSERT_NE(two.status, -1);
    EXPECT_FALSE(WIFEXITED(two.status) && WEXITSTATUS(two.status) == 0) << two.output;
    EXPECT_EQ(two.output.find("CommitSuicide returned"), std::string::npos);
    // Mode 3 is the counter-example: it proves that a call that returns is seen as status 0 with
    // the marker line.
    const ChildResult three = RunChild(3);
    EXPECT_TRUE(WIFEXITED(three.status) && WEXITSTATUS(three.status) == 0) << three.output;
    EXPECT_NE(three.output.find("CommitSuicide returned"), std::string::npos);
}
} // namespace
