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
#include "Tools/bundle-assemble/Tests/SceneEntries.h"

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

namespace
{
// The last "trees: M meshes, B billboards" report of terrain 0 in the run's log.
bool LastTreeReport(const std::string& log, int& meshes, int& billboards)
{
    const std::vector<std::string> lines = LinesWith(log, "terrain-frames: terrain 0 trees: ");
    return !lines.empty() && std::sscanf(lines.back().c_str() + lines.back().find("trees: "),
                                         "trees: %d meshes, %d billboards", &meshes, &billboards) == 2;
}

// The box (centre, half extents) is wholly outside one of the six clip planes.
bool OutsideFrustum(const Mat4& worldToClip, const Vec3& centre, const Vec3& half)
{
    std::array<std::array<double, 4>, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[size_t(i)] = worldToClip.Apply(Vec3{centre.x + (i & 1 ? half.x : -half.x),
                                                    centre.y + (i & 2 ? half.y : -half.y),
                                                    centre.z + (i & 4 ? half.z : -half.z)});
    for (int axis = 0; axis < 3; ++axis)
        for (double side : {-1.0, 1.0})
        {
            bool allOutside = true;
            for (const auto& c : corners)
                allOutside = allOutside && side * c[size_t(axis)] > c[3];
            if (allOutside)
                return true;
        }
    return false;
}

bool IsBark(const unsigned char* p)
{
    // _Color (0.4, 0.25, 0.1) unlit.
    return std::abs(p[0] - 102) <= 2 && std::abs(p[1] - 64) <= 2 && std::abs(p[2] - 26) <= 2;
}

bool IsGrass(const unsigned char* p)
{
    // (255, 220, 0) times the blade's vertex colour, 160/255 at its foot to 1 at its tip.
    return p[0] > 140 && p[1] > 110 && p[2] < 20;
}
} // namespace

