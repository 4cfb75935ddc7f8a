// The engine's managed API as the application's scripts meet it: per topic folder, the scripts the
// build compiled against the engine assembly are bundled by the bundle tool and run by the
// application headless for a number of frames in a child process; the lines the scripts print
// are checked against lines worked out here. A case needing a call that is still pending is
// skipped, naming the call and its owner.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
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
    // Seconds the application's clock moves each frame (--frame-time); 0: the real clock.
    double frameTime = 0.0;
    // One PNG per frame into the scratch folder's "frames" (--png).
    bool png = false;
};

// The topic's folder bundled with its scripts into a fresh scratch folder, which the runs of the
// application on it share (its documents, library and caches folders with them); the folder, or
// empty after a failure of the test.
fs::path BundleTopic(const TopicRun& topic)
{
    const fs::path folder = Scratch("managed-api-" + topic.topic);
    const fs::path source = fs::path(CORVA_MANAGED_API_SOURCE) / topic.topic;
    const fs::path scripts = fs::path(CORVA_MANAGED_API_BUILD) / topic.topic / "Assembly-CSharp.dll";
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + source.string() + " " +
                                     (folder / "Bundle").string() + " " + CORVA_MANAGED_ENGINE_DLL + " " +
                                     scripts.string());
    EXPECT_EQ(tool.status, 0) << tool.out;
    return tool.status == 0 ? folder : fs::path();
}

// The application on the bundled folder headless for the topic's frames; the run's output.
CommandRun RunBundle(const fs::path& folder, const TopicRun& topic)
{
    const std::string environment = "CORVA_BUNDLE_DIR=" + (folder / "Bundle").string() + " CORVA_DOCUMENTS_DIR=" +
                                    (folder / "Documents").string() + " CORVA_LIBRARY_DIR=" +
                                    (folder / "Library").string() + " CORVA_CACHES_DIR=" +
                                    (folder / "Caches").string() + " ";
    char step[64] = "";
    if (topic.frameTime > 0.0)
        std::snprintf(step, sizeof(step), " --frame-time %.17g", topic.frameTime);
    const std::string png = topic.png ? " --png " + (folder / "frames").string() : std::string();
    const CommandRun app = RunCommand("timeout 120 env " + environment + CORVA_APP_BINARY + " --headless --frames " +
                                    std::to_string(topic.frames) + step + png);
    EXPECT_EQ(app.status, 0) << app.out;
    // A call the scripts make that nothing registers and the case does not name as pending (the
    // exception as logged, "MissingMethodException: ...", not the start-up count of pending calls).
    EXPECT_EQ(app.out.find("MissingMethodException:"), std::string::npos) << app.out;
    return app;
}

// The topic bundled, then one run of the application on it.
CommandRun RunTopic(const TopicRun& topic)
{
    const fs::path folder = BundleTopic(topic);
    if (folder.empty())
        return CommandRun{};
    return RunBundle(folder, topic);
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

namespace
{
std::string VectorText(double x, double y, double z)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", x, y, z);
    return text;
}

// The walk's hierarchy as TransformWalk builds it: each transform's parent (an earlier entry, or
// -1), local position and uniform local scale; only the root turns, half a turn about y, which
// takes (x, y, z) to (-x, y, -z).
struct WalkNode
{
    const char* name;
    int parent;
    double local[3];
    double scale;
    bool halfTurn;
    int depth;
};

const WalkNode kWalk[] = {
    {"Base", -1, {1, 2, 3}, 1, true, 0},
    {"Arm", 0, {2, 1, 4}, 2, false, 1},
    {"Hand", 1, {0.5, 0.5, 0.5}, 1, false, 2},
    {"Leg", 0, {-1, -1.5, 1}, 1, false, 1},
};

// Depth first in sibling order, as the entries are listed: a child's world position is its
// parent's plus the parent's world turn applied to the parent's world scale times the local one.
std::vector<std::string> ExpectedWalk()
{
    const size_t count = sizeof kWalk / sizeof kWalk[0];
    std::vector<std::array<double, 3>> world(count);
    std::vector<double> scale(count);
    std::vector<bool> turned(count);
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i)
    {
        const WalkNode& node = kWalk[i];
        std::array<double, 3> offset = {node.local[0], node.local[1], node.local[2]};
        std::array<double, 3> origin = {0, 0, 0};
        double parentScale = 1;
        bool parentTurned = false;
        if (node.parent >= 0)
        {
            origin = world[node.parent];
            parentScale = scale[node.parent];
            parentTurned = turned[node.parent];
        }
        for (double& component : offset)
            component *= parentScale;
        if (parentTurned)
        {
            offset[0] = -offset[0];
            offset[2] = -offset[2];
        }
        world[i] = {origin[0] + offset[0], origin[1] + offset[1], origin[2] + offset[2]};
        scale[i] = parentScale * node.scale;
        turned[i] = parentTurned != node.halfTurn;
        int children = 0;
        for (const WalkNode& other : kWalk)
            children += other.parent == int(i) ? 1 : 0;
        lines.push_back("Foundation.Walk: " + std::to_string(node.depth) + " " + node.name + " " +
                        VectorText(world[i][0], world[i][1], world[i][2]) + " children " + std::to_string(children));
    }
    lines.push_back("Foundation.Walk: found Hand under Arm");
    return lines;
}

