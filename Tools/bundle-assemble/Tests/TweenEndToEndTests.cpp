// The tweens end to end in the application: the test writes a scene with a red cube whose driver
// script (EndToEnd/TweenDriver.cs, compiled against the first-pass scripts) starts a travel to
// (2, 1, 0) and a turn to a yaw of 90, both over 2 s with the default curve ExpoOut. With a fixed
// frame time of 0.0333333 s the pass renders progress k x 0.0333333 / 2 in its k-th frame (the step
// applying the previous clock step's progress) and ends on the exact end pose. Frames 1, 15, 30, 45
// and 75 show the cube's silhouette where that pose projects, with the camera's matrices worked
// out here; the same run in a window writes the same frames. A second scene sends a white cube
// along a three-point route while it turns red: its silhouette sits on the route's curve and its
// pixels have the interpolated colour. Two more runs fade the whole picture out to black and back
// in through the fade overlay. At real time with SDL's disk audio driver, a looping tone under a
// SoundTo from volume 1 to 0 over 2 s is captured falling linearly to silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
constexpr int kFrames = 90;
constexpr float kFrameTime = 0.0333333f;
const Vec3 kStart{-2, 0.5, 0};
const Vec3 kEnd{2, 1, 0};

const char kScene[] = R"({
  "targetGlesGraphics": -1,
  "ambientLight": [0.2, 0.2, 0.2, 1],
  "textures": [{"name": "Red", "size": 8, "cell": 8, "colors": [[255, 0, 0, 255], [255, 0, 0, 255]]}],
  "materials": [
    {"name": "Ground", "shader": "Shaders/Ground.shader", "colors": {"_Color": [0.6, 0.8, 0.4, 1]}},
    {"name": "Cube", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Red"}}
  ],
  "scripts": [{"class": "TweenDriver", "assembly": "Assembly-CSharp.dll"}],
  "objects": [
    {"name": "Main Camera", "position": [0, 2.5, -7], "rotation": {"axis": [1, 0, 0], "degrees": 12},
     "camera": {"fieldOfView": 50, "near": 0.3, "far": 100, "clearColor": [0.1, 0.16, 0.28, 1]}},
    {"name": "Sun", "rotation": {"axis": [1, 0, 0], "degrees": 50},
     "light": {"type": "directional", "color": [1, 1, 1, 1], "intensity": 0.8}},
    {"name": "Ground", "scale": [12, 1, 12], "mesh": "quad", "material": "Ground"},
    {"name": "Cube", "position": [-2, 0.5, 0], "mesh": "cube", "material": "Cube", "script": "TweenDriver"}
  ]
})";

// The scene of the other runs: the same camera (with its GUI layer, for the overlay), light and
// ground, and a cube of the given texture colour carrying the given driver (none: "").
std::string SceneWith(const std::string& driver, int grey)
{
    std::string scene = kScene;
    const auto replace = [&scene](const std::string& from, const std::string& to) {
        const size_t at = scene.find(from);
        if (at != std::string::npos)
            scene.replace(at, from.size(), to);
    };
    const std::string colour = "[" + std::to_string(grey) + ", " + std::to_string(grey) + ", " + std::to_string(grey) + ", 255]";
    replace("[[255, 0, 0, 255], [255, 0, 0, 255]]", "[" + colour + ", " + colour + "]");
    replace("\"clearColor\": [0.1, 0.16, 0.28, 1]}", "\"clearColor\": [0.1, 0.16, 0.28, 1], \"guiLayer\": true}");
    replace("{\"class\": \"TweenDriver\", \"assembly\": \"Assembly-CSharp.dll\"}",
            "{\"class\": \"" + (driver.empty() ? std::string("TweenDriver") : driver) + "\", \"assembly\": \"Assembly-CSharp.dll\"}");
    replace(", \"script\": \"TweenDriver\"", driver.empty() ? "" : ", \"script\": \"" + driver + "\"");
    return scene;
}

std::string AppCommand(const fs::path& folder, const fs::path& bundle, const std::string& options)
{
    return "env CORVA_BUNDLE_DIR=" + Quoted(bundle) + " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") +
           " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " " +
           CORVA_APP_BINARY + " --frames " + std::to_string(kFrames) + " --frame-time 0.0333333 " + options;
}

