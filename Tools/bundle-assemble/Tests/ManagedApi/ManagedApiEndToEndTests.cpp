// The engine's managed API as the application's scripts meet it: per topic folder, the scripts the
// build compiled against the engine assembly are bundled by the bundle tool and run by the
// application headless for a number of frames in a child process; the lines the scripts print
// are checked against lines worked out here, and the frames it wrote (--png) against colours
// worked from the scene's description. A case needing a call that is still pending is skipped,
// naming the call and its owner.
#include <gtest/gtest.h>

#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Runtime/ScriptBindings/PendingInternalCalls.h"
#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using EndToEnd::Scratch;
using EndToEnd::ReadText;

extern char** environ;

namespace
{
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
    // Each frame written as a PNG into the scratch folder's "frames" (--png).
    bool pictures = false;
    // More of the application's environment: "NAME=value" items separated by spaces.
    std::string environment = "";
    // Scripted input (--input), a file of the topic's folder; empty: none.
    std::string input = "";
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

// The application on the bundled folder headless for the topic's frames; the run's log (--log, a file
// of this run's own in the folder), what it printed on the terminal shown where a check fails.
CommandRun RunBundle(const fs::path& folder, const TopicRun& topic)
{
    static int runs = 0;
    const fs::path log = folder / ("app-" + std::to_string(++runs) + ".log");
    const std::string environment = "CORVA_BUNDLE_DIR=" + (folder / "Bundle").string() + " CORVA_DOCUMENTS_DIR=" +
                                    (folder / "Documents").string() + " CORVA_LIBRARY_DIR=" +
                                    (folder / "Library").string() + " CORVA_CACHES_DIR=" +
                                    (folder / "Caches").string() + " " +
                                    (topic.environment.empty() ? std::string() : topic.environment + " ");
    char step[64] = "";
    if (topic.frameTime > 0.0)
        std::snprintf(step, sizeof(step), " --frame-time %.17g", topic.frameTime);
    const std::string pictures = topic.pictures ? " --png " + (folder / "frames").string() : std::string();
    const std::string input =
        topic.input.empty() ? std::string()
                            : " --input " + (fs::path(CORVA_MANAGED_API_SOURCE) / topic.topic / topic.input).string();
    CommandRun app = RunCommand("timeout 120 env " + environment + CORVA_APP_BINARY + " --log " + log.string() +
                              " --headless --frames " + std::to_string(topic.frames) + step + pictures + input);
    const std::string terminal = app.out;
    std::ifstream in(log, std::ios::binary);
    app.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(app.status, 0) << terminal << app.out;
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
using nlohmann::json;

const TopicRun kRendering{"Rendering", 8, {"CorvaEngine.Debug::Internal_Log"}, 0.0, true};
constexpr double kPi = 3.14159265358979323846;

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // top row first

    const unsigned char* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Read with libpng's own reader, as 8-bit RGBA.
Picture ReadPng(const std::string& bytes)
{
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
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

Picture Frame(const fs::path& folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", frame);
    return ReadPng(ReadText(folder / "frames" / name));
}

// The scene of the topic as its description gives it.
struct RenderingScene
{
    json root;

    static RenderingScene Load()
    {
        RenderingScene scene;
        scene.root = json::parse(ReadText(fs::path(CORVA_MANAGED_API_SOURCE) / "Rendering/Scenes/Main.scene"));
        return scene;
    }

    const json& Object(const std::string& name) const
    {
        for (const json& object : root["objects"])
            if (object["name"] == name)
                return object;
        throw std::runtime_error("no object " + name);
    }
};

// The quad the script builds, in world space (its object stands at the origin, unturned, unscaled:
// see the scene): QuadBuilder's centre (0.5, 0.25, 0) and half sizes 1 and 0.5.
constexpr double kQuadCentre[3] = {0.5, 0.25, 0};
constexpr double kQuadHalf[2] = {1, 0.5};

// A point's screen position (pixels from the lower left) and depth for the scene's camera: at its
// position, unturned, looking along +z with its vertical field of view over a target of the
// picture's size.
std::array<double, 3> ToScreen(const RenderingScene& scene, const std::array<double, 3>& point, int width, int height)
{
    const json& camera = scene.Object("Main Camera");
    const double x = point[0] - camera["position"][0].get<double>();
    const double y = point[1] - camera["position"][1].get<double>();
    const double depth = point[2] - camera["position"][2].get<double>();
    const double halfHeight = depth * std::tan(camera["camera"]["fieldOfView"].get<double>() * kPi / 360.0);
    const double halfWidth = halfHeight * double(width) / height;
    return {(1 + x / halfWidth) / 2 * width, (1 + y / halfHeight) / 2 * height, depth};
}

// The lit textured shader's colour (Shaders/LitTextured.shader) for a texel:
//   texel x _Color x (glstate_lightmodel_ambient + _LightColor0 x max (0, N . L)),
// with glstate_lightmodel_ambient the scene's ambient light x 0.5 (the render settings' ambient),
// _LightColor0 the light's colour x its intensity, N the quad's normal (0, 0, -1) and L the
// direction towards the light: its forward +z turned about x by its angle, (0, -sin a, cos a),
// negated, so N . L = cos a.
std::array<int, 3> Lit(const RenderingScene& scene, const std::array<double, 3>& texel)
{
    const json& sun = scene.Object("Sun");
    const double lambert = std::max(0.0, std::cos(sun["rotation"]["degrees"].get<double>() * kPi / 180.0));
    const json& light = sun["light"];
    const json& albedo = scene.root["materials"][0]["colors"]["_Color"];
    std::array<int, 3> bytes{};
    for (int c = 0; c < 3; ++c)
    {
        const double lit = scene.root["ambientLight"][c].get<double>() * 0.5 +
                           light["color"][c].get<double>() * light["intensity"].get<double>() * lambert;
        bytes[c] = int(std::lround(std::clamp(texel[c] * albedo[c].get<double>() * lit, 0.0, 1.0) * 255.0));
    }
    return bytes;
}

std::string Describe(const unsigned char* pixel)
{
    return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " + std::to_string(pixel[2]) + ")";
}

std::string Describe(const std::array<int, 3>& colour)
{
    return "(" + std::to_string(colour[0]) + ", " + std::to_string(colour[1]) + ", " + std::to_string(colour[2]) + ")";
}

// The picture's pixel under a screen position (pixels from the lower left), within the tolerance
// of the colour.
::testing::AssertionResult PixelIs(const Picture& picture, double x, double y, const std::array<int, 3>& colour,
                                   int tolerance, const std::string& what)
{
    const int column = int(std::floor(x)), row = picture.height - 1 - int(std::floor(y));
    if (column < 0 || row < 0 || column >= picture.width || row >= picture.height)
        return ::testing::AssertionFailure() << what << ": (" << x << ", " << y << ") is off the picture";
    const unsigned char* pixel = picture.At(column, row);
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - colour[c]) > tolerance)
            return ::testing::AssertionFailure() << what << " at pixel (" << column << ", " << row << "): " << Describe(pixel)
                                                 << ", expected " << Describe(colour);
    return ::testing::AssertionSuccess();
}

