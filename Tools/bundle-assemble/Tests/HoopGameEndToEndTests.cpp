// The hoop game end to end in the application: the test writes a scene of the game's root facing
// +z, a red ball template (a sphere collider and a body of mass 1.25) away from it, the basket's
// four trigger boxes and a main camera looking along +z, with a driver script
// (Assets/Arcade/Basketball/Tests/EndToEnd) that adds the camera controller with its touch input
// on, gives the game its spawn point, registers recorders that write lines to the log, and selects
// and starts the game at frames 2 and 3. The run (fixed frame time 0.0333333 s) replays a press on
// the ball, four moves and the release. From the camera's matrices the test works out the drag
// plane's points under the finger, the grab offset, the release ray and the throw's force by the
// game's rule; from the body's mass, the engine's fixed step of 0.02 s and the scene's gravity the
// ball's path (semi-implicit Euler: the force acts for one step); and it puts the scoring trigger
// where that path is 0.5 s after the release. The frames show the ball under the finger during the
// drag and in flight within 3 pixels of the worked path; the log holds the start and timed events,
// one basket (the score text set to 2) and, after the 60 s game, one score of 2 under the game's
// key, and the texts reset after the blinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kWidth = 568, kHeight = 320;
// 60 s of game from frame 3 at 1/30 s a frame, the score record, then the ten blinks of 0.5 s and
// the reset.
constexpr int kFrames = 1980;
constexpr double kStep = 0.02;
constexpr double kMass = 1.25;
constexpr double kGravity = 9.81;
constexpr double kBallRadius = 0.12;
const Vec3 kCamera{0, 1.2, -2.5};
const Vec3 kSpawn{0, 0.9, 0};  // the root at the origin, its spawn child 0.9 above
constexpr int kDown = 10, kRelease = 15;
// The finger's window points relative to the press: the first move records the grab offset, the
// next three drag the ball up and to the right; the release is where the last move left it.
const int kMoves[4][2] = {{0, 6}, {5, -6}, {10, -18}, {14, -30}};
constexpr int kFlightFrames = 9;  // 0.3 s after the release, before the ball reaches the trigger

