// The terrain asset's serialized layout: hand-made bytes written out here field by field, the
// type tree's names, types, flags and alignment marks, a round trip, the order in which the
// reference remap visits references, and a file loaded through the persistent manager.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

using SerializeTesting::FixtureBytes;

namespace
{
// A 3 x 3 heightmap at level 0 (odd sample count), one splat, one detail patch with one layer
// and two counts, one tree instance.
std::vector<UInt8> SmallTerrainBytes()
{
    // Fields follow one another in stored order. An array is a count and then its elements, and
    // runs of bytes or 16-bit samples are padded to four bytes, so one missing pad would shift
    // what comes after it.
    FixtureBytes b;
    b.u32(1).u8('T').align();                                   // m_Name
    b.u32(1).u32(0).u32(0).u32(0).u32(0).f32(15).f32(15).f32(2).f32(3); // m_Splats: texture, normalMap, tileSize, tileOffset
    b.u32(0);                                                   // m_AlphaTextures
    // The second number is the base map resolution, which the read test expects as 256. The two
    // differ so that a swap would show.
    b.u32(512).u32(256);                                        // resolutions
    // m_DetailDatabase
    b.u32(1);                                                   // m_Patches
    b.f32(1).f32(2).f32(3).f32(4).f32(5).f32(6);                // bounds
    // One byte and three of padding. The two counts on the next line take two bytes and two of
    // padding, so both ways of ending are covered.
    b.u32(1).u8(7).align();                                     // layerIndices
    b.u32(2).u8(3).u8(4).align();                               // numberOfObjects
    b.u32(0);                                                   // m_DetailPrototypes
    b.u32(1).u32(8);                                            // m_PatchCount, m_PatchSamples
    b.u32(0);                                                   // m_RandomRotations
    b.f32(0.7f).f32(0.6f).f32(0.5f).f32(0);                     // WavingGrassTint
    b.f32(0.5f).f32(0.25f).f32(0.125f);                         // strength, amount, speed
    // One instance of 32 bytes. The colour word 0x11223344 has red in its lowest byte, so it must
    // read back as red 0x44 and alpha 0x11.
    b.u32(1).f32(0.5f).f32(0).f32(0.25f).f32(2).f32(3).u32(0x11223344).u32(0xFFFFFFFF).u32(0); // m_TreeInstances
    b.u32(0);                                                   // m_TreePrototypes
    b.u32(0);                                                   // m_PreloadTextureAtlasData
    // m_Heightmap
    b.u32(9);
    // The samples are 0, 100 up to 800, so a sample's value tells its index.
    for (int i = 0; i < 9; ++i)
        b.u16((UInt16)(i * 100));
    // Nine samples are 18 bytes, so two bytes of padding go before the next count.
    b.align();
    // Level 0 has a single patch, hence one error value here and one pair of lowest and highest
    // height on the next line.
    b.u32(1).f32(0.5f);                                         // m_PrecomputedError
    b.u32(2).f32(0).f32(0.25f);                                 // m_MinMaxPatchHeights
    b.u32(0).u32(0);                                            // m_DefaultPhysicMaterial
    b.u32(3).u32(3).u32(0);                                     // width, height, levels
    b.f32(2).f32(600).f32(4);                                   // m_Scale
    return b.out;
}

// Looks at direct children and gives the first match, or null when there is none. Tests that
// expect a name to be missing call this and not Path.
const TypeTree* Child(const TypeTree& node, const std::string& name)
{
    for (const auto& child : node.m_Children)
        if (child->m_Name == name)
            return child.get();
    return nullptr;
}

// Walks down one name at a time. A missing name is recorded as a failure, but the root is returned
// so that the caller still has a valid reference. Later checks on that result then look at the
// wrong node, so the first failure is the one to read.
const TypeTree& Path(const TypeTree& root, std::initializer_list<const char*> names)
{
    const TypeTree* node = &root;
    for (const char* name : names)
    {
        const TypeTree* next = Child(*node, name);
        EXPECT_NE(next, nullptr) << name;
        if (!next)
            return root;
        node = next;
    }
    return *node;
}

// Make creates assets that the fixture owns and destroys after the test, which lets a test stop
// early at a failed assertion without leaving one behind.
class TerrainDataLayout : public ::testing::Test
{
protected:
    void SetUp() override { TerrainTesting::EnsureTerrainEngine(); }
    void TearDown() override
    {
        for (TerrainData* terrain : terrains)
            DestroySingleObject(terrain);
    }
    TerrainData& Make()
    {
        terrains.push_back(&TerrainTesting::NewTerrainData("T"));
        return *terrains.back();
    }
    std::vector<TerrainData*> terrains;
};

TEST_F(TerrainDataLayout, HandMadeBytesReadAndWriteBack)
{
    TerrainData& terrain = Make();
    // In place before the read, because the warning about the grid is logged while the asset
    // loads.
    SerializeTesting::ScopedLogCapture log;
    const std::vector<UInt8> bytes = SmallTerrainBytes();
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(terrain, bytes, true));
    EXPECT_STREQ(terrain.GetName(), "T");
    Heightmap& heightmap = terrain.GetHeightmap();
    // Nine samples match 3 x 3, so height queries work. Drawing asks for more: level 0 needs a
    // side of 17.
    EXPECT_TRUE(heightmap.IsUsable());
    EXPECT_FALSE(heightmap.IsDrawable());
    EXPECT_TRUE(log.Contains("cannot be drawn")) << "a 3 x 3 grid is not 16 x 2^0 + 1 wide";
    // The asset's name appears in one line, so the warning is given once for the load.
    EXPECT_EQ(log.Count("\"T\""), 1);
    // Sample (2, 1) is entry 1 + 2 x 3 = 7, which holds 700. That gives 700 x 600 / 32766, about
    // 12.8. With the axes swapped it would be entry 5 and 500.
    EXPECT_FLOAT_EQ(heightmap.GetHeight(2, 1), 700 * 600.0f / 32766.0f);
    EXPECT_EQ(terrain.GetSplatDatabase().GetBaseMapResolution(), 256);
    ASSERT_EQ(terrain.GetDetailDatabase().GetPatches().size(), 1u);
    const DetailPatch& patch = terrain.GetDetailDatabase().GetPatches()[0];
    // The last of the six bounds numbers, so the three of the centre are stored before the three
    // of the extent.
    EXPECT_EQ(patch.bounds.m_Extent.z, 6.0f);
    EXPECT_EQ(patch.numberOfObjects.size(), 2u);
    EXPECT_EQ(patch.numberOfObjects[1], 4);
    EXPECT_EQ(terrain.GetDetailDatabase().GetWavingGrassTint().r, 0.7f);
    ASSERT_EQ(terrain.GetTreeDatabase().GetInstances().size(), 1u);
    const TreeInstance& tree = terrain.GetTreeDatabase().GetInstances()[0];
    EXPECT_EQ(tree.position.z, 0.25f);
    EXPECT_EQ(tree.heightScale, 3.0f);
    EXPECT_EQ(tree.color.r, 0x44);
    EXPECT_EQ(tree.color.a, 0x11);
    EXPECT_EQ(heightmap.GetScale().y, 600.0f);