std::array<int, 3> ClearColour(const RenderingScene& scene)
{
    const json& clear = scene.Object("Main Camera")["camera"]["clearColor"];
    return {int(std::lround(clear[0].get<double>() * 255)), int(std::lround(clear[1].get<double>() * 255)),
            int(std::lround(clear[2].get<double>() * 255))};
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The texels QuadBuilder sets, bottom row first: red, green; blue, white.
const std::array<double, 3> kTexels[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};

struct RenderingRun
{
    fs::path folder;
    CommandRun run;
};

RenderingRun RunRendering(const TopicRun& topic)
{
    RenderingRun result;
    result.folder = BundleTopic(topic);
    if (!result.folder.empty())
        result.run = RunBundle(result.folder, topic);
    return result;
}
} // namespace

// A script builds a quad mesh and gives it to the scene object's mesh filter in place of its cube;
// the first frame shows the quad in the material's colour lit by the scene's light around the
// centre the camera's WorldToScreenPoint logged, and the clear colour beside the quad, where the
// cube would have been below it and above it. The logged centre is the camera's projection worked
// here, and the texture the script filled, encoded to PNG and loaded back comes back as the
// texels it set.
TEST(ManagedApiEndToEnd, Rendering)
{
    const std::string pending = PendingAmong(kRendering.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const RenderingScene scene = RenderingScene::Load();
    const RenderingRun rendering = RunRendering(kRendering);
    ASSERT_FALSE(rendering.folder.empty());
    const Picture picture = Frame(rendering.folder, 1);
    ASSERT_GT(picture.width, 0) << rendering.run.out;

    const std::vector<std::string> centre = LinesStartingWith(rendering.run.out, "Rendering.Centre: ");
    ASSERT_EQ(centre.size(), 1u) << rendering.run.out;
    double logged[3] = {0, 0, 0};
    ASSERT_EQ(std::sscanf(centre[0].c_str(), "Rendering.Centre: %lf %lf %lf", &logged[0], &logged[1], &logged[2]), 3)
        << centre[0];
    const std::array<double, 3> expected =
        ToScreen(scene, {kQuadCentre[0], kQuadCentre[1], kQuadCentre[2]}, picture.width, picture.height);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(logged[c], expected[c], 1e-3) << "coordinate " << c << " of " << centre[0];

    const std::array<int, 3> plain = Lit(scene, {1, 1, 1});
    EXPECT_TRUE(PixelIs(picture, logged[0], logged[1], plain, 2, "the quad at the logged centre"));
    for (const double dx : {-0.8, 0.8})
        for (const double dy : {-0.4, 0.4})
        {
            const std::array<double, 3> at =
                ToScreen(scene, {kQuadCentre[0] + dx, kQuadCentre[1] + dy, 0}, picture.width, picture.height);
            EXPECT_TRUE(PixelIs(picture, at[0], at[1], plain, 2, "the quad near a corner"));
        }
    const std::array<int, 3> clear = ClearColour(scene);
    const std::array<double, 3> outside[] = {
        {kQuadCentre[0] + kQuadHalf[0] + 0.3, kQuadCentre[1], 0}, // right of the quad
        {kQuadCentre[0] - kQuadHalf[0] - 0.3, kQuadCentre[1], 0}, // left of it
        {kQuadCentre[0], kQuadCentre[1] + kQuadHalf[1] + 0.3, 0}, // above it
        {0, kQuadCentre[1] - kQuadHalf[1] - 0.15, -0.5},          // below it, on the cube's front face
    };
    for (const std::array<double, 3>& point : outside)
    {
        const std::array<double, 3> at = ToScreen(scene, point, picture.width, picture.height);
        EXPECT_TRUE(PixelIs(picture, at[0], at[1], clear, 1, "the background"));
    }

    const std::vector<std::string> texture = LinesStartingWith(rendering.run.out, "Rendering.Texture: ");
    ASSERT_EQ(texture.size(), 1u) << rendering.run.out;
    const std::string prefix = "Rendering.Texture: loaded True 2x2 ";
    ASSERT_EQ(texture[0].rfind(prefix, 0), 0u) << texture[0];
    const Picture texels = ReadPng(FromHex(texture[0].substr(prefix.size())));
    ASSERT_EQ(texels.width, 2) << texture[0];
    ASSERT_EQ(texels.height, 2);
    for (int i = 0; i < 4; ++i)
    {
        // The PNG's rows run top first; the texture's row 0 is its bottom.
        const unsigned char* pixel = texels.At(i % 2, 1 - i / 2);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(int(pixel[c]), int(kTexels[i][c] * 255)) << "texel " << i << " channel " << c;
        EXPECT_EQ(int(pixel[3]), 255) << "texel " << i << " is opaque";
    }
}

// The same quad textured through renderer.material.mainTexture on the fourth update: by the last
// frame each quarter shows its texel tinted and lit as the plain quad is.
TEST(ManagedApiEndToEnd, RenderingTextured)
{
    TopicRun topic = kRendering;
    topic.needs.push_back("CorvaEngine.Renderer::get_material");
    topic.needs.push_back("CorvaEngine.Material::SetTexture");
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const RenderingScene scene = RenderingScene::Load();
    const RenderingRun rendering = RunRendering(topic);
    ASSERT_FALSE(rendering.folder.empty());
    EXPECT_EQ(LinesStartingWith(rendering.run.out, "Rendering.Textured: "),
              std::vector<std::string>{"Rendering.Textured: set"})
        << rendering.run.out;
    const Picture picture = Frame(rendering.folder, topic.frames);
    ASSERT_GT(picture.width, 0) << rendering.run.out;
    for (int i = 0; i < 4; ++i)
    {
        const double dx = (i % 2 ? 0.5 : -0.5) * kQuadHalf[0], dy = (i / 2 ? 0.5 : -0.5) * kQuadHalf[1];
        const std::array<double, 3> at =
            ToScreen(scene, {kQuadCentre[0] + dx, kQuadCentre[1] + dy, 0}, picture.width, picture.height);
        EXPECT_TRUE(PixelIs(picture, at[0], at[1], Lit(scene, kTexels[i]), 2, "quarter " + std::to_string(i)));
    }
}

namespace
{
const TopicRun kRendererCalls{"RendererCalls", 4,
                              {"CorvaEngine.Debug::Internal_Log", "CorvaEngine.Renderer::get_material",
                               "CorvaEngine.Renderer::get_materials", "CorvaEngine.Renderer::set_enabled",
                               "CorvaEngine.Material::INTERNAL_CALL_SetColorByName", "CorvaEngine.Light::INTERNAL_set_color",
                               "CorvaEngine.GameObject::Find", "CorvaEngine.Component::get_renderer",
                               "CorvaEngine.Gradient::Evaluate"},
                              0.0, true};

std::array<int, 4> PixelAt(const Picture& picture, int x, int y)
{
    const unsigned char* p = picture.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}
} // namespace

// A unit cube at the origin seen from 5 in front along +z, lit by the "Sun" (no rotation: it
// shines along +z, so the face towards the camera gets the full light, N . L = 1) through the
// sample's ground shader, colour = _Color x (ambient + _LightColor0 x N . L). The script makes the
// renderer's own copy of "Body" red (1, 0, 0, 1) and the light white at intensity 1 on its first
// update: red is 1 x (0.2 + 1), clamped to 255, and green and blue are 0 x anything. On its fourth
// update it switches the renderer off; frame N is written after update N + 1, so frame 2 shows the
// red cube and frame 4's centre is the camera's clear colour (0.2, 0.4, 0.6) as bytes 51, 102,
// 153. Before the script the cube is green (0, 1, 0) under a light of 0.1. The gradient runs from
// red at 0 to blue at 0.5 and is read at 0.5: the time and the key's time round to the same 16-bit
// value, the blend fraction is (t - t0) x 65536 / (t1 - t0) >> 8 = 256, the whole of the second
// key: blue, with alpha 1 from keys that are 1 throughout.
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
        "RendererCalls: gradient 0 0 1 1",
        "RendererCalls: enabled False",
    };
    EXPECT_EQ(LinesStartingWith(run.out, "RendererCalls: "), expected) << run.out;

    const Picture second = Frame(folder, 2);
    const Picture fourth = Frame(folder, 4);
    ASSERT_EQ(second.width, 320) << "frame 2 was written at the configured screen size";
    ASSERT_EQ(fourth.width, 320);
    const int x = second.width / 2, y = second.height / 2;
    EXPECT_EQ(PixelAt(second, x, y), (std::array<int, 4>{255, 0, 0, 255})) << "frame 2: the cube's own red material";
    EXPECT_EQ(PixelAt(fourth, x, y), (std::array<int, 4>{51, 102, 153, 255})) << "frame 4: the clear colour behind the cube";
    // The cube spans about a fifth of the frame's height around the centre; well outside it the
    // clear colour shows.
    EXPECT_EQ(PixelAt(second, 10, 10), (std::array<int, 4>{51, 102, 153, 255}));
}

