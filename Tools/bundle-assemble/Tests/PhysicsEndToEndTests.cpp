// The physics sample end to end: the bundle tool writes rigid bodies, colliders, a physic material
// and the physics manager's settings; the application steps them at a fixed 0.02 s per frame and
// writes its frames. The falling crate's silhouette sits where the integrator's formula puts it
// (semi-implicit Euler from rest: y_n = y0 - g dt^2 n (n + 1) / 2 after n steps) until it lands,
// everything is at rest in the last ten frames, and a second run writes the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 120;
constexpr double kStep = 0.02;
constexpr double kGravity = 9.81;

CommandRun RunApp(const fs::path& folder, const fs::path& bundle, const fs::path& frames)
{
    fs::create_directories(frames);
    return RunCommand("env CORVA_BUNDLE_DIR=" + Quoted(bundle) + " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") +
                      " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") + " CORVA_CACHES_DIR=" +
                      Quoted(folder / "Caches") + " " + CORVA_APP_BINARY + " --headless --frames " +
                      std::to_string(kFrames) + " --frame-time 0.02 --png " + Quoted(frames));
}

const json& ObjectNamed(const json& scene, const char* name)
{
    for (const json& object : scene["objects"])
        if (object["name"] == name)
            return object;
    static const json none;
    ADD_FAILURE() << "the physics sample has no object " << name;
    return none;
}

// The area centroid of a convex outline.
Point2 Centroid(const std::vector<Point2>& hull, double& area)
{
    double cx = 0, cy = 0;
    area = 0;
    for (size_t i = 0; i < hull.size(); ++i)
    {
        const Point2& a = hull[i];
        const Point2& b = hull[(i + 1) % hull.size()];
        const double cross = a.x * b.y - b.x * a.y;
        area += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    area *= 0.5;
    return Point2{cx / (6 * area), cy / (6 * area)};
}

// The silhouette of an unturned unit cube at the centre, projected.
std::vector<Point2> CubeOutline(const Mat4& worldToClip, const Vec3& centre, int width, int height)
{
    std::vector<Point2> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(ToPixels(worldToClip,
                                   Vec3{centre.x + (i & 1 ? 0.5 : -0.5), centre.y + (i & 2 ? 0.5 : -0.5),
                                        centre.z + (i & 4 ? 0.5 : -0.5)},
                                   width, height));
    return Hull(corners);
}

} // namespace

