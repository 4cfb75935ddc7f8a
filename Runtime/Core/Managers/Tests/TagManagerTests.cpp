/*
 * Tests the tag and layer manager: its built-in names, duplicate registrations, reading and
 * writing project settings, and its type tree. TagSettingsFields stands for the contents of a
 * settings file; a test fills it, turns it into bytes and reads those into the manager, then asks
 * the static lookups for the result. Tags and layers are looked up in both directions, name to
 * number and number to name, and the two directions can disagree after a duplicate. Sorting layers
 * are addressed relative to the default one.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
using namespace ManagerTesting;

// A settings record written field by field, as a project's file would hold it.
struct TagSettingsFields
{
    std::vector<std::string> tags;
    std::string layers[32];
    std::vector<SortingLayerEntry> sortingLayers;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(tags, "tags");
        for (std::string& layer : layers)
            transfer.Transfer(layer, "layer");
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }
};

// The lookups in these tests go by uniqueID, the last argument; userID takes no part in them.
SortingLayerEntry Layer(const char* name, UInt32 userID, UInt32 uniqueID)
{
    SortingLayerEntry entry;
    entry.name = name;
    entry.userID = userID;
    entry.uniqueID = uniqueID;
    return entry;
}

// Each test starts with one new manager in the tag manager slot. Tests that depend on the built-in
// names being registered call RegisterDefaultTagsAndLayers themselves.
class TagManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesInitialized();
        DestroyAllManagers();
        manager = static_cast<TagManager*>(CreateGameManagerFromCode(TagManager::ClassID));
        // A fatal failure in SetUp also skips the test body, so the tests can use manager without
        // checking it.
        ASSERT_NE(manager, nullptr);
        SetGlobalManager(kTagManagerSlot, manager);
    }
    void TearDown() override { DestroyAllManagers(); }

    TagManager* manager = nullptr;
};

// Looks each built-in up in both directions, then tries the gaps: number 4 has no tag, and an
// unknown name gives -1.
TEST_F(TagManagerTest, BuiltinTagsAndLayers)
{
    TagManager::RegisterDefaultTagsAndLayers();
    const struct
    {
        int tag;
        const char* name;
    } tags[] = {{0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"},
                {5, "MainCamera"}, {6, "Player"}, {7, "GameController"}};
    for (const auto& row : tags)
    {
        EXPECT_EQ(TagManager::StringToTag(row.name), row.tag);
        EXPECT_EQ(TagManager::TagToString(row.tag), row.name);
    }
    EXPECT_EQ(TagManager::TagToString(4), "");
    EXPECT_EQ(TagManager::StringToTag("player"), -1) << "names are case-sensitive";
    EXPECT_EQ(TagManager::StringToTag(""), -1);

    // Entries after "UI" are null pointers, which the loop turns into empty names before
    // comparing. Index 3 is an unnamed gap between named layers.
    const char* layers[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    for (int index = 0; index < 32; ++index)
        EXPECT_EQ(TagManager::LayerToName(index), layers[index] ? layers[index] : "") << index;
    EXPECT_EQ(TagManager::LayerNameToIndex("Ignore Raycast"), 2);
    EXPECT_EQ(TagManager::LayerNameToIndex(""), -1) << "no project layers read yet";

    // A new manager already has the default sorting layer, without any settings having been read.
    ASSERT_EQ(manager->m_SortingLayers.size(), 1u);
    EXPECT_EQ(manager->m_SortingLayers[0].name, "Default");
    EXPECT_EQ(manager->defaultSortingLayerIndex, 0);

    ScopedConsoleCapture capture;
    // 32 is one past the last layer. Out-of-range numbers give an empty name and one message each.
    EXPECT_EQ(TagManager::LayerToName(32), "");
    EXPECT_EQ(TagManager::LayerToName(-1), "");
    EXPECT_EQ(capture.Count("Layer index out of bounds"), 2);
}

// The two directions are separate tables and each keeps its first entry. A registration that
// clashes in one table is reported but still fills the other.
TEST_F(TagManagerTest, DuplicateRegistrationsKeepTheFirst)
{
    TagManager::RegisterDefaultTagsAndLayers();
    // Capturing starts after the built-in registration, so the total of 4 at the end belongs to
    // the four clashing calls below.
    ScopedConsoleCapture capture;
    // The name is known, so it still maps to 1, but number 30 was free and now gives "Respawn"
    // too.
    TagManager::RegisterTag(30, "Respawn");
    EXPECT_EQ(capture.Count("Default GameObject Tag: Respawn already registered"), 1);
    EXPECT_EQ(TagManager::StringToTag("Respawn"), 1);
    EXPECT_EQ(TagManager::TagToString(30), "Respawn");
    TagManager::RegisterTag(6, "Hero");
    EXPECT_EQ(capture.Count("Default GameObject Tag for name: Hero already registered"), 1);
    EXPECT_EQ(TagManager::TagToString(6), "Player");
    EXPECT_EQ(TagManager::StringToTag("Hero"), 6) << "the name entry is added even when the number is taken";

    // The same rule for layers: "Water" still maps to 4, while the free number 9 takes the name as
    // well.
    TagManager::RegisterLayer(9, "Water");
    EXPECT_EQ(capture.Count("Default GameObject BitMask: Water already registered"), 1);
    EXPECT_EQ(TagManager::LayerNameToIndex("Water"), 4);
    EXPECT_EQ(TagManager::LayerToName(9), "Water");
    TagManager::RegisterLayer(1, "Glass");
    EXPECT_EQ(capture.Count("Default GameObject BitMask for name: Glass already registered"), 1);
    EXPECT_EQ(TagManager::LayerToName(1), "TransparentFX");
    EXPECT_EQ(capture.Count("already registered"), 4);
}

// Reads a file with new tags, an attempt to rename a built-in layer, and a default sorting layer
// in the middle, then writes the manager back.
TEST_F(TagManagerTest, ReadsProjectSettings)
{
    TagSettingsFields file;
    file.tags = {"Enemy", "Pickup"};
    file.layers[1] = "Renamed";
    file.layers[8] = "Ground";
    file.layers[12] = "Sky";
    // The default is second, so there is a layer on each side and both signs of the relative index
    // get tested.
    file.sortingLayers = {Layer("A", 5, 11), Layer("Default", 0, 0), Layer("B", 7, 22)};
    ASSERT_TRUE(ReadObject(*manager, SerializeTesting::WriteToBytes(file)));

    // Project tags are numbered from 20000 in file order, well apart from the built-in numbers.
    EXPECT_EQ(TagManager::StringToTag("Enemy"), 20000);
    EXPECT_EQ(TagManager::StringToTag("Pickup"), 20001);
    EXPECT_EQ(TagManager::StringToTag("Player"), 6);
    EXPECT_EQ(TagManager::LayerToName(1), "TransparentFX") << "built-in names are not renamed by the file";
    EXPECT_EQ(TagManager::LayerToName(8), "Ground");
    EXPECT_EQ(TagManager::LayerNameToIndex("Sky"), 12);
    // Layer 8 is "Ground", so 9 is the first project layer without a name. The empty built-in
    // slots, such as 3, are not considered.
    EXPECT_EQ(TagManager::LayerNameToIndex(""), 9) << "the lowest unnamed project layer";

    EXPECT_EQ(manager->defaultSortingLayerIndex, 1);
    // The result is the position minus that of the default: "A" is 0 - 1 = -1 and "B" is 2 - 1 =
    // 1. A negative result is therefore a valid layer in front of the default, not a failure.
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(11), -1);
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(22), 1);
    // An unknown id falls back to the default layer's 0.
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(99), 0);
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(0), 0);

    // Written back: the project tags end with an empty name, the built-in layer names are written.
    TagSettingsFields expected;
    expected.tags = {"Enemy", "Pickup", ""};
    const char* builtin[8] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", ""};
    // "Renamed" in slot 1 is not kept: the manager writes its own built-in names into the first
    // eight slots.
    for (int i = 0; i < 8; ++i)
        expected.layers[i] = builtin[i];
    expected.layers[8] = "Ground";
    expected.layers[12] = "Sky";
    expected.sortingLayers = file.sortingLayers;
    EXPECT_EQ(WriteObject(*manager), SerializeTesting::WriteToBytes(expected));
}

// Writes an untouched manager and reads the bytes into a second one, which must then write the
// same bytes.
TEST_F(TagManagerTest, DefaultSettingsRoundTrip)
{
    TagManager::RegisterDefaultTagsAndLayers();
    const std::vector<UInt8> bytes = WriteObject(*manager);
    // tags: one empty name (count 1, length 0).
    ASSERT_GE(bytes.size(), 8u);
    // Both numbers take four bytes with the low byte first.
    const UInt8 head[] = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<UInt8>(bytes.begin(), bytes.begin() + 8), std::vector<UInt8>(head, head + 8));

    TagManager* other = static_cast<TagManager*>(CreateGameManagerFromCode(TagManager::ClassID));
    ASSERT_TRUE(ReadObject(*other, bytes));
    // The empty tag is the first project tag and so gets 20000. The lookups answer from what the
    // second manager read, although the test does not put it in the slot.
    EXPECT_EQ(TagManager::StringToTag(""), 20000);
    EXPECT_EQ(TagManager::LayerNameToIndex(""), 8);
    EXPECT_EQ(TagManager::LayerToName(4), "Water");
    // The trailing empty tag is not added again when it is already there, otherwise the list would
    // grow with each save.
    EXPECT_EQ(WriteObject(*other), bytes) << "a second round trip changes nothing";
}

// Without a default in the file, one is inserted at position 0 and the others move back by one. Id
// 41 was at position 1 and is now at 2.
TEST_F(TagManagerTest, MissingDefaultSortingLayerIsAddedInFront)
{
    TagSettingsFields file;
    file.sortingLayers = {Layer("Back", 3, 40), Layer("Front", 4, 41)};
    ASSERT_TRUE(ReadObject(*manager, SerializeTesting::WriteToBytes(file)));
    ASSERT_EQ(manager->m_SortingLayers.size(), 3u);
    EXPECT_EQ(manager->m_SortingLayers[0].name, "Default");
    EXPECT_EQ(manager->m_SortingLayers[0].userID, 0u);
    EXPECT_EQ(manager->defaultSortingLayerIndex, 0);
    EXPECT_EQ(TagManager::SortingLayerIDToIndex(41), 2);
}

TEST_F(TagManagerTest, TruncatedSettingsAreRefused)
{
    TagSettingsFields file;
    file.tags = {"Enemy"};
    std::vector<UInt8> bytes = SerializeTesting::WriteToBytes(file);
    // The file ends with the empty sorting layer list, a four-byte count. Cutting six bytes
    // removes that count and half of the length of the last layer name.
    bytes.resize(bytes.size() - 6);
    ScopedConsoleCapture capture;
    EXPECT_FALSE(ReadObject(*manager, bytes));
}

// Expects 34 children: the tags, the 32 layers and the sorting layers.
TEST_F(TagManagerTest, TypeTree)
{
    TypeTree tree;
    BuildObjectTypeTree(*manager, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TagManager");
    ASSERT_EQ(tree.m_Children.size(), 34u);
    const TypeTree& tags = *tree.m_Children[0];
    EXPECT_EQ(tags.m_Name, "tags");
    EXPECT_EQ(tags.m_Type, "vector");
    EXPECT_EQ(tags.m_MetaFlag & 0x800u, 0x800u);
    ASSERT_EQ(tags.m_Children.size(), 1u);
    EXPECT_EQ(tags.m_Children[0]->m_Name, "Array");
    ASSERT_NE(FindChild(*tags.m_Children[0], "data"), nullptr);
    EXPECT_EQ(FindChild(*tags.m_Children[0], "data")->m_Type, "string");
    for (int i = 0; i < 32; ++i)
    {
        const TypeTree& layer = *tree.m_Children[1 + i];
        // The number runs on through both groups, so the first user layer is 8, not 0.
        EXPECT_EQ(layer.m_Name, FormatString(i < 8 ? "Builtin Layer %d" : "User Layer %d", i));
        EXPECT_EQ(layer.m_Type, "string");
        // Only the first eight layers carry this flag; other bits are left unchecked by the mask.
        EXPECT_EQ(layer.m_MetaFlag & 0x10u, i < 8 ? 0x10u : 0u);
    }
    const TypeTree& sorting = *tree.m_Children[33];
    EXPECT_EQ(sorting.m_Name, "m_SortingLayers");
    EXPECT_EQ(sorting.m_Type, "vector");
    const TypeTree* entry = FindChild(*sorting.m_Children[0], "data");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_Type, "SortingLayerEntry");
    ASSERT_EQ(entry->m_Children.size(), 3u);
    EXPECT_EQ(entry->m_Children[0]->m_Name, "name");
    EXPECT_EQ(entry->m_Children[1]->m_Name, "userID");
    EXPECT_EQ(entry->m_Children[1]->m_Type, "unsigned int");
    // The id is a plain four-byte value; the name in front of it has no fixed size.
    EXPECT_EQ(entry->m_Children[1]->m_ByteSize, 4);
    EXPECT_EQ(entry->m_Children[2]->m_Name, "uniqueID");
}
} // namespace