// The device, screen, input and notification calls from a script in the application, and the
// text a coroutine's WWW fetched from the test server on 127.0.0.1. Worked from the bundle's
// configuration and the calls' rules: the configured screen of 320 x 480 points at scale 1; the
// four autorotation flags all set, then the landscape-left one (bit value 4) cleared alone; the
// model iPhone2,1 is generation 3 in the device table; key code 0 is no key, 570 is past the last
// (569) and raises; no finger is down headless.
TEST(ManagedApiEndToEnd, DeviceCalls)
{
    const TopicRun base{"DeviceCalls", 5,
                        {"CorvaEngine.Debug::Internal_Log", "CorvaEngine.Screen::get_width",
                         "CorvaEngine.Screen::set_autorotateToLandscapeLeft", "CorvaEngine.iPhone::get_generation",
                         "CorvaEngine.Input::GetKeyInt", "CorvaEngine.Input::get_touchCount",
                         "CorvaEngine.NotificationServices::PresentLocalNotificationNow", "CorvaEngine.WWW::InitWWW"}};
    const std::string pending = PendingAmong(base.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path files = Scratch("managed-api-DeviceCalls-files");
    const std::string served = "served to DeviceCalls from 127.0.0.1";
    std::ofstream(files / "greeting.txt", std::ios::binary) << served;
    LocalHttpServer::Options options;
    options.filesFolder = files.string();
    LocalHttpServer server(options);
    ASSERT_TRUE(server.IsRunning());
    TopicRun topic = base;
    topic.environment = "CORVA_TEST_URL=" + server.URL("/files/greeting.txt");
    const CommandRun run = RunTopic(topic);
    const std::vector<std::string> expected = {
        "DeviceCalls.Screen: 320 x 480",
        "DeviceCalls.Autorotate: True True True True",
        "DeviceCalls.Autorotate: True True False True",
        "DeviceCalls.Generation: 3",
        "DeviceCalls.Key: False",
        "DeviceCalls.BadKey: Invalid KeyCode enum.",
        "DeviceCalls.Touches: 0",
        "DeviceCalls.Notification: badge 5 presented",
        "DeviceCalls.Fetched: " + served,
    };
    EXPECT_EQ(LinesStartingWith(run.out, "DeviceCalls."), expected) << run.out;
    // The application's request carried the engine's version header.
    const std::vector<nlohmann::json> requests = server.ReadRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(LocalHttpServer::HeaderValue(requests[0], "X-Corva-Version"), "4.5.5p5");
}

// A script fetches a page and a PNG from a server on 127.0.0.1, yielding each request, logs the
// page, its length header and the picture's size, then signs in to the game network on the local
// store (the configuration's player), reports 2^40 + 5 and loads it back as the board's best.
TEST(ManagedApiEndToEnd, WebSocial)
{
    const TopicRun base{"WebSocial", 90,
                        {"CorvaEngine.Debug::Internal_Log", "CorvaEngine.WWW::InitWWW", "CorvaEngine.WWW::GetTexture",
                         "CorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate",
                         "CorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore",
                         "CorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores"}};
    const std::string pending = PendingAmong(base.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path files = Scratch("managed-api-WebSocial-files");
    const std::string page = "a page for WebSocial";
    std::ofstream(files / "page.txt", std::ios::binary) << page;
    // A 3 x 2 grey picture, written by libpng.
    std::vector<uint8_t> grey(3 * 2 * 4, 128);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, grey.data(), 0, nullptr));
    std::vector<uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, grey.data(), 0, nullptr));
    std::ofstream(files / "picture.png", std::ios::binary).write((const char*)png.data(), (std::streamsize)png.size());
    LocalHttpServer::Options options;
    options.filesFolder = files.string();
    LocalHttpServer server(options);
    ASSERT_TRUE(server.IsRunning());
    TopicRun topic = base;
    topic.environment = "CORVA_TEST_URL=" + server.URL("");
    const CommandRun run = RunTopic(topic);
    const std::vector<std::string> expected = {
        "WebSocial.Page: " + page,
        "WebSocial.Header: " + std::to_string(page.size()),
        "WebSocial.Picture: 3 x 2",
        "WebSocial.Authenticated: True Web Social Player G:83",
        "WebSocial.Reported: True",
        "WebSocial.Loaded: 1 " + std::to_string((1LL << 40) + 5),
    };
    EXPECT_EQ(LinesStartingWith(run.out, "WebSocial."), expected) << run.out;
}

