// The character, input and camera scripts end to end in the application, from bundles of both
// script assemblies whose scenes name the third one's classes, at a fixed frame time of
// 0.0333333 s on a 480 x 320 screen:
// - Clip: a camera 4 above the plane y = 0 with ObliqueClipPlane through an object on it, over a
//   green cube above the plane and a red one below. Every frame shows the red cube where the
//   camera's matrices put its silhouette and no green at all: the upper cube is clipped.
// - Stick: a TouchJoystick stick of a 64-pixel yellow picture at the screen's centre; the input
//   file puts a finger on it, drags it far up and right and lets go. The knob is drawn at rest,
//   then with its corner at the boundary's edge (the rest centre), then at rest again.
// - Walk: a character with a TapControl under an orthographic camera looking straight down; the
//   input file holds a finger on the ground at (3, 0, 1) for 140 frames. The character's red body
//   is drawn on the straight way there, then, after the finger lifts, standing still within a unit
//   of it, turned the way it walked.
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
constexpr int kWidth = 480;
constexpr int kHeight = 320;

const char kTextures[] = R"(
  "textures": [
    {"name": "Red", "size": 8, "cell": 8, "colors": [[255, 0, 0, 255], [255, 0, 0, 255]]},
    {"name": "Green", "size": 8, "cell": 8, "colors": [[0, 255, 0, 255], [0, 255, 0, 255]]},
    {"name": "Grey", "size": 8, "cell": 8, "colors": [[128, 128, 128, 255], [128, 128, 128, 255]]},
    {"name": "Knob", "size": 8, "cell": 8, "colors": [[255, 255, 0, 255], [255, 255, 0, 255]]}
  ],
  "materials": [
    {"name": "Red", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Red"}},
    {"name": "Green", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Green"}},
    {"name": "Grey", "shader": "Shaders/Textured.shader", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Grey"}}
  ],)";

const char kClipObjects[] = R"(
  "scripts": [{"class": "ObliqueClipPlane", "assembly": "Assembly-CorvaScript.dll"}],
  "objects": [
    {"name": "Water", "position": [0, 0, 0]},
    {"name": "ClipCamera", "mainCamera": true, "position": [0, 4, -6], "rotation": {"axis": [1, 0, 0], "degrees": 25},
     "camera": {"fieldOfView": 50, "near": 0.3, "far": 100, "clearColor": [0.1, 0.16, 0.28, 1]},
     "script": "ObliqueClipPlane", "fields": {"clipPlaneSource": "Water"}},
    {"name": "Upper", "position": [-1.2, 0.8, 2], "mesh": "cube", "material": "Green"},
    {"name": "Lower", "position": [1.2, -1.2, 2], "mesh": "cube", "material": "Red"}
  ]
})";

const char kStickObjects[] = R"(
  "scripts": [{"class": "TouchJoystick", "assembly": "Assembly-CorvaScript.dll"}],
  "objects": [
    {"name": "GUICamera", "mainCamera": true, "position": [0, 0, -10],
     "camera": {"fieldOfView": 50, "near": 0.3, "far": 100, "clearColor": [0.1, 0.16, 0.28, 1], "guiLayer": true}},
    {"name": "Stick", "position": [0.5, 0.5, 0], "scale": [0, 0, 1],
     "guiTexture": {"texture": "Knob", "pixelInset": [-32, -32, 64, 64], "color": [0.5, 0.5, 0.5, 0.5]},
     "script": "TouchJoystick"}
  ]
})";

const char kWalkObjects[] = R"(
  "scripts": [{"class": "TapControl", "assembly": "Assembly-CorvaScript.dll"}],
  "objects": [
    {"name": "TopCamera", "mainCamera": true, "position": [0, 20, 0], "rotation": {"axis": [1, 0, 0], "degrees": 90},
     "camera": {"fieldOfView": 50, "near": 0.3, "far": 100, "clearColor": [0.1, 0.16, 0.28, 1],
                "orthographic": true, "orthographicSize": 5}},
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [30, 1, 30], "mesh": "cube", "material": "Grey",
     "collider": {"type": "box", "size": [1, 1, 1]}},
    {"name": "Walker", "position": [-4, 1.08, -2], "collider": {"type": "characterController"},
     "script": "TapControl", "fields": {"cameraObject": "TopCamera", "speed": 3},
     "children": [{"name": "Body", "scale": [1, 2, 1], "mesh": "cube", "material": "Red"}]}
  ]
})";

struct SceneRun
{
    fs::path folder;
    CommandRun assembled;
    CommandRun run;
};

