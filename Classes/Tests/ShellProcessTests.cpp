// The application binary in child processes: the start-up failure line and status, the
// registration line (in the log file, or on standard error with --verbose), and a closed
// standard-output pipe not ending the process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct ChildResult
{
    // The raw value from waitpid, to be taken apart with WIFEXITED and its companions. It stays -1
    // if waitpid fills in nothing.
    int status = -1;
    std::string out;
    std::string err;
    // The run's log file (--log in its folder); empty with --verbose.
    std::string log;
};

// Reads to the end of the input. On a pipe that comes when the last writing end is closed, so the
// caller has to close its own copy first or this waits for ever. An error ends the loop too and
// returns what was gathered.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(got));
    return text;
}

void WriteFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // A failed ASSERT leaves this function alone; the calling test is marked as failed but goes on
    // without the file.
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// A bundle folder holding the configuration record given (none when null).
std::string ScratchFolder(const char* name, const char* record = "{}")
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    std::string folder = std::string(scratch && *scratch ? scratch : "/tmp") + "/shell-process-" + name;
    // Emptying the folder also removes the app.log of an earlier run, which could otherwise be
    // taken for this run's log.
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/Bundle'").c_str());
    if (record)
        WriteFile(folder + "/Bundle/Configuration.json", record);
    return folder;
}

// Runs the application on the bundle of the folder, its log in the folder's "app.log"; closeStdout
// gives it a pipe whose reading end is already closed, and the log on it (--verbose). A preloaded
// library, when given, joins the child.
ChildResult RunApplication(const std::string& folder, bool closedStdoutPipe, const char* preload = nullptr)
{
    const std::string log = folder + "/app.log";
    int outPipe[2], errPipe[2];
    EXPECT_EQ(pipe(outPipe), 0);
    EXPECT_EQ(pipe(errPipe), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // The child's standard streams are copies by now. The originals are closed because they
        // would stay open across exec, and a leftover reading end would keep the output pipe from
        // counting as closed.
        close(outPipe[0]);
        close(outPipe[1]);
        close(errPipe[0]);
        close(errPipe[1]);
        // An ignored signal stays ignored across exec. With the default put back, a write to the
        // closed pipe kills the child unless the application itself prevents it, which is what the
        // closed-pipe test is about.
        signal(SIGPIPE, SIG_DFL);
        setenv("CORVA_BUNDLE_DIR", (folder + "/Bundle").c_str(), 1);
        setenv("CORVA_DOCUMENTS_DIR", (folder + "/Documents").c_str(), 1);
        setenv("CORVA_LIBRARY_DIR", (folder + "/Library").c_str(), 1);
        setenv("CORVA_CACHES_DIR", (folder + "/Caches").c_str(), 1);
        if (preload)
        {
            setenv("LD_PRELOAD", preload, 1);
            // Under the address sanitizer the preloaded library comes before its runtime.
            const char* asan = getenv("ASAN_OPTIONS");
            // Added after the options already set, so that they are kept. With none set the value
            // is ":verify_asan_link_order=0".
            setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
            // A value the application has to replace: the configuration folder test expects the
            // Documents folder in its place at exit.
            setenv("XDG_CONFIG_HOME", "/inherited/configuration", 1);
        }
        if (closedStdoutPipe)
            execl(CORVA_APP_BINARY, CORVA_APP_BINARY, "--verbose", static_cast<char*>(nullptr));
        else
            execl(CORVA_APP_BINARY, CORVA_APP_BINARY, "--log", log.c_str(), static_cast<char*>(nullptr));
        // Reached when exec fails. It skips the exit handlers copied from the test runner, and 127
        // cannot pass for the status 1 that the tests expect.
        _exit(127);
    }
    // With the parent's writing ends closed, the child's exit ends both reads below.
    close(outPipe[1]);
    close(errPipe[1]);
    ChildResult result;
    // The child drops its own copy of the reading end, so once this one is closed the pipe has no
    // reader and writes to it fail.
    if (closedStdoutPipe)
        close(outPipe[0]);
    else
        result.out = ReadAll(outPipe[0]);
    result.err = ReadAll(errPipe[0]);
    if (!closedStdoutPipe)
        close(outPipe[0]);
    close(errPipe[0]);
    // Comes after the pipes are read out: a child blocked on a full pipe would not end, and
    // waiting for it first would hang.
    waitpid(child, &result.status, 0);
    // Opened once the child has ended, so the log is complete. With --verbose no file is named and
    // the string stays empty.
    if (FILE* file = std::fopen(log.c_str(), "rb"))
    {
        result.log = ReadAll(fileno(file));
        std::fclose(file);
    }
    return result;
}
} // namespace