// The player loop's mouse dispatch over two boxed cubes, A left and B right of the camera's axis:
// a press on A, a drag onto B and the release there, a press and release on empty space, then a
// press and release on B. A 320 x 480 screen, 60 degrees high from z = -10: a point at x = +-2
// (depth 10) is 160 +- 2 / (10 tan 30 * 320 / 480) * 160 = 160 +- 83.1 pixels across, y 240 up;
// cubes of side 1 span about 42 pixels. The scripts' mouse is the first finger's: it stays where
// the last release left it. Per pass, the button's message first, then the hover messages (the
// previous target's "left" before the new one's "entered" and "over").
TEST(ManagedApiEndToEnd, Mouse)
{
    TopicRun topic;
    topic.topic = "Mouse";
    topic.frames = 16;
    topic.input = "Input.txt";
    topic.needs = {"CorvaEngine.Debug::Internal_Log", "CorvaEngine.Physics::INTERNAL_CALL_Internal_Raycast",
                   "CorvaEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc",
                   "CorvaEngine.Collider2D::get_attachedRigidbody"};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const CommandRun run = RunTopic(topic);
    const std::vector<std::pair<int, const char*>> messages = {
        {4, "A: pressed"},   {4, "A: entered"},  {4, "A: over"},     {5, "A: dragged"},  {5, "A: over"},
        {6, "A: dragged"},   {6, "A: left"},     {6, "B: entered"},  {6, "B: over"},     {7, "A: dragged"},
        {7, "B: over"},      {8, "A: released"}, {8, "B: over"},     {9, "B: over"},     {10, "B: left"},
        {13, "B: pressed"},  {13, "B: entered"}, {13, "B: over"},    {14, "B: clicked"}, {14, "B: released"},
        {14, "B: over"},     {15, "B: over"},    {16, "B: over"},    {17, "B: over"},
    };
    ASSERT_EQ(PassesOfARun(topic.frames), 17);
    std::vector<std::string> expected;
    for (const auto& [pass, message] : messages)
        expected.push_back(std::string("Mouse.") + message + " in pass " + std::to_string(pass));
    EXPECT_EQ(LinesStartingWith(run.out, "Mouse."), expected) << run.out;
}

// Scripted input takes the path real input takes, headless too: a press, a drag and a release of the
// left button reach the touch table and the simulated mouse in the passes after the frames their lines name (frame N, pass N + 1), and the
// keys, text and wheel of the same file (which go to the GUI's event queue) disturb none of it.
TEST(ManagedApiEndToEnd, ScriptedInput)
{
    TopicRun topic;
    topic.topic = "ScriptedInput";
    topic.frames = 10;
    topic.input = "Input.txt";
    topic.needs = {"CorvaEngine.Input::get_mousePosition", "CorvaEngine.Input::get_touchCount",
                   "CorvaEngine.Input::GetMouseButton", "CorvaEngine.Time::get_frameCount"};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const CommandRun run = RunTopic(topic);
    std::vector<std::string> expected;
    // A 320 x 480 screen at scale 1: window point (x, y) is mouse (x, 480 - y). Pressed at (100, 80)
    // in pass 3, dragged to (150, 120) in pass 5, released in pass 7, where the ended touch is still
    // counted.
    for (int pass = 1; pass <= PassesOfARun(topic.frames); ++pass)
    {
        const int x = pass < 3 ? 0 : pass < 5 ? 100 : 150;
        const int y = pass < 3 ? 0 : pass < 5 ? 480 - 80 : 480 - 120;
        const int held = pass >= 3 && pass < 7 ? 1 : 0;
        const int touches = pass >= 3 && pass <= 7 ? 1 : 0;
        expected.push_back("input " + std::to_string(pass) + ": mouse " + std::to_string(x) + " " + std::to_string(y) +
                           " held " + std::to_string(held) + " touches " + std::to_string(touches));
    }
    EXPECT_EQ(LinesStartingWith(run.out, "input "), expected) << run.out;
}

// The six 2D messages in the real runtime: a crate (box of side 1, from rest at y = 4) falls
// through a trigger zone (a box 4 x 0.5 at y = 2) onto an edge ground at y = 0 and its script lifts
// it off ten steps after landing. After n steps of dt = 0.02 the crate has dropped
// g dt^2 n (n + 1) / 2. Shapes carry a skin of 0.01 each: a trigger overlaps once the cores are
// nearer than 0.02, which the contact update at the start of the next step finds; the ground's
// contact begins in the step whose move would take the cores past 0.005 (the time of impact),
// else in the next step. The messages of a step come after its FixedUpdate.
TEST(ManagedApiEndToEnd, Physics2DMessages)
{
    TopicRun topic{"Physics2DMessages", 60, {"CorvaEngine.Debug::Internal_Log"}};
    topic.frameTime = 0.02;
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const CommandRun run = RunTopic(topic);
    auto drop = [](int n) { return 9.81 * 0.02 * 0.02 * n * (n + 1) / 2; };
    // The first step after which the gap (start - drop) is below the limit.
    auto firstBelow = [&](double start, double limit) {
        int n = 1;
        while (start - drop(n) >= limit)
            ++n;
        return n;
    };
    const int triggerEnter = firstBelow(3.5 - 2.25, 0.02) + 1;
    const int triggerExit = firstBelow(4.5 - 1.75, -0.02) + 1;
    const int touching = firstBelow(3.5, 0.02);
    const int landed = 3.5 - drop(touching) <= 0.005 ? touching : touching + 1;
    ASSERT_LT(triggerExit, landed);
    std::vector<std::string> expected;
    auto line = [&](const char* message, const char* other, int step) {
        expected.push_back(std::string("Physics2DMessages.") + message + " " + other + " in step " + std::to_string(step));
    };
    line("OnTriggerEnter2D", "Zone", triggerEnter);
    for (int step = triggerEnter + 1; step < triggerExit; ++step)
        line("OnTriggerStay2D", "Zone", step);
    line("OnTriggerExit2D", "Zone", triggerExit);
    line("OnCollisionEnter2D", "Ground", landed);
    for (int step = landed + 1; step < landed + 10; ++step)
        line("OnCollisionStay2D", "Ground", step);
    // Lifted in that step's FixedUpdate: the step's contact update ends the contact.
    line("OnCollisionExit2D", "Ground", landed + 10);
    EXPECT_EQ(LinesStartingWith(run.out, "Physics2DMessages."), expected) << run.out;
}

