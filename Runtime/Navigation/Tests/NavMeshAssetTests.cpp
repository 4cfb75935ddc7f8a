// The navigation-mesh asset: loading and unloading its Detour objects, its serialized layout,
// and the scene settings that hand it to the navigation manager.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/MeshSet.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace NavigationTesting;

namespace
{
// Each test starts from the bytes of a freshly baked mesh set and builds its assets from them or
// from damaged copies. Making an asset or settings only fills in fields: LoadData creates the
// Detour objects, and OnAfterLoad passes them to the manager.
class NavMeshAssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureNavigationEngine();
        NavMeshManager::InitClass();
        m_Bytes = WriteMeshSet(Bake(FloorWithBoxHole()));
    }
    // Runs even when a failed assertion ends a test early, so everything listed in m_Objects is
    // destroyed in any case. The manager is global and is cleaned last, to keep one test's mesh
    // out of the next.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        GetNavMeshManager().Cleanup();
    }
    // Stores the bytes without looking at them, so broken or empty data is accepted here and is
    // judged only by LoadData. The default name is 13 characters long, a length the layout test
    // counts on.
    NavMesh& MakeAsset(const std::vector<UInt8>& bytes, const char* name = "Level NavMesh")
    {
        auto* asset = static_cast<NavMesh*>(Object::Produce(NavMesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        asset->SetName(name);
        asset->SetMeshData(bytes.data(), bytes.size());
        m_Objects.push_back(asset);
        return *asset;
    }
    // A null asset is allowed and gives an empty reference, the case of a scene without a mesh.
    NavMeshSettings& MakeSettings(NavMesh* asset)
    {
        auto* settings = static_cast<NavMeshSettings*>(
            Object::Produce(NavMeshSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        settings->SetNavMesh(PPtr<NavMesh>(asset));
        m_Objects.push_back(settings);
        return *settings;
    }
    std::vector<UInt8> m_Bytes;
    std::vector<Object*> m_Objects;
};

// Searches direct children only and returns null when the name is missing, so deeper nodes are
// reached by chained calls.
const TypeTree* Child(const TypeTree& node, const std::string& name)
{
    for (const auto& child : node.m_Children)
    {
        if (child->m_Name == name)
            return child.get();
    }
    return nullptr;
}
} // namespace

TEST_F(NavMeshAssetTest, LoadsMeshAndQueryAndAttachesTheHeightQueryOnlyForTerrains)
{
    CoreTesting::LogCapture log;
    NavMesh& asset = MakeAsset(m_Bytes);
    asset.LoadData();
    ASSERT_NE(asset.GetDetourMesh(), nullptr);
    ASSERT_NE(asset.GetDetourQuery(), nullptr);
    EXPECT_EQ(asset.GetDetourQuery()->getAttachedNavMesh(), asset.GetDetourMesh());
    EXPECT_EQ(asset.GetHeightQuery(), nullptr) << "no height mesh, no heightmaps";

    // A position is enough: the entry has no terrain data, yet its presence alone makes LoadData
    // create the height query.
    HeightmapData entry;
    entry.position = Vector3f(1, 2, 3);
    asset.GetHeightmaps().push_back(entry);
    asset.LoadData();
    ASSERT_NE(asset.GetHeightQuery(), nullptr);
    // Fetched after the second LoadData, as loading again replaces the Detour objects and earlier
    // pointers no longer hold.
    const dtNavMesh& mesh = *asset.GetDetourMesh();
    // The offset is the climb height plus five percent, so a climb of 0.4 would give 0.42.
    EXPECT_FLOAT_EQ(asset.GetHeightQuery()->GetVerticalOffset(), mesh.getTile(0)->header->walkableClimb * 1.05f);
    EXPECT_TRUE(log.Lines().empty());
    asset.UnloadData();
    EXPECT_EQ(asset.GetDetourMesh(), nullptr);
    EXPECT_EQ(asset.GetDetourQuery(), nullptr);
    EXPECT_EQ(asset.GetHeightQuery(), nullptr);
}

TEST_F(NavMeshAssetTest, RefusedDataLogsOneErrorNamingTheAssetAndEndsUnloaded)
{
    std::vector<UInt8> version2 = m_Bytes;
    const SInt32 two = 2;
    // Overwrites the version, the second 4-byte field of the set's header.
    std::memcpy(version2.data() + 4, &two, 4);
    std::vector<UInt8> pastTheEnd = m_Bytes;
    const SInt32 huge = 0x7FFFFFF0;
    // Skips the set's header and the first 4 bytes of the first tile's entry to reach its data
    // size, which then claims far more bytes than the buffer holds.
    std::memcpy(pastTheEnd.data() + sizeof(MeshSetHeader) + 4, &huge, 4);
    struct Case
    {
        std::vector<UInt8> bytes;
        const char* what;
    };
    const Case cases[] = {{version2, "version 2"}, {pastTheEnd, "past the end"}};
    for (const Case& c : cases)
    {
        // A new capture for each case, so that the count of one line covers this load alone.
        CoreTesting::LogCapture log;
        NavMesh& asset = MakeAsset(c.bytes, "Broken NavMesh");
        asset.LoadData();
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find("Creating NavMesh failed"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("Broken NavMesh"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.what), std::string::npos) << lines[0];
        EXPECT_EQ(asset.GetDetourMesh(), nullptr);
        EXPECT_EQ(asset.GetDetourQuery(), nullptr);
    }
    // No tiles, or no data at all: unloaded without a word.
    CoreTesting::LogCapture log;
    // Keeps the header alone and sets its tile count, at offset 8, to zero, so the data is
    // consistent and describes an empty mesh. That is not an error, unlike a count that promises
    // missing tiles.
    std::vector<UInt8> noTiles(m_Bytes.begin(), m_Bytes.begin() + sizeof(MeshSetHeader));
    const SInt32 zero = 0;
    std::memcpy(noTiles.data() + 8, &zero, 4);
    NavMesh& empty = MakeAsset(noTiles);
    empty.LoadData();
    NavMesh& nothing = MakeAsset({});
    nothing.LoadData();
    EXPECT_EQ(empty.GetDetourMesh(), nullptr);
    EXPECT_EQ(nothing.GetDetourMesh(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NavMeshAssetTest, SerializedLayoutRoundTripsAndNamesItsFields)
{
    // Five bytes are no valid mesh, which does not matter because nothing is loaded here. An odd
    // count makes the padding to a multiple of four visible.
    NavMesh& asset = MakeAsset(std::vector<UInt8>{1, 2, 3, 4, 5});
    HeightmapData entry;
    entry.position = Vector3f(1.5f, -2, 8);
    entry.terrainData = PPtr<Object>(0);
    asset.GetHeightmaps().push_back(entry);
    const std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(asset);
    // m_Name (length 13 + text, aligned to 16), then the count, the five bytes padded to eight, then
    // one heightmap: three floats and the file reference (file ID, path ID).
    const size_t nameBytes = 4 + 16;
    // The parts add up to 20 + 4 + 8 + 4 + 12 + 8 = 56 bytes.
    ASSERT_EQ(bytes.size(), nameBytes + 4 + 8 + 4 + 12 + 8);
    SInt32 count = 0;
    std::memcpy(&count, bytes.data() + nameBytes, 4);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(bytes[nameBytes + 4], 1);
    float x = 0;
    // Counted from the end of the name, the byte count is at 0, the bytes at 4, the heightmap
    // count at 12 and the first float at 16.
    std::memcpy(&x, bytes.data() + nameBytes + 16, 4);
    EXPECT_EQ(count, 5);
    std::memcpy(&count, bytes.data() + nameBytes + 12, 4);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 1.5f);

    NavMesh& copy = MakeAsset({});
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(copy, bytes, true));
    // Five and not eight: the padding is skipped on reading and does not become part of the data.
    EXPECT_EQ(copy.GetMeshData().size(), 5u);
    ASSERT_EQ(copy.GetHeightmaps().size(), 1u);
    EXPECT_EQ(copy.GetHeightmaps()[0].position.z, 8);

    TypeTree tree;
    BuildTypeTreeForObject(asset, tree, 0);
    EXPECT_EQ(tree.m_Type, "NavMesh");
    ASSERT_EQ(tree.m_Children.size(), 3u);
    EXPECT_EQ(tree.m_Children[1]->m_Name, "m_MeshData");
    EXPECT_EQ(tree.m_Children[1]->m_Type, "vector");
    const TypeTree* heightmaps = Child(tree, "m_Heightmaps");
    ASSERT_NE(heightmaps, nullptr);
    // In the type tree a vector holds a child called Array, whose child called data describes a
    // single element.
    const TypeTree* element = Child(*Child(*heightmaps, "Array"), "data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "HeightmapData");
    const TypeTree* position = Child(*element, "position");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->m_Type, "Vector3f");
    EXPECT_NE(position->m_MetaFlag & 0x200000, 0u);
    EXPECT_EQ(Child(*element, "terrainData")->m_Type, "PPtr<Object>");
}

TEST_F(NavMeshAssetTest, SettingsHandTheMeshToTheManagerAndReloadingTearsTheOldOneDown)
{
    NavMesh& asset = MakeAsset(m_Bytes);
    asset.LoadData();
    NavMeshSettings& settings = MakeSettings(&asset);
    settings.OnAfterLoad(0);
    NavMeshManager& manager = GetNavMeshManager();
    ASSERT_TRUE(manager.HasNavMesh());
    EXPECT_EQ(manager.GetDetourNavMesh(), asset.GetDetourMesh());
    EXPECT_EQ(settings.GetDetourNavMesh(), asset.GetDetourMesh());

    // Reloading the asset first lets go of the mesh the manager runs on.
    asset.LoadData();
    // The reload destroys the old mesh and does not attach the new one by itself. The manager
    // stays without a mesh until the settings are applied again.
    EXPECT_FALSE(manager.HasNavMesh());
    settings.OnAfterLoad(0);
    EXPECT_EQ(manager.GetDetourNavMesh(), asset.GetDetourMesh());

    // Settings without a mesh leave the manager with none.
    NavMeshSettings& bare = MakeSettings(nullptr);
    bare.OnAfterLoad(0);
    EXPECT_FALSE(manager.HasNavMesh());
    EXPECT_EQ(bare.GetDetourNavMesh(), nullptr);
    // An unloaded asset is no mesh either.
    settings.OnAfterLoad(0);
    ASSERT_TRUE(manager.HasNavMesh());
    // The settings still refer to the asset, but the manager must let go of the mesh as it is
    // unloaded, or it would keep a pointer to freed data.
    asset.UnloadData();
    EXPECT_FALSE(manager.HasNavMesh());
    // Loading nothing when nothing is loaded is accepted and leaves the manager as it was.
    manager.LoadNavMesh(nullptr, nullptr);
    EXPECT_FALSE(manager.HasNavMesh());
}
