// The legacy Animation component end to end: the test writes a scene whose cube plays a looping
// one-second clip automatically (position, rotation and scale curves with non-zero slopes, and a
// curve on its material's red), with two events that call its event log's methods. The application
// runs headless at a fixed frame time of 0.02 s. In chosen frames the cube's silhouette lies where
// the pose worked out here from the keys (cubic Hermite segments, the rotation's components
// normalised as the transform keeps them) projects, within one pixel, and its pixels have the red
// the curve gives; the log holds each event call once, in the frame worked out from the event
// times, the step and the loop.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 100;
constexpr double kStep = 0.02;

const char kScene[] = R"({
  "targetGlesGraphics": -1,
  "scripts": [{"class": "AnimationEventLog", "assembly": "Assembly-CSharp.dll"}],
  "materials": [{"name": "Cube", "shader": "Shaders/Flat.shader", "colors": {"_Color": [0.2, 0.4, 0.6, 1]}}],
  "animationClips": [{
    "name": "Bob", "wrapMode": 2, "sampleRate": 60,
    "curves": [
      {"component": "Transform", "attribute": "localPosition.x", "keys": [[0, -1.5, 0, 4], [0.5, 1.0, 2, -1], [1, -1.5, 3, 0]]},
      {"component": "Transform", "attribute": "localPosition.y", "keys": [[0, -0.5, 1, 1], [1, -0.5, -1, -1]]},
      {"component": "Transform", "attribute": "localPosition.z", "keys": [[0, 0, 2, 2], [1, 0, 2, 2]]},
      {"component": "Transform", "attribute": "localRotation.x", "keys": [[0, 0, 0.3, 0.3], [1, 0.2, -0.2, -0.2]]},
      {"component": "Transform", "attribute": "localRotation.y", "keys": [[0, 0, 0.6, 0.6], [1, 0.5, 0.2, 0.2]]},
      {"component": "Transform", "attribute": "localRotation.z", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]},
      {"component": "Transform", "attribute": "localRotation.w", "keys": [[0, 1, -0.1, -0.1], [1, 0.866, -0.3, -0.3]]},
      {"component": "Transform", "attribute": "localScale.x", "keys": [[0, 1, 0.5, 0.5], [1, 1.4, -0.5, -0.5]]},
      {"component": "Transform", "attribute": "localScale.y", "keys": [[0, 1, 0.5, 0.5], [1, 1.4, -0.5, -0.5]]},
      {"component": "Transform", "attribute": "localScale.z", "keys": [[0, 1, 0.5, 0.5], [1, 1.4, -0.5, -0.5]]},
      {"component": "Material", "attribute": "_Color.r", "keys": [[0, 0.2, 1.2, 1.2], [1, 0.9, 0.4, 0.4]]}
    ],
    "events": [{"time": 0.25, "functionName": "Marked", "data": "quarter"},
               {"time": 0.75, "functionName": "Counted", "intParameter": 7}]
  }],
  "objects": [
    {"name": "Main Camera", "position": [0, 0, -8],
     "camera": {"fieldOfView": 45, "near": 0.3, "far": 100, "clearColor": [0, 0, 0, 1]}},
    {"name": "Bobbing Cube", "mesh": "cube", "material": "Cube", "script": "AnimationEventLog",
     "animation": {"clips": ["Bob"], "playAutomatically": true}}
  ]
})";

struct Key
{
    double time, value, inSlope, outSlope;
};

// The cubic Hermite segment between two keys, slopes scaled by the segment's length.
double Hermite(const Key& a, const Key& b, double t)
{
    const double dx = b.time - a.time, u = (t - a.time) / dx, u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * a.outSlope * dx + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * b.inSlope * dx;
}

double Evaluate(const std::vector<Key>& keys, double t)
{
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        if (t <= keys[i + 1].time)
            return Hermite(keys[i], keys[i + 1], t);
    return keys.back().value;
}

std::vector<Key> KeysOf(const json& scene, const std::string& attribute)
{
    for (const json& curve : scene["animationClips"][0]["curves"])
        if (curve["attribute"] == attribute)
        {
            std::vector<Key> keys;
            for (const json& k : curve["keys"])
                keys.push_back(Key{k[0].get<double>(), k[1].get<double>(), k[2].get<double>(), k[3].get<double>()});
            return keys;
        }
    ADD_FAILURE() << "no curve " << attribute;
    return {Key{0, 0, 0, 0}};
}

// The clip's time in the frame written as PNG n. The application's launch pass, which draws no
// frame, plays the clip from 0 and samples it there; every pass after it advances the states by
// the fixed step before sampling, and the frame written n-th is the pass after n such steps.
// The clip loops over its one second.
double ClipTimeOfFrame(int frame)
{
    const double t = frame * kStep;
    return t - std::floor(t);
}

Mat4 PoseAt(const json& scene, double t)
{
    auto at = [&](const char* attribute) { return Evaluate(KeysOf(scene, attribute), t); };
    return Translation(Vec3{at("localPosition.x"), at("localPosition.y"), at("localPosition.z")}) *
           QuaternionRotation(at("localRotation.x"), at("localRotation.y"), at("localRotation.z"), at("localRotation.w")) *
           Scale(Vec3{at("localScale.x"), at("localScale.y"), at("localScale.z")});
}