// A script casts a ray straight down from (0, 20, 0) onto a ball of radius 0.5 falling from rest
// at y0 = 10 and logs, each frame, the fixed steps so far and the hit's distance. The ball after n
// steps of dt = 0.02 is where semi-implicit Euler puts it, worked here in float32 as the
// integrator runs: v_k = v_(k-1) - g dt, y_k = y_(k-1) + v_k dt; the ray meets its top, at a
// distance of 20 - (y_n + 0.5).
TEST(ManagedApiEndToEnd, PhysicsCalls)
{
    TopicRun topic{"PhysicsCalls", 120,
                   {"CorvaEngine.Debug::Internal_Log", "CorvaEngine.Physics::INTERNAL_CALL_Internal_Raycast",
                    "CorvaEngine.Collider::get_attachedRigidbody", "CorvaEngine.CharacterController::INTERNAL_CALL_Move",
                    "CorvaEngine.CharacterController::get_isGrounded"}};
    topic.frameTime = 0.02;
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const CommandRun run = RunTopic(topic);
    const std::vector<std::string> lines = LinesStartingWith(run.out, "PhysicsCalls.Fall: ");
    ASSERT_GE(lines.size(), 100u) << run.out;
    std::vector<float> top(1, 10.0f);
    float velocity = 0;
    int lastSteps = -1;
    for (const std::string& line : lines)
    {
        int steps = -1;
        char distance[64] = "", kind[16] = "";
        ASSERT_EQ(std::sscanf(line.c_str(), "PhysicsCalls.Fall: %d %63s %15s", &steps, distance, kind), 3) << line;
        ASSERT_GE(steps, lastSteps) << "the steps went back: " << line;
        lastSteps = steps;
        while (int(top.size()) <= steps)
        {
            velocity = velocity - 9.81f * 0.02f;
            top.push_back(top.back() + velocity * 0.02f);
        }
        EXPECT_NEAR(std::strtod(distance, nullptr), 20.0 - (double(top[steps]) + 0.5), 1e-4) << line;
        EXPECT_STREQ(kind, "body") << line;
    }
    EXPECT_GE(lastSteps, 100) << "fewer fixed steps than frames: " << run.out;

    // The walker stands on the ledge (top y = 0, edge at x = 2) at the skin width and moves 0.05
    // along x and 0.5 down each frame from x = 1.025: after frame k its centre is at
    // 1.025 + 0.05 k while it stands (the moves meet nothing sideways). Past the edge it comes
    // down on the edge itself, whose normal points from the edge to its lower hemisphere's centre
    // (radius r = 0.3): walkable (within 45 degrees of up) while the centre is at most r sin 45 =
    // 0.212 past the edge, or 0.34 sin 45 - 0.04 = 0.200 past it on the library's box edges,
    // rounded by 0.04. Frame 23 (0.175 past) stands, frame 24 (0.225 past) does not, and from
    // there it falls.
    const std::vector<std::string> walk = LinesStartingWith(run.out, "PhysicsCalls.Walk: ");
    ASSERT_GE(walk.size(), 40u) << run.out;
    int turned = 0;
    for (const std::string& line : walk)
    {
        int frame = 0, flags = 0;
        char state[16] = "", x[64] = "";
        ASSERT_EQ(std::sscanf(line.c_str(), "PhysicsCalls.Walk: %d %d %15s %63s", &frame, &flags, state, x), 4) << line;
        const bool grounded = std::string(state) == "grounded";
        if (grounded)
        {
            EXPECT_NEAR(std::strtod(x, nullptr), 1.025 + 0.05 * frame, 1e-4) << line;
        }
        EXPECT_EQ(grounded, (flags & 4) != 0) << "grounded exactly when the move's flags hold 4: " << line;
        if (!grounded && turned == 0)
            turned = frame;
        if (frame < 24)
            EXPECT_TRUE(grounded) << line;
        else
            EXPECT_FALSE(grounded) << line;
    }
    EXPECT_EQ(turned, 24) << run.out;
}

// --- the immediate-mode GUI in the application ----------------------------------------------------

namespace
{
// A GUI script's passes: each event the frame loop dispatches to a script that lays out comes after
// a layout pass of its own, and each pass ends with a layout and a repaint. The touch-to-mouse
// synthesis turns a lifted finger into its release and a second release far outside (at the
// largest float, which the GUI gives scripts as ignored), and the repaints carry the pointer of
// the last queued event.
struct GuiPass
{
    std::vector<std::string> events;  // "Type x y" in dispatch order
};

constexpr const char* kFarAway = "3.402823E+38 3.402823E+38";

// The colour of the frame at GUI point (x, y) (top left origin, as the PNG rows are).
std::array<int, 3> ColourAt(const Picture& picture, int x, int y)
{
    const unsigned char* p = picture.At(x, y);
    return {p[0], p[1], p[2]};
}

// The launch renders one pass it never presents: the frame written as N shows what the GUI drew in
// pass N + 1, and the scripted input's line for frame N takes effect in that pass.
int PassShownBy(int frame)
{
    return frame + 1;
}
} // namespace

// A script logs every event its GUI method sees and draws a 16 x 16 yellow square with
// Graphics.DrawTexture at the last press, drag or release: the lines follow the scripted press at
// (100, 80) in pass 3, the drag to (150, 120) in pass 5 and the release in pass 7, and the frames
// show the square where the pointer last was.
TEST(ManagedApiEndToEnd, GuiEvents)
{
    TopicRun topic;
    topic.topic = "GuiEvents";
    topic.frames = 8;
    topic.input = "Input.txt";
    topic.pictures = true;
    topic.needs = {"CorvaEngine.Graphics::DrawTexture", "CorvaEngine.Event::get_type", "CorvaEngine.Debug::Internal_Log"};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path folder = BundleTopic(topic);
    ASSERT_FALSE(folder.empty());
    const CommandRun run = RunBundle(folder, topic);
    std::vector<std::string> expected;
    std::string pointer = "0 0";
    for (int pass = 1; pass <= PassesOfARun(topic.frames); ++pass)
    {
        auto line = [&](const std::string& event) { expected.push_back("gui " + std::to_string(pass) + ": " + event); };
        auto input = [&](const std::string& type, const std::string& at) {
            line("Layout " + at);
            line(type + " " + at);
            pointer = at;
        };
        if (pass == 3)
            input("MouseDown", "100 80");
        if (pass == 5)
            input("MouseDrag", "150 120");
        if (pass == 7)
        {
            input("MouseUp", "150 120");
            input("Ignore", kFarAway);
        }
        line("Layout " + pointer);
        line("Repaint " + pointer);
    }
    EXPECT_EQ(LinesStartingWith(run.out, "gui "), expected) << run.out;

    const std::array<int, 3> yellow = {255, 255, 0}, black = {0, 0, 0};
    for (int frame = 1; frame <= topic.frames; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = Frame(folder, frame);
        ASSERT_EQ(picture.width, 320);
        const int pass = PassShownBy(frame);
        const bool atPress = pass >= 3 && pass < 5, atDrag = pass >= 5;
        EXPECT_EQ(ColourAt(picture, 100, 80), atPress ? yellow : black);
        EXPECT_EQ(ColourAt(picture, 150, 120), atDrag ? yellow : black);
        if (atDrag)
        {
            // The square's edges: 8 pixels each side of the point.
            EXPECT_EQ(ColourAt(picture, 142, 112), yellow);
            EXPECT_EQ(ColourAt(picture, 157, 127), yellow);
            EXPECT_EQ(ColourAt(picture, 141, 120), black);
            EXPECT_EQ(ColourAt(picture, 158, 120), black);
        }
    }
}

