// The physics bundle's "Navigation" scene end to end, on the capped GL ES level of the CTest entry:
// navigation-frames starts the application in it, sends its agent through the doorway of the wall
// and over the gap in the floor, moves the carving crate into the doorway after a few frames, and
// steps it all at a fixed 0.05 s a frame. The test finds the agent's and the crate's silhouettes
// (their own colours, unlit) in every frame: the agent keeps out of the crate, goes round it
// through the doorway, crosses the gap only along the off-mesh link, and the last frames hold it
// still at the destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SceneEntries.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 260;
// The crate moves into the doorway after this many frames.
constexpr int kCrateFrame = 5;
const Vec3 kDestination{-6, 0, 8};

std::string Environment(const fs::path& folder)
{
    return "env CORVA_BUNDLE_DIR=" + Quoted(CORVA_PHYSICS_BUNDLE) + " CORVA_DOCUMENTS_DIR=" +
           Quoted(folder / "Documents") + " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") +
           " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " ";
}

} // namespace

namespace
{
// The agent's centre from the nearest point of the crate's square (both in pixels).
double DistanceToSquare(const Point2& p, const Point2& centre, double half)
{
    const double dx = std::max(0.0, std::fabs(p.x - centre.x) - half);
    const double dy = std::max(0.0, std::fabs(p.y - centre.y) - half);
    return std::hypot(dx, dy);
}
} // namespace

// The crate is moved into the left of the doorway after a few frames: the agent, already on its
// way there, goes round it through the right of the doorway, walks to the gap in the floor, crosses
// it over the off-mesh link and stops at the destination on the far floor.
TEST(NavigationEndToEnd, TheAgentGoesRoundTheMovedCrateAndCrossesTheGapOverTheLink)
{
    const json scene = json::parse(ReadText(fs::path(CORVA_PHYSICS_SAMPLE_SOURCE) / "Scenes/Navigation.scene"));
    const json& walker = Named(scene["objects"], "Walker");
    const json& west = Named(scene["objects"], "Wall West");
    const json& east = Named(scene["objects"], "Wall East");
    const double doorFrom = VecOf(west["position"]).x + VecOf(west["scale"]).x / 2;
    const double doorTo = VecOf(east["position"]).x - VecOf(east["scale"]).x / 2;
    const double gapFrom = VecOf(Named(scene["objects"], "Floor South")["position"]).z +
                           VecOf(Named(scene["objects"], "Floor South")["scale"]).z / 2;
    const double gapTo = VecOf(Named(scene["objects"], "Floor North")["position"]).z -
                         VecOf(Named(scene["objects"], "Floor North")["scale"]).z / 2;
    const Vec3 linkStart = VecOf(Named(scene["objects"], "Link Start")["position"]);
    const Vec3 crateTo{doorFrom + 1.5, 0.5, 0};

    const fs::path folder = Scratch("NavigationEndToEnd");
    fs::create_directories(folder / "frames");
    const CommandRun run = RunCommand(
        Environment(folder) + CORVA_NAVIGATION_FRAMES + " " + std::to_string(kDestination.x) + " " +
        std::to_string(kDestination.y) + " " + std::to_string(kDestination.z) + " --obstacle " +
        std::to_string(crateTo.x) + " " + std::to_string(crateTo.y) + " " + std::to_string(crateTo.z) + " " +
        std::to_string(kCrateFrame) + " --headless --scene Navigation --frames " + std::to_string(kFrames) +
        " --frame-time 0.05 --png " + Quoted(folder / "frames"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("navigation-frames:"), std::string::npos) << run.out;

    const Picture first = ReadPng(FramePath(folder / "frames", 1));
    ASSERT_GT(first.width, 0);
    const Mat4 worldToClip = WorldToClip(Named(scene["objects"], "Main Camera"), double(first.width) / first.height);
    const double pixelsPerMetre = first.height / (2.0 * Named(scene["objects"], "Main Camera")["camera"]["orthographicSize"].get<double>());
    const double radius = walker["navMeshAgent"]["radius"].get<double>() * pixelsPerMetre;
    const unsigned char red[3] = {255, 0, 0};
    const unsigned char green[3] = {0, 255, 0};
    const Point2 doorLeft = ToPixels(worldToClip, Vec3{doorFrom, 0, 0}, first.width, first.height);
    const Point2 doorRight = ToPixels(worldToClip, Vec3{doorTo, 0, 0}, first.width, first.height);
    const Point2 crateLeft = ToPixels(worldToClip, crateTo, first.width, first.height);
    const Point2 gapNear = ToPixels(worldToClip, Vec3{0, 0, gapFrom}, first.width, first.height);
    const Point2 gapFar = ToPixels(worldToClip, Vec3{0, 0, gapTo}, first.width, first.height);
    const Point2 link = ToPixels(worldToClip, linkStart, first.width, first.height);
    bool crossedWall = false, crossedGap = false;
    Point2 previous{-1, -1};
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        const Picture picture = ReadPng(FramePath(folder / "frames", frame));
        int count = 0;
        const Point2 centre = PixelsOfColour(picture, red, count);
        ASSERT_GT(count, 100) << "the agent is in frame " << frame;
        int crateCount = 0;
        const Point2 crate = PixelsOfColour(picture, green, crateCount);
        ASSERT_GT(crateCount, 100) << "the crate is in frame " << frame;
        if (frame > kCrateFrame + 1)
        {
            // Moved into the doorway, and the agent keeps out of it.
            EXPECT_NEAR(crate.x, crateLeft.x, 2) << "frame " << frame;
            EXPECT_GE(DistanceToSquare(centre, crate, 0.5 * pixelsPerMetre), radius - 2)
                << "frame " << frame << " at (" << centre.x << ", " << centre.y << ")";
        }
        // Crossing the wall's line (image rows grow towards -z), it is right of the crate.
        if (previous.x >= 0 && previous.y > doorLeft.y && centre.y <= doorLeft.y)
        {
            crossedWall = true;
            EXPECT_GT(centre.x, crateLeft.x + 0.5 * pixelsPerMetre + radius - 2) << "frame " << frame;
            EXPECT_LT(centre.x, doorRight.x) << "frame " << frame;
        }
        // Over the gap only along the link.
        if (centre.y < gapNear.y - radius && centre.y > gapFar.y + radius)
        {
            crossedGap = true;
            EXPECT_NEAR(centre.x, link.x, 0.5 * pixelsPerMetre) << "frame " << frame;
        }
        previous = centre;
    }
    EXPECT_TRUE(crossedWall) << "the agent never crossed the wall's line";
    EXPECT_TRUE(crossedGap) << "the agent never crossed the gap";

    // Arrived: the last frames are the same picture, with the agent at the destination.
    for (int frame = kFrames - 9; frame < kFrames; ++frame)
        EXPECT_EQ(ReadText(FramePath(folder / "frames", frame)), ReadText(FramePath(folder / "frames", kFrames)))
            << "frame " << frame << " still moves";
    int count = 0;
    const Point2 last = PixelsOfColour(ReadPng(FramePath(folder / "frames", kFrames)), red, count);
    const Point2 destination = ToPixels(worldToClip, kDestination, first.width, first.height);
    EXPECT_NEAR(last.x, destination.x, 0.1 * pixelsPerMetre);
    EXPECT_NEAR(last.y, destination.y, 0.1 * pixelsPerMetre);
}
