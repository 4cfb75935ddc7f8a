/*
 * Checks the build settings against a hand-written copy of their stored layout, and the mapping
 * from scene index to file and scene name. Each fixture test starts with a fresh object in the
 * build settings slot and no other managers. Stored bytes are read into it, OnAfterLoad derives
 * the remaining values, and the results are compared, in one case by writing the object back and
 * matching the bytes. The last test empties the slots again to see how preloading reports a
 * missing manager.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
using namespace ManagerTesting;

// The stored layout, written field by field.
struct StoredBuildSettings
{
    std::vector<std::string> levels;
    // One byte for each bool of the record. Index 11 is dynamic batching and index 13 mouse
    // events, so in the type tree they are children 12 and 14, after "levels".
    UInt8 bytes[14] = {};
    std::string version = "1.6.0";
    std::string reserved;
    // Written as a count followed by key and value pairs, the stored form of the map in
    // BuildSettings.
    std::vector<std::pair<SInt32, UInt32>> hashes;

    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(levels, "levels");
        for (UInt8& byte : bytes)
            transfer.Transfer(byte, "b");
        transfer.Align();
        transfer.Transfer(version, "v");
        transfer.Align();
        transfer.Transfer(reserved, "r");
        transfer.Align();
        SInt32 count = (SInt32)hashes.size();
        transfer.Transfer(count, "n");
        for (auto& hash : hashes)
        {
            transfer.Transfer(hash.first, "k");
            transfer.Transfer(hash.second, "v");
        }
    }
};

class BuildSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesInitialized();
        // Clears managers left by earlier tests, so that only the object made below is in a slot.
        DestroyAllManagers();
        settings = static_cast<BuildSettings*>(Object::Produce(BuildSettings::ClassID, 0, 39, kCreateAndRegister));
        ASSERT_NE(settings, nullptr);
        SetGlobalManager(kBuildSettingsSlot, settings);
    }
    void TearDown() override { DestroyAllManagers(); }

    BuildSettings* settings = nullptr;
};

TEST_F(BuildSettingsTest, DefaultsAndSlot)
{
    EXPECT_EQ(GetBuildSettings(), settings);
    EXPECT_EQ(GetBuildSettingsIfLoaded(), settings);
    EXPECT_TRUE(settings->enableDynamicBatching);
    EXPECT_TRUE(settings->usesOnMouseEvents);
    EXPECT_EQ(settings->m_Version, "1.6.0");
    EXPECT_EQ(settings->GetNumericVersion(), VersionStringToNumber("1.6.0"));
    // The comparison above would also hold if both sides were 0, so zero is ruled out separately.
    EXPECT_NE(settings->GetNumericVersion(), 0);
}

TEST_F(BuildSettingsTest, ScenesAndTheirFiles)
{
    settings->levels = {"Assets/Scenes/Title.scene", "Assets/Levels/Deep/Cave Level.scene", "Boss"};
    settings->OnAfterLoad(0);
    // The first scene lives in "mainData" and scene i in "level" plus i - 1, so index 2 is
    // "level1". Names lose their folder and extension; "Boss" has neither and stays as it is.
    const char* files[] = {"mainData", "level0", "level1"};
    const char* names[] = {"Title", "Cave Level", "Boss"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(settings->GetLevelPathName(i), files[i]);
        EXPECT_EQ(settings->GetLevelName(i), names[i]);
    }
    EXPECT_EQ(settings->FindLevelIndex("cave level"), 1);
    EXPECT_EQ(settings->FindLevelIndex("CAVE LEVEL"), 1);
    // The search ignores case but needs the whole scene name: neither a prefix nor the name with
    // its extension matches.
    EXPECT_EQ(settings->FindLevelIndex("Cave"), -1);
    EXPECT_EQ(settings->FindLevelIndex("Cave Level.scene"), -1);
    // One index below the range and one just past its end; both give empty strings.
    for (int index : {-1, 3})
    {
        EXPECT_EQ(settings->GetLevelPathName(index), "");
        EXPECT_EQ(settings->GetLevelName(index), "");
    }
}

TEST_F(BuildSettingsTest, NoScenesStillMapsIndexZero)
{
    settings->OnAfterLoad(0);
    EXPECT_EQ(settings->GetLevelPathName(0), "mainData");
    EXPECT_EQ(settings->GetLevelName(0), "");
    // OnAfterLoad adds one unnamed scene to an empty list, which is why index 0 has a file but no
    // name.
    ASSERT_EQ(settings->levels.size(), 1u);
    EXPECT_EQ(settings->GetLevelPathName(1), "");
}

TEST_F(BuildSettingsTest, StoredRecordRoundTrips)
{
    StoredBuildSettings stored;
    stored.levels = {"A.scene", "B.scene"};
    // Alternating values make a shifted or swapped byte show up in the comparison of the written
    // bytes.
    for (int i = 0; i < 14; ++i)
        stored.bytes[i] = (UInt8)(i % 2);
    // Both flags are on by default, so only a stored 0 proves that the value came from the record.
    stored.bytes[11] = 0;  // dynamic batching off
    stored.bytes[13] = 1;  // mouse events on
    stored.version = "4.5.5p5";
    stored.reserved = "kept";
    // Keys are in ascending order, the order in which a map writes them, so the byte comparison
    // below can hold.
    stored.hashes = {{1, 0xDEADBEEF}, {114, 7}};
    const std::vector<UInt8> bytes = SerializeTesting::WriteToBytes(stored);
    ASSERT_TRUE(ReadObject(*settings, bytes));
    settings->OnAfterLoad(0);
    EXPECT_FALSE(settings->enableDynamicBatching);
    EXPECT_TRUE(settings->usesOnMouseEvents);
    EXPECT_EQ(settings->m_Version, "4.5.5p5");
    EXPECT_EQ(settings->GetNumericVersion(), VersionStringToNumber("4.5.5p5"));
    ASSERT_EQ(settings->runtimeClassHashes.size(), 2u);
    EXPECT_EQ(settings->runtimeClassHashes[1], 0xDEADBEEFu);
    EXPECT_EQ(settings->GetLevelPathName(1), "level0");
    EXPECT_EQ(WriteObject(*settings), bytes) << "reserved bytes and text are written back in place";

    StoredBuildSettings plain;
    plain.bytes[11] = 1;
    plain.bytes[13] = 1;
    BuildSettings* other = static_cast<BuildSettings*>(Object::Produce(BuildSettings::ClassID, 0, 39, kCreateAndRegister));
    // A version unlike the stored one shows that reading replaces it and that the numeric version
    // follows the text.
    other->m_Version = "2.0.0";
    ASSERT_TRUE(ReadObject(*other, SerializeTesting::WriteToBytes(plain)));
    other->OnAfterLoad(0);
    EXPECT_TRUE(other->runtimeClassHashes.empty());
    EXPECT_EQ(other->GetNumericVersion(), VersionStringToNumber("1.6.0"));

    // The record ends with the 4-byte hash of the last pair, so cutting 3 bytes leaves that value
    // incomplete and the read must fail.
    std::vector<UInt8> truncated(bytes.begin(), bytes.end() - 3);
    ScopedConsoleCapture capture;
    EXPECT_FALSE(ReadObject(*other, truncated));
}

TEST_F(BuildSettingsTest, TypeTree)
{
    TypeTree tree;
    BuildObjectTypeTree(*settings, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "BuildSettings");
    // The 18 children are the level list, 14 bools, two strings and the hash map.
    ASSERT_EQ(tree.m_Children.size(), 18u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "levels");
    EXPECT_EQ(tree.m_Children[0]->m_Type, "vector");
    for (int i = 1; i <= 14; ++i)
        EXPECT_EQ(tree.m_Children[i]->m_Type, "bool") << i;
    EXPECT_EQ(tree.m_Children[12]->m_Name, "enableDynamicBatching");
    EXPECT_EQ(tree.m_Children[14]->m_Name, "usesOnMouseEvents");
    EXPECT_EQ(tree.m_Children[15]->m_Name, "m_Version");
    EXPECT_EQ(tree.m_Children[15]->m_Type, "string");
    EXPECT_EQ(tree.m_Children[16]->m_Type, "string");
    const TypeTree& hashes = *tree.m_Children[17];
    EXPECT_EQ(hashes.m_Name, "runtimeClassHashes");
    EXPECT_EQ(hashes.m_Type, "map");
    // The map's first child describes its array, and the "data" child of that describes one
    // element.
    const TypeTree* pair = FindChild(*hashes.m_Children[0], "data");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->m_Type, "pair");
    ASSERT_EQ(pair->m_Children.size(), 2u);
    EXPECT_EQ(pair->m_Children[0]->m_Name, "first");
    EXPECT_EQ(pair->m_Children[0]->m_Type, "int");
    EXPECT_EQ(pair->m_Children[1]->m_Name, "second");
    EXPECT_EQ(pair->m_Children[1]->m_Type, "unsigned int");
}

TEST_F(BuildSettingsTest, PreloadWithoutBuildSettings)
{
    // The fixture's own manager is removed too, so preloading starts with empty slots.
    DestroyAllManagers();
    FakeManagerFiles files;
    // Only the first two managers are in the file, with object IDs 2 and 4. The lookup fails at
    // the third, index 2, and the whole message is compared, dots and spacing included.
    const int present[] = {129, 13};
    int id = 2;
    for (int classID : present)
    {
        files.AddObject("mainData", classID, id);
        id += 2;
    }
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could..... not preload global game manager #10   i=2");
}
} // namespace