// The destruction's lines on a clock that moves 0.02 s a frame: the call in the first frame at 0,
// due at 0 + 0.05; then one line per late update, where the clock of frame n reads (n - 1) * 0.02,
// the object still there while the clock is short of the due time, and the log ends at the first
// frame it is gone (0.04 < 0.05 <= 0.06: frame 4). The clocks are floats whose shortest text is
// what %g gives.
std::vector<std::string> ExpectedDestroy(double step)
{
    const float delay = 0.05f;
    char text[128];
    std::snprintf(text, sizeof(text), "Foundation.Destroy: destroy in %g at 0, there after the call True", double(delay));
    std::vector<std::string> lines = {text};
    for (int frame = 1;; ++frame)
    {
        const float clock = float(double(frame - 1) * step);
        const bool gone = clock >= 0.0f + delay;
        std::snprintf(text, sizeof(text), "Foundation.Destroy: frame %d at %g %s", frame, double(clock),
                      gone ? "gone" : "there");
        lines.push_back(text);
        if (gone)
            return lines;
    }
}
} // namespace

// The foundation of the managed API in one scene, run twice on one preferences store: a walk over
// a hierarchy the script built (names and world positions through the child enumerator), an
// object destroyed after a delay (there in exactly the frames before it is due), a vector's
// text, and a preference written by the first run and read by the second.
TEST(ManagedApiEndToEnd, Foundation)
{
    const TopicRun topic{"Foundation", 40,
                         {"CorvaEngine.Debug::Internal_Log", "CorvaEngine.Time::get_time", "CorvaEngine.Object::Destroy",
                          "CorvaEngine.PlayerPrefs::GetInt", "CorvaEngine.PlayerPrefs::TrySetSetString"},
                         0.02};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path folder = BundleTopic(topic);
    ASSERT_FALSE(folder.empty());
    const CommandRun first = RunBundle(folder, topic);
    const CommandRun second = RunBundle(folder, topic);
    const std::vector<std::string> walk = ExpectedWalk();
    const std::vector<std::string> vector = {"Foundation.Vector: " + VectorText(0.3f, -12.04f, 1234.56f)};
    for (const CommandRun* run : {&first, &second})
    {
        EXPECT_EQ(LinesStartingWith(run->out, "Foundation.Walk: "), walk) << run->out;
        EXPECT_EQ(LinesStartingWith(run->out, "Foundation.Vector: "), vector) << run->out;
        EXPECT_EQ(LinesStartingWith(run->out, "Foundation.Destroy: "), ExpectedDestroy(topic.frameTime)) << run->out;
    }
    EXPECT_EQ(LinesStartingWith(first.out, "Foundation.Preference: "),
              std::vector<std::string>{"Foundation.Preference: run 1, message none"})
        << first.out;
    EXPECT_EQ(LinesStartingWith(second.out, "Foundation.Preference: "),
              std::vector<std::string>{"Foundation.Preference: run 2, message left by run 1"})
        << second.out;
}

namespace
{
const TopicRun kComponents{"Components", 8,
                           {"CorvaEngine.Debug::Internal_Log", "CorvaEngine.Application::LoadLevelAsync",
                            "CorvaEngine.Application::get_loadedLevel"}};
} // namespace

