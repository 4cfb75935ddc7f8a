// The shell's start-up: version flags from the system version, the console route chosen by
// whether standard output can be written, the configuration folder, uncaught C++ exceptions and
// the trap of an unhandled managed exception.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/OSVersionFlags.h"
#include "Classes/ShellInit.h"
#include "Classes/ShellLog.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Text/SystemFontTable.h"

namespace
{
// Puts another descriptor on standard output for the scope and restores the real one after.
class StdoutRedirect
{
public:
    // The descriptor is saved first, and text still buffered is flushed to the old output before
    // the switch, or it would end up in the new one. A negative descriptor leaves standard output
    // closed for the scope.
    explicit StdoutRedirect(int fd) : m_Saved(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        if (fd < 0)
            close(STDOUT_FILENO);
        else
            dup2(fd, STDOUT_FILENO);
    }
    ~StdoutRedirect()
    {
        // Works whether the scope replaced the descriptor or closed it, since dup2 makes number 1
        // valid again in both cases.
        dup2(m_Saved, STDOUT_FILENO);
        close(m_Saved);
    }

private:
    int m_Saved;
};

// Set in the children of the exit tests alone, so the parent's copy stays false and each child
// starts from false.
bool g_SinkCalled = false;
void RecordingSink(const char* line)
{
    g_SinkCalled = true;
    std::fprintf(stderr, "SINK:%s", line);
}

// In a child: the console route ShellInit picks, seen as whether a console line reached the sink.
[[noreturn]] void StartShellAndPrint()
{
    // Set before ShellInit, so a line logged during the start counts as well. The writable cases
    // expect status 0 and thus also require that ShellInit sends nothing to the sink.
    SetShellSystemLogSink(&RecordingSink);
    ShellInit("8.1");
    PrintfToConsole("console line %d\n", 5);
    std::fflush(stderr);
    // _exit flushes no streams, hence the explicit flush before it. Status 3 means that the sink
    // was called, 0 that it was not.
    _exit(g_SinkCalled ? 3 : 0);
}

[[gnu::noinline]] void ThrowRuntimeError()
{
    throw std::runtime_error("the disk caught fire");
}

void PreviousTerminateHandler()
{
    std::fprintf(stderr, "previous handler ran\n");
    std::fflush(stderr);
    // A terminate handler must not return. Status 7 tells the test that this one ended the process
    // and not the default abort.
    _exit(7);
}
} // namespace

TEST(OSVersionFlagsTest, FlagsFromDottedNumericComparison)
{
    struct Case
    {
        const char* version;
        // A count is enough because the thresholds rise: the flags that are set form a run from
        // the left. "6.1.3" gives 4, for 4.2, 4.3, 5.0 and 6.0.
        int flagsSet; // how many of 4.2, 4.3, 5.0, 6.0, 7.0, 8.0 in order
    };
    // "4.10" and "10.0" catch a comparison by text. As numbers 10 is above 3, so "4.10" passes 4.3
    // and sets two flags, and "10.0" sets all six although "1" sorts before "4".
    const Case cases[] = {
        {"8.1", 6}, {"6.1.3", 4}, {"4.3", 2}, {"4.10", 2}, {"4.2", 1}, {"4.1.9", 0},
        {"7.0", 5}, {"5", 3},     {"10.0", 6}, {"8.0.0", 6}, {"3.2", 0},
    };
    for (const Case& c : cases)
    {
        const OSVersionFlags flags = ComputeOSVersionFlags(c.version);
        const bool set[] = {flags.atLeast4_2, flags.atLeast4_3, flags.atLeast5_0,
                            flags.atLeast6_0, flags.atLeast7_0, flags.atLeast8_0};
        for (int index = 0; index < 6; ++index)
            EXPECT_EQ(set[index], index < c.flagsSet) << c.version << " flag " << index;
    }
    EXPECT_EQ(CompareDottedVersions("4.10", "4.2"), 1);
    EXPECT_EQ(CompareDottedVersions("4.2", "4.10"), -1);
    // A missing part counts as zero, so the shorter form is equal and not older.
    EXPECT_EQ(CompareDottedVersions("6.0", "6"), 0);
}