// The pose engine frame `frame` shows. The driver starts the tweens in the first engine frame,
// whose update renders progress 0; each later frame renders the progress of the clock steps
// before it (float sums of the frames' delta times over 2 s), and the frame after the last step
// ends the pass exactly on the end pose. The time manager's first frame and the frame after the
// scene load step 0.02 s (its start-up delta and its resync step), every later one the frame time.
struct Pose
{
    Vec3 position;
    double yaw;
};

float DeltaTime(int frame)
{
    return frame <= 2 ? 0.02f : kFrameTime;
}

Pose PoseAt(int frame)
{
    float elapsed = 0, progress = 0;
    for (int f = 1; f < frame; ++f)
    {
        if (!(progress < 1))
            return Pose{kEnd, 90};
        elapsed += DeltaTime(f);
        progress = elapsed / 2.0f;
    }
    if (!(progress < 1))
        return Pose{kEnd, 90};
    const double eased = 1.0 - std::pow(2.0, -10.0 * progress);
    return Pose{Vec3{kStart.x + (kEnd.x - kStart.x) * eased, kStart.y + (kEnd.y - kStart.y) * eased,
                     kStart.z + (kEnd.z - kStart.z) * eased},
                90.0 * eased};
}

std::vector<Point2> Silhouette(const Mat4& worldToClip, const Pose& pose, int width, int height)
{
    const Mat4 place = Translation(pose.position) * Rotation(Vec3{0, 1, 0}, pose.yaw);
    std::vector<Point2> corners;
    for (int i = 0; i < 8; ++i)
    {
        const std::array<double, 4> p =
            place.Apply(Vec3{i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5});
        corners.push_back(ToPixels(worldToClip, Vec3{p[0], p[1], p[2]}, width, height));
    }
    return Hull(corners);
}

// Pixels more than one pixel inside the outline that are not the cube's red, and more than one
// pixel outside that are.
int Misfits(const Picture& picture, const std::vector<Point2>& hull)
{
    int misfits = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* p = picture.At(x, y);
            const bool red = p[0] == 255 && p[1] == 0 && p[2] == 0;
            const double d = SignedDistance(hull, Point2{x + 0.5, y + 0.5});
            if ((d > 1.0 && !red) || (d < -1.0 && red))
                ++misfits;
        }
    return misfits;
}

// Writes a source folder with the scene and assembles its bundle in folder / "Bundle".
CommandRun Assemble(const fs::path& folder, const std::string& scene)
{
    const fs::path source = folder / "Source";
    WriteFile(source / "Configuration.json",
              R"({"device": {"systemVersion": "8.1", "screenWidth": 667, "screenHeight": 375, "screenScale": 1, "nativeScale": 1}})");
    WriteFile(source / "Scenes/Main.scene", scene);
    fs::create_directories(source / "Shaders");
    for (const char* shader : {"Ground.shader", "Textured.shader"})
        fs::copy_file(fs::path(CORVA_SAMPLE_SHADERS) / shader, source / "Shaders" / shader, fs::copy_options::overwrite_existing);
    return RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(folder / "Bundle") + " " +
                      Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " + Quoted(CORVA_TWEEN_DRIVER_DLL));
}

// Unpaced: what these runs show follows the fixed clock's steps, and none of them times a sound.
CommandRun RunHeadless(const fs::path& folder)
{
    fs::create_directories(folder / "frames");
    return RunCommand(AppCommand(folder, folder / "Bundle", "--headless --unpaced --png " + Quoted(folder / "frames") + " --log " +
                                                               Quoted(folder / "app.log")));
}

class TweenRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("TweenEndToEnd");
        s_Assembled = Assemble(s_Folder, kScene);
        s_Run = RunHeadless(s_Folder);
    }

    static fs::path s_Folder;
    static CommandRun s_Assembled;
    static CommandRun s_Run;
};

fs::path TweenRun::s_Folder;
CommandRun TweenRun::s_Assembled;
CommandRun TweenRun::s_Run;