// Two boxes of one style (normal grey, hover green, active blue backgrounds), a control ID each; a
// press in a box makes it the hot control until the release. The session moves onto the second
// box in pass 3, presses there in pass 5 and releases in pass 7: the logged types and hot controls
// follow, and the frames show the second box active from the press to the release. No hover look
// shows: the shell reports a pointer only for touches, so a move without a press reaches no
// script and the repaints keep the last touch's pointer.
TEST(ManagedApiEndToEnd, GuiCore)
{
    TopicRun topic;
    topic.topic = "GuiCore";
    topic.frames = 8;
    topic.input = "Input.txt";
    topic.pictures = true;
    topic.needs = {"CorvaEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", "CorvaEngine.GUIUtility::Internal_SetHotControl",
                   "CorvaEngine.Debug::Internal_Log"};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path folder = BundleTopic(topic);
    ASSERT_FALSE(folder.empty());
    const CommandRun run = RunBundle(folder, topic);
    // The script's two controls are the only ones: their IDs are the first two the GUI hands out.
    std::vector<std::string> expected;
    int hot = 0;
    for (int pass = 1; pass <= PassesOfARun(topic.frames); ++pass)
    {
        auto line = [&](const std::string& type) {
            expected.push_back("boxes " + std::to_string(pass) + ": " + type + " hot " + std::to_string(hot) + " ids 1 2");
        };
        if (pass == 5)
        {
            line("Layout");
            hot = 2;
            line("MouseDown");
        }
        if (pass == 7)
        {
            line("Layout");
            hot = 0;
            line("MouseUp");
            line("Layout");
            line("Ignore");
        }
        line("Layout");
        line("Repaint");
    }
    EXPECT_EQ(LinesStartingWith(run.out, "boxes "), expected) << run.out;

    const std::array<int, 3> grey = {128, 128, 128}, blue = {0, 0, 255};
    for (int frame = 1; frame <= topic.frames; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = Frame(folder, frame);
        ASSERT_EQ(picture.width, 320);
        const int pass = PassShownBy(frame);
        const bool active = pass >= 5 && pass < 7;
        const std::array<int, 3> first = ColourAt(picture, 80, 130), second = ColourAt(picture, 220, 130);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(first[c], grey[c], 1) << "the first box stays normal";
            EXPECT_NEAR(second[c], (active ? blue : grey)[c], 1) << "the second box";
        }
    }
}

// A window laid out by the automatic layout (a scroll view with a grid, a column of a label, a
// button, a toggle, a flexible space and a button, all of fixed sizes and solid colours), dragged by
// its title 40 right and 50 down (press in pass 3, move in pass 4, release in pass 5), then its first
// button clicked (passes 7 and 8). The logged window rectangles, and the frames' colours at the
// centres of the button, the toggle and the grid's selected element, worked from the layout: in the
// window (padding 5, 5, 20, 5) the view takes 5..235 x 20..120 and its grid cells 100 x 45; the
// column's button sits at (7, 142) 80 x 30 and the toggle at (7, 174) 60 x 20.
TEST(ManagedApiEndToEnd, GuiLayout)
{
    TopicRun topic;
    topic.topic = "GuiLayout";
    topic.frames = 9;
    topic.input = "Input.txt";
    topic.pictures = true;
    topic.needs = {"CorvaEngine.GUI::INTERNAL_CALL_DoButton", "CorvaEngine.GUI::INTERNAL_CALL_DoToggle",
                   "CorvaEngine.GUI::INTERNAL_CALL_DoWindow", "CorvaEngine.GUI::INTERNAL_CALL_DragWindow",
                   "CorvaEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow", "CorvaEngine.Debug::Internal_Log"};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path folder = BundleTopic(topic);
    ASSERT_FALSE(folder.empty());
    const CommandRun run = RunBundle(folder, topic);
    std::vector<std::string> expected;
    for (int pass = 1; pass <= PassesOfARun(topic.frames); ++pass)
    {
        // The drag moves the window in pass 4; the release in pass 8 counts the click.
        const bool moved = pass >= 4;
        expected.push_back("layout " + std::to_string(pass) + ": window " + (moved ? "60 80" : "20 30") + " 240 300 clicks " +
                           (pass >= 8 ? "1" : "0"));
    }
    EXPECT_EQ(LinesStartingWith(run.out, "layout "), expected) << run.out;

    const std::array<int, 3> red = {255, 0, 0}, green = {0, 128, 0}, white = {255, 255, 255}, dark = {64, 64, 64};
    auto near = [](const std::array<int, 3>& got, const std::array<int, 3>& want) {
        return std::abs(got[0] - want[0]) <= 2 && std::abs(got[1] - want[1]) <= 2 && std::abs(got[2] - want[2]) <= 2;
    };
    for (int frame : {1, topic.frames})
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = Frame(folder, frame);
        ASSERT_EQ(picture.width, 320);
        const int dx = PassShownBy(frame) >= 4 ? 40 : 0, dy = PassShownBy(frame) >= 4 ? 50 : 0;
        // The window at (20, 30) before the drag: the button's centre (20 + 47, 30 + 157), the
        // toggle's (20 + 37, 30 + 184), the selected first cell's (20 + 55, 30 + 42) and the
        // second's (20 + 155, 30 + 42).
        EXPECT_TRUE(near(ColourAt(picture, 67 + dx, 187 + dy), red));
        EXPECT_TRUE(near(ColourAt(picture, 57 + dx, 214 + dy), green));
        EXPECT_TRUE(near(ColourAt(picture, 75 + dx, 72 + dy), white));
        EXPECT_TRUE(near(ColourAt(picture, 175 + dx, 72 + dy), dark));
    }
}