    // Comparing the whole output finds what the single checks above miss: a field lost or
    // reordered, different padding, or a value changed by loading.
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(terrain), bytes);
}

TEST_F(TerrainDataLayout, TypeTreeNamesTypesFlagsAndAlignment)
{
    TerrainData& terrain = Make();
    TypeTree tree;
    BuildTypeTreeForObject(terrain, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TerrainData");
    // Gathering the names first lets one comparison check presence, order and count together.
    std::vector<std::string> top;
    for (const auto& child : tree.m_Children)
        top.push_back(child->m_Name);
    // Trees have no block of their own at this level. Their instances and prototypes are stored
    // inside m_DetailDatabase, as the next list shows.
    EXPECT_EQ(top, (std::vector<std::string>{"m_Name", "m_SplatDatabase", "m_DetailDatabase", "m_Heightmap"}));
    EXPECT_EQ(Path(tree, {"m_SplatDatabase"}).m_Type, "SplatDatabase");
    EXPECT_EQ(Path(tree, {"m_SplatDatabase"}).m_MetaFlag & 1, 1u);
    EXPECT_EQ(Path(tree, {"m_DetailDatabase"}).m_MetaFlag & 1, 1u);
    EXPECT_EQ(Path(tree, {"m_Heightmap"}).m_Type, "Heightmap");
    EXPECT_EQ(Path(tree, {"m_Heightmap"}).m_MetaFlag & 1, 1u);

    std::vector<std::string> detail;
    for (const auto& child : Path(tree, {"m_DetailDatabase"}).m_Children)
        detail.push_back(child->m_Name);
    EXPECT_EQ(detail, (std::vector<std::string>{"m_Patches", "m_DetailPrototypes", "m_PatchCount", "m_PatchSamples",
                                                "m_RandomRotations", "WavingGrassTint", "m_WavingGrassStrength",
                                                "m_WavingGrassAmount", "m_WavingGrassSpeed", "m_TreeInstances",
                                                "m_TreePrototypes", "m_PreloadTextureAtlasData"}));
    EXPECT_EQ(Path(tree, {"m_DetailDatabase", "WavingGrassTint"}).m_Type, "ColorRGBA");
    // The tint has four children, one per float channel. A tree's colour has the same type name
    // but a single packed 32-bit child, so the type name alone doesn't give the layout.
    EXPECT_EQ(Path(tree, {"m_DetailDatabase", "WavingGrassTint"}).m_Children.size(), 4u);

    const TypeTree& heights = Path(tree, {"m_Heightmap", "m_Heights"});
    EXPECT_EQ(heights.m_Type, "vector");
    // For the heights the alignment mark is on the vector node itself. The byte arrays of a patch
    // carry it differently, as checked further down.
    EXPECT_NE(heights.m_MetaFlag & kMetaAlignBytes, 0u) << "aligned after the field";
    EXPECT_EQ(Path(heights, {"Array", "data"}).m_Type, "SInt16");
    EXPECT_EQ(Path(tree, {"m_Heightmap", "m_DefaultPhysicMaterial"}).m_Type, "PPtr<PhysicMaterial>");
    const TypeTree& fileID = Path(tree, {"m_Heightmap", "m_DefaultPhysicMaterial", "m_FileID"});
    EXPECT_EQ(fileID.m_Type, "int");
    EXPECT_EQ(fileID.m_ByteSize, 4);
    const TypeTree& scale = Path(tree, {"m_Heightmap", "m_Scale"});
    EXPECT_EQ(scale.m_Type, "Vector3f");
    EXPECT_NE(scale.m_MetaFlag & 0x200000, 0u);

    const TypeTree& patch = Path(tree, {"m_DetailDatabase", "m_Patches", "Array", "data"});
    EXPECT_EQ(patch.m_Type, "DetailPatch");
    EXPECT_EQ(Path(patch, {"bounds"}).m_Type, "AABB");
    EXPECT_EQ(Path(patch, {"bounds", "m_Center"}).m_Type, "Vector3f");
    // Here the mark is on the inner Array node, and the outer node merely notes that something
    // below it is aligned. The padding in the bytes comes out alike, but a stored tree compared
    // node by node would differ if the mark moved.
    for (const char* name : {"layerIndices", "numberOfObjects"})
    {
        const TypeTree& field = Path(patch, {name});
        EXPECT_EQ(field.m_MetaFlag & kMetaAlignBytes, 0u) << name;
        EXPECT_NE(field.m_MetaFlag & kMetaAnyChildAligned, 0u) << name;
        EXPECT_NE(Path(field, {"Array"}).m_MetaFlag & kMetaAlignBytes, 0u) << name;
        EXPECT_EQ(Path(field, {"Array", "data"}).m_Type, "UInt8");
    }
    const TypeTree& instance = Path(tree, {"m_DetailDatabase", "m_TreeInstances", "Array", "data"});
    // Each entry joins name and type, so a field that kept its place but changed its type also
    // fails.
    std::vector<std::string> instanceFields;
    for (const auto& child : instance.m_Children)
        instanceFields.push_back(child->m_Name + ":" + child->m_Type);
    EXPECT_EQ(instanceFields, (std::vector<std::string>{"position:Vector3f", "widthScale:float", "heightScale:float",
                                                        "color:ColorRGBA", "lightmapColor:ColorRGBA", "index:int"}));
    EXPECT_EQ(Path(instance, {"color", "rgba"}).m_Type, "unsigned int");
    const TypeTree& prototype = Path(tree, {"m_DetailDatabase", "m_DetailPrototypes", "Array", "data"});
    EXPECT_EQ(prototype.m_Children.size(), 13u);
    EXPECT_EQ(Path(prototype, {"prototype"}).m_Type, "PPtr<GameObject>");
    EXPECT_EQ(Path(tree, {"m_SplatDatabase", "m_Splats", "Array", "data", "tileSize"}).m_Type, "Vector2f");
}

// Stands in for the real ID mapping. It notes the IDs in the order they arrive and answers with
// the ID plus 1000, so a reference that was written back can be told from an untouched one.
class RecordingFunctor final : public GenerateIDFunctor
{
public:
    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32) override
    {
        seen.push_back(instanceID);
        return instanceID + 1000;
    }
    std::vector<SInt32> seen;
};

