// The engine's managed API as the application's scripts meet it: per topic folder, the scripts the
// build compiled against the engine assembly are bundled by the bundle tool and run by the
// application headless for a number of frames in a child process; the lines the scripts print
// are checked against lines worked out here. A case needing a call that is still pending is
// skipped, naming the call and its owner.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/ScriptBindings/PendingInternalCalls.h"
#include "Platform/System/Tests/CommandRun.h"

namespace fs = std::filesystem;

namespace
{
fs::path Scratch(const std::string& name)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const fs::path folder = fs::path(scratch && *scratch ? scratch : "/tmp") / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The output's lines that start with the prefix, in order.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// The first of the calls still on the pending list, as the skip message names it; empty when none is.
std::string PendingAmong(const std::vector<std::string>& calls)
{
    std::vector<PendingInternalCall> pending;
    std::string error;
    if (!ReadPendingInternalCalls(CORVA_PENDING_INTERNAL_CALLS, pending, error))
    {
        ADD_FAILURE() << error;
        return std::string();
    }
    for (const std::string& call : calls)
        if (const PendingInternalCall* listed = FindPendingInternalCall(pending, call))
            return "needs " + call + ", pending (owner " + listed->owner + ")";
    return std::string();
}

struct TopicRun
{
    std::string topic;
    int frames = 1;
    // Internal calls the topic's scripts need the real native side of.
    std::vector<std::string> needs;
};

// The topic's folder bundled with its scripts, then the application on the bundle headless for
// the frames; the run's output, or a failure of the test.
CommandRun RunTopic(const TopicRun& topic)
{
    const fs::path folder = Scratch("managed-api-" + topic.topic);
    const fs::path source = fs::path(CORVA_MANAGED_API_SOURCE) / topic.topic;
    const fs::path scripts = fs::path(CORVA_MANAGED_API_BUILD) / topic.topic / "Assembly-CSharp.dll";
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + source.string() + " " +
                                     (folder / "Bundle").string() + " " + CORVA_MANAGED_ENGINE_DLL + " " +
                                     scripts.string());
    EXPECT_EQ(tool.status, 0) << tool.out;
    if (tool.status != 0)
        return tool;
    const std::string environment = "CORVA_BUNDLE_DIR=" + (folder / "Bundle").string() + " CORVA_DOCUMENTS_DIR=" +
                                    (folder / "Documents").string() + " CORVA_LIBRARY_DIR=" +
                                    (folder / "Library").string() + " CORVA_CACHES_DIR=" +
                                    (folder / "Caches").string() + " ";
    const CommandRun app = RunCommand("timeout 120 env " + environment + CORVA_APP_BINARY + " --headless --frames " +
                                    std::to_string(topic.frames));
    EXPECT_EQ(app.status, 0) << app.out;
    // A call the scripts make that nothing registers and the case does not name as pending (the
    // exception as logged, "MissingMethodException: ...", not the start-up count of pending calls).
    EXPECT_EQ(app.out.find("MissingMethodException:"), std::string::npos) << app.out;
    return app;
}

// The player-loop passes a run of --frames N makes: the first pass presents its own frame, every
// later frame is presented at the start of the pass after it, and the pass that presents the Nth
// frame (where the run asks to quit) runs to its end.
int PassesOfARun(int frames)
{
    return frames + 1;
}
} // namespace

// A script logs through Debug.Log at its start and on each update: one start line, then one line
// per pass of the run, counted from 1, and nothing after the last.
TEST(ManagedApiEndToEnd, Logging)
{
    const TopicRun topic{"Logging", 5, {"CorvaEngine.Debug::Internal_Log"}};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const CommandRun run = RunTopic(topic);
    std::vector<std::string> expected = {"FrameLogger: start"};
    for (int update = 1; update <= PassesOfARun(topic.frames); ++update)
        expected.push_back("FrameLogger: update " + std::to_string(update));
    EXPECT_EQ(LinesStartingWith(run.out, "FrameLogger: "), expected) << run.out;
}