// A script's own text editor driven by scripted keys: typing, a word left with control, a word's
// extension with shift and control, a copy, the end and a paste; the logged text and indices after
// each key, and the last frame's selection colour over the selected characters.
TEST(ManagedApiEndToEnd, TextEditing)
{
    TopicRun topic;
    topic.topic = "TextEditing";
    topic.frames = 10;
    topic.input = "Input.txt";
    topic.pictures = true;
    topic.needs = {"CorvaEngine.GUIStyle::Internal_DrawWithTextSelection", "CorvaEngine.Debug::Internal_Log"};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path folder = BundleTopic(topic);
    ASSERT_FALSE(folder.empty());
    const CommandRun run = RunBundle(folder, topic);
    std::vector<std::string> expected;
    auto line = [&](int pass, const std::string& text, int caret, int anchor) {
        expected.push_back("edit " + std::to_string(pass) + " \"" + text + "\" caret " + std::to_string(caret) + " anchor " +
                           std::to_string(anchor));
    };
    const std::string typed = "hello world";
    for (size_t i = 1; i <= typed.size(); ++i)
        line(3, typed.substr(0, i), int(i), int(i));
    line(4, typed, 11, 11); // control alone is unbound
    line(4, typed, 6, 6);   // control-left: the start of the word before the caret
    line(5, typed, 6, 6);   // shift alone
    line(5, typed, 0, 6);   // shift-control-left: the caret to the previous word's start, over the space
    line(6, typed, 0, 6);   // control-c copies "hello "
    line(7, typed, 11, 11); // end: the end of the visual line from the selection's end
    line(8, typed, 11, 11);
    line(8, "hello worldhello ", 17, 17); // control-v
    line(9, "hello worldhello ", 17, 17);
    line(9, "hello worldhello ", 0, 17); // shift-home
    EXPECT_EQ(LinesStartingWith(run.out, "edit "), expected) << run.out;

    // The last frame: the selection colour of the default skin (0.5, 0.5, 1) over the selected
    // characters, the clear colour right of them, on the first row of the line.
    const std::vector<std::string> selections = LinesStartingWith(run.out, "selection " + std::to_string(PassShownBy(topic.frames)) + " ");
    ASSERT_EQ(selections.size(), 1u) << run.out;
    std::istringstream in(selections[0].substr(selections[0].find(' ', 10) + 1));
    float fromX = 0, toX = 0, top = 0, height = 0;
    in >> fromX >> toX >> top >> height;
    ASSERT_GT(toX - fromX, 100.0f) << selections[0];
    const Picture picture = Frame(folder, topic.frames);
    const int row = int(top) + 1;
    int selected = 0, inside = 0;
    for (int x = int(fromX) + 1; x < int(toX) - 1; ++x, ++inside)
    {
        const std::array<int, 3> c = ColourAt(picture, x, row);
        selected += std::abs(c[0] - 128) <= 2 && std::abs(c[1] - 128) <= 2 && c[2] >= 253;
    }
    EXPECT_GE(selected * 10, inside * 9) << selected << " of " << inside << " pixels of the selection's top row";
    for (int x = int(toX) + 3; x < 300; ++x)
    {
        const std::array<int, 3> c = ColourAt(picture, x, row);
        EXPECT_LE(c[0] + c[1] + c[2], 3) << "right of the selection at " << x;
    }
}

namespace
{
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The application started headless on a bundle in a child of its own (no --frames: a paused
// engine presents nothing, so such a run would not end); its terminal goes to a file.
// more: options after the application's; environment: "NAME=value " items before it.
pid_t StartApplication(const fs::path& folder, const fs::path& output, const std::string& more = "",
                       const std::string& environment = "")
{
    const std::string command = "exec env " + environment + "CORVA_BUNDLE_DIR=" + (folder / "Bundle").string() + " CORVA_DOCUMENTS_DIR=" +
                                (folder / "Documents").string() + " CORVA_LIBRARY_DIR=" + (folder / "Library").string() +
                                " CORVA_CACHES_DIR=" + (folder / "Caches").string() + " " + CORVA_APP_BINARY +
                                " --headless --verbose" + more + " > " + output.string() + " 2>&1";
    pid_t pid = -1;
    const char* arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0)
        return -1;
    return pid;
}

// Ends the child by its id: a terminate first (the application resigns and quits), a kill when it
// does not go within ten seconds.
void EndApplication(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 1000; ++i)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
} // namespace

// The cross-promotion in the running application: a script starts the feeds, shows the promo
// button and opens the list through the natives by name. The list fills from the test's server
// (the categories and icon addresses logged), the opening lands in the event log, and the engine
// stays paused behind the list: no frame line follows the opening for two seconds.
TEST(ManagedApiEndToEnd, CrossPromotion)
{
    const TopicRun topic{"CrossPromotion", 0, {"CorvaEngine.Debug::Internal_Log"}};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path files = Scratch("managed-api-CrossPromotion-files");
    LocalHttpServer::Options options;
    options.filesFolder = files.string();
    LocalHttpServer server(options);
    ASSERT_TRUE(server.IsRunning());
    std::ofstream(files / "feed1.json") << "{\"com.maker.arcade\": \"" << server.URL("/files/feed2.json") << "\"}";
    std::ofstream(files / "feed2.json")
        << "[{\"title\": \"Arcade\", \"entries\": ["
        << "{\"title\": \"Ostrak\", \"icon_url\": \"" << server.URL("/files/ostrak.png") << "\", \"url\": \"https://maker.example/o\"},"
        << "{\"title\": \"Kovix\", \"icon_url\": \"" << server.URL("/files/kovix.png") << "\", \"url\": \"https://maker.example/k\"},"
        << "{\"title\": \"Skyrax\", \"url\": \"https://maker.example/s\"}]},"
        << "{\"title\": \"Puzzles\", \"entries\": [{\"title\": \"Brixom\", \"icon_url\": \"" << server.URL("/files/brixom.png")
        << "\"}]}]";
    const fs::path folder = BundleTopic(topic);
    ASSERT_FALSE(folder.empty());
    // The bundle's configuration points the feeds at this test's server.
    nlohmann::json configuration = nlohmann::json::parse(FileText(folder / "Bundle" / "Configuration.json"));
    configuration["crossPromotion"] = {{"feedAddress", server.URL("/files/feed1.json")},
                                       {"socialSiteAddress", "https://social.example"},
                                       {"socialLoginHost", "login.social.example"},
                                       {"makerPageAddress", "https://social.example/maker"},
                                       {"makerPageID", "123456"}};
    std::ofstream(folder / "Bundle" / "Configuration.json") << configuration.dump(2);

    const fs::path output = folder / "terminal.txt";
    const pid_t child = StartApplication(folder, output);
    ASSERT_GT(child, 0);
    const fs::path events = folder / "Documents" / "AnalyticsEvents.log";
    const std::string filled = "CrossSellManager: product list of 2 categories: Arcade (3), Puzzles (1); icons: " +
                               server.URL("/files/ostrak.png") + ", " + server.URL("/files/kovix.png") + ", , " +
                               server.URL("/files/brixom.png");
    std::string text;
    bool opened = false;
    for (int i = 0; i < 600 && !opened; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        text = FileText(output);
        opened = text.find("CrossPromo.Open") != std::string::npos &&
                 FileText(events).find("XPROMO_OPENED") != std::string::npos;
    }
    // Two seconds of wall-clock time behind the list.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    text = FileText(output);
    EndApplication(child);
    ASSERT_TRUE(opened) << text;
    EXPECT_NE(text.find(filled), std::string::npos) << text;
    const std::vector<std::string> frames = LinesStartingWith(text, "CrossPromo.");
    const auto open = std::find(frames.begin(), frames.end(), "CrossPromo.Open");
    ASSERT_NE(open, frames.end());
    EXPECT_EQ(*(open - 1), "CrossPromo.Frame 90") << text;
    EXPECT_EQ(open + 1, frames.end()) << "a frame ran behind the list: " << *(open + 1);
    EXPECT_NE(FileText(events).find("event\tXPROMO_OPENED\t{}\tuntimed"), std::string::npos) << FileText(events);
    // The list fetched the feeds again when it opened.
    int feedRequests = 0;
    for (const auto& request : server.ReadRequests())
        feedRequests += request["path"] == "/files/feed1.json" ? 1 : 0;
    EXPECT_EQ(feedRequests, 2);
}

