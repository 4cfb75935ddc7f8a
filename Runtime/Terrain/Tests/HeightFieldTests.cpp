// The heightmap's height field through a pass-through physics module that keeps what it is
// given: the description and its sample words, create, reload and release, and the rebuild of
// every collider on the heightmap in list order.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

namespace
{
class PassThroughPhysics final : public IPhysics
{
public:
    // Stands behind the opaque NxHeightField pointer: create casts a Field to that type, and load
    // and release cast it back, so the heightmap must only pass the pointer around.
    struct Field
    {
        std::vector<UInt32> samples;
    };
    void* CreateMeshFromStream(int, void*) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    void* CreateMeshFromMesh(Mesh*, int, const Matrix4x4f&, int) override { return nullptr; }
    void* CookMeshToNewStream(Mesh*, int) override { return nullptr; }
    void ReleaseStream(void*) override {}
    void CapsuleColliderSetHeight(Object*, float) override {}

    NxHeightField* CreateHeightField(const HeightFieldDesc& desc) override
    {
        Capture(desc);
        calls.push_back("create");
        // Each Field has its own heap allocation, so growth of the vector moves the owning
        // pointers but leaves handles already given out valid.
        fields.emplace_back(new Field{lastSamples});
        return reinterpret_cast<NxHeightField*>(fields.back().get());
    }
    void ReleaseHeightField(NxHeightField& field) override
    {
        calls.push_back("release");
        // Only records the handle. The Field stays owned by fields, so a test can still compare
        // its address after the release.
        released.push_back(reinterpret_cast<Field*>(&field));
    }
    void LoadHeightField(NxHeightField& field, const HeightFieldDesc& desc) override
    {
        Capture(desc);
        calls.push_back("load");
        // Overwrites the samples in place, so the handle the heightmap holds stays the same across
        // a reload.
        reinterpret_cast<Field*>(&field)->samples = lastSamples;
    }
    // 130 is above 127, so a 7-bit material field in the sample word has to drop its top bit,
    // which makes the masking visible.
    int GetPhysicMaterialIndex(Object& material) override { return material.GetInstanceID() == materialID ? 130 : 0; }

    void Capture(const HeightFieldDesc& desc)
    {
        last = desc;
        // Reads the samples as tightly packed 32-bit words, rows * columns of them; sampleStride
        // is not consulted here.
        lastSamples.assign(desc.samples, desc.samples + (size_t)desc.rows * desc.columns);
        // The copied description would otherwise keep a pointer into the caller's buffer;
        // lastSamples is the copy to read.
        last.samples = nullptr;
    }

    HeightFieldDesc last;
    std::vector<UInt32> lastSamples;
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<Field*> released;
    int materialID = 0;
};

// Appends its name to a shared log on each rebuild, so the log's order is the order in which the
// heightmap visited its list. The log is held by reference and must outlive the collider.
struct RecordingCollider final : HeightmapCollider
{
    RecordingCollider(std::vector<std::string>& log, const char* name) : log(log), name(name) { node.owner = this; }
    void RebuildHeightmapShape() override { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
    HeightmapColliderNode node;
};

class HeightFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerrainTesting::EnsureTerrainEngine();
        SetIPhysics(&physics);
    }
    // The physics object is a member of the fixture, so the global pointer is cleared before that
    // member is destroyed.
    void TearDown() override { SetIPhysics(nullptr); }
    PassThroughPhysics physics;
};

