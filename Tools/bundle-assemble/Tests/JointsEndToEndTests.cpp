// The physics bundle's "Pendulum" scene end to end: a hinged pendulum and a flag (an interactive
// cloth with its renderer) on a pole, stepped at a fixed 0.02 s a frame. The bob's silhouette sits
// where the physical pendulum's equation, integrated here, puts it; the flag hangs below its pole's
// edge after two seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 150;
constexpr double kStep = 0.02;
constexpr double kGravity = 9.81;

std::string Environment(const fs::path& folder)
{
    return "env CORVA_BUNDLE_DIR=" + Quoted(CORVA_PHYSICS_BUNDLE) + " CORVA_DOCUMENTS_DIR=" +
           Quoted(folder / "Documents") + " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") +
           " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " ";
}

// theta'' = -(m g d / I) sin theta for a sphere of radius r whose centre swings at d from the pivot
// (I = 2/5 m r^2 + m d^2), from rest at theta0; fourth-order Runge-Kutta in small steps.
double PendulumAngle(double theta0, double r, double d, double t)
{
    const double k = kGravity * d / (0.4 * r * r + d * d);
    double theta = theta0, omega = 0;
    const int steps = int(std::lround(t / 1e-4));
    const double h = t / steps;
    for (int i = 0; i < steps; ++i)
    {
        auto acc = [k](double a) { return -k * std::sin(a); };
        const double k1t = omega, k1w = acc(theta);
        const double k2t = omega + 0.5 * h * k1w, k2w = acc(theta + 0.5 * h * k1t);
        const double k3t = omega + 0.5 * h * k2w, k3w = acc(theta + 0.5 * h * k2t);
        const double k4t = omega + h * k3w, k4w = acc(theta + h * k3t);
        theta += h / 6 * (k1t + 2 * k2t + 2 * k3t + k4t);
        omega += h / 6 * (k1w + 2 * k2w + 2 * k3w + k4w);
    }
    return theta;
}
} // namespace

TEST(JointsEndToEnd, TheBobSwingsByThePendulumsEquationAndTheFlagHangsBelowItsPole)
{
    const fs::path folder = Scratch("JointsEndToEnd");
    fs::create_directories(folder / "frames");
    const CommandRun run = RunCommand(Environment(folder) + CORVA_APP_BINARY + " --headless --scene Pendulum --frames " +
                                      std::to_string(kFrames) + " --frame-time 0.02 --png " + Quoted(folder / "frames"));
    ASSERT_EQ(run.status, 0) << run.out;
    const json scene = json::parse(ReadText(fs::path(CORVA_PHYSICS_SAMPLE_SOURCE) / "Scenes/Pendulum.scene"));
    const json& objects = scene["objects"];
    const json& camera = Named(objects, "Main Camera");

    // The bob: its world radius and its distance to the pivot from the scene (the anchor is in
    // the bob's scaled local space).
    const json& bob = Named(objects, "Bob");
    const double scale = bob["scale"][0].get<double>();
    const double r = bob["collider"]["radius"].get<double>() * scale;
    const double d = bob["hingeJoint"]["anchor"][1].get<double>() * scale;
    const double theta0 = bob["rotation"]["degrees"].get<double>() * kPi / 180;
    const Vec3 start = VecOf(bob["position"]);
    const Vec3 pivot{start.x - d * std::sin(theta0), start.y + d * std::cos(theta0), start.z};
    const unsigned char magenta[3] = {255, 0, 255};
    int checked = 0;
    for (int frame = 10; frame < kFrames; frame += 20)
    {
        // Frame f is drawn after f + 1 fixed steps: the application's first frame runs two.
        const double t = (frame + 1) * kStep;
        const double theta = PendulumAngle(theta0, r, d, t);
        const Picture picture = ReadPng(FramePath(folder / "frames", frame));
        ASSERT_GT(picture.width, 0);
        const Mat4 worldToClip = WorldToClip(camera, double(picture.width) / picture.height);
        auto at = [&](double angle) {
            return ToPixels(worldToClip, Vec3{pivot.x + d * std::sin(angle), pivot.y - d * std::cos(angle), pivot.z},
                            picture.width, picture.height);
        };
        const Point2 expected = at(theta);
        // 3 % of the swing's angle, in pixels along the arc, and a pixel for the silhouette.
        const Point2 off = at(theta + 0.03 * theta0);
        const double tolerance = std::hypot(off.x - expected.x, off.y - expected.y) + 1.0;
        int count = 0;
        const Point2 found = PixelsOfColour(picture, magenta, count);
        SCOPED_TRACE("frame " + std::to_string(frame) + ", angle " + std::to_string(theta));
        ASSERT_GT(count, 20);
        EXPECT_NEAR(found.x, expected.x, tolerance);
        EXPECT_NEAR(found.y, expected.y, tolerance);
        ++checked;
    }
    EXPECT_EQ(checked, 7);

    // The flag: after two seconds its cloth (free of damping, still swinging about its edge) hangs
    // from the pole: nothing of it above the pole's edge, its lowest part more than half its side
    // below it, and it spans the edge's length wherever the swing took it between z = -side and
    // z = +side.
    const json& pole = Named(objects, "Flag Pole");
    const Vec3 edge = VecOf(pole["position"]);
    const double side = pole["cloth"]["side"].get<double>();
    const Picture picture = ReadPng(FramePath(folder / "frames", 99));
    const Mat4 worldToClip = WorldToClip(camera, double(picture.width) / picture.height);
    int top = picture.height, bottom = -1, left = picture.width, right = -1, white = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned char* p = picture.At(x, y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
                ++white;
            }
        }
    ASSERT_GT(white, 100) << "the flag is drawn";
    const Point2 edgeStart = ToPixels(worldToClip, edge, picture.width, picture.height);
    const Point2 low = ToPixels(worldToClip, Vec3{edge.x, edge.y - 0.5 * side, edge.z}, picture.width, picture.height);
    EXPECT_GE(top, int(std::floor(edgeStart.y)) - 2);
    EXPECT_GE(bottom, int(std::floor(low.y)));
    // Its left and right ends lie between their projections from the nearest and the farthest
    // place the swing can take them.
    auto projected = [&](double x, double z) {
        return ToPixels(worldToClip, Vec3{x, edge.y, z}, picture.width, picture.height).x;
    };
    EXPECT_GE(left, std::min(projected(edge.x, edge.z - side), projected(edge.x, edge.z + side)) - 2);
    EXPECT_LE(left, std::max(projected(edge.x, edge.z - side), projected(edge.x, edge.z + side)) + 2);
    EXPECT_GE(right, std::min(projected(edge.x + side, edge.z - side), projected(edge.x + side, edge.z + side)) - 2);
    EXPECT_LE(right, std::max(projected(edge.x + side, edge.z - side), projected(edge.x + side, edge.z + side)) + 2);
}