// A bundle of the scene over both script assemblies, run headless for the frames with the input.
SceneRun Play(const char* name, const char* objects, const std::string& input, int frames)
{
    SceneRun result;
    result.folder = Scratch(name);
    const fs::path source = result.folder / "Source";
    WriteFile(source / "Configuration.json",
              R"({"device": {"systemVersion": "8.1", "screenWidth": 480, "screenHeight": 320, "screenScale": 1, "nativeScale": 1}})");
    WriteFile(source / "Scenes/Main.scene", std::string("{\n  \"targetGlesGraphics\": -1,") + kTextures + objects);
    fs::create_directories(source / "Shaders");
    fs::copy_file(fs::path(CORVA_SAMPLE_SHADERS) / "Textured.shader", source / "Shaders" / "Textured.shader",
                  fs::copy_options::overwrite_existing);
    result.assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(result.folder / "Bundle") +
                                  " " + Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " +
                                  Quoted(CORVA_ARCADE_DLL) + " " + Quoted(CORVA_MODULE_DLL));
    if (result.assembled.status != 0)
        return result;
    WriteFile(result.folder / "input.txt", input);
    fs::create_directories(result.folder / "frames");
    const fs::path f = result.folder;
    result.run = RunCommand("env CORVA_BUNDLE_DIR=" + Quoted(f / "Bundle") + " CORVA_DOCUMENTS_DIR=" + Quoted(f / "Documents") +
                            " CORVA_LIBRARY_DIR=" + Quoted(f / "Library") + " CORVA_CACHES_DIR=" + Quoted(f / "Caches") + " " +
                            CORVA_APP_BINARY + " --frames " + std::to_string(frames) + " --frame-time 0.0333333 --headless --input " +
                            Quoted(f / "input.txt") + " --png " + Quoted(f / "frames") + " --log " + Quoted(f / "app.log"));
    return result;
}

bool Is(const unsigned char* p, const std::array<int, 3>& colour)
{
    return p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2];
}

// Pixels more than one pixel inside the outline that are not the colour, and more than one pixel
// outside it that are.
int Misfits(const Picture& picture, const std::vector<Point2>& hull, const std::array<int, 3>& colour)
{
    int misfits = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const bool same = Is(picture.At(x, y), colour);
            const double d = SignedDistance(hull, Point2{x + 0.5, y + 0.5});
            if ((d > 1.0 && !same) || (d < -1.0 && same))
                ++misfits;
        }
    return misfits;
}

int CountOf(const Picture& picture, const std::array<int, 3>& colour)
{
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            count += Is(picture.At(x, y), colour) ? 1 : 0;
    return count;
}

// A rectangle of screen pixels (origin at the bottom left, as the GUI's insets) as an outline in
// the picture's axes (rows from the top).
std::vector<Point2> ScreenRect(double x, double y, double width, double height)
{
    return Hull({Point2{x, kHeight - y}, Point2{x + width, kHeight - y}, Point2{x, kHeight - y - height},
                 Point2{x + width, kHeight - y - height}});
}

const std::array<int, 3> kRed{255, 0, 0}, kGreen{0, 255, 0}, kYellow{255, 255, 0};

TEST(CorvaScriptEndToEnd, TheObliqueClipPlaneShowsTheCubeBelowThePlaneAndNotTheOneAbove)
{
    const SceneRun run = Play("CorvaScriptClip", kClipObjects, "", 10);
    ASSERT_EQ(run.assembled.status, 0) << run.assembled.out;
    ASSERT_EQ(run.run.status, 0) << run.run.out << ReadText(run.folder / "app.log");
    // The oblique projection changes only the depth: the silhouettes are the camera's usual ones.
    const json camera = json::parse(R"({"position": [0, 4, -6], "rotation": {"axis": [1, 0, 0], "degrees": 25},
                                        "camera": {"fieldOfView": 50, "near": 0.3, "far": 100}})");
    const Mat4 worldToClip = WorldToClip(camera, double(kWidth) / kHeight);
    auto cube = [&worldToClip](const Vec3& centre) {
        std::vector<Point2> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(ToPixels(worldToClip,
                                       Vec3{centre.x + (i & 1 ? 0.5 : -0.5), centre.y + (i & 2 ? 0.5 : -0.5), centre.z + (i & 4 ? 0.5 : -0.5)},
                                       kWidth, kHeight));
        return Hull(corners);
    };
    const std::vector<Point2> lower = cube(Vec3{1.2, -1.2, 2}), upper = cube(Vec3{-1.2, 0.8, 2});
    for (int frame : {2, 5, 10})
    {
        const Picture picture = ReadPng(FramePath(run.folder / "frames", frame));
        ASSERT_EQ(picture.width, kWidth) << "frame " << frame;
        EXPECT_EQ(Misfits(picture, lower, kRed), 0) << "frame " << frame << ": the cube below the plane where the camera sees it";
        EXPECT_EQ(CountOf(picture, kGreen), 0) << "frame " << frame << ": nothing of the cube above the plane";
        int inside = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                inside += SignedDistance(upper, Point2{x + 0.5, y + 0.5}) > 1.0 ? 1 : 0;
        EXPECT_GT(inside, 500) << "the upper cube would cover a good part of the frame";
    }
}