// The cube's pixels: its material's green and blue (0.4 and 0.6 of 255), whatever the red.
bool IsCube(const unsigned char* p)
{
    return std::abs(int(p[1]) - 102) <= 1 && std::abs(int(p[2]) - 153) <= 1;
}

class AnimationRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("AnimationEndToEnd");
        const fs::path source = s_Folder / "Source";
        WriteFile(source / "Configuration.json",
                  R"({"device": {"systemVersion": "8.1", "screenWidth": 667, "screenHeight": 375, "screenScale": 1, "nativeScale": 1}})");
        WriteFile(source / "Scenes/Main.scene", kScene);
        fs::create_directories(source / "Shaders");
        fs::copy_file(CORVA_FLAT_SHADER, source / "Shaders/Flat.shader", fs::copy_options::overwrite_existing);
        s_Assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(s_Folder / "Bundle") +
                                 " " + Quoted(CORVA_SAMPLE_ENGINE_DLL) + " " + Quoted(CORVA_ANIMATION_EVENT_SCRIPTS));
        if (s_Assembled.status != 0)
            return;
        fs::create_directories(s_Folder / "frames");
        s_Run = RunCommand("env CORVA_BUNDLE_DIR=" + Quoted(s_Folder / "Bundle") + " CORVA_DOCUMENTS_DIR=" +
                           Quoted(s_Folder / "Documents") + " CORVA_LIBRARY_DIR=" + Quoted(s_Folder / "Library") +
                           " CORVA_CACHES_DIR=" + Quoted(s_Folder / "Caches") + " " + CORVA_APP_BINARY +
                           " --headless --frames " + std::to_string(kFrames) + " --frame-time 0.02 --png " +
                           Quoted(s_Folder / "frames") + " --log " + Quoted(s_Folder / "app.log"));
    }

    static fs::path s_Folder;
    static CommandRun s_Assembled;
    static CommandRun s_Run;
};

fs::path AnimationRun::s_Folder;
CommandRun AnimationRun::s_Assembled;
CommandRun AnimationRun::s_Run;

TEST_F(AnimationRun, TheCubeTakesTheClipsPoseAndColourInEveryCheckedFrame)
{
    ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << ReadText(s_Folder / "app.log");
    const json scene = json::parse(kScene);
    const json& camera = scene["objects"][0];
    const std::vector<Key> red = KeysOf(scene, "_Color.r");
    // Frame 50 is left out: its clip time is the loop's edge, where the end keys and the first
    // differ and float sums of the steps may land on either side.
    for (int frame : {3, 10, 24, 37, 52, 61, 77, 95})
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        ASSERT_GT(picture.width, 0);
        const Mat4 worldToClip = WorldToClip(camera, double(picture.width) / picture.height);
        const double t = ClipTimeOfFrame(frame);
        const std::vector<Point2> hull = UnitCubeSilhouette(worldToClip, PoseAt(scene, t), picture.width, picture.height);
        const int expectedRed = int(std::lround(Evaluate(red, t) * 255));
        int misfits = 0, cube = 0, wrongRed = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const unsigned char* p = picture.At(x, y);
                const bool isCube = IsCube(p);
                const double d = SignedDistance(hull, Point2{x + 0.5, y + 0.5});
                if ((d > 1.0 && !isCube) || (d < -1.0 && isCube))
                    ++misfits;
                if (isCube)
                {
                    ++cube;
                    if (std::abs(int(p[0]) - expectedRed) > 1)
                        ++wrongRed;
                }
            }
        EXPECT_GT(cube, 1000) << "the cube is in the picture";
        EXPECT_EQ(misfits, 0) << "the silhouette of the pose at clip time " << t;
        EXPECT_EQ(wrongRed, 0) << "the red of the curve at " << t << ": " << expectedRed;
    }
}

TEST_F(AnimationRun, EachEventCallsItsMethodOnceInTheFrameItsTimeIsPassed)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out;
    const std::string log = ReadText(s_Folder / "app.log");
    // An event fires in the pass that advances the clip's time past the event's time (once per
    // loop). Pass k (Time.frameCount k) samples at (k - 1) x the step; the run's last pass samples
    // at kFrames x the step.
    struct Expected
    {
        const char* line;
        double time;
    };
    const Expected events[] = {{"Marked quarter", 0.25}, {"Counted 7", 0.75}};
    for (const Expected& event : events)
    {
        int calls = 0;
        for (int loop = 0; (loop + event.time) <= kFrames * kStep; ++loop)
        {
            const int pass = int(std::ceil((loop + event.time) / kStep)) + 1;
            const std::string line = std::string("AnimationEventLog: ") + event.line + " in frame " + std::to_string(pass);
            const size_t at = log.find(line + "\n");
            EXPECT_NE(at, std::string::npos) << "no \"" << line << "\" in\n" << log;
            if (at != std::string::npos)
            {
                EXPECT_EQ(log.find(line + "\n", at + 1), std::string::npos) << "\"" << line << "\" twice";
            }
            ++calls;
        }
        size_t count = 0;
        for (size_t at = log.find(std::string("AnimationEventLog: ") + event.line); at != std::string::npos;
             at = log.find(std::string("AnimationEventLog: ") + event.line, at + 1))
            ++count;
        EXPECT_EQ(int(count), calls) << event.line << ": one call per loop";
        EXPECT_EQ(calls, 2) << "two loops in the run";
    }
}
} // namespace
