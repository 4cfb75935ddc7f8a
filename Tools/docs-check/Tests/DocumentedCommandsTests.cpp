// Every command the README and docs/ show a reader runs, as a reader would run it from the source
// folder after the build: a command that stops working fails here, naming its file and line.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/docs-check/DocumentedCommands.h"

namespace fs = std::filesystem;

namespace
{
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A folder that looks to a command like the source folder after the build: the source's entries and
// the build's linked in, so what a command writes (frames, copies) lands in the scratch folder.
fs::path ReaderFolder(const fs::path& scratch, const fs::path& source, const fs::path& build)
{
    fs::remove_all(scratch);
    fs::create_directories(scratch / "build");
    fs::create_directories(scratch / "home");
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "build" && entry.path().filename().string().rfind("build", 0) != 0)
            fs::create_symlink(entry.path(), scratch / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(build))
        fs::create_symlink(entry.path(), scratch / "build" / entry.path().filename());
    return scratch;
}

// A file's commands as one shell script, in their order, as a reader follows the file in one
// terminal, run from `folder` in the reader's own environment: a home of its own with the XDG
// defaults under it, a display for the window commands (its number searched from one of its own, as
// two xvfb-run -a starting together can pick the same one). Empty when nothing is to run.
struct ScriptRun
{
    std::string command;
    std::vector<const DocumentedCommand*> byLine;  // the script's lines from its fourth: their command
};

ScriptRun ScriptCommand(const std::vector<DocumentedBlock>& blocks, const fs::path& folder, int timeoutSeconds)
{
    ScriptRun out;
    // A server a file starts in the background is stopped with the script, however the script ends.
    std::string script = "set -e -o pipefail\ntrap 'echo \"documented-command-failed $LINENO $?\" >&2' ERR\n"
                         "trap 'kill $(jobs -p) 2>/dev/null || true' EXIT\n";
    for (const DocumentedBlock& block : blocks)
        for (const DocumentedCommand& command : block.commands)
        {
            if (command.run.empty())
                continue;
            script += command.run + "\n";
            const size_t lines = size_t(std::count(command.run.begin(), command.run.end(), '\n')) + 1;
            out.byLine.insert(out.byLine.end(), lines, &command);
        }
    if (out.byLine.empty())
        return out;
    const fs::path file = folder / "commands.sh";
    std::ofstream(file) << script;
    out.command = "cd " + Quoted(folder.string()) + " && env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME=" +
                  Quoted((folder / "home").string()) + " SDL_VIDEODRIVER=x11 timeout " + std::to_string(timeoutSeconds) +
                  " xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1280x800x24' bash " + Quoted(file.string());
    return out;
}

// On a failure, the file and line of the command that failed, its status and the end of what it
// printed; empty when every command ran.
std::string Failure(const ScriptRun& script, const CommandRun& run)
{
    if (script.byLine.empty() || run.status == 0)
        return std::string();
    const DocumentedCommand* failed = nullptr;
    std::smatch match;
    static const std::regex marker(R"(documented-command-failed (\d+) )");
    if (std::regex_search(run.out, match, marker))
    {
        const size_t index = size_t(std::stoul(match[1].str())) - 4;
        if (index < script.byLine.size())
            failed = script.byLine[index];
    }
    const std::string tail = run.out.size() > 3000 ? run.out.substr(run.out.size() - 3000) : run.out;
    const DocumentedCommand& where = failed ? *failed : *script.byLine.front();
    return where.file + ":" + std::to_string(where.line) + ": " + (failed ? "" : "(in the file from here) ") + "`" +
           where.shown + "` ended with status " + std::to_string(run.status) + " (run as `" + where.run + "`):\n" + tail;
}

std::string RunBlocks(const std::vector<DocumentedBlock>& blocks, const fs::path& folder, int timeoutSeconds)
{
    const ScriptRun script = ScriptCommand(blocks, folder, timeoutSeconds);
    return script.command.empty() ? std::string() : Failure(script, RunCommand(script.command));
}

