// The arcade scene end to end in the application: the test writes a scene of a rig, a pivot and a
// camera, the scene root and four stop cubes named by their stop identifiers, and a driver script
// (Assets/Arcade/Scene/Tests/EndToEnd) that hangs them together, gives the cubes their view points
// and view targets, and moves the scene controller through the welcome screen into the arcade at
// frame 2, plays the second stop at frame 70 and returns from its close-up at frame 110, with a
// fixed frame time of 0.0333333 s. The frames after each camera move show the cube the camera's pose
// sees, its silhouette worked from the camera's matrices here: the current stop's red cube from the
// rig's pose after the 1.5 s first move, the played stop's green cube from its view point after its
// 0.75 s move, and the red cube again after the return. Then the driver jumps to the home view and
// the run's scripted input taps the home view's cube: the driver's analytics recorder holds the
// touch event.
#include <gtest/gtest.h>

#include <array>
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
constexpr int kFrames = 170;
constexpr int kTapFrame = 160;

const char kScene[] = R"({
  "targetGlesGraphics": -1,
  "ambientLight": [0.2, 0.2, 0.2, 1],
  "textures": [
    {"name": "Red", "size": 8, "cell": 8, "colors": [[255, 0, 0, 255], [255, 0, 0, 255]]},
    {"name": "Green", "size": 8, "cell": 8, "colors": [[0, 255, 0, 255], [0, 255, 0, 255]]},
    {"name": "Grey", "size": 8, "cell": 8, "colors": [[128, 128, 128, 255], [128, 128, 128, 255]]}
  ],
  "materials": [
    {"name": "Red", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Red"}},
    {"name": "Green", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Green"}},
    {"name": "Grey", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Grey"}}
  ],
  "scripts": [{"class": "ArcadeSceneDriver", "assembly": "ArcadeSceneDriver.dll"}],
  "objects": [
    {"name": "Driver", "script": "ArcadeSceneDriver"},
    {"name": "CameraRig", "position": [0, 1, -6]},
    {"name": "Pivot"},
    {"name": "ArcadeCamera", "mainCamera": true,
     "camera": {"fieldOfView": 50, "near": 0.3, "far": 100, "clearColor": [0.1, 0.16, 0.28, 1]}},
    {"name": "ArcadeRoom"},
    {"name": "OstrakCabinet", "position": [0, 0.5, 0], "mesh": "cube", "material": "Red"},
    {"name": "HomeView", "position": [-4, 0.5, 4], "mesh": "cube", "material": "Grey", "collider": {"type": "box", "size": [1, 1, 1]}},
    {"name": "SaldrinCabinet", "position": [4, 0.5, 4], "mesh": "cube", "material": "Green"},
    {"name": "BrixomCabinet", "position": [-8, 0.5, 8], "mesh": "cube", "material": "Grey"}
  ]
})";

// The camera's matrices for a pose looking along +z (the rig's and the view points' own).
Mat4 WorldToClipFrom(const Vec3& position, double aspect)
{
    const json camera = {{"position", {position.x, position.y, position.z}},
                         {"camera", {{"fieldOfView", 50}, {"near", 0.3}, {"far", 100}}}};
    return WorldToClip(camera, aspect);
}

std::vector<Point2> CubeSilhouette(const Mat4& worldToClip, const Vec3& centre, int width, int height)
{
    std::vector<Point2> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(ToPixels(worldToClip,
                                   Vec3{centre.x + (i & 1 ? 0.5 : -0.5), centre.y + (i & 2 ? 0.5 : -0.5), centre.z + (i & 4 ? 0.5 : -0.5)},
                                   width, height));
    return Hull(corners);
}

// Pixels more than one pixel inside the outline that are not the colour, and more than one pixel
// outside it that are.
int Misfits(const Picture& picture, const std::vector<Point2>& hull, const std::array<int, 3>& colour)
{
    int misfits = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* p = picture.At(x, y);
            const bool same = p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2];
            const double d = SignedDistance(hull, Point2{x + 0.5, y + 0.5});
            if ((d > 1.0 && !same) || (d < -1.0 && same))
                ++misfits;
        }
    return misfits;
}

class ArcadeSceneRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("ArcadeSceneEndToEnd");
        const fs::path source = s_Folder / "Source";
        WriteFile(source / "Configuration.json",
                  R"({"device": {"systemVersion": "8.1", "screenWidth": 667, "screenHeight": 375, "screenScale": 1, "nativeScale": 1}})");
        WriteFile(source / "Scenes/Main.scene", kScene);
        fs::create_directories(source / "Shaders");
        fs::copy_file(fs::path(CORVA_SAMPLE_SHADERS) / "Textured.shader", source / "Shaders" / "Textured.shader",
                      fs::copy_options::overwrite_existing);
        s_Assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(s_Folder / "Bundle") + " " +
                                 Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " + Quoted(CORVA_ARCADE_DLL) + " " +
                                 Quoted(CORVA_ARCADE_DRIVER_DLL));
        // A tap on the home view's cube, as the rig's pose projects its centre (window points are the
        // frame's pixels at scale 1).
        const Point2 tap = ToPixels(WorldToClipFrom(Vec3{0, 1, -6}, 667.0 / 375.0), Vec3{-4, 0.5, 4}, 667, 375);
        const std::string at = std::to_string(int(tap.x)) + " " + std::to_string(int(tap.y));
        WriteFile(s_Folder / "input.txt", std::to_string(kTapFrame) + " mouse-down " + at + "\n" + std::to_string(kTapFrame + 1) +
                                              " mouse-up " + at + "\n");
        fs::create_directories(s_Folder / "frames");
        s_Run = RunCommand("env CORVA_BUNDLE_DIR=" + Quoted(s_Folder / "Bundle") + " CORVA_DOCUMENTS_DIR=" + Quoted(s_Folder / "Documents") +
                           " CORVA_LIBRARY_DIR=" + Quoted(s_Folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(s_Folder / "Caches") +
                           " " + CORVA_APP_BINARY + " --frames " + std::to_string(kFrames) +
                           " --frame-time 0.0333333 --headless --input " + Quoted(s_Folder / "input.txt") + " --png " + Quoted(s_Folder / "frames") + " --log " +
                           Quoted(s_Folder / "app.log"));
    }

    static fs::path s_Folder;
    static CommandRun s_Assembled;
    static CommandRun s_Run;
};

fs::path ArcadeSceneRun::s_Folder;
CommandRun ArcadeSceneRun::s_Assembled;
CommandRun ArcadeSceneRun::s_Run;

TEST_F(ArcadeSceneRun, TheCameraMovesShowTheStopsCubesWhereTheirPosesSeeThem)
{
    ASSERT_EQ(s_Assembled.status, 0) << s_Assembled.out;
    ASSERT_EQ(s_Run.status, 0) << s_Run.out << ReadText(s_Folder / "app.log");
    const std::string log = ReadText(s_Folder / "app.log");
    ASSERT_NE(log.find("Arcade driver: in the arcade at stop OstrakCabinet"), std::string::npos) << log;
    ASSERT_NE(log.find("Arcade driver: playing SaldrinCabinet, close-up True"), std::string::npos) << log;

    const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0};
    const Vec3 rig{0, 1, -6}, viewPoint{4, 0.5, 0};
    struct Check
    {
        int frame;
        Vec3 camera;
        Vec3 cube;
        std::array<int, 3> colour;
        const char* what;
    };
    const Check checks[] = {
        {60, rig, Vec3{0, 0.5, 0}, red, "after the first move, the current stop from the rig's pose"},
        {100, viewPoint, Vec3{4, 0.5, 4}, green, "after play-selected, the played stop from its view point"},
        {145, rig, Vec3{0, 0.5, 0}, red, "after the return, the first view again"},
        {155, rig, Vec3{0, 0.5, 0}, red, "at the home view (the rig has not moved without a dolly)"},
    };
    for (const Check& check : checks)
    {
        const Picture picture = ReadPng(FramePath(s_Folder / "frames", check.frame));
        ASSERT_GT(picture.width, 0) << "frame " << check.frame;
        const Mat4 worldToClip = WorldToClipFrom(check.camera, double(picture.width) / picture.height);
        EXPECT_EQ(Misfits(picture, CubeSilhouette(worldToClip, check.cube, picture.width, picture.height), check.colour), 0)
            << "frame " << check.frame << ": " << check.what;
    }
}

TEST_F(ArcadeSceneRun, ATapAtTheHomeViewReachesTheRecorderAsTheTouchEvent)
{
    ASSERT_EQ(s_Run.status, 0) << s_Run.out;
    const std::string log = ReadText(s_Folder / "app.log");
    ASSERT_NE(log.find("Arcade driver: at the home view True"), std::string::npos) << log;
    const size_t home = log.find("Arcade driver: at the home view True");
    EXPECT_EQ(log.find("Arcade driver: recorded LogEvent TouchedAtHomeView"), log.find("Arcade driver: recorded LogEvent TouchedAtHomeView", home))
        << "only after the jump to the home view:\n" << log;
    EXPECT_NE(log.find("Arcade driver: recorded LogEvent TouchedAtHomeView", home), std::string::npos) << log;
    EXPECT_NE(log.find("Arcade driver: recorded LogEvent ObjectPlayed"), std::string::npos) << "event 38 of play-selected";
    EXPECT_NE(log.find("Arcade driver: recorded LogEvent ObjectPlayTime"), std::string::npos) << "timed event 39";
}
} // namespace