Vec3 Add(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Mul(Vec3 a, double s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
Vec3 Normal(Vec3 a)
{
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return Mul(a, 1.0 / l);
}

std::string Num(double v)
{
    std::ostringstream out;
    out.precision(9);
    out << v;
    return out.str();
}
std::string Arr(Vec3 v) { return "[" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + "]"; }

json CameraObject()
{
    return json::parse(R"({"name": "HoopCamera", "mainCamera": true, "position": )" + Arr(kCamera) +
                       R"(, "camera": {"fieldOfView": 60, "near": 0.3, "far": 100, "clearColor": [0.1, 0.16, 0.28, 1]}})");
}

// The world direction of the camera's ray through a window point (from the top left): the
// projection's inverse at the point's normalised position, the view's -z turned to the camera's +z
// (the camera is not turned).
Vec3 RayDirection(const json& camera, double x, double y)
{
    const Mat4 projection = ViewToClip(camera, double(kWidth) / kHeight);
    const double nx = 2.0 * x / kWidth - 1.0, ny = 1.0 - 2.0 * y / kHeight;
    return Normal(Vec3{nx / projection.m[0][0], ny / projection.m[1][1], 1.0});
}

// Where that ray meets the drag plane, the plane z = 0 through the ball facing the root's forward.
Vec3 OnPlane(const json& camera, double x, double y)
{
    const Vec3 d = RayDirection(camera, x, y);
    return Add(kCamera, Mul(d, (kSpawn.z - kCamera.z) / d.z));
}

struct Throw
{
    Point2 press;
    Point2 finger[4];
    Vec3 offset;
    Vec3 held[4];  // the ball after each move
    std::vector<Vec3> path;  // after 0, 1, ... 25 fixed steps
};

Throw WorkOut(const json& camera)
{
    Throw t;
    const Mat4 toClip = WorldToClip(camera, double(kWidth) / kHeight);
    const Point2 centre = ToPixels(toClip, kSpawn, kWidth, kHeight);
    t.press = Point2{std::round(centre.x), std::round(centre.y)};
    for (int i = 0; i < 4; ++i)
        t.finger[i] = Point2{t.press.x + kMoves[i][0], t.press.y + kMoves[i][1]};
    // The first move records the offset and leaves the ball where it was.
    t.offset = Sub(kSpawn, OnPlane(camera, t.finger[0].x, t.finger[0].y));
    for (int i = 0; i < 4; ++i)
        t.held[i] = Add(OnPlane(camera, t.finger[i].x, t.finger[i].y), t.offset);
    // The throw: aim, direction, 350 along it and 100 up, x by 0.8 and once more by -0.8 for a
    // ray nearly straight ahead.
    const Vec3 ray = RayDirection(camera, t.finger[3].x, t.finger[3].y);
    const Vec3 aim{-t.offset.x, (-t.offset.y - 0.2) * 2.0, 0};
    const Vec3 direction = Normal(Sub(ray, aim));
    Vec3 force = Add(Mul(direction, 350.0), Vec3{0, 100.0, 0});
    force.x *= 0.8;
    if (ray.x > -0.1 && ray.x < 0.1)
        force.x *= -0.8;
    // One step with the force, then gravity alone: x_n = x_0 + n (F/m) dt^2 + g dt^2 n (n + 1) / 2.
    for (int n = 0; n <= 25; ++n)
    {
        const Vec3 pushed = Mul(force, n * kStep * kStep / kMass);
        t.path.push_back(Add(Add(t.held[3], pushed), Vec3{0, -kGravity * kStep * kStep * n * (n + 1) / 2.0, 0}));
    }
    return t;
}

std::string SceneText(const Throw& t)
{
    const Vec3 basket = t.path.back();
    std::ostringstream s;
    s << R"({
  "targetGlesGraphics": -1,
  "ambientLight": [0.2, 0.2, 0.2, 1],
  "physics": {"gravity": [0, )" << Num(-kGravity) << R"(, 0]},
  "textures": [{"name": "Red", "size": 8, "cell": 8, "colors": [[255, 0, 0, 255], [255, 0, 0, 255]]}],
  "materials": [{"name": "Red", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Red"}}],
  "scripts": [{"class": "HoopGameDriver", "assembly": "HoopGameDriver.dll"}],
  "resources": [{"path": "Fonts/Digits", "textAsset": "Digits.fnt"}],
  "objects": [
    {"name": "Driver", "script": "HoopGameDriver"},
    )" << CameraObject().dump() << R"(,
    {"name": "HoopGame", "position": [0, 0, 0]},
    {"name": "BallTemplate", "position": [40, 40, 40], "scale": [0.24, 0.24, 0.24], "mesh": "sphere", "material": "Red",
     "collider": {"type": "sphere", "radius": 0.5}, "rigidbody": {"mass": )" << Num(kMass) << R"(}},
    {"name": "BasketScore", "position": )" << Arr(basket) << R"(, "collider": {"type": "box", "size": [0.6, 0.6, 0.6], "isTrigger": true}},
    {"name": "BasketCount", "position": )" << Arr(Add(basket, Vec3{0, -0.9, 0})) << R"(, "collider": {"type": "box", "size": [0.6, 0.1, 0.6], "isTrigger": true}},
    {"name": "BasketReset", "position": [3, 0, 4], "collider": {"type": "box", "size": [0.6, 0.1, 0.6], "isTrigger": true}},
    {"name": "BasketQuiet", "position": [-3, 0, 4], "collider": {"type": "box", "size": [0.6, 0.6, 0.6], "isTrigger": true}}
  ]
})";
    return s.str();
}

// The red pixels' centre, leaving out those within `skip` pixels of `away` (the next ball waiting
// at the spawn point); (-1, -1) when there are none.
Point2 RedCentre(const Picture& picture, const Point2& away, double skip, int& count)
{
    double sx = 0, sy = 0;
    count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* p = picture.At(x, y);
            if (p[0] != 255 || p[1] != 0 || p[2] != 0 || std::hypot(x + 0.5 - away.x, y + 0.5 - away.y) < skip)
                continue;
            sx += x + 0.5;
            sy += y + 0.5;
            ++count;
        }
    return count ? Point2{sx / count, sy / count} : Point2{-1, -1};
}

class HoopGameRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("HoopGameEndToEnd");
        s_Throw = WorkOut(CameraObject());
        const fs::path source = s_Folder / "Source";
        WriteFile(source / "Configuration.json", R"({"device": {"systemVersion": "8.1", "screenWidth": 568, "screenHeight": 320, "screenScale": 1, "nativeScale": 1}})");
        WriteFile(source / "Scenes/Main.scene", SceneText(s_Throw));
        // A font of the ten digits for the game's texts.
        std::ostringstream font;
        font << "info face=\"Digits\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\n"
             << "common lineHeight=20 base=14 scaleW=256 scaleH=256 pages=1 packed=0\npage id=0 file=\"digits.png\"\nchars count=10\n";
        for (int k = 0; k < 10; ++k)
            font << "char id=" << 48 + k << " x=" << 16 * k << " y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n";
        WriteFile(source / "Digits.fnt", font.str());
        fs::create_directories(source / "Shaders");
        fs::copy_file(fs::path(CORVA_SAMPLE_SHADERS) / "Textured.shader", source / "Shaders" / "Textured.shader",
                      fs::copy_options::overwrite_existing);
        s_Assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(s_Folder / "Bundle") + " " +
                                 Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " + Quoted(CORVA_ARCADE_DLL) + " " +
                                 Quoted(CORVA_HOOP_DRIVER_DLL));
        std::ostringstream input;
        auto at = [](const Point2& p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); };
        input << kDown << " mouse-down " << at(s_Throw.press) << "\n";
        for (int i = 0; i < 4; ++i)
            input << kDown + 1 + i << " mouse-move " << at(s_Throw.finger[i]) << "\n";
        input << kRelease << " mouse-up " << at(s_Throw.finger[3]) << "\n";
        WriteFile(s_Folder / "input.txt", input.str());
        fs::create_directories(s_Folder / "frames");
        s_Run = RunCommand(ApplicationFolders(s_Folder / "Bundle", s_Folder) + CORVA_APP_BINARY + " --frames " + std::to_string(kFrames) +
                           " --frame-time 0.0333333 --headless --input " + Quoted(s_Folder / "input.txt") + " --png " +
                           Quoted(s_Folder / "frames") + " --log " + Quoted(s_Folder / "app.log"));
        s_Log = ReadText(s_Folder / "app.log");
    }

    static fs::path s_Folder;
    static Throw s_Throw;
    static CommandRun s_Assembled;
    static CommandRun s_Run;
    static std::string s_Log;
};

