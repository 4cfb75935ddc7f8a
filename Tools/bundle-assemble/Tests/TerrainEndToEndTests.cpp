// The physics bundle's "Terrain" scene end to end, on the capped GL ES level of the CTest entry:
// the application starts in it (--scene) and steps it at a fixed 0.02 s a frame, the sphere falls
// onto the terrain collider's flat patch and rests where the scene's height formula, worked out
// here, puts it; terrain-frames runs the same scene with its terrain registered and drawn, and the
// flat patch shows the splat layer lit by the scene's light as the splat shader's Lambert formula
// gives it, with the sphere on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 120;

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
    ADD_FAILURE() << "the Terrain scene has no entry " << name;
    return none;
}

json TerrainScene()
{
    return json::parse(ReadText(fs::path(CORVA_PHYSICS_SAMPLE_SOURCE) / "Scenes/Terrain.scene"));
}

// The scene's height formula: base + w * sum of a sin(2 pi x / lx) sin(2 pi z / lz), w rising
// smoothly from 0 at the flat patch's radius to 1 at twice that.
double Height(const json& formula, double x, double z)
{
    double weight = 1.0;
    if (formula.contains("flat"))
    {
        const double cx = formula["flat"]["center"][0], cz = formula["flat"]["center"][1];
        const double r = formula["flat"]["radius"];
        const double t = std::clamp((std::hypot(x - cx, z - cz) - r) / r, 0.0, 1.0);
        weight = t * t * (3 - 2 * t);
    }
    double sum = 0;
    for (const json& wave : formula["waves"])
        sum += wave["amplitude"].get<double>() * std::sin(2 * kPi * x / wave["wavelength"][0].get<double>()) *
               std::sin(2 * kPi * z / wave["wavelength"][1].get<double>());
    return formula.value("base", 0.0) + weight * sum;
}

// The sphere rests on the flat patch under its drop point: its silhouette's centre is the
// projection of the point one radius above the formula's height there.
void ExpectSphereAtRest(const fs::path& frames, const json& scene)
{
    const Picture last = ReadPng(FramePath(frames, kFrames));
    ASSERT_GT(last.width, 0);
    for (int frame = kFrames - 9; frame < kFrames; ++frame)
        EXPECT_EQ(ReadText(FramePath(frames, frame)), ReadText(FramePath(frames, kFrames)))
            << "frame " << frame << " still moves";
    const json& ball = Named(scene["objects"], "Ball");
    const json& terrainObject = Named(scene["objects"], "Terrain");
    const json& terrain = Named(scene["terrains"], "Hills");
    const Vec3 corner = VecOf(terrainObject["position"]);
    const Vec3 drop = VecOf(ball["position"]);
    const double radius = ball["collider"]["radius"];
    const Vec3 rest{drop.x, corner.y + Height(terrain["height"], drop.x - corner.x, drop.z - corner.z) + radius, drop.z};
    const Mat4 worldToClip = WorldToClip(Named(scene["objects"], "Main Camera"), double(last.width) / last.height);
    const Point2 expected = ToPixels(worldToClip, rest, last.width, last.height);
    const unsigned char blue[3] = {51, 102, 255};
    int count = 0;
    const Point2 centre = PixelsOfColour(last, blue, count);
    ASSERT_GT(count, 50) << "the sphere is in the last frame";
    EXPECT_NEAR(centre.x, expected.x, 1.0);
    EXPECT_NEAR(centre.y, expected.y, 1.0);
}
} // namespace

TEST(TerrainEndToEnd, TheSphereComesToRestOnTheTerrainCollider)
{
    const fs::path folder = Scratch("TerrainEndToEnd-app");
    fs::create_directories(folder / "frames");
    const CommandRun run = RunCommand(Environment(folder) + CORVA_APP_BINARY + " --headless --scene Terrain --frames " +
                                      std::to_string(kFrames) + " --frame-time 0.02 --png " + Quoted(folder / "frames"));
    ASSERT_EQ(run.status, 0) << run.out;
    ExpectSphereAtRest(folder / "frames", TerrainScene());

    // A scene the bundle does not have stops the run.
    const CommandRun missing =
        RunCommand(Environment(folder) + CORVA_APP_BINARY + " --headless --scene Nowhere --frames 2");
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_NE(missing.out.find("the bundle has no scene 'Nowhere'"), std::string::npos) << missing.out;
}

TEST(TerrainEndToEnd, TerrainFramesDrawTheLitTerrainUnderTheRestingSphere)
{
    const fs::path folder = Scratch("TerrainEndToEnd-frames");
    fs::create_directories(folder / "frames");
    const fs::path description = fs::path(CORVA_PHYSICS_SAMPLE_SOURCE) / "Scenes/Terrain.scene";
    const CommandRun run = RunCommand(Environment(folder) + CORVA_TERRAIN_FRAMES + " " + Quoted(description) +
                                      " --headless --scene Terrain --frames " + std::to_string(kFrames) +
                                      " --frame-time 0.02 --png " + Quoted(folder / "frames"));
    ASSERT_EQ(run.status, 0) << run.out;
    const json scene = TerrainScene();
    ExpectSphereAtRest(folder / "frames", scene);

    // The flat patch: normal straight up, so the splat colour times (ambient + light x L.y). The
    // device gets half the render settings' ambient (0.2 by default); the light shines along its
    // rotated +z.
    const Picture last = ReadPng(FramePath(folder / "frames", kFrames));
    const json& lightObject = Named(scene["objects"], "Light");
    const Placement light = PlacementOf(lightObject);
    const Mat4 rotation = Rotation(light.axis, light.degrees);
    const std::array<double, 4> forward = rotation.Apply(Vec3{0, 0, 1});
    const double facing = std::max(0.0, -forward[1]);
    const double lightLevel = lightObject["light"]["intensity"].get<double>();
    const double lit = 0.1 + lightLevel * facing;
    const json& grass = Named(scene["textures"], "Grass")["colors"][0];
    const json& terrain = Named(scene["terrains"], "Hills");
    const Mat4 worldToClip = WorldToClip(Named(scene["objects"], "Main Camera"), double(last.width) / last.height);
    for (const Vec3& ground : {Vec3{13.5, 0, 12}, Vec3{18.5, 0, 12.5}, Vec3{16, 0, 9.5}})
    {
        const Vec3 point{ground.x, Height(terrain["height"], ground.x, ground.z), ground.z};
        const Point2 pixel = ToPixels(worldToClip, point, last.width, last.height);
        const unsigned char* got = last.At(int(pixel.x), int(pixel.y));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], std::lround(std::min(1.0, grass[c].get<double>() / 255.0 * lit) * 255.0), 2)
                << "the flat patch at (" << ground.x << ", " << ground.z << "), channel " << c;
    }
}
