// The terrain asset's after-load order in both load modes, its messages to its users, and the
// refusal of heightmaps whose stored sizes disagree with their arrays.

#include <gtest/gtest.h>

#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Terrain/TerrainStepRecorder.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

namespace
{
// The recorder hook takes a plain function, which can't carry a test's state, so the steps go into
// this one list. It outlives a test and is cleared in SetUp and between the parts of a test.
std::vector<std::string>& Steps()
{
    static std::vector<std::string> steps;
    return steps;
}

void RecordStep(const char* step)
{
    Steps().push_back(step);
}

// Listens on two channels: the steps the asset reports through the recorder, and the messages that
// reach its users. The fixture destroys the game objects, while the tests destroy their terrains
// themselves, since destruction is part of what they check.
class TerrainDataLifecycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerrainTesting::EnsureTerrainEngine();
        // The result is dropped on purpose: taking the events empties the record, so leftovers of
        // an earlier test don't count here.
        TerrainTesting::TakeTerrainEvents();
        Steps().clear();
        SetTerrainStepRecorder(&RecordStep);
    }
    void TearDown() override
    {
        // The hook is global, so it is removed before the next fixture can trigger steps.
        SetTerrainStepRecorder(nullptr);
        for (Corva::GameObject* gameObject : gameObjects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
    }
    // Makes an object that notes the messages it receives under the given tag and enters it among
    // the terrain's users, which is what makes the asset send to it.
    Corva::GameObject& User(TerrainData& terrain, const char* tag)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(tag);
        GameObjectTesting::AddRecorder(gameObject, tag);
        terrain.GetUsers().insert(PPtr<Corva::GameObject>(&gameObject));
        gameObjects.push_back(&gameObject);
        return gameObject;
    }
    std::vector<Corva::GameObject*> gameObjects;
};

TEST_F(TerrainDataLifecycle, AfterLoadRunsTheStepsInOrder)
{
    TerrainData& terrain = TerrainTesting::NewTerrainData("Steps", 17, 17, 0);
    terrain.OnAfterLoad(0);
    // The load marks the basemap, so the regeneration composes and uploads it.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"SplatDatabase::AwakeFromLoad", "DetailDatabase::SetDirty",
                                                 "SplatDatabase::RegenerateBasemapIfDirty",
                                                 "SplatDatabase::RecalculateBasemap(1)",
                                                 "SplatDatabase::UploadBasemap"}));
    Steps().clear();
    // With mode 2 the basemap is uploaded without being composed, and the details are brought up
    // to date at once. Composing is left to the threaded step.
    terrain.OnAfterLoad(2);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"SplatDatabase::AwakeFromLoad(2)", "DetailDatabase::SetDirty",
                                                 "DetailDatabase::UpdateIfDirty(dirty)",
                                                 "SplatDatabase::UploadBasemap"}));
    Steps().clear();
    // The other half: the basemap is composed and the atlas generated, with no upload. The parts
    // are run separately here, so the list is cleared in between.
    terrain.OnAfterLoadThreaded();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"SplatDatabase::RecalculateBasemap(0)", "DetailDatabase::SetDirty",
                                                 "DetailDatabase::GenerateTextureAtlasThreaded"}));
    DestroySingleObject(&terrain);
}

TEST_F(TerrainDataLifecycle, UsersHearLoadTwiceAndDestructionOnce)
{
    TerrainData& terrain = TerrainTesting::NewTerrainData("Users", 17, 17, 0);
    User(terrain, "a");
    Corva::GameObject& gone = User(terrain, "b");
    User(terrain, "c");
    // The set's order is that of the instance IDs.
    std::vector<std::string> order;
    // The names are read from the set itself, so the test doesn't assume that IDs rise in the
    // order of creation. They are copied as strings and stay usable after one of the objects is
    // gone.
    for (const PPtr<Corva::GameObject>& user : terrain.GetUsers())
        order.push_back(user.Resolve()->GetName());
    ASSERT_EQ(order.size(), 3u);
    terrain.OnAfterLoad(0);
    std::vector<std::string> expected;
    // One load sends two complete rounds, a b c a b c if the IDs rise in that order, and not each
    // user twice in a row.
    for (int round = 0; round < 2; ++round)
        for (const std::string& tag : order)
            expected.push_back(tag + ":terrain:8");
    EXPECT_EQ(TerrainTesting::TakeTerrainEvents(), expected);
    // A user that no longer resolves is skipped and stays in the set.
    gameObjects.erase(std::find(gameObjects.begin(), gameObjects.end(), &gone));
    // Already taken out of gameObjects, as TearDown would otherwise destroy it a second time
    // through a stale pointer.
    GameObjectTesting::DestroyHierarchy(gone);
    DestroySingleObject(&terrain);
    expected.clear();
    for (const std::string& tag : order)
        if (tag != "b")
            expected.push_back(tag + ":terrain:256");
    EXPECT_EQ(TerrainTesting::TakeTerrainEvents(), expected);
}

// The bystander can record but was not entered as a user. Loading, refreshing the tree prototypes
// and destruction must all pass it by.
TEST_F(TerrainDataLifecycle, AnAssetWithoutUsersSendsNothing)
{
    TerrainData& terrain = TerrainTesting::NewTerrainData("Alone", 17, 17, 0);
    Corva::GameObject& bystander = GameObjectTesting::MakeGameObject("bystander");
    GameObjectTesting::AddRecorder(bystander, "x");
    gameObjects.push_back(&bystander);
    terrain.OnAfterLoad(0);
    terrain.GetTreeDatabase().RefreshPrototypes();
    DestroySingleObject(&terrain);
    EXPECT_TRUE(TerrainTesting::TakeTerrainEvents().empty());
}