fs::path SourceFolder()
{
    const char* source = std::getenv("CORVA_SOURCE_DIR");
    return source ? fs::path(source) : fs::path();
}
}

// What a reader sees and what the test runs of it: the install, the full build, the suite and
// .ci/run left out of chains; long or endless runs given two frames; the rest as shown.
TEST(DocumentedCommands, TheRunFormLeavesOutTheInstallAndBuildAndCutsLongRuns)
{
    struct Case
    {
        const char* shown;
        const char* run;
    };
    const Case cases[] = {
        {"apt-get update && apt-get install -y $(cat .ci/packages) && cmake -S . -B build -G Ninja && cmake --build build && "
         "CORVA_BUNDLE_DIR=$PWD/build/ArcadeBundle build/Classes/corva-arcade --headless --frames 300 --png build/frames",
         "CORVA_BUNDLE_DIR=$PWD/build/ArcadeBundle build/Classes/corva-arcade --headless --frames 2 --png build/frames"},
        {"cmake --build build && ctest --test-dir build --output-on-failure -j \"$(nproc)\"", ""},
        {".ci/run", ""},
        {"build/Tools/pose-view/pose-view Tools/pose-view/Samples/arm-wave.json --frames 30 --png build/pose-frames",
         "build/Tools/pose-view/pose-view Tools/pose-view/Samples/arm-wave.json --frames 30 --png build/pose-frames"},
        {"CORVA_BUNDLE_DIR=$PWD/build/ControlsDemoBundle build/Classes/corva-arcade --verbose",
         "CORVA_BUNDLE_DIR=$PWD/build/ControlsDemoBundle build/Classes/corva-arcade --verbose --frames 2"},
        {"build/Classes/corva-arcade --verbose > log.txt", "build/Classes/corva-arcade --verbose --frames 2 > log.txt"},
        {"for g in A B; do build/Tools/arcade-run/arcade-run $g --frames 280 --png build/scenes/$g; done",
         "for g in A B; do build/Tools/arcade-run/arcade-run $g --frames 2 --png build/scenes/$g; done"},
        {"mkdir -p ~/.local/share/Corva/Roms/Ostrak && cp build/x/*.bin ~/.local/share/Corva/Roms/Ostrak/",
         "mkdir -p ~/.local/share/Corva/Roms/Ostrak && cp build/x/*.bin ~/.local/share/Corva/Roms/Ostrak/"},
        {"build/Tools/arcade-run/arcade-run --help", "build/Tools/arcade-run/arcade-run --help"},
        {"build/Classes/corva-arcade --help", "build/Classes/corva-arcade --help"},
        {"build/Tools/master-server/master-server-probe 127.0.0.1:$port list Arcade",
         "build/Tools/master-server/master-server-probe 127.0.0.1:$port list Arcade"},
        {"for g in A B; do build/Classes/corva-arcade --frames 120 --png f/$g; build/Tools/arcade-run/arcade-run $g --frames 30; done",
         "for g in A B; do build/Classes/corva-arcade --frames 2 --png f/$g; build/Tools/arcade-run/arcade-run $g --frames 30; done"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandAsRun(c.shown), c.run) << c.shown;
}

// Blocks and lines as the file has them: only sh blocks, comments and blank lines skipped, a
// continued line joined and placed on its first line, a text block never read; a table row whose
// first cell is a command is a block of its own.
TEST(DocumentedCommands, BlocksKeepTheLineEachCommandStandsOn)
{
    const std::string markdown = "# Title\n"           // 1
                                 "\n"                  // 2
                                 "```text\n"           // 3
                                 "echo not a command\n" // 4
                                 "```\n"               // 5
                                 "```sh\n"             // 6
                                 "# a comment\n"       // 7
                                 "echo one\n"          // 8
                                 "\n"                  // 9
                                 "echo two \\\n"       // 10
                                 "  three\n"           // 11
                                 "```\n"               // 12
                                 "```sh\n"             // 13
                                 "```\n"               // 14
                                 "| command | what |\n" // 15
                                 "| `build/Tools/x/x --frames 300` | a table's command |\n" // 16
                                 "| `not a command` | a cell |\n"; // 17
    const std::vector<DocumentedBlock> blocks = ReadDocumentedBlocks("guide.md", markdown);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].line, 16);
    ASSERT_EQ(blocks[1].commands.size(), 1u);
    EXPECT_EQ(blocks[1].commands[0].shown, "build/Tools/x/x --frames 300");
    EXPECT_EQ(blocks[0].line, 8);
    ASSERT_EQ(blocks[0].commands.size(), 2u);
    EXPECT_EQ(blocks[0].commands[0].shown, "echo one");
    EXPECT_EQ(blocks[0].commands[0].line, 8);
    EXPECT_EQ(blocks[0].commands[1].shown, "echo two three");
    EXPECT_EQ(blocks[0].commands[1].line, 10);
}