TEST(ShellConsoleRouteTest, OnlyAnUnwritableStandardOutputNeedsTheSystemLog)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    char fileTemplate[] = "/tmp/corva-shell-stdout-XXXXXX";
    const int file = mkstemp(fileTemplate);
    ASSERT_GE(file, 0);
    // The file lives on through its descriptor, while the name is gone at once and a failing test
    // leaves nothing behind.
    unlink(fileTemplate);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The other side of a pseudo-terminal can be opened only after the grant and the unlock.
    // O_NOCTTY keeps it from becoming the test's controlling terminal.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // A valid descriptor that refuses writes. Checking merely that standard output is open would
    // pass it wrongly.
    const int readOnly = open("/dev/null", O_RDONLY);
    ASSERT_GE(readOnly, 0);

    struct Case
    {
        const char* name;
        int fd;
        bool needsSystemLog;
    };
    const Case cases[] = {
        {"pipe", pipeEnds[1], false}, {"file", file, false},      {"terminal", terminal, false},
        {"closed", -1, true},         {"read-only", readOnly, true},
    };
    for (const Case& c : cases)
    {
        bool needs = false;
        {
            StdoutRedirect redirect(c.fd);
            needs = StandardOutputNeedsSystemLog();
        }
        // Stands outside the redirect's scope, because a failure message is printed to standard
        // output and would be lost there.
        EXPECT_EQ(needs, c.needsSystemLog) << c.name;
    }
    for (int fd : {pipeEnds[0], pipeEnds[1], file, terminal, master, readOnly})
        close(fd);
}

TEST(ShellConsoleRouteTest, ClosedStandardOutputSendsConsoleLinesToTheSystemLog)
{
    EXPECT_EXIT(
        {
            close(STDOUT_FILENO);
            StartShellAndPrint();
        },
        ::testing::ExitedWithCode(3), "SINK:console line 5");
}

