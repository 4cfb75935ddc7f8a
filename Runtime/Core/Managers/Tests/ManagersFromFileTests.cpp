/*
 * Checks that managers written to serialized files come back correctly through the persistent
 * manager, and that damaged counts are refused. Tests usually fill a local manager, turn it into
 * bytes with ManagerObject, write those into a fixture file and load that by name or instance ID.
 * Loaded managers are then read through the global slots, which the fixture empties after each
 * test along with the file source. The ResourceManager tests mostly skip the file and work on the
 * object directly: its bytes, reference remapping, type tree, path lookup and dependency
 * preloading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManagerFileSource.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/ResourceManager.h"
#include "Runtime/Core/Managers/Tests/ByteListBuilder.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
using namespace SerializeTesting;

// Takes the manager by non-const reference because its write pass may change values in memory. The
// class ID comes from the static type T, so T has to be the manager's real class.
template <class T>
FixtureObject ManagerObject(SInt64 localID, T& manager)
{
    FixtureObject object;
    object.localID = localID;
    object.classID = T::ClassID;
    object.bytes = SerializeObjectBytes(manager);
    return object;
}

class ManagersFromFile : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        // Comes after the base set-up and before any load, because LoadGlobalManagers works with
        // the class IDs of the slots.
        BuildGlobalManagerClassIDs();
        source = new PersistentManagerFileSource(Manager());
        SetGlobalManagerFileSource(source);
    }
    void TearDown() override
    {
        // Slots go first, so none points at a manager destroyed below. The source is uninstalled
        // before it is deleted, and deleted before the base fixture, whose Manager() it was built
        // on, is torn down.
        for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
            SetGlobalManager(slot, nullptr);
        SetGlobalManagerFileSource(nullptr);
        delete source;
        std::vector<Object*> managers;
        FindAllDerivedObjects(GameManager::ClassID, &managers, 0);
        for (Object* manager : managers)
        {
            // The managers loaded from a file are marked persistent; the mark is taken off before
            // the object is destroyed.
            manager->SetIsPersistent(false);
            DestroySingleObject(manager);
        }
        PersistentManagerTest::TearDown();
    }
    PersistentManagerFileSource* source = nullptr;
};

TEST_F(ManagersFromFile, MainDataManagersLoadIntoTheirSlots)
{
    // These local managers only supply bytes for the file. The checks further down look at other
    // objects, the ones LoadGlobalManagers puts into the slots.
    TimeManager time(39, kCreateDeferRegistration);
    time.SetFixedDeltaTime(0.025f);
    time.SetTimeScale(0.5f);
    InputManager input(39, kCreateDeferRegistration);
    input.GetAxes().resize(2);
    BuildSettings build(39, kCreateDeferRegistration);
    build.levels = {"Scenes/Title.scene", "Scenes/Play.scene"};
    FixtureFile file;
    // A plain asset takes local ID 1, so the load has to pick managers by class and cannot rely on
    // their position in the file.
    file.objects.push_back(MakeAsset(1, "not a manager", 3));
    file.objects.push_back(ManagerObject(2, time));
    file.objects.push_back(ManagerObject(3, input));
    file.objects.push_back(ManagerObject(4, build));
    WriteFile("mainData", file);

    std::vector<std::pair<int, int>> objects;
    ASSERT_TRUE(source->ListObjectsInFile("mainData", objects));
    ASSERT_EQ(objects.size(), 4u);
    // The list keeps file order: index 1 is the second object written, the TimeManager with local
    // ID 2.
    EXPECT_EQ(objects[1].first, TimeManager::ClassID);
    EXPECT_EQ(objects[1].second, IDFor("mainData", 2));
    EXPECT_FALSE(source->ListObjectsInFile("no such file", objects));

    std::vector<std::string> lines;
    std::string error;
    {
        CoreTesting::LogCapture log;
        error = LoadGlobalManagers("mainData");
        // Copied out because the capture ends with this scope, while the lines are examined later.
        lines = log.Lines();
    }
    // The managers of modules this build does not have leave their slots empty; every other one
    // is loaded or made from code.
    EXPECT_EQ(error, "");
    EXPECT_EQ(GetGlobalManagerSlots().classIDs[kAudioManagerSlot], -1) << "no audio module in this build";
    EXPECT_EQ(GetGlobalManager(kAudioManagerSlot), nullptr);
    EXPECT_EQ(GetGlobalManagerSlots().classIDs[kTimeManagerSlot], TimeManager::ClassID);

    TimeManager* loadedTime = GetTimeManager();
    ASSERT_NE(loadedTime, nullptr);
    EXPECT_EQ(loadedTime->GetInstanceID(), IDFor("mainData", 2));
    EXPECT_TRUE(loadedTime->IsPersistent());
    // Exact comparison works here: the same float is stored and read back with no arithmetic in
    // between.
    EXPECT_EQ(loadedTime->GetFixedDeltaTime(), 0.025f);
    EXPECT_EQ(loadedTime->GetTimeScale(), 0.5f);
    ASSERT_NE(GetInputManager(), nullptr);
    EXPECT_EQ(GetInputManager()->GetAxes().size(), 2u);
    ASSERT_NE(GetBuildSettings(), nullptr);
    EXPECT_EQ(GetBuildSettings()->levels.size(), 2u);
    // The TagManager was not in the file: made from code, with the console line.
    ASSERT_NE(GetTagManager(), nullptr);
    EXPECT_FALSE(GetTagManager()->IsPersistent());
    size_t made = 0;
    // Compares whole lines, including the newline, and adds 1 for each match. A total of 1 rules
    // out both a missing message and a repeated one.
    for (const std::string& line : lines)
        made += line == "Loading manager failed, creating from code 78\n";
    EXPECT_EQ(made, 1u);
}
} // namespace

namespace
{
// Stores values that loading must not hand on unchanged. Resolution 1 is expected back as 6,
// rendering path 5 as 2 and colour space -1 as 0. Quality index 9 should become 5, the last of six
// levels, and an antiAliasing of 5 should become 4.
TEST_F(ManagersFromFile, SettingsManagersLoadWithTheirConversionsAndClamps)
{
    PlayerSettings player(39, kCreateDeferRegistration);
    player.targetResolution = 1;
    player.m_RenderingPath = 5;
    player.m_ActiveColorSpace = -1;
    player.productName = "Arcade";
    QualitySettings quality(39, kCreateDeferRegistration);
    quality.ResetToDefaults();
    quality.SetCurrentIndex(9);
    quality.GetLevels()[2].antiAliasing = 5;
    FixtureFile file;
    FixtureObject playerObject = ManagerObject(1, player);
    // The write converted the value in memory only; the file keeps the stored 1.
    FixtureObject qualityObject = ManagerObject(2, quality);
    file.objects.push_back(playerObject);
    file.objects.push_back(qualityObject);
    WriteFile("mainData", file);

    PlayerPrefs::SetString("CorvaGraphicsQuality", "");
    const std::string error = LoadGlobalManagers("mainData");
    // Searches for the two class names instead of asking for an empty error, so a message about
    // some other manager does not fail this test.
    EXPECT_EQ(error.find("PlayerSettings"), std::string::npos) << error;
    EXPECT_EQ(error.find("QualitySettings"), std::string::npos) << error;
    PlayerSettings* loaded = GetPlayerSettingsPtr();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsPersistent());
    EXPECT_EQ(loaded->productName, "Arcade");
    EXPECT_EQ(loaded->targetResolution, 6);
    EXPECT_EQ(loaded->m_RenderingPath, 2);
    EXPECT_EQ(loaded->m_ActiveColorSpace, 0);
    QualitySettings* levels = GetQualitySettingsPtr();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->GetLevels().size(), 6u);
    EXPECT_EQ(levels->GetCurrentIndex(), 5);
    EXPECT_EQ(levels->GetLevels()[2].antiAliasing, 4);
}

TEST_F(ManagersFromFile, QualityLevelCountBeyondTheDataIsRefused)
{
    QualitySettings quality(39, kCreateDeferRegistration);
    quality.ResetToDefaults();
    FixtureObject object = ManagerObject(2, quality);
    // The level count follows the current index.
    object.bytes[4] = 0xFF;
    object.bytes[5] = 0xFF;
    object.bytes[6] = 0xFF;
    object.bytes[7] = 0x0F;
    FixtureFile file;
    file.objects.push_back(object);
    WriteFile("badQuality", file);
    bool reported = false;
    Object* refused = nullptr;
    {
        CoreTesting::LogCapture log;
        refused = LoadObjectByInstanceID(IDFor("badQuality", 2));
        reported = log.Contains("element count");
    }
    EXPECT_TRUE(reported);
    // Both outcomes are accepted, no object or a usable one. The cast holds because ManagerObject
    // stored the QualitySettings class ID with these bytes.
    if (refused)
    {
        // Whatever was kept is consistent: at least one level and an index inside the list.
        QualitySettings* kept = static_cast<QualitySettings*>(refused);
        ASSERT_FALSE(kept->GetLevels().empty());
        EXPECT_LT(kept->GetCurrentIndex(), (int)kept->GetLevels().size());
    }
}
} // namespace

namespace
{
// Adds 1000 to each ID and records the old one, so a test can check both the order in which
// references are visited and that the new values are written back.
class AddThousand final : public GenerateIDFunctor
{
public:
    SInt32 GenerateInstanceID(SInt32 instanceID, UInt32) override
    {
        seen.push_back(instanceID);
        return instanceID + 1000;
    }
    std::vector<SInt32> seen;
};

void AddEntry(ResourceManager& manager, const char* key, int instanceID)
{
    // The container accepts equal keys, so emplace adds an entry and never replaces one: "a" with
    // 5 and then 6 leaves both.
    manager.GetContainer().emplace(key, PPtr<Object>(instanceID));
}

ResourceManager_Dependency Dependency(int object, std::vector<int> dependencies)
{
    ResourceManager_Dependency entry;
    entry.m_Object.SetInstanceID(object);
    for (int id : dependencies)
        entry.m_Dependencies.push_back(PPtr<Object>(id));
    return entry;
}

TEST_F(ManagersFromFile, ResourceManagerRoundTripsThroughTheFourTransfers)
{
    ResourceManager manager(39, kCreateDeferRegistration);
    EXPECT_TRUE(manager.QueryClassFlag());
    AddEntry(manager, "b", 7);
    AddEntry(manager, "a", 5);
    AddEntry(manager, "A", 9);
    AddEntry(manager, "a", 6);
    manager.GetDependentAssets() = {Dependency(30, {4}), Dependency(10, {2, 3})};

    // Keys byte-wise ("A" before "a" before "b"; equal keys in insertion order), then the list as stored.
    ManagerTesting::ByteListBuilder expected;
    expected.Int(4).String("A").Reference(9).String("a").Reference(5).String("a").Reference(6).String("b").Reference(7);
    // The write does not sort this list: object 30 with its one dependency comes before object 10
    // with its two, just as assigned above.
    expected.Int(2).Reference(30).Int(1).Reference(4).Reference(10).Int(2).Reference(2).Reference(3);
    const std::vector<UInt8> bytes = ManagerTesting::WriteObject(manager);
    EXPECT_EQ(bytes, expected.bytes);

    ResourceManager copy(39, kCreateDeferRegistration);
    // Present before the read to show that reading replaces the container instead of adding to it.
    AddEntry(copy, "stale", 1);
    ASSERT_TRUE(ManagerTesting::ReadObject(copy, bytes));
    ASSERT_EQ(copy.GetContainer().size(), 4u);
    EXPECT_EQ(copy.GetContainer().count("stale"), 0u);
    // Sorted by object after the read.
    ASSERT_EQ(copy.GetDependentAssets().size(), 2u);
    EXPECT_EQ(copy.GetDependentAssets()[0].m_Object.GetInstanceID(), 10);
    EXPECT_EQ(copy.GetDependentAssets()[1].m_Object.GetInstanceID(), 30);

    AddThousand functor;
    PPtrRemapTransfer remap(0, true);
    remap.SetIDFunctor(&functor);
    copy.RemapReferences(remap);
    // Container values come first in key order, then the dependency entries, each object ahead of
    // its own list. Object 10 precedes 30 because the read sorted the entries.
    EXPECT_EQ(functor.seen, (std::vector<SInt32>{9, 5, 6, 7, 10, 2, 3, 30, 4}));
    // "B" is lowered to "b", whose value 7 became 1007, so the remapped ID was stored and not just
    // reported. The next check does the same for the second dependency of object 10, from 3 to
    // 1003.
    EXPECT_EQ(copy.FindResources("B").first->second.GetInstanceID(), 1007);
    EXPECT_EQ(copy.GetDependentAssets()[0].m_Dependencies[1].GetInstanceID(), 1003);

    TypeTree tree;
    ManagerTesting::BuildObjectTypeTree(copy, tree);
    EXPECT_EQ(tree.m_Type, "ResourceManager");
    const struct
    {
        const char* path;
        const char* type;
    } nodes[] = {{"m_Container", "map"},
                 {"m_Container.Array", "Array"},
                 {"m_Container.Array.size", "int"},
                 {"m_Container.Array.data", "pair"},
                 {"m_Container.Array.data.first", "string"},
                 {"m_Container.Array.data.first.Array.data", "char"},
                 {"m_Container.Array.data.second", "PPtr<Object>"},
                 {"m_Container.Array.data.second.m_PathID", "int"},
                 {"m_DependentAssets", "vector"},
                 {"m_DependentAssets.Array.data", "ResourceManager_Dependency"},
                 {"m_DependentAssets.Array.data.m_Object", "PPtr<Object>"},
                 {"m_DependentAssets.Array.data.m_Dependencies", "vector"},
                 {"m_DependentAssets.Array.data.m_Dependencies.Array.data", "PPtr<Object>"}};
    for (const auto& node : nodes)
    {
        const TypeTree* found = FindTypeTreeChildByPath(tree, node.path);
        // Has to be an ASSERT: a missing node would otherwise be dereferenced on the next line.
        ASSERT_NE(found, nullptr) << node.path;
        EXPECT_EQ(found->m_Type, node.type) << node.path;
    }
    // The tree lists the container first, matching its place in the bytes checked above.
    EXPECT_EQ(tree.m_Children[0]->m_Name, "m_Container");
}

TEST_F(ManagersFromFile, ResourcePathsAreFoundByTheirLowerCaseForm)
{
    ResourceManager manager(39, kCreateDeferRegistration);
    AddEntry(manager, "sprites/hero", 3);
    AddEntry(manager, "sprites/hero", 4);
    AddEntry(manager, "Sprites/Upper", 5);
    // FindResources returns an iterator range. Only the query is lowered, so both spellings reach
    // the same two "sprites/hero" entries, while "Sprites/Upper" is looked up as "sprites/upper"
    // and gives an empty range.
    const auto lower = manager.FindResources("sprites/hero");
    const auto mixed = manager.FindResources("Sprites/HERO");
    EXPECT_EQ(std::distance(lower.first, lower.second), 2);
    EXPECT_TRUE(lower == mixed);
    // A key stored with an upper-case letter is never found.
    const auto upper = manager.FindResources("Sprites/Upper");
    EXPECT_EQ(upper.first, upper.second);
    const auto unknown = manager.FindResources("nothing");
    EXPECT_EQ(unknown.first, unknown.second);
}

TEST_F(ManagersFromFile, DependencyCycleLoadsEachObjectOnceAndEnds)
{
    FixtureFile file;
    for (int i = 1; i <= 5; ++i)
        file.objects.push_back(MakeAsset(i, ("asset" + std::to_string(i)).c_str(), i));
    WriteFile("resources.assets", file);
    const int a = IDFor("resources.assets", 1), b = IDFor("resources.assets", 2), c = IDFor("resources.assets", 3);
    const int unlisted = IDFor("resources.assets", 4), outside = IDFor("resources.assets", 5);
    ResourceManager manager(39, kCreateDeferRegistration);
    // a -> b -> {c, a}, c -> b; the unlisted object has no entry of its own.
    manager.GetDependentAssets() = {Dependency(c, {b}), Dependency(b, {c, a}), Dependency(a, {b, unlisted})};
    // The list was assigned in the order c, b, a. Reading sorts it by object, but assigning it
    // directly does not, so the sort is called here.
    manager.SortDependentAssets();
    PersistTestAsset::AfterLoadLog().clear();
    manager.PreloadDependencies(a);
    std::vector<std::string> log = PersistTestAsset::AfterLoadLog();
    // Only the set of loaded assets matters, not the order in which they were loaded.
    std::sort(log.begin(), log.end());
    // Starting at a, the walk reaches b and the unlisted object, then c and a itself through b.
    // That makes four loads, although the cycle leads back to a and b. The fifth asset is in no
    // list and stays unloaded.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].rfind("asset1:", 0), 0u);
    EXPECT_EQ(log[1].rfind("asset2:", 0), 0u);
    EXPECT_EQ(log[2].rfind("asset3:", 0), 0u);
    EXPECT_EQ(log[3].rfind("asset4:", 0), 0u);
    EXPECT_EQ(FindInstanceID(outside), nullptr);
    // An object without an entry loads nothing.
    PersistTestAsset::AfterLoadLog().clear();
    manager.PreloadDependencies(outside);
    EXPECT_TRUE(PersistTestAsset::AfterLoadLog().empty());
    EXPECT_EQ(FindInstanceID(outside), nullptr);
}

TEST_F(ManagersFromFile, ResourceManagerCountsBeyondTheDataAreRefused)
{
    ResourceManager manager(39, kCreateDeferRegistration);
    AddEntry(manager, "kept", 3);
    manager.GetDependentAssets() = {Dependency(3, {4})};
    std::vector<UInt8> bytes = ManagerTesting::WriteObject(manager);
    // Container count, then the dependency list count and an inner list count.
    for (size_t at : {size_t(0), size_t(20), size_t(32)})
    {
        std::vector<UInt8> bad = bytes;
        // Sets the highest byte of a count of 1, giving 0x40000001, over a billion elements and
        // still positive.
        bad[at + 3] = 0x40;
        // A new target and a new capture for each offset, so every damaged count has to produce
        // its own failure and message.
        ResourceManager target(39, kCreateDeferRegistration);
        CoreTesting::LogCapture log;
        EXPECT_FALSE(ManagerTesting::ReadObject(target, bad)) << at;
        EXPECT_TRUE(log.Contains("element count")) << at;
    }
}
} // namespace