// A file's blocks run in order in one shell (a here-document kept as written, a background job
// stopped with the shell); a command that fails is named by its file and line, not by its block's
// first.
TEST(DocumentedCommands, AFailingCommandIsNamedByItsFileAndLine)
{
    const fs::path scratch = fs::path(std::getenv("CORVA_TEST_SCRATCH")) / "failing";
    fs::create_directories(scratch / "home");
    const std::vector<DocumentedBlock> blocks =
        ReadDocumentedBlocks("docs/guide.md", "text\n```sh\nsleep 120 &\ncat > made.txt <<'EOF'\n  kept as it stands\nEOF\n```\n"
                                              "```sh\ngrep -q '^  kept as it stands$' made.txt\nls no-such-file-here\necho after\n```\n");
    ASSERT_EQ(blocks.size(), 2u);
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = RunBlocks(blocks, scratch, 90);
    // The background job the file started is stopped with it, not left holding the run's output.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_NE(failure.find("docs/guide.md:10: `ls no-such-file-here` ended with status"), std::string::npos) << failure;
    EXPECT_EQ(RunBlocks(ReadDocumentedBlocks("docs/guide.md", "```sh\necho fine\n```\n"), scratch, 60), "");
}

// The README's and docs/'s commands, every one, from a reader's folder after the build.
TEST(DocumentedCommands, EveryCommandOfTheReadmeAndDocsRuns)
{
    const fs::path source = SourceFolder();
    ASSERT_FALSE(source.empty()) << "CORVA_SOURCE_DIR names the source tree in the tests' environment";
    std::vector<fs::path> files = {source / "README.md"};
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "docs"))
        if (entry.path().extension() == ".md")
            files.push_back(entry.path());
    std::sort(files.begin() + 1, files.end());
    const fs::path scratch = fs::path(std::getenv("CORVA_TEST_SCRATCH"));
    // Each file in a reader's folder of its own, a few at a time (most of them wait on frames).
    std::vector<std::vector<DocumentedBlock>> byFile;
    for (const fs::path& file : files)
        byFile.push_back(ReadDocumentedBlocks(fs::relative(file, source).string(), ReadText(file)));
    std::vector<ScriptRun> scripts;
    std::vector<std::string> commandLines;
    size_t commands = 0;
    for (size_t i = 0; i < byFile.size(); ++i)
    {
        const fs::path folder = ReaderFolder(scratch / ("reader-" + std::to_string(i)), source, CORVA_BUILD_DIR);
        scripts.push_back(ScriptCommand(byFile[i], folder, 1200));
        commandLines.push_back(scripts.back().command.empty() ? std::string("true") : scripts.back().command);
        for (const DocumentedBlock& block : byFile[i])
            commands += block.commands.size();
    }
    ASSERT_GT(commands, 0u);
    const std::vector<CommandRun> results = RunCommands(commandLines, 3);
    for (size_t i = 0; i < byFile.size(); ++i)
        EXPECT_EQ(Failure(scripts[i], results[i]), "") << files[i];
    std::printf("%zu documented commands in %zu files\n", commands, files.size());
}
