// The Animator end to end: the test writes a scene whose cube has an Animator playing a one-layer
// controller with a looping animator clip (dense curves on the cube's own position and rotation, no
// root motion, so the root's curves are applied directly) and an event that calls its event log.
// The application runs headless at a fixed frame time of 0.02 s. In chosen frames the cube's
// silhouette lies where the pose interpolated here from the clip's frames projects, within one
// pixel; the log holds the event's call once per loop, in the frame worked out from its time.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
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
constexpr int kClipFrames = 11;
constexpr double kRate = 10.0;

// Frame f: the position (-1.5 + 0.3 f, -0.5, 0) and a turn of 0.12 f radians about y.
std::string SceneText()
{
    std::string frames;
    for (int f = 0; f < kClipFrames; ++f)
    {
        const double half = 0.06 * f;
        frames += std::string(f ? ", " : "") + "[" + std::to_string(-1.5 + 0.3 * f) + ", -0.5, 0, 0, " +
                  std::to_string(std::sin(half)) + ", 0, " + std::to_string(std::cos(half)) + "]";
    }
    return R"({
  "targetGlesGraphics": -1,
  "scripts": [{"class": "AnimationEventLog", "assembly": "Assembly-CSharp.dll"}],
  "materials": [{"name": "Cube", "shader": "Shaders/Flat.shader", "colors": {"_Color": [0.2, 0.4, 0.6, 1]}}],
  "animatorClips": [{"name": "Slide", "sampleRate": 10, "loop": true,
    "bindings": [{"channel": "position"}, {"channel": "rotation"}],
    "frames": [)" + frames + R"(],
    "events": [{"time": 0.25, "functionName": "Marked", "data": "quarter"}]}],
  "animatorControllers": [{"name": "Slider", "clips": ["Slide"]}],
  "objects": [
    {"name": "Main Camera", "position": [0, 0, -8],
     "camera": {"fieldOfView": 45, "near": 0.3, "far": 100, "clearColor": [0, 0, 0, 1]}},
    {"name": "Sliding Cube", "mesh": "cube", "material": "Cube", "script": "AnimationEventLog",
     "animator": {"controller": "Slider"}}
  ]
})";
}

// The clip's frames read back from the scene, interpolated as a dense clip does (each value
// linearly between the frames around t), the rotation normalised as the transform keeps it.
Mat4 PoseAt(const json& scene, double t)
{
    const json& frames = scene["animatorClips"][0]["frames"];
    const double x = t * kRate;
    const int left = std::min(int(std::floor(x)), kClipFrames - 1), right = std::min(left + 1, kClipFrames - 1);
    const double u = x - std::floor(x);
    auto at = [&](int c) {
        return frames[left][c].get<double>() + u * (frames[right][c].get<double>() - frames[left][c].get<double>());
    };
    double q[4] = {at(3), at(4), at(5), at(6)};
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    return Translation(Vec3{at(0), at(1), at(2)}) *
           QuaternionRotation(q[0] / length, q[1] / length, q[2] / length, q[3] / length);
}

// The clip's time in the frame written as PNG n. Every pass, the launch pass too (which draws no
// frame), advances the Animator's state by the frame's step before evaluating: pass k evaluates at
// k steps, and PNG n comes from pass n + 1. The clip loops over its second.
double ClipTimeOfFrame(int frame)
{
    const double t = (frame + 1) * kStep;
    return t - std::floor(t);
}

bool IsCube(const unsigned char* p)
{
    return std::abs(int(p[0]) - 51) <= 1 && std::abs(int(p[1]) - 102) <= 1 && std::abs(int(p[2]) - 153) <= 1;
}

class AnimatorRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("AnimatorEndToEnd");
        const fs::path source = s_Folder / "Source";
        WriteFile(source / "Configuration.json",
                  R"({"device": {"systemVersion": "8.1", "screenWidth": 667, "screenHeight": 375, "screenScale": 1, "nativeScale": 1}})");
        WriteFile(source / "Scenes/Main.scene", SceneText());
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
fs::path AnimatorRun::s_Folder;
CommandRun AnimatorRun::s_Assembled;
CommandRun AnimatorRun::s_Run;

TEST_F(AnimatorRun, TheCubeTakesTheClipsPoseInEveryCheckedFrame)
{
    ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << ReadText(s_Folder / "app.log");
    const json scene = json::parse(SceneText());
    const json& camera = scene["objects"][0];
    // Frame 49 is left out: its clip time is the loop's edge.
    for (int frame : {3, 12, 27, 41, 63, 88})
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        ASSERT_GT(picture.width, 0);
        const Mat4 worldToClip = WorldToClip(camera, double(picture.width) / picture.height);
        const double t = ClipTimeOfFrame(frame);
        const std::vector<Point2> hull = UnitCubeSilhouette(worldToClip, PoseAt(scene, t), picture.width, picture.height);
        int misfits = 0, cube = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const bool isCube = IsCube(picture.At(x, y));
                const double d = SignedDistance(hull, Point2{x + 0.5, y + 0.5});
                if ((d > 1.0 && !isCube) || (d < -1.0 && isCube))
                    ++misfits;
                cube += isCube ? 1 : 0;
            }
        EXPECT_GT(cube, 1000) << "the cube is in the picture";
        EXPECT_EQ(misfits, 0) << "the silhouette of the pose at clip time " << t;
    }
}

TEST_F(AnimatorRun, TheEventCallsItsMethodOnceInTheFrameItsTimeIsPassed)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out;
    const std::string log = ReadText(s_Folder / "app.log");
    // Pass k (Time.frameCount k) evaluates the clip at k x the step; an event fires in the pass
    // whose range of clip time, (k - 1, k] steps, holds it: once per loop. The run's last pass is
    // pass kFrames + 1.
    int calls = 0;
    for (int loop = 0; (loop + 0.25) <= (kFrames + 1) * kStep; ++loop)
    {
        const int pass = int(std::ceil((loop + 0.25) / kStep));
        const std::string line = "AnimationEventLog: Marked quarter in frame " + std::to_string(pass);
        const size_t at = log.find(line + "\n");
        EXPECT_NE(at, std::string::npos) << "no \"" << line << "\" in\n" << log;
        if (at != std::string::npos)
        {
            EXPECT_EQ(log.find(line + "\n", at + 1), std::string::npos) << "\"" << line << "\" twice";
        }
        ++calls;
    }
    size_t count = 0;
    for (size_t at = log.find("AnimationEventLog: Marked"); at != std::string::npos;
         at = log.find("AnimationEventLog: Marked", at + 1))
        ++count;
    EXPECT_EQ(int(count), calls) << "one call per loop";
}
} // namespace