fs::path HoopGameRun::s_Folder;
Throw HoopGameRun::s_Throw;
CommandRun HoopGameRun::s_Assembled;
CommandRun HoopGameRun::s_Run;
std::string HoopGameRun::s_Log;

TEST_F(HoopGameRun, TheFramesShowTheBallUnderTheFingerThenOnTheWorkedPath)
{
    ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    ASSERT_NE(s_Log.find("Hoop driver: ready, spawn at 0 0.9 0, fixed step 0.02"), std::string::npos) << s_Log;
    const json camera = CameraObject();
    const Mat4 toClip = WorldToClip(camera, double(kWidth) / kHeight);
    const Point2 spawn = ToPixels(toClip, kSpawn, kWidth, kHeight);
    // The ball's radius on screen at the spawn point's depth.
    const double spawnRadius = kBallRadius * ViewToClip(camera, double(kWidth) / kHeight).m[1][1] * (kHeight / 2.0) /
                               (kSpawn.z - kCamera.z);

    // The drag: after each move the ball sits at the plane's point under the finger plus the offset,
    // and the finger is on the ball.
    for (int i = 0; i < 4; ++i)
    {
        const int frame = kDown + 1 + i;
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        ASSERT_EQ(picture.width, kWidth) << "frame " << frame;
        int count = 0;
        const Point2 seen = RedCentre(picture, Point2{-1e6, -1e6}, 0, count);
        const Point2 worked = ToPixels(toClip, s_Throw.held[i], kWidth, kHeight);
        ASSERT_GT(count, 0) << "frame " << frame;
        EXPECT_LT(std::hypot(seen.x - worked.x, seen.y - worked.y), 3.0)
            << "frame " << frame << ": ball at " << seen.x << " " << seen.y << ", worked " << worked.x << " " << worked.y;
        const unsigned char* under = picture.At(int(s_Throw.finger[i].x), int(s_Throw.finger[i].y));
        EXPECT_TRUE(under[0] == 255 && under[1] == 0 && under[2] == 0) << "frame " << frame << ": the finger is on the ball";
    }

    // The flight: the ball's centre on the projected path, moving along it, the next ball waiting at
    // the spawn point left out.
    std::vector<Point2> path;
    for (const Vec3& p : s_Throw.path)
        path.push_back(ToPixels(toClip, p, kWidth, kHeight));
    double lastAlong = -1;
    for (int frame = kRelease + 1; frame <= kRelease + kFlightFrames; ++frame)
    {
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", frame));
        int count = 0;
        const Point2 seen = RedCentre(picture, spawn, spawnRadius + 3.0, count);
        ASSERT_GT(count, 0) << "frame " << frame << ": the thrown ball is in view";
        double best = 1e9, along = 0;
        for (size_t k = 0; k + 1 < path.size(); ++k)
        {
            const double d = SegmentDistance(seen, path[k], path[k + 1]);
            if (d < best)
            {
                best = d;
                along = double(k);
            }
        }
        EXPECT_LT(best, 3.0) << "frame " << frame << ": ball at " << seen.x << " " << seen.y;
        EXPECT_GE(along, lastAlong) << "frame " << frame << ": the ball goes on along the path";
        lastAlong = along;
    }
    EXPECT_GT(lastAlong, 8.0) << "the ball has flown well away by the last checked frame";
}