TEST(PhysicsEndToEnd, BodiesFallByTheFormulaComeToRestAndRepeat)
{
    const fs::path folder = Scratch("PhysicsEndToEnd");
    const fs::path bundle = folder / "bundle";
    const CommandRun assembled = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(CORVA_PHYSICS_SAMPLE_SOURCE) +
                                            " " + Quoted(bundle) + " " + CORVA_SAMPLE_ENGINE_DLL + " " +
                                            CORVA_PHYSICS_SAMPLE_SCRIPTS);
    ASSERT_EQ(assembled.status, 0) << assembled.out;
    const CommandRun first = RunApp(folder, bundle, folder / "first");
    ASSERT_EQ(first.status, 0) << first.out;
    const CommandRun second = RunApp(folder, bundle, folder / "second");
    ASSERT_EQ(second.status, 0) << second.out;

    for (int frame = 1; frame <= kFrames; ++frame)
    {
        const std::string a = ReadText(FramePath(folder / "first", frame));
        ASSERT_FALSE(a.empty()) << "frame " << frame;
        EXPECT_EQ(a, ReadText(FramePath(folder / "second", frame))) << "frame " << frame << " differs between runs";
    }
    const std::string last = ReadText(FramePath(folder / "first", kFrames));
    for (int frame = kFrames - 9; frame < kFrames; ++frame)
        EXPECT_EQ(ReadText(FramePath(folder / "first", frame)), last) << "frame " << frame << " still moves";

    const json scene = json::parse(ReadText(fs::path(CORVA_PHYSICS_SAMPLE_SOURCE) / "Scenes/Main.scene"));
    const json& crate = ObjectNamed(scene, "Falling Crate");
    const Vec3 start = VecOf(crate["position"]);
    const unsigned char red[3] = {255, 0, 0};
    int checked = 0;
    for (int frame = 5; frame <= kFrames; frame += 5)
    {
        // Frame f is drawn after f + 1 fixed steps: the application's first frame runs two.
        const double n = frame + 1;
        const double y = start.y - kGravity * kStep * kStep * n * (n + 1) / 2;
        if (y - 0.5 < 0.1)
            break;  // about to land: the formula of free fall ends there
        const Picture picture = ReadPng(FramePath(folder / "first", frame));
        ASSERT_GT(picture.width, 0);
        const Mat4 worldToClip = WorldToClip(ObjectNamed(scene, "Main Camera"), double(picture.width) / picture.height);
        double area = 0;
        const Point2 expected =
            Centroid(CubeOutline(worldToClip, Vec3{start.x, y, start.z}, picture.width, picture.height), area);
        int count = 0;
        const Point2 found = PixelsOfColour(picture, red, count);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_NEAR(count, area, 0.1 * area + 10);
        EXPECT_NEAR(found.x, expected.x, 0.75);
        EXPECT_NEAR(found.y, expected.y, 0.75);
        ++checked;
    }
    EXPECT_GE(checked, 8) << "frames of free fall checked";

    // At rest: the crate on the ground, the balls on it, the stack standing.
    const Picture rest = ReadPng(FramePath(folder / "first", kFrames));
    const Mat4 worldToClip = WorldToClip(ObjectNamed(scene, "Main Camera"), double(rest.width) / rest.height);
    double area = 0;
    const Point2 landed =
        Centroid(CubeOutline(worldToClip, Vec3{start.x, 0.5, start.z}, rest.width, rest.height), area);
    int count = 0;
    const Point2 found = PixelsOfColour(rest, red, count);
    EXPECT_NEAR(found.y, landed.y, 1.5) << "the crate rests on the ground";
    EXPECT_NEAR(found.x, landed.x, 1.5);
    const unsigned char crateColour[3] = {204, 128, 51};
    const Point2 stack = PixelsOfColour(rest, crateColour, count);
    const Point2 middle = ToPixels(worldToClip, VecOf(ObjectNamed(scene, "Crate 2")["position"]), rest.width, rest.height);
    EXPECT_NEAR(stack.x, middle.x, 2) << "the stack stands";
    EXPECT_NEAR(stack.y, middle.y, 2);

    // The marker cube jumps when "Ball 2" starts touching the ground: its script moves the marker
    // to 1.5 above the first contact point in OnCollisionEnter. The ball falls from rest: after n
    // steps its lowest point is y0 - 0.5 - g dt^2 n (n + 1) / 2 above the ground's top (y = 0);
    // the collision pass at the start of step n + 1 finds the pair once that gap is 0 or less (a
    // sphere on a box has no contact before the surfaces meet), the message comes at the end of
    // that step, and frame f is drawn after f + 1 steps.
    const json& ball = ObjectNamed(scene, "Ball 2");
    const Vec3 ballStart = VecOf(ball["position"]);
    int n = 0;
    while (ballStart.y - 0.5 - kGravity * kStep * kStep * n * (n + 1) / 2 > 0)
        ++n;
    const int touchStep = n + 1;
    const int jumpFrame = touchStep - 1;
    const double penetration = -(ballStart.y - 0.5 - kGravity * kStep * kStep * n * (n + 1) / 2);
    const Vec3 markerStart = VecOf(ObjectNamed(scene, "Marker")["position"]);
    // The contact point lies halfway between the ball's lowest point and the ground's top.
    const Vec3 markerMoved{ballStart.x, -penetration / 2 + 1.5, ballStart.z};
    const unsigned char green[3] = {0, 255, 0};
    for (int frame = jumpFrame - 3; frame <= jumpFrame + 3; ++frame)
    {
        const Picture picture = ReadPng(FramePath(folder / "first", frame));
        int pixels = 0;
        const Point2 marker = PixelsOfColour(picture, green, pixels);
        const Vec3 where = frame < jumpFrame ? markerStart : markerMoved;
        const Point2 expected = ToPixels(worldToClip, where, picture.width, picture.height);
        SCOPED_TRACE("frame " + std::to_string(frame) + " (the jump at " + std::to_string(jumpFrame) + ")");
        ASSERT_GT(pixels, 20);
        EXPECT_NEAR(marker.x, expected.x, 1.5);
        EXPECT_NEAR(marker.y, expected.y, 1.5);
    }
    // The script says what it touched, once (the log of the runs: the second appended its own).
    const std::string log = ReadText(folder / "Library" / "Player.log");
    EXPECT_NE(log.find("ContactMarker: Ground "), std::string::npos) << log;
}