// The promo button takes a press in the running application as a tap: the tour shows it at the
// top right and leaves the opening to a scripted mouse press and release inside its touch square
// (the window's top right: 34 points square, 50 from the right edge and 4 from the top); one
// beside the square, in the button's frame below it, opens nothing.
TEST(ManagedApiEndToEnd, CrossPromotionOpensOnAPressOfThePromoButton)
{
    const TopicRun topic{"CrossPromotion", 0, {"CorvaEngine.Debug::Internal_Log"}};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path folder = BundleTopic(topic);
    ASSERT_FALSE(folder.empty());
    nlohmann::json configuration = nlohmann::json::parse(FileText(folder / "Bundle" / "Configuration.json"));
    configuration["crossPromotion"] = {{"feedAddress", "http://127.0.0.1:1/feed1.json"}};
    std::ofstream(folder / "Bundle" / "Configuration.json") << configuration.dump(2);
    const int width = configuration["device"]["screenWidth"].get<int>();
    const float x = (float)width - 50.0f - 17.0f;
    std::ofstream(folder / "press.txt") << "# below the square, then inside it\n"
                                        << "30 mouse-down " << x << " 60\n31 mouse-up " << x << " 60\n"
                                        << "60 mouse-down " << x << " 20\n61 mouse-up " << x << " 20\n";
    const fs::path output = folder / "terminal.txt";
    const pid_t child =
        StartApplication(folder, output, " --input " + (folder / "press.txt").string(), "CROSSPROMO_BY_PRESS=1 ");
    ASSERT_GT(child, 0);
    const fs::path events = folder / "Documents" / "AnalyticsEvents.log";
    bool opened = false;
    std::string text;
    for (int i = 0; i < 600 && !opened; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        opened = FileText(events).find("XPROMO_OPENED") != std::string::npos;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    text = FileText(output);
    EndApplication(child);
    ASSERT_TRUE(opened) << text;
    // Opened by the second press: the frames stop after the press's frame.
    const std::vector<std::string> frames = LinesStartingWith(text, "CrossPromo.Frame ");
    ASSERT_FALSE(frames.empty());
    const int last = std::stoi(frames.back().substr(std::string("CrossPromo.Frame ").size()));
    EXPECT_GE(last, 61) << text;
    EXPECT_LE(last, 63) << "the engine pauses behind the list: " << text;
}

// A button, a toggle, a slider, a toolbar and a grid inside a scroll view (content at (10, 10) less
// the scroll position), of solid-colour styles. The session clicks the button (pass 3 to 4), the
// toggle (5 to 6), drags the slider's thumb 90 points from 0 (7 to 9; 18 points a value: a 200-wide
// track less a 20-wide thumb over 0 to 10), picks the toolbar's third element (10 to 11) and the
// grid's fourth (12 to 13), and turns the wheel one notch over the view in pass 15 (3 GUI units, 20
// points each). Each repaint logs the values; the frames show the controls' colours.
TEST(ManagedApiEndToEnd, GuiControls)
{
    TopicRun topic;
    topic.topic = "GuiControls";
    topic.frames = 17;
    topic.input = "Input.txt";
    topic.pictures = true;
    topic.needs = {"CorvaEngine.GUI::INTERNAL_CALL_DoButton", "CorvaEngine.GUI::INTERNAL_CALL_DoToggle",
                   "CorvaEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", "CorvaEngine.Debug::Internal_Log"};
    const std::string pending = PendingAmong(topic.needs);
    if (!pending.empty())
        GTEST_SKIP() << pending;
    const fs::path folder = BundleTopic(topic);
    ASSERT_FALSE(folder.empty());
    const CommandRun run = RunBundle(folder, topic);
    if (run.out.find("controls: this engine has no scroll views") != std::string::npos)
        GTEST_SKIP() << "the engine assembly has no GUI.BeginScrollView yet";
    std::vector<std::string> expected;
    for (int pass = 1; pass <= PassesOfARun(topic.frames); ++pass)
    {
        const int clicks = pass >= 4 ? 1 : 0;
        const char* toggle = pass >= 6 ? "True" : "False";
        // The press on the thumb starts a drag and keeps the value; the drag moves it.
        const int slider = pass >= 8 ? 5 : 0;
        const int toolbar = pass >= 11 ? 2 : 0;
        const int grid = pass >= 13 ? 3 : 0;
        const int scroll = pass >= 15 ? 60 : 0;
        expected.push_back("controls " + std::to_string(pass) + ": clicks " + std::to_string(clicks) + " toggle " + toggle +
                           " slider " + std::to_string(slider) + " toolbar " + std::to_string(toolbar) + " grid " +
                           std::to_string(grid) + " scroll 0 " + std::to_string(scroll));
    }
    EXPECT_EQ(LinesStartingWith(run.out, "controls "), expected) << run.out;

    const std::array<int, 3> red = {255, 0, 0}, green = {0, 128, 0}, blue = {0, 0, 255}, yellow = {255, 255, 0},
                             dark = {64, 64, 64}, white = {255, 255, 255};
    auto near = [](const std::array<int, 3>& got, const std::array<int, 3>& want) {
        return std::abs(got[0] - want[0]) <= 2 && std::abs(got[1] - want[1]) <= 2 && std::abs(got[2] - want[2]) <= 2;
    };
    // Before anything: the button at (80, 40), the toggle off at (80, 90), the thumb at 0 (20..40 x
    // 120..140), the toolbar's third element (180..260 x 150..180) not selected.
    const Picture first = Frame(folder, 1);
    ASSERT_EQ(first.width, 320);
    EXPECT_TRUE(near(ColourAt(first, 80, 40), red));
    EXPECT_TRUE(near(ColourAt(first, 80, 90), green));
    EXPECT_TRUE(near(ColourAt(first, 30, 130), yellow));
    EXPECT_TRUE(near(ColourAt(first, 220, 165), dark));
    // The last frame, scrolled 60 up: the toggle on at (80, 30), the thumb at 5 (content 100..120,
    // centre on screen (120, 70)), the grid's fourth element selected at (200, 175).
    const Picture last = Frame(folder, topic.frames);
    EXPECT_TRUE(near(ColourAt(last, 80, 30), blue));
    EXPECT_TRUE(near(ColourAt(last, 120, 70), yellow));
    EXPECT_TRUE(near(ColourAt(last, 200, 175), white));
    // The toolbar's selected third element has scrolled to (220, 105): white.
    EXPECT_TRUE(near(ColourAt(last, 220, 105), white));
}