TEST_F(TweenRun, TheCubeTravelsAndTurnsAlongTheEasedPassAndEndsOnItsEndPose)
{
    ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << ReadText(s_Folder / "app.log");
    const json scene = json::parse(kScene);
    const json* camera = nullptr;
    for (const json& object : scene["objects"])
        if (object["name"] == "Main Camera")
            camera = &object;
    ASSERT_NE(camera, nullptr);

    // Picture n shows engine frame n or n + 1 (the application may run a frame before the
    // first it writes): the offset that fits frame 15, held for every frame.
    const Picture fifteen = ReadPng(FramePath(s_Folder / "frames", 15));
    ASSERT_GT(fifteen.width, 0);
    const Mat4 worldToClip = WorldToClip(*camera, double(fifteen.width) / fifteen.height);
    int offset = 0, best = 1 << 30;
    for (int candidate : {0, 1})
    {
        const int misfits = Misfits(fifteen, Silhouette(worldToClip, PoseAt(15 + candidate), fifteen.width, fifteen.height));
        if (misfits < best)
        {
            best = misfits;
            offset = candidate;
        }
    }
    for (int frame : {1, 15, 30, 45, 75})
    {
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        ASSERT_GT(picture.width, 0) << "frame " << frame;
        const Pose pose = PoseAt(frame + offset);
        EXPECT_EQ(Misfits(picture, Silhouette(worldToClip, pose, picture.width, picture.height)), 0)
            << "frame " << frame << ": the cube at (" << pose.position.x << ", " << pose.position.y << ", " << pose.position.z
            << ") turned " << pose.yaw << " (engine frame " << frame + offset << ")";
    }
    // The end pose is exact: ExpoOut alone would stop 1/1024 short of it.
    EXPECT_EQ(ReadText(FramePath(s_Folder / "frames", 75)), ReadText(FramePath(s_Folder / "frames", kFrames)))
        << "still after the pass";
}

bool HaveCommand(const char* name)
{
    return RunCommand(std::string("command -v ") + name).status == 0;
}

TEST_F(TweenRun, TheSameRunInAWindowWritesTheSameFrames)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out;
    ASSERT_TRUE(HaveCommand("xvfb-run")) << "xvfb-run (package xvfb) is needed";
    const fs::path folder = s_Folder / "window";
    fs::create_directories(folder / "frames");
    const std::string script = "SDL_VIDEODRIVER=x11 " + AppCommand(folder, s_Folder / "Bundle", "--png " + Quoted(folder / "frames")) +
                               " > " + Quoted(folder / "app.txt") + " 2>&1";
    std::string quoted;
    for (char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    // Two xvfb-run -a starting together can pick the same display: each starts its search at a
    // display of its own.
    const CommandRun run = RunCommand("timeout 180 xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1024x768x24' sh -c '" +
                                      quoted + "'");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.txt");
    for (int frame = 1; frame <= kFrames; ++frame)
        EXPECT_EQ(ReadText(FramePath(folder / "frames", frame)), ReadText(FramePath(s_Folder / "frames", frame)))
            << "frame " << frame << " differs from the headless run's";
}

// The route of TweenRouteDriver and its curve: the uniform Catmull-Rom spline through the points,
// with outer controls mirroring the ends (p1 + (p1 - p2), p3 + (p3 - p2)).
Vec3 RoutePoint(double t)
{
    const Vec3 p[3] = {{-2, 0.5, 0}, {0, 1.5, 1}, {2, 0.5, 0}};
    const Vec3 c[5] = {{2 * p[0].x - p[1].x, 2 * p[0].y - p[1].y, 2 * p[0].z - p[1].z}, p[0], p[1], p[2],
                       {2 * p[2].x - p[1].x, 2 * p[2].y - p[1].y, 2 * p[2].z - p[1].z}};
    const int i = std::min(int(std::floor(t * 2)), 1);
    const double u = t * 2 - i;
    const auto axis = [&](double a, double b, double d, double e) {
        return 0.5 * ((-a + 3 * b - 3 * d + e) * u * u * u + (2 * a - 5 * b + 4 * d - e) * u * u + (-a + d) * u + 2 * b);
    };
    return Vec3{axis(c[i].x, c[i + 1].x, c[i + 2].x, c[i + 3].x), axis(c[i].y, c[i + 1].y, c[i + 2].y, c[i + 3].y),
                axis(c[i].z, c[i + 1].z, c[i + 2].z, c[i + 3].z)};
}