// Components and game objects as a script meets them, over two scenes. The lines are worked from
// what the script builds: Parent with Child and the inactive Hidden, each holding a Marker; the
// plural lookups' flags (GetComponents sees an inactive object, the searches without the flag do
// not; the typed forms make arrays of the type); a broadcast that skips Hidden; byte colours
// truncated after clamping (0.5 * 255 = 127.5 gives 127, 0.999 * 255 = 254.7 gives 254,
// 0.25 * 255 = 63.75 gives 63) with a NaN channel as 0; the half-open rectangle; the callback's types 3, 2, 0 for log, warning and
// error; then the additive load keeping every object and the plain one keeping only the tour,
// which asked to be kept.
TEST(ManagedApiEndToEnd, Components)
{
    const std::string pending = PendingAmong(kComponents.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const CommandRun run = RunTopic(kComponents);
    const std::vector<std::string> expected = {
        "Components.Hierarchy: Parent children 2, Hidden active False",
        "Components.Required: Transform Needed Requirer",
        "Components.Lookup: GetComponents 1 Component [Hidden]",
        "Components.Lookup: GetComponents<T> 1 Marker [Hidden]",
        "Components.Lookup: GetComponentsInChildren 2 Component [Parent Child]",
        "Components.Lookup: GetComponentsInChildren inactive 3 Marker [Parent Child Hidden]",
        "Components.Lookup: GetComponentsInParent 1 Component [Parent]",
        "Components.Lookup: GetComponentsInParent inactive 2 Marker [Hidden Parent]",
        "Components.Message: Parent heard 7",
        "Components.Message: Child heard 7",
        "Components.Color32: 255 127 254 0; 255 0 255 255; 0 63 255 255",
        "Components.Rect: True False False width -4",
        "Components.Callback: 3 Components.Heard one, 2 Components.Heard two, 0 Components.Heard three",
        "Components.Level: after the additive load 0, alive Scenery Tour Parent Child Needy Hidden",
        "Components.Level: after the plain load 1, alive Tour",
    };
    std::vector<std::string> lines;
    for (const std::string& line : LinesStartingWith(run.out, "Components."))
        if (line.rfind("Components.Screen: ", 0) != 0 && line.rfind("Components.Heard ", 0) != 0)
            lines.push_back(line);
    EXPECT_EQ(lines, expected) << run.out;
}

// The same run's screen line: the width of the bundle's configured screen, once Screen's calls
// are registered.
TEST(ManagedApiEndToEnd, ComponentsScreenWidth)
{
    TopicRun topic = kComponents;
    topic.needs.push_back("CorvaEngine.Screen::get_width");
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const CommandRun run = RunTopic(topic);
    EXPECT_EQ(LinesStartingWith(run.out, "Components.Screen: "), std::vector<std::string>{"Components.Screen: width 320"})
        << run.out;
}

namespace
{
// A frame the application wrote with --png, as 8-bit RGBA rows top first; empty when unreadable.
struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    std::array<int, 4> At(int x, int y) const
    {
        const unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Frame ReadFrame(const fs::path& folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", frame);
    Frame picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (folder / "frames" / name).c_str()))
        return picture;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba = std::move(pixels);
    return picture;
}

const TopicRun kRendererCalls{"RendererCalls", 4,
                              {"CorvaEngine.Debug::Internal_Log", "CorvaEngine.Renderer::get_material",
                               "CorvaEngine.Renderer::get_materials", "CorvaEngine.Renderer::set_enabled",
                               "CorvaEngine.Material::INTERNAL_CALL_SetColor", "CorvaEngine.Light::INTERNAL_set_color",
                               "CorvaEngine.GameObject::Find", "CorvaEngine.Component::get_renderer"},
                              0.0, true};
} // namespace

// A unit cube at the origin seen from 5 in front along +z, lit by the "Sun" (no rotation: it
// shines along +z, so the face towards the camera gets the full light, N . L = 1) through the
// sample's ground shader, colour = _Color x (ambient + _LightColor0 x N . L). The script makes the
// renderer's own copy of "Body" red (1, 0, 0, 1) and the light white at intensity 1 on its first
// update: red is 1 x (0.2 + 1), clamped to 255, and green and blue are 0 x anything. On its fourth
// update it switches the renderer off; frame N is written after update N + 1, so frame 2 shows the
// red cube and frame 4's centre is the camera's clear colour (0.2, 0.4, 0.6) as bytes 51, 102,
// 153. Before the script the cube is green (0, 1, 0) under a light of 0.1.
TEST(ManagedApiEndToEnd, RendererCalls)
{
    const std::string pending = PendingAmong(kRendererCalls.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path folder = BundleTopic(kRendererCalls);
    ASSERT_FALSE(folder.empty());
    const CommandRun run = RunBundle(folder, kRendererCalls);
    const std::vector<std::string> expected = {
        "RendererCalls: materials 1",
        "RendererCalls: material Body (Instance), shared True",
        "RendererCalls: enabled False",
    };
    EXPECT_EQ(LinesStartingWith(run.out, "RendererCalls: "), expected) << run.out;

    const Frame second = ReadFrame(folder, 2);
    const Frame fourth = ReadFrame(folder, 4);
    ASSERT_EQ(second.width, 320) << "frame 2 was written at the configured screen size";
    ASSERT_EQ(fourth.width, 320);
    const int x = second.width / 2, y = second.height / 2;
    EXPECT_EQ(second.At(x, y), (std::array<int, 4>{255, 0, 0, 255})) << "frame 2: the cube's own red material";
    EXPECT_EQ(fourth.At(x, y), (std::array<int, 4>{51, 102, 153, 255})) << "frame 4: the clear colour behind the cube";
    // The cube spans about a fifth of the frame's height around the centre; well outside it the
    // clear colour shows in both frames.
    EXPECT_EQ(second.At(10, 10), (std::array<int, 4>{51, 102, 153, 255}));
}
