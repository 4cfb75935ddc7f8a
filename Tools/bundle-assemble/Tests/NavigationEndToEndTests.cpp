// The physics bundle's "Navigation" scene end to end, on the capped GL ES level of the CTest entry:
// navigation-frames starts the application in it, sends its agent across the floor to the far
// side of the wall, and steps it at a fixed 0.05 s a frame. The test bakes the description's floor
// and walls itself with the same settings, asks Detour's own path query for the straight path from
// the agent's start to the destination, and finds the agent's silhouette (its own colour, unlit) in
// every frame: its centre never strays further from that path than the agent's radius, the walk
// goes through the doorway, and the last frames hold it still at the destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Platform/System/Tests/CommandRun.h"
#include "Runtime/Navigation/Bake/NavMeshBaker.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 200;
const Vec3 kDestination{-6, 0, 6};

std::string Environment(const fs::path& folder)
{
    return "env CORVA_BUNDLE_DIR=" + Quoted(CORVA_PHYSICS_BUNDLE) + " CORVA_DOCUMENTS_DIR=" +
           Quoted(folder / "Documents") + " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") +
           " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " ";
}

const json& Named(const json& list, const std::string& name)
{
    for (const json& entry : list)
        if (entry["name"] == name)
            return entry;
    static const json none;
    ADD_FAILURE() << "the Navigation scene has no entry " << name;
    return none;
}

// The straight path Detour's own query gives on a mesh baked here from the description's boxes
// (unrotated cubes: centre +- scale / 2), with the description's bake settings.
std::vector<Vec3> StockStraightPath(const json& scene, const Vec3& start, const Vec3& end)
{
    const json& bake = scene["navMesh"];
    NavMeshBakeInput input;
    for (const json& name : bake["objects"])
    {
        const json& object = Named(scene["objects"], name.get<std::string>());
        EXPECT_FALSE(object.contains("rotation")) << name;
        const Vec3 centre = VecOf(object["position"]), scale = VecOf(object["scale"]);
        const float minimum[3] = {float(centre.x - scale.x / 2), float(centre.y - scale.y / 2), float(centre.z - scale.z / 2)};
        const float maximum[3] = {float(centre.x + scale.x / 2), float(centre.y + scale.y / 2), float(centre.z + scale.z / 2)};
        input.AddBox(minimum, maximum);
    }
    NavMeshBakeSettings settings;
    settings.agentRadius = bake["agentRadius"];
    settings.agentHeight = bake["agentHeight"];
    settings.agentClimb = bake["agentClimb"];
    settings.maxSlope = bake["maxSlope"];
    settings.cellSize = bake["cellSize"];
    settings.cellHeight = bake["cellHeight"];
    BakedNavMesh baked;
    EXPECT_TRUE(BakeNavMesh(input, settings, baked));
    dtNavMesh* mesh = CreateStockNavMesh(baked);
    EXPECT_NE(mesh, nullptr);
    std::vector<Vec3> corners;
    if (!mesh)
        return corners;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    EXPECT_TRUE(dtStatusSucceed(query->init(mesh, 2048)));
    dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    const float from[3] = {float(start.x), float(start.y), float(start.z)};
    const float to[3] = {float(end.x), float(end.y), float(end.z)};
    dtPolyRef startRef = 0, endRef = 0;
    float nearestStart[3], nearestEnd[3];
    query->findNearestPoly(from, extents, &filter, &startRef, nearestStart);
    query->findNearestPoly(to, extents, &filter, &endRef, nearestEnd);
    EXPECT_NE(startRef, 0u);
    EXPECT_NE(endRef, 0u);
    dtPolyRef polygons[256];
    int polygonCount = 0;
    EXPECT_TRUE(dtStatusSucceed(query->findPath(startRef, endRef, nearestStart, nearestEnd, &filter, polygons,
                                                &polygonCount, 256)));
    float straight[3 * 64];
    int cornerCount = 0;
    EXPECT_TRUE(dtStatusSucceed(query->findStraightPath(nearestStart, nearestEnd, polygons, polygonCount, straight,
                                                        nullptr, nullptr, &cornerCount, 64)));
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back(Vec3{straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]});
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return corners;
}