TEST_F(TerrainDataLayout, RemapVisitsReferencesInOrder)
{
    // The IDs 1 to 8 are given out in the order in which the references should be visited, so the
    // expected record is simply counting up.
    TerrainData& terrain = Make();
    SplatPrototype splat;
    splat.texture.SetInstanceID(1);
    splat.normalMap.SetInstanceID(2);
    terrain.GetSplatDatabase().GetSplatPrototypes().push_back(splat);
    terrain.GetSplatDatabase().GetAlphaTextures().push_back(PPtr<Texture2D>(3));
    DetailPrototype detail;
    detail.prototype.SetInstanceID(4);
    detail.prototypeTexture.SetInstanceID(5);
    terrain.GetDetailDatabase().GetDetailPrototypes().push_back(detail);
    TreePrototype treePrototype;
    treePrototype.prefab.SetInstanceID(6);
    terrain.GetTreeDatabase().GetTreePrototypes().push_back(treePrototype);
    // This list belongs to the detail database but comes after the tree prototypes, because those
    // are stored in the middle of the detail block. Hence 7 follows 6.
    terrain.GetDetailDatabase().GetPreloadTextureAtlasData().push_back(PPtr<Texture2D>(7));
    terrain.GetHeightmap().SetDefaultPhysicMaterial(8);

    RecordingFunctor functor;
    // The second argument decides whether the functor's answers are stored. With false the
    // references are visited and keep their values.
    PPtrRemapTransfer reading(0, false);
    reading.SetIDFunctor(&functor);
    terrain.RemapReferences(reading);
    // Checked before the second pass, which uses the same functor and adds its own visits to the
    // record.
    EXPECT_EQ(functor.seen, (std::vector<SInt32>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(terrain.GetHeightmap().GetDefaultPhysicMaterial().GetInstanceID(), 8) << "no write-back";

    PPtrRemapTransfer writing(0, true);
    writing.SetIDFunctor(&functor);
    terrain.RemapReferences(writing);
    // 6 + 1000. The first pass left the 6 in place, otherwise this would be 2006.
    EXPECT_EQ(terrain.GetTreeDatabase().GetTreePrototypes()[0].prefab.GetInstanceID(), 1006);
    EXPECT_EQ(terrain.GetHeightmap().GetDefaultPhysicMaterial().GetInstanceID(), 1008);
}

TEST_F(TerrainDataLayout, MisspelledTintDoesNotMatch)
{
    // The tint travels under its own name, so a reader looking for "m_WavingGrassTint" finds nothing.
    TerrainData& terrain = Make();
    TypeTree tree;
    BuildTypeTreeForObject(terrain, tree, 0);
    // Child is used for the last step because Path would report the missing name as a failure, and
    // missing is the wanted result.
    EXPECT_EQ(Child(Path(tree, {"m_DetailDatabase"}), "m_WavingGrassTint"), nullptr);
}

class TerrainDataFile : public SerializeTesting::PersistentManagerTest
{
protected:
    void SetUp() override
    {
        // The terrain classes are set up before the persistent manager's fixture, as loading later
        // has to make a TerrainData from the class ID in the stored file.
        TerrainTesting::EnsureTerrainEngine();
        PersistentManagerTest::SetUp();
    }
};

TEST_F(TerrainDataFile, AssetWrittenByTheTestWriterLoads)
{
    // 17 is 16 x 2^0 + 1, so this grid can be drawn. The heights run from -800 at (0, 16) to 16000
    // at (16, 0), so negative samples make the trip too.
    TerrainData& source = TerrainTesting::NewTerrainData("Hills", 17, 17, 0, Vector3f(1, 30, 1),
                                                         [](int x, int z) { return x * 1000 - z * 50; });
    SerializeTesting::FixtureFile file;
    SerializeTesting::FixtureObject object;
    // The same number goes to IDFor below, which is how the load finds this object in the file.
    object.localID = 2;
    object.classID = TerrainData::ClassID;
    // Serialized while the source is alive. The source is destroyed before loading, so what comes
    // back can have come from the file alone.
    object.bytes = SerializeTesting::SerializeObjectBytes(source);
    file.objects.push_back(object);
    WriteFile("terrain.assets", file);
    DestroySingleObject(&source);

    auto* loaded = static_cast<TerrainData*>(Manager().LoadObject(IDFor("terrain.assets", 2)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetClassID(), TerrainData::ClassID);
    EXPECT_STREQ(loaded->GetName(), "Hills");
    EXPECT_TRUE(loaded->GetHeightmap().IsDrawable());
    // Sample (3, 4) was stored as 3000 - 200 = 2800, and 2800 x 30 / 32766 is about 2.56.
    EXPECT_FLOAT_EQ(loaded->GetHeightmap().GetHeight(3, 4), (3000 - 200) * (30.0f / 32766.0f));
}
} // namespace