TEST(ShellConsoleRouteTest, WritableStandardOutputInstallsNoHook)
{
    EXPECT_EXIT(
        {
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            StartShellAndPrint();
        },
        ::testing::ExitedWithCode(0), "");
    // The same with a pipe, whose reading end stays open in the child. Status 9 keeps a failed
    // set-up apart from the sink's 3.
    EXPECT_EXIT(
        {
            int ends[2];
            if (pipe(ends) != 0)
                _exit(9);
            dup2(ends[1], STDOUT_FILENO);
            StartShellAndPrint();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ShellInitTest, ConfigurationFolderIsTheDocumentsFolder)
{
    // Runs in a child because ShellInit changes the environment and process-wide state. The
    // variable is set beforehand to show that an inherited value is replaced and not kept.
    EXPECT_EXIT(
        {
            setenv("XDG_CONFIG_HOME", "/somewhere/else", 1);
            ShellInit("8.1");
            const char* value = getenv("XDG_CONFIG_HOME");
            const bool ok = value && GetDocumentsFolder() == value && !GetDocumentsFolder().empty() &&
                            GetOSVersionFlags().atLeast8_0;
            _exit(ok ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ShellInitTest, TheSystemFontTableFollowsTheSystemVersion)
{
    // Each version runs in its own child, so no flag can carry over from the row before. "4.2.1"
    // reaches 4.2 but not 5.0 and sets the first flag alone.
    const struct
    {
        const char* version;
        bool flags[5]; // 4.2, 5.0, 6.0, 7.0, 8.0
    } rows[] = {{"4.1", {false, false, false, false, false}}, {"4.2.1", {true, false, false, false, false}},
                {"5.1", {true, true, false, false, false}},   {"6.0", {true, true, true, false, false}},
                {"7.1.2", {true, true, true, true, false}},   {"8.1", {true, true, true, true, true}},
                {"10.3", {true, true, true, true, true}}};
    for (const auto& row : rows)
    {
        EXPECT_EXIT(
            {
                ShellInit(row.version);
                const SystemFontOSVersion& version = GetSystemFontOSVersion();
                const bool ok = version.atLeast4_2 == row.flags[0] && version.atLeast5_0 == row.flags[1] &&
                                version.atLeast6_0 == row.flags[2] && version.atLeast7_0 == row.flags[3] &&
                                version.atLeast8_0 == row.flags[4];
                _exit(ok ? 0 : 4);
            },
            ::testing::ExitedWithCode(0), "")
            << row.version;
    }
}

TEST(ShellInitTest, UncaughtExceptionIsLoggedAndThePreviousHandlerStillRuns)
{
    // The previous handler is set before the shell's, which has to find it in place to pass
    // control on. The pattern requires the logged exception first and the old handler's line after
    // it, and status 7 comes from that handler alone.
    EXPECT_EXIT(
        {
            SetShellSystemLogSink(&RecordingSink);
            std::set_terminate(&PreviousTerminateHandler);
            InstallUncaughtExceptionHandler();
            // Escaping a function that cannot throw: no handler of the test runner sees it.
            []() noexcept { ThrowRuntimeError(); }();
        },
        ::testing::ExitedWithCode(7),
        "Uncaught exception: std::runtime_error: the disk caught fire\n(.|\n)*previous handler ran");
}

TEST(ShellInitTest, UnhandledManagedExceptionEndsTheProcessByASignal)
{
    EXPECT_EXIT(ShellCrashOnUnhandledException(), ::testing::KilledBySignal(SIGILL), "");
}

namespace
{
// These sinks record in the test's own process, so several lines can be compared by order and
// number, which an exit status could not show.
std::vector<std::string> g_TerminalLines;
std::vector<std::string> g_SystemLines;

void RecordTerminal(const char* line)
{
    g_TerminalLines.push_back(line);
}

void RecordSystemLog(const char* line)
{
    g_SystemLines.push_back(line);
}
} // namespace

// The shell's lines are problems and reach the terminal beside a log file, each with one line feed;
// the start's informational line does not. Both reach the system log; its console route drops the
// log file's detail lines.
TEST(ShellConsoleRouteTest, ShellLinesReachTheTerminalSinkButTheInformationalOne)
{
    g_TerminalLines.clear();
    g_SystemLines.clear();
    SetShellSystemLogSink(&RecordSystemLog);
    SetShellTerminalSink(&RecordTerminal);
    testing::internal::CaptureStderr();
    ShellLog("%s\n", "the window could not open");
    // Has no line feed of its own and is expected with one added, while the line before it must
    // not gain a second.
    ShellLog("no line feed %d", 2);
    ShellLogInfo("-> registered mono modules %p\n", static_cast<const void*>(&g_TerminalLines));
    // Sent twice, without the hook and then with it, and expected in neither sink both times.
    PrintfDetailToConsole("  GL_EXT_%s\n", "detail");
    SetConsoleOutputHook(&LogToSystemLog);
    PrintfDetailToConsole("  GL_EXT_%s\n", "detail");
    PrintfToConsole("plain %s\n", "console");
    SetConsoleOutputHook(nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    // The sinks are process-wide, like the hook cleared above, so they are taken out before the
    // checks, where a failed ASSERT would return early and leave them to later tests.
    SetShellTerminalSink(nullptr);
    SetShellSystemLogSink(nullptr);
    EXPECT_EQ(g_TerminalLines, (std::vector<std::string>{"the window could not open\n", "no line feed 2\n",
                                                         "plain console\n"}));
    // Two shell lines, the informational one and the plain console line make four; a detail line
    // getting through would make more.
    ASSERT_EQ(g_SystemLines.size(), 4u);
    EXPECT_EQ(g_SystemLines[0], "the window could not open\n");
    // The pointer differs from run to run, so only the start of the line is compared: rfind with
    // position 0 matches at the front or not at all.
    EXPECT_EQ(g_SystemLines[2].rfind("-> registered mono modules 0x", 0), 0u) << g_SystemLines[2];
    EXPECT_EQ(g_SystemLines[3], "plain console\n");
    EXPECT_NE(err.find("-> registered mono modules 0x"), std::string::npos) << err;
    EXPECT_EQ(err.find("GL_EXT_detail"), std::string::npos) << err;
}