TEST_F(HeightFieldTest, DescriptionAndSampleWords)
{
    // Unequal sides, 3 by 2, expose swapped rows and columns. The heights run from -30000 to 2000,
    // so negative values are packed too.
    TerrainData& terrain = TerrainTesting::NewTerrainData("Field", 3, 2, 0, Vector3f(1, 1, 1),
                                                          [](int x, int z) { return x * 1000 - z * 30000; });
    Object* material = Object::Produce(PhysicMaterialReference::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    ASSERT_NE(material, nullptr);
    // Both the ID the physics module matches and the heightmap's default material are set before
    // the first GetHeightField, because the material index is baked into the sample words.
    physics.materialID = material->GetInstanceID();
    terrain.GetHeightmap().SetDefaultPhysicMaterial(material->GetInstanceID());
    EXPECT_EQ(terrain.GetHeightmap().GetDefaultPhysicMaterialIndex(), 130);

    ASSERT_NE(terrain.GetHeightmap().GetHeightField(), nullptr);
    EXPECT_EQ(physics.last.rows, 3u);
    EXPECT_EQ(physics.last.columns, 2u);
    EXPECT_EQ(physics.last.format, 1u);
    EXPECT_EQ(physics.last.sampleStride, 4u);
    EXPECT_EQ(physics.last.verticalExtent, 0.0f);
    EXPECT_EQ(physics.last.thickness, 0.0f);
    EXPECT_EQ(physics.last.convexEdgeThreshold, 4.0f);
    EXPECT_EQ(physics.last.flags, 0u);
    ASSERT_EQ(physics.lastSamples.size(), 6u);
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 2; ++z)
        {
            // Samples are ordered with z running fastest. At x = 1, z = 1 the height is -29000, or
            // 0x8EB8 in 16 bits, and the whole word is 0x02828EB8: the sign must not spill into
            // the material and flag bits above.
            const UInt32 word = physics.lastSamples[(size_t)(x * 2 + z)];
            EXPECT_EQ((SInt16)(word & 0xFFFF), (SInt16)(x * 1000 - z * 30000));
            EXPECT_EQ((word >> 16) & 0x7F, 2u) << "130 masked to 7 bits";
            EXPECT_EQ((word >> 23) & 1, 1u) << "tessellation flag";
            EXPECT_EQ((word >> 24) & 0x7F, 2u);
            EXPECT_EQ(word >> 31, 0u);
        }

    // The second call reuses the field.
    EXPECT_EQ(terrain.GetHeightmap().GetHeightField(), terrain.GetHeightmap().GetHeightField());
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"create"}));
    DestroySingleObject(&terrain);
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"create", "release"}));
    ASSERT_EQ(physics.released.size(), 1u);
    EXPECT_EQ(physics.released[0], physics.fields[0].get());
    DestroySingleObject(material);
}

TEST_F(HeightFieldTest, HeightChangesReloadTheFieldAndRebuildTheCollidersInOrder)
{
    TerrainData& terrain = TerrainTesting::NewTerrainData("Changing", 17, 17, 0, Vector3f(1, 10, 1),
                                                          [](int, int) { return 100; });
    Heightmap& heightmap = terrain.GetHeightmap();
    std::vector<std::string> rebuilt;
    // Declared after the log they refer to, and still alive when the terrain is destroyed below.
    RecordingCollider a(rebuilt, "a"), b(rebuilt, "b"), c(rebuilt, "c");
    heightmap.AddCollider(b.node);
    heightmap.AddCollider(a.node);
    heightmap.AddCollider(c.node);
    // Adding a node that is already linked moves it to the end instead of duplicating it: b, a, c
    // becomes b, c, a and the count stays 3.
    heightmap.AddCollider(a.node);
    EXPECT_EQ(heightmap.GetColliderCount(), 3);

    // With no field yet, the update creates one from the current heights, without a load on top,
    // and still rebuilds the colliders.
    heightmap.UpdatePhysicsAndColliders();
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"create"}));
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"b", "c", "a"}));

    // Height 5 and sample 5 describe the same point, as both arrays share one layout. 2000 is
    // positive, so the low 16 bits can be compared without a signed cast.
    heightmap.GetHeights()[5] = 2000;
    rebuilt.clear();
    heightmap.UpdatePhysicsAndColliders();
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"create", "load"}));
    EXPECT_EQ(physics.fields[0]->samples[5] & 0xFFFF, 2000u) << "the field sees the new heights";
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"b", "c", "a"}));

    // Destruction releases the field and leaves the colliders unlinked but alive.
    c.node.Unlink();
    DestroySingleObject(&terrain);
    EXPECT_FALSE(a.node.IsInList());
    EXPECT_FALSE(b.node.IsInList());
    EXPECT_EQ(physics.calls.back(), "release");
}

TEST_F(HeightFieldTest, NoFieldWithoutPhysicsOrForARefusedAsset)
{
    TerrainData& refused = TerrainTesting::NewTerrainData("Refused", 17, 17, 0);
    // Leaves 3 heights where a 17 by 17 map needs 289. After CheckLoadedData the heightmap yields
    // no field, and the empty call log shows that physics was not even asked.
    refused.GetHeightmap().GetHeights().resize_initialized(3, 0);
    refused.GetHeightmap().CheckLoadedData();
    EXPECT_EQ(refused.GetHeightmap().GetHeightField(), nullptr);
    EXPECT_TRUE(physics.calls.empty());
    SetIPhysics(nullptr);
    TerrainData& plain = TerrainTesting::NewTerrainData("Plain", 17, 17, 0);
    EXPECT_EQ(plain.GetHeightmap().GetHeightField(), nullptr);
    // The terrain manager's interface gives the same null result as the direct call.
    EXPECT_EQ(GetITerrainManager()->GetHeightField(plain.GetHeightmap()), nullptr);
    DestroySingleObject(&refused);
    DestroySingleObject(&plain);
}
} // namespace
