// The application binary on a complete bundle: a "Data/mainData" written by the bundle tool's
// library holding the managers start-up preloads. The runtime starts from the bundle's
// managed folder; the engine starts with every preloaded manager's class and the start then goes
// as far as a graphics device allows: no device stops it at the device's failure line with status
// 1; with a device it runs on until asked to terminate.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Tools/bundle-assemble/BundleAssembler.h"
#include "Tools/bundle-assemble/SampleScene.h"

namespace
{
using namespace SerializeTesting;

// The managers start-up preloads, as the bundle tool writes them.
std::vector<UInt8> MainData()
{
    return MainDataFileBytes({"Assets/Scenes/Main.scene"});
}

struct Child
{
    pid_t pid = -1;
    int out = -1;
};

// The run's log file (--log), in its folder.
std::string LogPath(const std::string& folder)
{
    return folder + "/app.log";
}

std::string ReadLog(const std::string& folder)
{
    std::string text;
    if (FILE* file = std::fopen(LogPath(folder).c_str(), "rb"))
    {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

// The application (or the command of the arguments, which ends with the application and its
// options) with its log in the folder's log file.
Child Start(const std::string& folder, const char* const* arguments = nullptr)
{
    const std::string log = LogPath(folder);
    std::vector<const char*> command;
    if (arguments)
        for (const char* const* argument = arguments; *argument; ++argument)
            command.push_back(*argument);
    else
        command.push_back(CORVA_APP_BINARY);
    command.push_back("--log");
    command.push_back(log.c_str());
    command.push_back(nullptr);
    int outPipe[2];
    EXPECT_EQ(pipe(outPipe), 0);
    Child child;
    child.pid = fork();
    if (child.pid == 0)
    {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(outPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(outPipe[1]);
        setenv("CORVA_BUNDLE_DIR", (folder + "/Bundle").c_str(), 1);
        setenv("CORVA_DOCUMENTS_DIR", (folder + "/Documents").c_str(), 1);
        setenv("CORVA_LIBRARY_DIR", (folder + "/Library").c_str(), 1);
        setenv("CORVA_CACHES_DIR", (folder + "/Caches").c_str(), 1);
        execv(command[0], const_cast<char* const*>(command.data()));
        _exit(127);
    }
    close(outPipe[1]);
    child.out = outPipe[0];
    return child;
}

// Reads until the child closes its output or the bound passes; true when it closed. With `enough`,
// reading also stops (answering false) once the log file of the folder holds that text.
bool ReadUntilClosed(int fd, std::string& text, std::chrono::seconds bound, const char* enough = nullptr,
                     const std::string& folder = std::string())
{
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < giveUp)
    {
        if (enough != nullptr && ReadLog(folder).find(enough) != std::string::npos)
            return false;
        pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return true;
        text.append(buffer, size_t(got));
    }
    return false;
}
} // namespace

// The script manager the main data's writing makes for itself takes the empty global slot while it
// lives and gives it back: nothing later finds a manager that is gone.
TEST(ShellBundleTest, WritingTheMainDataLeavesNoScriptManagerInTheGlobalSlot)
{
    ASSERT_EQ(GetGlobalManagerIfExists(kMonoManagerSlot), nullptr);
    FirstScene scene;
    scene.scriptAssemblies = {"Assembly-CSharp.dll"};
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_FALSE(MainDataFileBytes({"Assets/Scenes/Main.scene"}, &scene).empty());
        EXPECT_EQ(GetGlobalManagerIfExists(kMonoManagerSlot), nullptr) << "round " << round;
    }
}

TEST(ShellBundleTest, ACompleteBundleStartsTheRuntimeAndTheEngineAndGoesOnAsFarAsTheDeviceAllows)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const std::string folder = std::string(scratch && *scratch ? scratch : "/tmp") + "/shell-complete-bundle";
    DeleteFileOrDirectory(folder);
    ASSERT_TRUE(CreateDirectoryRecursive(folder + "/Bundle/Data/Managed"));
    ASSERT_TRUE(WriteFileBytes(folder + "/Bundle/Configuration.json", std::vector<UInt8>{'{', '}'}));
    ASSERT_TRUE(WriteFileBytes(folder + "/Bundle/Data/mainData", MainData()));

    Child child = Start(folder);
    std::string out;
    // Without a device the start ends at once; with one (in a window) the application runs on past
    // its first frames, and a terminate request ends it.
    const bool ended =
        ReadUntilClosed(child.out, out, std::chrono::seconds(60), "-> applicationDidBecomeActive()\n", folder);
    if (!ended)
    {
        kill(child.pid, SIGTERM);
        ReadUntilClosed(child.out, out, std::chrono::seconds(60));
    }
    close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // The terminal, then the whole log.
    out += ReadLog(folder);

    EXPECT_NE(out.find("-> applicationDidFinishLaunching()\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Mono path[0] = '" + folder + "/Bundle/Data/Managed'\n"), std::string::npos) << out;
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(out.find("Could not produce an object of class"), std::string::npos) << out;
    ASSERT_EQ(out.find("\n   engine intialization failed\n"), std::string::npos) << out;
    EXPECT_NE(out.find("-> applicationDidBecomeActive()\n"), std::string::npos) << out;
    if (out.find("\n   gfx device intialization failed\n") != std::string::npos)
        EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    else
        EXPECT_FALSE(ended) << "the start ended without a failure line:\n" << out;
}