TEST(ShellProcessTest, BundleWithoutMainDataStopsWithTheEngineFailureAndStatusOne)
{
    const ChildResult result = RunApplication(ScratchFolder("no-main-data"), false);
    ASSERT_TRUE(WIFEXITED(result.status)) << result.err;
    EXPECT_EQ(WEXITSTATUS(result.status), 1);
    EXPECT_NE(result.log.find("-> applicationDidFinishLaunching()\n"), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("\n   engine intialization failed\n"), std::string::npos) << result.log;
    EXPECT_EQ(result.log.find("-> applicationDidBecomeActive()"), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("-> registered mono modules 0x"), std::string::npos) << result.log;
    // The failure is on the terminal too.
    EXPECT_NE(result.err.find("   engine intialization failed\n"), std::string::npos) << result.err;
}

TEST(ShellProcessTest, WritesToAClosedStandardOutputDoNotEndTheProcess)
{
    const ChildResult result = RunApplication(ScratchFolder("closed-pipe"), true);
    // Checked before the exit status so that a death by SIGPIPE is reported with its signal
    // number.
    ASSERT_FALSE(WIFSIGNALED(result.status)) << "ended by signal " << WTERMSIG(result.status);
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(WEXITSTATUS(result.status), 1);
    EXPECT_NE(result.err.find("-> registered mono modules 0x"), std::string::npos) << result.err;
}

TEST(ShellProcessTest, AConfigurationRecordThatCannotBeReadWholeStopsTheStart)
{
    struct Case
    {
        const char* name;
        const char* record;
        const char* message;
    };
    // A null record means that no file is written, which differs from a file cut short such as
    // {"device": {. The last two are well formed but hold a bad value: a width of 0 fails because
    // it must be above zero.
    const Case cases[] = {
        {"record-missing", nullptr, "/Bundle/Configuration.json: the configuration record is missing"},
        {"record-malformed", "{\"device\": {", "/Bundle/Configuration.json: not a well-formed record"},
        {"record-version", "{\"device\": {\"systemVersion\": \"eight\"}}",
         "/Bundle/Configuration.json: field \"device.systemVersion\" must be dotted numbers"},
        {"record-screen", "{\"device\": {\"screenWidth\": 0}}",
         "/Bundle/Configuration.json: field \"device.screenWidth\" must be above zero"},
    };
    for (const Case& c : cases)
    {
        const ChildResult result = RunApplication(ScratchFolder(c.name, c.record), false);
        ASSERT_TRUE(WIFEXITED(result.status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(result.status), 1) << c.name;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        EXPECT_NE(result.log.find(c.message), std::string::npos) << c.name << ": " << result.log;
        // The record is read before the application launches, so a bad one must leave no trace of
        // the launch or of the engine in the log.
        EXPECT_EQ(result.log.find("-> applicationDidFinishLaunching()"), std::string::npos) << c.name;
        EXPECT_EQ(result.log.find("-> registered mono modules"), std::string::npos) << c.name << ": the engine started";
    }
}

TEST(ShellProcessTest, TheConfigurationFolderOfTheApplicationIsItsDocumentsFolder)
{
    const std::string folder = ScratchFolder("configuration-folder");
    // The preloaded library reports the variable as the process exits, so the check sees the value
    // the application leaves behind.
    const ChildResult result = RunApplication(folder, false, CORVA_ENVIRONMENT_AT_EXIT_LIBRARY);
    ASSERT_TRUE(WIFEXITED(result.status)) << result.err;
    EXPECT_EQ(WEXITSTATUS(result.status), 1) << "the bundle has no engine data";
    // Standard error is the log file by then.
    EXPECT_NE(result.log.find("\nXDG_CONFIG_HOME at exit: " + folder + "/Documents\n"), std::string::npos)
        << result.log;
}

TEST(ShellProcessTest, AnInfoKeyOfTheWrongTypeDoesNotStopTheStart)
{
    // A text stands where a list is expected. Unlike the bad device fields above, this is reported
    // and passed over. Status 1 results either way, here from the absent engine data, so the log
    // lines have to show that the launch was reached.
    const ChildResult result = RunApplication(
        ScratchFolder("info-key-wrong-type", R"({"info": {"UISupportedInterfaceOrientations": "portrait"}})"), false);
    ASSERT_TRUE(WIFEXITED(result.status)) << result.err;
    EXPECT_EQ(WEXITSTATUS(result.status), 1) << "the bundle has no engine data";
    const std::string all = result.log;
    EXPECT_NE(all.find("/Bundle/Configuration.json: key \"info.UISupportedInterfaceOrientations\" must be a list "
                       "of texts; it is treated as absent"),
              std::string::npos)
        << all;
    EXPECT_NE(result.log.find("-> applicationDidFinishLaunching()\n"), std::string::npos) << result.log;
    EXPECT_NE(result.log.find("\n   engine intialization failed\n"), std::string::npos) << result.log;
}
