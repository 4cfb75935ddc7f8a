// The terrain manager: height sampling under world points, the terrain list and the active
// terrain, and the per-heightmap queries.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

namespace
{
class TerrainManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { TerrainTesting::EnsureTerrainEngine(); }
};

TEST_F(TerrainManagerTest, SampleHeightUnderWorldPoints)
{
    // 5 x 3 samples, 2 apart along x and 4 along z: 8 wide and 8 long; height = x + 10 z raw units.
    TerrainData& terrain = TerrainTesting::NewTerrainData("Sampled", 5, 3, 0, Vector3f(2, 32766, 4),
                                                          [](int x, int z) { return x + 10 * z; });
    ITerrainManager* manager = GetITerrainManager();
    ASSERT_NE(manager, nullptr);
    // A non-zero origin on all three axes shows that the point is taken relative to the terrain
    // and that the origin's height is added to the result.
    const Vector3f origin(100, 5, -20);
    // The height is compared only for points inside; for the others it is a placeholder.
    struct Case
    {
        Vector3f point;
        bool inside;
        float height;
    };
    // The borders belong to the terrain, and anything beyond them does not. For x = 103 the local
    // 3 is sample 1.5, giving 1.5 + 5. For (102, -18) the local z of 2 is half a row, midway
    // between raw 1 and 11, so 6 + 5 = 11. NaN must count as outside.
    const Case cases[] = {
        {Vector3f(100, 0, -20), true, 5 + 0},
        {Vector3f(108, 0, -12), true, 5 + 4 + 20},       // the far corner: the last sample
        {Vector3f(108.0001f, 0, -12), false, 0},
        {Vector3f(108, 0, -11.9999f), false, 0},
        {Vector3f(99.999f, 0, -16), false, 0},
        {Vector3f(103, 0, -20), true, 5 + 1.5f},         // halfway between samples 1 and 2 along x
        {Vector3f(102, 0, -18), true, 5 + 1 + 5},        // halfway along z above sample 1
        {Vector3f(NAN, 0, -18), false, 0},
    };
    for (const Case& c : cases)
    {
        // A value no sample can produce, which reveals any write to the output when the point is
        // rejected.
        float height = -1234.0f;
        EXPECT_EQ(manager->SampleHeight(&terrain, origin, c.point, height), c.inside) << c.point.x << " " << c.point.z;
        if (c.inside)
            EXPECT_NEAR(height, c.height, 1e-4f) << c.point.x << " " << c.point.z;
        else
            EXPECT_EQ(height, -1234.0f);
    }
    float height = -1.0f;
    // A null object and an object that is not terrain data are both refused, and the output keeps
    // its value.
    EXPECT_FALSE(manager->SampleHeight(nullptr, origin, origin, height));
    Corva::GameObject& notTerrain = GameObjectTesting::MakeGameObject("not a terrain");
    EXPECT_FALSE(manager->SampleHeight(&notTerrain, origin, origin, height));
    EXPECT_EQ(height, -1.0f);
    GameObjectTesting::DestroyHierarchy(notTerrain);

    // The horizontal sizes count gaps between samples, not samples: (5 - 1) * 2 = 8 and (3 - 1) *
    // 4 = 8. The vertical size is the scale itself.
    const Vector3f size = manager->GetHeightmapSize(terrain.GetHeightmap());
    EXPECT_EQ(size.x, 8);
    EXPECT_EQ(size.y, 32766);
    EXPECT_EQ(size.z, 8);
    EXPECT_EQ(manager->GetDefaultMaterialIndex(terrain.GetHeightmap()), 0);
    EXPECT_EQ(manager->GetHeightField(terrain.GetHeightmap()), nullptr) << "no physics module";
    DestroySingleObject(&terrain);
}

// Interpolation needs two samples along each axis. With only one there is no area to stand on, so
// even the point exactly on the first sample is refused.
TEST_F(TerrainManagerTest, OneSampleWideOrDeepAnswersFalse)
{
    for (const auto& grid : {std::pair<int, int>{1, 5}, {5, 1}, {1, 1}})
    {
        TerrainData& terrain = TerrainTesting::NewTerrainData("Thin", grid.first, grid.second, 0, Vector3f(1, 1, 1),
                                                              [](int, int) { return 100; });
        float height = 7.0f;
        EXPECT_FALSE(GetITerrainManager()->SampleHeight(&terrain, Vector3f(0, 0, 0), Vector3f(0, 0, 0), height));
        EXPECT_EQ(height, 7.0f);
        DestroySingleObject(&terrain);
    }
}

TEST_F(TerrainManagerTest, AddRemoveAndTheActiveTerrain)
{
    // A local manager, so the list starts empty and the terrains added here do not reach the
    // shared one.
    TerrainManager manager;
    Corva::GameObject& owner = GameObjectTesting::MakeGameObject("terrain");
    GameObjectTesting::TransformOf(owner).SetPosition(Vector3f(3, 4, 5));
    TerrainInstanceSettings settings;
    settings.lightmapIndex = 2;
    TerrainInstance a(&owner, PPtr<TerrainData>(), settings);
    TerrainInstance b(&owner, PPtr<TerrainData>(), settings);
    // The position comes from the owner's transform and the lightmap index from the settings,
    // while the draw flags keep their default of 7.
    EXPECT_EQ(a.position.y, 4.0f);
    EXPECT_EQ(a.lightmapIndex, 2);
    EXPECT_EQ(a.drawFlags, 7);

    EXPECT_EQ(manager.GetActiveTerrain(), nullptr);
    manager.AddTerrainAndSetActive(&a);
    manager.AddTerrainAndSetActive(&b);
    // Adding a again makes it active once more in place of b, but leaves the list and its order
    // unchanged.
    manager.AddTerrainAndSetActive(&a);
    EXPECT_EQ(manager.GetActiveTerrains().size(), 2u) << "adding twice keeps one entry";
    EXPECT_EQ(manager.GetActiveTerrains().front(), &a);
    EXPECT_EQ(manager.GetActiveTerrain(), &a);
    manager.RemoveTerrain(&b);
    EXPECT_EQ(manager.GetActiveTerrain(), &a) << "removing another terrain keeps the active one";
    manager.SetLightmapIndexOnAllTerrains(9);
    EXPECT_EQ(a.lightmapIndex, 9);
    // b was removed before the call, so it keeps the index from its settings.
    EXPECT_EQ(b.lightmapIndex, 2);
    // Removing the active terrain leaves none active; no other terrain takes its place here, as
    // the list is now empty.
    manager.RemoveTerrain(&a);
    EXPECT_EQ(manager.GetActiveTerrain(), nullptr);
    EXPECT_TRUE(manager.GetActiveTerrains().empty());
    // Removing a terrain that is no longer listed, and running the calls that cover all terrains
    // on an empty list, must do no harm.
    manager.RemoveTerrain(&a);
    manager.CullAllTerrains(~0);
    manager.UnloadTerrainsFromGfxDevice();
    manager.ReloadTerrainsToGfxDevice();
    GameObjectTesting::DestroyHierarchy(owner);
}
} // namespace