namespace
{
// A run given its frame count on a fresh complete bundle: it must end by itself with status 0,
// having made a device, and leave one picture per frame and no more.
void ExpectARunEndsAfterThreeFramesWithOnePictureEach(const std::string& name, std::vector<const char*> before,
                                                      const char* windowed)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const std::string folder = std::string(scratch && *scratch ? scratch : "/tmp") + "/" + name;
    DeleteFileOrDirectory(folder);
    ASSERT_TRUE(CreateDirectoryRecursive(folder + "/Bundle/Data/Managed"));
    ASSERT_TRUE(WriteFileBytes(folder + "/Bundle/Configuration.json", std::vector<UInt8>{'{', '}'}));
    ASSERT_TRUE(WriteFileBytes(folder + "/Bundle/Data/mainData", MainData()));

    const std::string pictures = folder + "/frames";
    std::vector<const char*> arguments = before;
    arguments.push_back(CORVA_APP_BINARY);
    if (windowed == nullptr)
        arguments.push_back("--headless");
    for (const char* argument : {"--frames", "3", "--png", pictures.c_str()})
        arguments.push_back(argument);
    arguments.push_back(nullptr);
    Child child = Start(folder, arguments.data());
    std::string out;
    const bool ended = ReadUntilClosed(child.out, out, std::chrono::seconds(90));
    if (!ended)
        kill(child.pid, SIGKILL);
    close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // The terminal, then the whole log.
    out += ReadLog(folder);

    ASSERT_TRUE(ended) << "the run did not end by itself after its frames:\n" << out;
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(out.find("intialization failed"), std::string::npos) << out;
    EXPECT_EQ(out.find("No window"), std::string::npos) << out;
    EXPECT_EQ(out.find("SDL video could not start"), std::string::npos) << out;
    EXPECT_NE(out.find("graphics device\n"), std::string::npos) << "a device was made:\n" << out;
    EXPECT_NE(out.find("-> applicationDidBecomeActive()\n"), std::string::npos) << out;
    // One picture per presented frame, and no more than were asked for.
    for (int frame = 1; frame <= 3; ++frame)
    {
        char file[32];
        std::snprintf(file, sizeof file, "/frame-%05d.png", frame);
        EXPECT_TRUE(IsFileCreated(pictures + file)) << file << "\n" << out;
    }
    EXPECT_FALSE(IsFileCreated(pictures + "/frame-00004.png"));
}
} // namespace

TEST(ShellBundleTest, AHeadlessRunOnACompleteBundleEndsAfterItsFramesWithOnePictureEach)
{
    ExpectARunEndsAfterThreeFramesWithOnePictureEach("shell-headless-bundle", {}, nullptr);
}

// The tests' environment selects SDL's offscreen video driver.
TEST(ShellBundleTest, AWindowedRunOnTheOffscreenDriverEndsAfterItsFramesWithOnePictureEach)
{
    ExpectARunEndsAfterThreeFramesWithOnePictureEach("shell-offscreen-window-bundle", {}, "offscreen");
}

TEST(ShellBundleTest, AWindowedRunUnderAVirtualXServerEndsAfterItsFramesWithOnePictureEach)
{
    // Two xvfb-run -a starting together can pick the same display and one ends the other's server:
    // the search starts at a number of this process's own.
    const std::string firstDisplay = std::to_string(100 + getpid() % 800);
    ExpectARunEndsAfterThreeFramesWithOnePictureEach(
        "shell-xvfb-window-bundle",
        {"/usr/bin/xvfb-run", "-a", "-n", firstDisplay.c_str(), "env", "-u", "EGL_PLATFORM", "SDL_VIDEODRIVER=x11"},
        "x11");
}

// No video driver: no window, so no context for the device; the start stops at the device's
// failure line with status 1, after saying why the window did not open.
TEST(ShellBundleTest, AWindowedRunWithoutAVideoDriverStopsAtTheDevicesFailure)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const std::string folder = std::string(scratch && *scratch ? scratch : "/tmp") + "/shell-no-window-bundle";
    DeleteFileOrDirectory(folder);
    ASSERT_TRUE(CreateDirectoryRecursive(folder + "/Bundle/Data/Managed"));
    ASSERT_TRUE(WriteFileBytes(folder + "/Bundle/Configuration.json", std::vector<UInt8>{'{', '}'}));
    ASSERT_TRUE(WriteFileBytes(folder + "/Bundle/Data/mainData", MainData()));
    const char* const arguments[] = {"/usr/bin/env", "SDL_VIDEODRIVER=none", CORVA_APP_BINARY, "--frames", "3",
                                     nullptr};
    Child child = Start(folder, arguments);
    std::string out;
    const bool ended = ReadUntilClosed(child.out, out, std::chrono::seconds(90));
    if (!ended)
        kill(child.pid, SIGKILL);
    close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // The terminal, then the whole log.
    out += ReadLog(folder);
    ASSERT_TRUE(ended) << out;
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("SDL video could not start: "), std::string::npos) << out;
    EXPECT_NE(out.find("\n   gfx device intialization failed\n"), std::string::npos) << out;
}
