// The preload list of a shared-assets file: its stored form, and which scene objects a level
// load takes by load mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Player/Levels/Tests/LevelTestSupport.h"
#include "Runtime/Player/Preload/PreloadData.h"
#include "Runtime/Player/Preload/PreloadLevelOperation.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
using namespace SerializeTesting;

class PreloadDataTest : public LevelTesting::LevelTest
{
};

TEST_F(PreloadDataTest, TheTypeTreeNamesTheAssetsVectorOfObjectReferences)
{
    PreloadData data(kMemBaseObject, kCreateDeferRegistration);
    EXPECT_EQ(data.GetDynamicClassID(), 150);
    EXPECT_TRUE(data.QueryClassFlag());
    TypeTree tree;
    ManagerTesting::BuildObjectTypeTree(data, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "PreloadData");
    ASSERT_NE(ManagerTesting::FindChild(tree, "m_Name"), nullptr);
    const TypeTree* assets = ManagerTesting::FindChild(tree, "m_Assets");
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(assets->m_Type, "vector");
    const TypeTree* array = ManagerTesting::FindChild(*assets, "Array");
    ASSERT_NE(array, nullptr);
    const TypeTree* element = ManagerTesting::FindChild(*array, "data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<Object>");
    for (const char* field : {"m_FileID", "m_PathID"})
    {
        const TypeTree* id = ManagerTesting::FindChild(*element, field);
        ASSERT_NE(id, nullptr) << field;
        EXPECT_EQ(id->m_Type, "int") << field;
    }
    // The name comes first, from the named-object base.
    EXPECT_EQ(tree.m_Children.front()->m_Name, "m_Name");
    EXPECT_EQ(tree.m_Children.back()->m_Name, "m_Assets");
}

TEST_F(PreloadDataTest, AStoredListReadsBackAsTheInstanceIDsOfItsAssets)
{
    PreloadData list(kMemBaseObject, kCreateDeferRegistration);
    list.SetName("preload");
    list.m_Assets.resize(3);
    list.m_Assets[0].SetInstanceID(1000001);
    list.m_Assets[1].SetInstanceID(1000003);
    list.m_Assets[2].SetInstanceID(1000001);
    FixtureFile file;
    FixtureObject stored;
    stored.localID = 1;
    stored.classID = PreloadData::ClassID;
    stored.bytes = SerializeObjectBytes(list, {{1000001, {0, 5}}, {1000003, {0, 9}}});
    file.objects.push_back(stored);
    WriteFile("sharedassets1.assets", file);

    Object* loaded = ResolvePPtr(IDFor("sharedassets1.assets", 1), PreloadData::ClassID);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetClassID(), PreloadData::ClassID);
    const auto& assets = static_cast<PreloadData*>(loaded)->m_Assets;
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0].GetInstanceID(), IDFor("sharedassets1.assets", 5));
    EXPECT_EQ(assets[1].GetInstanceID(), IDFor("sharedassets1.assets", 9));
    EXPECT_EQ(assets[2].GetInstanceID(), IDFor("sharedassets1.assets", 5));
    EXPECT_STREQ(loaded->GetName(), "preload");
}

TEST_F(PreloadDataTest, ALevelLoadTakesSceneObjectsByLoadMode)
{
    // (local ID, class): a global manager, a level manager, the lightmap settings, an asset, a
    // game object.
    const std::vector<std::pair<SInt32, int>> objects = {
        {1, TimeManager::ClassID}, {2, 104}, {3, 157}, {4, PersistTestAsset::ClassID}, {5, 1}};
    struct Case
    {
        int mode;
        std::vector<SInt32> taken;
    };
    const Case cases[] = {
        {kLoadLevelReplacing, {2, 3, 4, 5}},
        {kLoadLevelAdditive, {3, 4, 5}},
        {kLoadFirstScene, {2, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        std::vector<SInt32> taken;
        PreloadLevelOperation::SelectSceneObjects(objects, c.mode, taken);
        EXPECT_EQ(taken, c.taken) << "mode " << c.mode;
    }
}
} // namespace