TEST(CorvaScriptEndToEnd, AStickDraggedPastItsBoundaryIsDrawnAtTheBoundarysEdge)
{
    // Window points are the screen's pixels at scale 1, their y from the top.
    const std::string input = "5 finger-down 1 240 160\n8 finger-move 1 360 100\n9 finger-move 1 440 40\n16 finger-up 1\n";
    const SceneRun run = Play("CorvaScriptStick", kStickObjects, input, 20);
    ASSERT_EQ(run.assembled.status, 0) << run.assembled.out;
    ASSERT_EQ(run.run.status, 0) << run.run.out << ReadText(run.folder / "app.log");
    // At rest the 64-pixel picture is centred on the screen's centre (240, 160): corner (208, 128).
    // The finger at (440, 280) asks for the corner at (408, 248); the boundary keeps it within half a
    // picture of the rest corner, at (240, 160).
    struct Check
    {
        int frame;
        double x, y;
        const char* what;
    };
    const Check checks[] = {
        {3, 208, 128, "at rest before the touch"},
        {6, 208, 128, "a finger on its centre leaves it where it is"},
        {12, 240, 160, "dragged far up and right: at the boundary's corner"},
        {19, 208, 128, "back at rest when the finger lifts"},
    };
    for (const Check& check : checks)
    {
        const Picture picture = ReadPng(FramePath(run.folder / "frames", check.frame));
        ASSERT_EQ(picture.width, kWidth) << "frame " << check.frame;
        EXPECT_EQ(Misfits(picture, ScreenRect(check.x, check.y, 64, 64), kYellow), 0) << "frame " << check.frame << ": " << check.what;
        EXPECT_GT(CountOf(picture, kYellow), 3600) << "frame " << check.frame << ": the knob is drawn";
    }
}

TEST(CorvaScriptEndToEnd, ATappedCharacterWalksToTheHeldPointAndStopsWithinAUnit)
{
    // The camera looks straight down from above the origin: 32 pixels a unit, the world's x to the
    // right and z up the screen. The ground point (3, 0, 1) is the window point (336, 128).
    const std::string input = "10 finger-down 1 336 128\n150 finger-up 1\n";
    const SceneRun run = Play("CorvaScriptWalk", kWalkObjects, input, 175);
    ASSERT_EQ(run.assembled.status, 0) << run.assembled.out;
    ASSERT_EQ(run.run.status, 0) << run.run.out << ReadText(run.folder / "app.log");
    const double kPixelsPerUnit = 32.0;
    const Vec3 start{-4, 0, -2}, goal{3, 0, 1};
    auto bodyAt = [&](int frame, Vec3& at, int& count) {
        const Picture picture = ReadPng(FramePath(run.folder / "frames", frame));
        const unsigned char red[3] = {255, 0, 0};
        const Point2 centre = PixelsOfColour(picture, red, count);
        at = Vec3{(centre.x - kWidth / 2.0) / kPixelsPerUnit, 0, (kHeight / 2.0 - centre.y) / kPixelsPerUnit};
        return picture;
    };
    // The body faces where it walked: straight from the start to the goal, (7, 3) / sqrt(58) on the
    // ground; seen from above its top is a unit square turned that way.
    const double ux = 7.0 / std::sqrt(58.0), uz = 3.0 / std::sqrt(58.0);
    auto square = [&](const Vec3& at) {
        std::vector<Point2> corners;
        for (int i = 0; i < 4; ++i)
        {
            const double f = i & 1 ? 0.5 : -0.5, r = i & 2 ? 0.5 : -0.5;
            const double x = at.x + f * ux + r * uz, z = at.z + f * uz - r * ux;
            corners.push_back(Point2{kWidth / 2.0 + x * kPixelsPerUnit, kHeight / 2.0 - z * kPixelsPerUnit});
        }
        return Hull(corners);
    };
    Vec3 at{};
    int count = 0;
    bodyAt(5, at, count);
    EXPECT_NEAR(at.x, start.x, 0.05) << "before the touch, at its start";
    EXPECT_NEAR(at.z, start.z, 0.05) << "before the touch, at its start";

    // On the way: on the line from the start to the goal, part of the way.
    bodyAt(50, at, count);
    const double along = ((at.x - start.x) * (goal.x - start.x) + (at.z - start.z) * (goal.z - start.z)) / 58.0;
    const double off = std::fabs((at.x - start.x) * (goal.z - start.z) - (at.z - start.z) * (goal.x - start.x)) / std::sqrt(58.0);
    EXPECT_GT(along, 0.2) << "walking towards the goal";
    EXPECT_LT(along, 0.9) << "not there yet";
    EXPECT_LT(off, 0.1) << "straight towards it";

    Vec3 stopped{};
    const Picture last = bodyAt(170, stopped, count);
    EXPECT_NEAR(count, 32 * 32, 2 * 32 + 1) << "one unit square of body seen from above";
    const double distance = std::hypot(stopped.x - goal.x, stopped.z - goal.z);
    EXPECT_LT(distance, 1.0) << "stopped within a unit of the goal, at " << stopped.x << " " << stopped.z;
    EXPECT_EQ(Misfits(last, square(stopped), kRed), 0) << "drawn there, facing the way it came";
    Vec3 earlier{};
    bodyAt(158, earlier, count);
    EXPECT_NEAR(earlier.x, stopped.x, 1.0 / kPixelsPerUnit) << "standing still after the finger lifted";
    EXPECT_NEAR(earlier.z, stopped.z, 1.0 / kPixelsPerUnit) << "standing still after the finger lifted";
}
} // namespace