TEST_F(HoopGameRun, TheLogHoldsTheEventsOneBasketAndTheScoreRecordedAfterTheGame)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << s_Log;
    const size_t started = s_Log.find("Hoop driver: recorded LogEvent HoopGameStarted\n");
    const size_t timed = s_Log.find("Hoop driver: recorded LogEvent HoopGameTime timed");
    ASSERT_NE(started, std::string::npos) << "event 68\n" << s_Log;
    ASSERT_NE(timed, std::string::npos) << "the timed event 72\n" << s_Log;
    EXPECT_LT(started, timed);
    const std::vector<std::string> thrown = LinesWith(s_Log, "Hoop driver: thrown at frame");
    ASSERT_EQ(thrown.size(), 1u) << s_Log;
    // The score text changes once in the game, to 2 (two points a basket with more than 15 s left),
    // and back to 0 at the reset after the blinks.
    const std::vector<std::string> texts = LinesWith(s_Log, "Hoop driver: score text ");
    ASSERT_EQ(texts.size(), 2u) << s_Log;
    const std::vector<std::string> baskets{texts[0]};
    EXPECT_NE(baskets[0].find("Hoop driver: score text 2 at frame"), std::string::npos) << baskets[0];
    EXPECT_NE(baskets[0].find("points text 2"), std::string::npos) << baskets[0];
    EXPECT_NE(texts[1].find("Hoop driver: score text 0 at frame"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("time text 600,"), std::string::npos) << "the clock back at 60.0 s: " << texts[1];
    // The basket comes before the trigger's place on the path, 0.5 s (15 frames) after the release.
    int throwFrame = 0, basketFrame = 0;
    ASSERT_EQ(std::sscanf(thrown[0].c_str() + thrown[0].find("at frame"), "at frame %d", &throwFrame), 1);
    ASSERT_EQ(std::sscanf(baskets[0].c_str() + baskets[0].find("at frame"), "at frame %d", &basketFrame), 1);
    EXPECT_GT(basketFrame, throwFrame + kFlightFrames);
    EXPECT_LE(basketFrame, throwFrame + 15);
    const std::vector<std::string> scores = LinesWith(s_Log, "Hoop driver: recorded score");
    ASSERT_EQ(scores.size(), 1u) << s_Log;
    EXPECT_NE(scores[0].find("recorded score 2 HoopGame"), std::string::npos) << scores[0];
    EXPECT_GT(s_Log.find(scores[0]), s_Log.find(baskets[0]));
    // 60 s of frames of 1/30 s after the start, the clock's last frame being the one that takes it
    // to 0 or below.
    const std::vector<std::string> starts = LinesWith(s_Log, "Hoop driver: started at frame");
    ASSERT_EQ(starts.size(), 1u) << s_Log;
    int startFrame = 0, recordFrame = 0;
    ASSERT_EQ(std::sscanf(starts[0].c_str() + starts[0].find("at frame"), "at frame %d", &startFrame), 1);
    ASSERT_EQ(std::sscanf(scores[0].c_str() + scores[0].find("at frame"), "at frame %d", &recordFrame), 1);
    EXPECT_GE(recordFrame - startFrame, 1800) << scores[0];
    EXPECT_LE(recordFrame - startFrame, 1802) << scores[0];
    // The time text shows the time left x 10 rounded: 1/30 s off the clock each frame since the start.
    int timeText = 0;
    ASSERT_EQ(std::sscanf(baskets[0].c_str() + baskets[0].find("time text"), "time text %d", &timeText), 1) << baskets[0];
    EXPECT_NEAR(timeText, std::lround((60.0 - (basketFrame - startFrame) / 30.0) * 10.0), 1) << baskets[0];
}
} // namespace