// The pass's progress as engine frame `frame` shows it (see PoseAt), without easing.
double LinearProgressAt(int frame)
{
    float elapsed = 0, progress = 0;
    for (int f = 1; f < frame && progress < 1; ++f)
    {
        elapsed += DeltaTime(f);
        progress = elapsed / 2.0f;
    }
    return std::min(1.0, double(progress));
}

TEST(TweenRouteRun, TheCubeFollowsTheRouteCurveWhileItTurnsRed)
{
    const fs::path folder = Scratch("TweenRouteEndToEnd");
    const CommandRun assembled = Assemble(folder, SceneWith("TweenRouteDriver", 255));
    ASSERT_EQ(assembled.status, 0) << assembled.out;
    const CommandRun run = RunHeadless(folder);
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.log");
    const json scene = json::parse(kScene);
    const json& camera = scene["objects"][0];
    for (int frame : {1, 31, 61})
    {
        const Picture picture = ReadPng(FramePath(folder / "frames", frame));
        ASSERT_GT(picture.width, 0) << "frame " << frame;
        const Mat4 worldToClip = WorldToClip(camera, double(picture.width) / picture.height);
        // Picture n shows engine frame n + 1, as the first run found.
        const double progress = LinearProgressAt(frame + 1);
        const int grey = int(std::lround(255.0 * (1.0 - progress)));
        const std::vector<Point2> hull = Silhouette(worldToClip, Pose{RoutePoint(progress), 0}, picture.width, picture.height);
        int misfits = 0, inside = 0, offColour = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const unsigned char* p = picture.At(x, y);
                const bool cube = p[0] >= 253 && std::abs(p[1] - grey) <= 2 && std::abs(p[2] - grey) <= 2;
                const double d = SignedDistance(hull, Point2{x + 0.5, y + 0.5});
                if (d > 1.0)
                {
                    ++inside;
                    if (!cube)
                        ++offColour;
                }
                else if (d < -1.0 && cube)
                    ++misfits;
            }
        EXPECT_GT(inside, 100) << "frame " << frame;
        EXPECT_EQ(offColour, 0) << "frame " << frame << ": cube pixels of another colour than (255, " << grey << ", " << grey << ")";
        EXPECT_EQ(misfits, 0) << "frame " << frame << ": cube-coloured pixels outside the silhouette at progress " << progress;
    }
}

TEST(TweenFadeRun, TheOverlayFadesThePictureToBlackAndBack)
{
    const fs::path still = Scratch("TweenStillEndToEnd");
    ASSERT_EQ(Assemble(still, SceneWith("", 255)).status, 0);
    const CommandRun reference = RunHeadless(still);
    ASSERT_EQ(reference.status, 0) << reference.out;

    const fs::path out = Scratch("TweenFadeOutEndToEnd");
    ASSERT_EQ(Assemble(out, SceneWith("TweenFadeDriver", 255)).status, 0);
    const CommandRun fadeOut = RunHeadless(out);
    ASSERT_EQ(fadeOut.status, 0) << fadeOut.out << ReadText(out / "app.log");
    const Picture black = ReadPng(FramePath(out / "frames", 45));
    ASSERT_GT(black.width, 0);
    int lit = 0;
    for (int y = 0; y < black.height; ++y)
        for (int x = 0; x < black.width; ++x)
            lit += black.At(x, y)[0] | black.At(x, y)[1] | black.At(x, y)[2] ? 1 : 0;
    EXPECT_EQ(lit, 0) << "frame 45 is black everywhere";
    EXPECT_TRUE(ReadText(FramePath(out / "frames", 1)) != ReadText(FramePath(out / "frames", 45))) << "frame 1 is not black yet";

    const fs::path in = Scratch("TweenFadeInEndToEnd");
    ASSERT_EQ(Assemble(in, SceneWith("TweenUnfadeDriver", 255)).status, 0);
    const CommandRun fadeIn = RunHeadless(in);
    ASSERT_EQ(fadeIn.status, 0) << fadeIn.out << ReadText(in / "app.log");
    EXPECT_TRUE(ReadText(FramePath(in / "frames", 45)) == ReadText(FramePath(still / "frames", 45))) << "frame 45 shows the scene again";
    EXPECT_TRUE(ReadText(FramePath(in / "frames", 10)) != ReadText(FramePath(still / "frames", 10))) << "frame 10 is still darkened";
}