// Bytes of an asset named "Bad" with an empty splat and detail block and the given heightmap.
std::vector<UInt8> AssetBytes(int sampleCount, int errors, int minMax, int width, int height, int levels)
{
    // Each array carries as many elements as its count says, so the bytes can be read to the end
    // whatever the arguments. The disagreement lies in the width, height and levels written after
    // the arrays.
    SerializeTesting::FixtureBytes b;
    b.u32(3).u8('B').u8('a').u8('d').align();
    b.u32(0).u32(0).u32(512).u32(512);
    b.u32(0).u32(0).u32(0).u32(8).u32(0).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).u32(0).u32(0).u32(0);
    b.u32((UInt32)sampleCount);
    for (int i = 0; i < sampleCount; ++i)
        b.u16(1000);
    // Needed for odd counts: 289 samples are 578 bytes and take two more.
    b.align();
    b.u32((UInt32)errors);
    for (int i = 0; i < errors; ++i)
        b.f32(0);
    b.u32((UInt32)minMax);
    for (int i = 0; i < minMax; ++i)
        b.f32(0);
    b.u32(0).u32(0).u32((UInt32)width).u32((UInt32)height).u32((UInt32)levels).f32(1).f32(1).f32(1);
    return b.out;
}

TEST_F(TerrainDataLifecycle, DisagreeingHeightmapsAreRefused)
{
    struct Case
    {
        const char* what;
        int samples, errors, minMax, width, height, levels;
        const char* message;
    };
    // The cases part one rule at a time. -17 x 0 is 0 and matches the empty array, so just a check
    // on the sign catches it. Level 2 has 16 + 4 + 1 = 21 patches, so 20 errors are one short
    // while 42 heights, two per patch, are right.
    const Case cases[] = {
        {"count", 288, 1, 2, 17, 17, 0, "holds 288 samples where 17 x 17 needs 289"},
        {"negative", 0, 1, 2, -17, 0, 0, "-17 x 0 samples"},
        {"huge", 0, 1, 2, 100000, 1, 0, "100000 x 1 samples"},
        {"levels", 0, 0, 0, 0, 0, 13, "13 levels"},
        {"negative levels", 0, 0, 0, 0, 0, -1, "-1 levels"},
        {"errors", 289, 2, 2, 17, 17, 0, "2 patch errors where 0 levels need 1"},
        {"heights", 289, 1, 1, 17, 17, 0, "1 patch heights where 0 levels need 2"},
        {"levels 2", 65 * 65, 20, 42, 65, 65, 2, "20 patch errors where 2 levels need 21"},
    };
    for (const Case& c : cases)
    {
        TerrainData& terrain = TerrainTesting::NewTerrainData("Bad");
        SerializeTesting::ScopedLogCapture log;
        // The read itself succeeds. A refusal shows in the log and in a heightmap that is neither
        // usable nor drawable.
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(
            terrain, AssetBytes(c.samples, c.errors, c.minMax, c.width, c.height, c.levels), true))
            << c.what;
        EXPECT_TRUE(log.Contains("The terrain asset \"Bad\" was refused")) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
        const Heightmap& heightmap = terrain.GetHeightmap();
        EXPECT_FALSE(heightmap.IsUsable()) << c.what;
        EXPECT_FALSE(heightmap.IsDrawable()) << c.what;
        // Queries on a refused heightmap answer zero. They must not index arrays whose sizes can't
        // be relied on.
        EXPECT_EQ(heightmap.GetHeight(0, 0), 0.0f) << c.what;
        EXPECT_EQ(heightmap.GetInterpolatedHeight(0.5f, 0.5f), 0.0f) << c.what;
        EXPECT_EQ(heightmap.GetPatchError(0, 0, 0), 0.0f) << c.what;
        // A value no query here would give, to show that a failed SampleHeight leaves its output
        // alone.
        float height = 42.0f;
        EXPECT_FALSE(GetITerrainManager()->SampleHeight(&terrain, Vector3f(0, 0, 0), Vector3f(0.5f, 0, 0.5f), height));
        EXPECT_EQ(height, 42.0f);
        DestroySingleObject(&terrain);
    }
}

TEST_F(TerrainDataLifecycle, AGridOfAnotherSizeKeepsItsQueriesWithOneWarning)
{
    TerrainData& terrain = TerrainTesting::NewTerrainData("Odd");
    SerializeTesting::ScopedLogCapture log;
    // 20 x 17 = 340 samples agree with the stored sizes, so the asset is accepted, but 20 is not a
    // drawable width. The read also replaces the name "Odd" with "Bad", which is why the log is
    // searched for the latter.
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(terrain, AssetBytes(20 * 17, 1, 2, 20, 17, 0), true));
    EXPECT_EQ(log.Count("\"Bad\""), 1);
    EXPECT_TRUE(log.Contains("cannot be drawn"));
    EXPECT_TRUE(terrain.GetHeightmap().IsUsable());
    EXPECT_FALSE(terrain.GetHeightmap().IsDrawable());
    // (30, 30) lies past both edges and still gives a sample's height, not zero. The samples are
    // all 1000, so this doesn't tell which one was used.
    EXPECT_FLOAT_EQ(terrain.GetHeightmap().GetHeight(30, 30), 1000.0f / 32766.0f);
    DestroySingleObject(&terrain);
}
} // namespace