double DistanceToSegment(const Point2& p, const Point2& a, const Point2& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToPath(const Point2& p, const std::vector<Point2>& path)
{
    double best = std::hypot(p.x - path[0].x, p.y - path[0].y);
    for (size_t i = 1; i < path.size(); ++i)
        best = std::min(best, DistanceToSegment(p, path[i - 1], path[i]));
    return best;
}
} // namespace

TEST(NavigationEndToEnd, TheAgentWalksDetoursStraightPathThroughTheDoorway)
{
    const json scene = json::parse(ReadText(fs::path(CORVA_PHYSICS_SAMPLE_SOURCE) / "Scenes/Navigation.scene"));
    const json& walker = Named(scene["objects"], "Walker");
    const Vec3 start = VecOf(walker["position"]);
    const std::vector<Vec3> corners = StockStraightPath(scene, start, kDestination);
    // The wall stands across z = 0 with its opening between the two wall pieces: the path bends
    // there, so it has a corner beside the doorway besides its two ends.
    ASSERT_GE(corners.size(), 3u);
    const json& west = Named(scene["objects"], "Wall West");
    const json& east = Named(scene["objects"], "Wall East");
    const double doorFrom = VecOf(west["position"]).x + VecOf(west["scale"]).x / 2;
    const double doorTo = VecOf(east["position"]).x - VecOf(east["scale"]).x / 2;

    const fs::path folder = Scratch("NavigationEndToEnd");
    fs::create_directories(folder / "frames");
    const CommandRun run = RunCommand(Environment(folder) + CORVA_NAVIGATION_FRAMES + " " +
                                      std::to_string(kDestination.x) + " " + std::to_string(kDestination.y) + " " +
                                      std::to_string(kDestination.z) + " --headless --scene Navigation --frames " +
                                      std::to_string(kFrames) + " --frame-time 0.05 --png " + Quoted(folder / "frames"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("navigation-frames:"), std::string::npos) << run.out;

    const Picture first = ReadPng(FramePath(folder / "frames", 1));
    ASSERT_GT(first.width, 0);
    const Mat4 worldToClip = WorldToClip(Named(scene["objects"], "Main Camera"), double(first.width) / first.height);
    std::vector<Point2> path;
    for (const Vec3& corner : corners)
        path.push_back(ToPixels(worldToClip, corner, first.width, first.height));
    const double pixelsPerMetre = first.height / (2.0 * Named(scene["objects"], "Main Camera")["camera"]["orthographicSize"].get<double>());
    const double radius = walker["navMeshAgent"]["radius"].get<double>() * pixelsPerMetre;
    const unsigned char red[3] = {255, 0, 0};
    const Point2 doorLeft = ToPixels(worldToClip, Vec3{doorFrom, 0, 0}, first.width, first.height);
    const Point2 doorRight = ToPixels(worldToClip, Vec3{doorTo, 0, 0}, first.width, first.height);
    bool crossed = false;
    Point2 previous{-1, -1};
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        const Picture picture = ReadPng(FramePath(folder / "frames", frame));
        int count = 0;
        const Point2 centre = PixelsOfColour(picture, red, count);
        ASSERT_GT(count, 100) << "the agent is in frame " << frame;
        EXPECT_LE(DistanceToPath(centre, path), radius) << "frame " << frame << " at (" << centre.x << ", " << centre.y << ")";
        // Crossing the wall's line (image rows grow towards -z), it is between the wall pieces.
        if (previous.x >= 0 && previous.y > doorLeft.y && centre.y <= doorLeft.y)
        {
            crossed = true;
            EXPECT_GT(centre.x, doorLeft.x) << "frame " << frame;
            EXPECT_LT(centre.x, doorRight.x) << "frame " << frame;
        }
        previous = centre;
    }
    EXPECT_TRUE(crossed) << "the agent never crossed the wall's line";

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