// The capture of SDL's disk driver: 32-bit little-endian float stereo at 44,100 Hz; the left channel.
std::vector<float> LeftChannel(const fs::path& path)
{
    const std::string bytes = ReadText(path);
    std::vector<float> left(bytes.size() / 8);
    for (size_t i = 0; i < left.size(); ++i)
    {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 8;
        const uint32_t word = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        std::memcpy(&left[i], &word, 4);
    }
    return left;
}

TEST(TweenSoundRun, ASoundTweenTakesTheVolumeLinearlyToSilence)
{
    const fs::path folder = Scratch("TweenSoundEndToEnd");
    std::string scene = SceneWith("TweenSoundDriver", 255);
    const std::string camera = "\"guiLayer\": true}";
    scene.replace(scene.find(camera), camera.size(), camera + ", \"audioListener\": true");
    ASSERT_EQ(Assemble(folder, scene).status, 0);
    fs::create_directories(folder / "frames");
    const fs::path capture = folder / "capture.raw";
    // Real time: no fixed frame time, 4 s of frames at the display's pace.
    const CommandRun run = RunCommand("timeout 120 env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Quoted(capture) +
                                      " CORVA_BUNDLE_DIR=" + Quoted(folder / "Bundle") + " CORVA_DOCUMENTS_DIR=" +
                                      Quoted(folder / "Documents") + " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") +
                                      " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " " + CORVA_APP_BINARY +
                                      " --headless --frames 240 --log " + Quoted(folder / "app.log"));
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.log");
    const std::vector<float> left = LeftChannel(capture);
    constexpr size_t kRate = 44100, kWindow = kRate / 10;
    std::vector<double> rms;
    for (size_t at = 0; at + kWindow <= left.size(); at += kWindow)
    {
        double sum = 0;
        for (size_t i = at; i < at + kWindow; ++i)
            sum += double(left[i]) * left[i];
        rms.push_back(std::sqrt(sum / kWindow));
    }
    size_t start = 0;
    while (start < rms.size() && rms[start] < 1e-4)
        ++start;
    ASSERT_LT(start + 25, rms.size()) << "the tone and its fall are captured (" << rms.size() << " windows)";
    // The fall is a straight line: fitted over the windows of its first 1.8 s, every window within
    // 5 % of the starting level of the line, which reaches silence 2 s after the tone began (within
    // 0.2 s, and the one window the start is known to).
    double n = 0, st = 0, sr = 0, stt = 0, str = 0;
    for (size_t w = start + 1; w <= start + 18; ++w)
    {
        const double t = 0.1 * (double(w) - double(start)) + 0.05;
        n += 1;
        st += t;
        sr += rms[w];
        stt += t * t;
        str += t * rms[w];
    }
    const double slope = (n * str - st * sr) / (n * stt - st * st), level = (sr - slope * st) / n;
    ASSERT_GT(level, 0.05) << "a tone was heard";
    for (size_t w = start + 1; w <= start + 18; ++w)
    {
        const double t = 0.1 * (double(w) - double(start)) + 0.05;
        EXPECT_NEAR(rms[w], level + slope * t, 0.05 * level) << "window " << w - start << ": off the line";
    }
    const double silence = -level / slope;
    EXPECT_GE(silence, 1.7) << "silent too early";
    EXPECT_LE(silence, 2.3) << "silent too late";
    const double full = level;
    for (size_t w = start + 24; w < rms.size(); ++w)
        EXPECT_LT(rms[w], 0.05 * full) << "silent 2.4 s after the start (window " << w - start << ")";
}
} // namespace