TEST(TerrainEndToEnd, TreesAreMeshesNearAndBillboardsFarAndGrassGrowsWhereTheDetailMapSays)
{
    const fs::path folder = Scratch("TerrainEndToEnd-vegetation");
    fs::create_directories(folder / "frames");
    const fs::path description = fs::path(CORVA_PHYSICS_SAMPLE_SOURCE) / "Scenes/Terrain.scene";
    constexpr int kVegetationFrames = 3;
    const CommandRun run = RunCommand(Environment(folder) + CORVA_TERRAIN_FRAMES + " " + Quoted(description) +
                                      " --headless --scene Terrain --frames " + std::to_string(kVegetationFrames) +
                                      " --frame-time 0.02 --png " + Quoted(folder / "frames"));
    ASSERT_EQ(run.status, 0) << run.out;
    const json scene = TerrainScene();
    const Picture last = ReadPng(FramePath(folder / "frames", kVegetationFrames));
    ASSERT_GT(last.width, 0);
    const json& cameraObject = Named(scene["objects"], "Main Camera");
    const Vec3 camera = VecOf(cameraObject["position"]);
    const Mat4 worldToClip = WorldToClip(cameraObject, double(last.width) / last.height);
    const json& settings = Named(scene["objects"], "Terrain")["terrain"];
    const json& terrain = Named(scene["terrains"], "Hills");
    // 16 x 2^levels + 1 samples a side, scale apart.
    const double side = 16.0 * (1 << terrain["levels"].get<int>());
    const Vec3 size{side * terrain["scale"][0].get<double>(), terrain["scale"][1].get<double>(),
                    side * terrain["scale"][2].get<double>()};

    // Every tree of the scene: the listed ones and the grid, standing on the height formula.
    struct Tree
    {
        Vec3 base;
        double width, height;
    };
    std::vector<Tree> trees;
    for (const json& tree : terrain["trees"])
    {
        const double x = tree["position"][0].get<double>() * size.x, z = tree["position"][2].get<double>() * size.z;
        trees.push_back({{x, tree["position"][1].get<double>() * size.y, z}, 1.0, 1.0});
    }
    const json& grid = terrain["treeGrid"];
    const int columns = grid["count"][0], rows = grid["count"][1];
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const double u = grid["from"][0].get<double>() +
                             (grid["to"][0].get<double>() - grid["from"][0].get<double>()) * column / (columns - 1);
            const double v = grid["from"][1].get<double>() +
                             (grid["to"][1].get<double>() - grid["from"][1].get<double>()) * row / (rows - 1);
            const double x = u * size.x, z = v * size.z;
            trees.push_back({{x, Height(terrain["height"], x, z), z}, grid["widthScale"].get<double>(),
                             grid["heightScale"].get<double>()});
        }

    // The distance rules: imposters are available, so start 28 and a cross-fade of 2 make every tree
    // within 30 (horizontally) a mesh; beyond it, up to the tree distance 60, a billboard when its box
    // (the unit cube scaled, centred on its base) meets the view.
    const double start = settings["billboardStartDistance"], fade = settings["crossFadeLength"],
                 farthest = settings["treeDistance"];
    int meshes = 0, billboards = 0;
    std::vector<const Tree*> meshTrees, billboardTrees;
    for (const Tree& tree : trees)
    {
        const double d2 = (tree.base.x - camera.x) * (tree.base.x - camera.x) +
                          (tree.base.z - camera.z) * (tree.base.z - camera.z);
        if (d2 >= farthest * farthest)
            continue;
        if (d2 < (start + fade) * (start + fade))
        {
            ++meshes;
            meshTrees.push_back(&tree);
        }
        else if (!OutsideFrustum(worldToClip, tree.base, Vec3{0.5 * tree.width, 0.5 * tree.height, 0.5 * tree.width}))
        {
            ++billboards;
            billboardTrees.push_back(&tree);
        }
    }
    ASSERT_GT(meshes, 20);
    ASSERT_GT(billboards, 20);
    int reportedMeshes = -1, reportedBillboards = -1;
    const std::string log = ReadText(folder / "Library" / "Player.log");
    ASSERT_TRUE(LastTreeReport(log, reportedMeshes, reportedBillboards)) << log;
    EXPECT_EQ(meshes, reportedMeshes);
    EXPECT_EQ(billboards, reportedBillboards);

    // Pixels: a mesh tree is its cube scaled by (w, h, w) on its base, so (0, 0.4 h, 0) above the base
    // is inside it; a billboard spans the camera's up axis (0, cos 30, sin 30) from -h/2 to h/2 and
    // its right axis by 0.95 w / 2 either way, so up x 0.3 h is inside. Hills hide some trees from
    // this camera; most show the bark colour there.
    const double pitch = 30.0 * kPi / 180.0;
    const Vec3 up{0, std::cos(pitch), std::sin(pitch)};
    auto shows = [&](const Vec3& point) {
        const Point2 p = ToPixels(worldToClip, point, last.width, last.height);
        return p.x >= 0 && p.y >= 0 && p.x < last.width && p.y < last.height && IsBark(last.At(int(p.x), int(p.y)));
    };
    int meshShown = 0, billboardShown = 0;
    for (const Tree* tree : meshTrees)
        meshShown += shows(Vec3{tree->base.x, tree->base.y + 0.4 * tree->height, tree->base.z}) ? 1 : 0;
    for (const Tree* tree : billboardTrees)
        billboardShown += shows(Vec3{tree->base.x + up.x * 0.3 * tree->height, tree->base.y + up.y * 0.3 * tree->height,
                                     tree->base.z + up.z * 0.3 * tree->height})
                              ? 1
                              : 0;
    EXPECT_GT(meshShown, meshes * 6 / 10) << meshShown << " of " << meshes << " mesh trees";
    EXPECT_GT(billboardShown, billboards * 6 / 10) << billboardShown << " of " << billboards << " billboards";

    // Grass: the blades of the detail area stand on the ground inside it, at most 0.7 high and 0.25
    // to either side; every grass pixel of the frame lies inside the hull of the area's samples
    // projected with that reach, and there are many.
    const json& area = terrain["details"]["areas"][0];
    std::vector<Point2> reach;
    for (double u = area["from"][0].get<double>(); u <= area["to"][0].get<double>() + 1e-9; u += 0.01)
        for (double v = area["from"][1].get<double>(); v <= area["to"][1].get<double>() + 1e-9; v += 0.01)
        {
            const Vec3 ground{u * size.x, Height(terrain["height"], u * size.x, v * size.z), v * size.z};
            for (double across : {-0.3, 0.3})
                for (double along : {-0.05, 0.75})
                    reach.push_back(ToPixels(worldToClip,
                                             Vec3{ground.x + across, ground.y + up.y * along, ground.z + up.z * along},
                                             last.width, last.height));
        }
    const std::vector<Point2> hull = Hull(reach);
    int grass = 0, stray = 0;
    for (int y = 0; y < last.height; ++y)
        for (int x = 0; x < last.width; ++x)
            if (IsGrass(last.At(x, y)))
            {
                ++grass;
                if (SignedDistance(hull, Point2{x + 0.5, y + 0.5}) < -1.5)
                    ++stray;
            }
    EXPECT_GT(grass, 500);
    EXPECT_EQ(stray, 0) << "grass pixels outside the detail area";
}
