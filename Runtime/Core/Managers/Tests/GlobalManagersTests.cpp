/*
 * Checks the table of global manager slots through its whole life: class IDs resolved from names,
 * filling from a main data file, early preloading, rebinding after a scene load and clearing on
 * destruction. kSlots is the expected table; FillMainData turns its global rows into objects of a
 * FakeManagerFiles, which the load functions then read. The slots and their class IDs are shared
 * by the whole process, so each test starts and ends with all managers destroyed, and a test that
 * changes the class IDs has to rebuild them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
using namespace ManagerTesting;

// A row of the expected table. The level flag marks managers that belong to a scene: they are not
// taken from the main data and are replaced when a scene loads.
struct SlotRow
{
    int slot;
    const char* name;
    int classID;
    bool level;
};

// Rows stand in slot order. NetworkManager has class ID -1, as no class of that name is
// registered, so its slot stays empty throughout. The last five rows are the level managers.
const SlotRow kSlots[] = {
    {0, "PlayerSettings", 129, false},   {1, "InputManager", 13, false},     {2, "TagManager", 78, false},
    {3, "AudioManager", 11, false},      {4, "ScriptMapper", 94, false},     {5, "MonoManager", 116, false},
    {6, "GraphicsSettings", 30, false},  {7, "TimeManager", 5, false},       {8, "DelayedCallManager", 98, false},
    {9, "PhysicsManager", 55, false},    {10, "BuildSettings", 141, false},  {11, "QualitySettings", 47, false},
    {12, "ResourceManager", 147, false}, {13, "NetworkManager", -1, false},  {14, "MasterServerInterface", 155, false},
    {15, "NavMeshLayers", 126, false},   {16, "Physics2DSettings", 19, false}, {17, "SceneSettings", 29, true},
    {18, "RenderSettings", 104, true},   {19, "HaloManager", 127, true},     {20, "LightmapSettings", 157, true},
    {21, "NavMeshSettings", 196, true},
};

class GlobalManagers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesInitialized();
        DestroyAllManagers();
    }
    void TearDown() override { DestroyAllManagers(); }

    // A main data file holding every global manager but the ones listed.
    void FillMainData(FakeManagerFiles& files, std::initializer_list<int> leaveOut, int firstID = 2)
    {
        // IDs go up in steps of 2 from firstID, so a full file starting at 2 holds its 16 managers
        // under 2, 4, up to 32.
        int id = firstID;
        for (const SlotRow& row : kSlots)
        {
            // leaveOut lists class IDs, not slots: 78 leaves out TagManager, which sits in slot 2.
            if (row.level || row.classID < 0 || std::find(leaveOut.begin(), leaveOut.end(), row.classID) != leaveOut.end())
                continue;
            files.AddObject("mainData", row.classID, id);
            id += 2;
        }
    }
};

TEST_F(GlobalManagers, SlotClassIDsComeFromTheClassNames)
{
    for (const SlotRow& row : kSlots)
    {
        EXPECT_STREQ(GetGlobalManagerSlotClassName(row.slot), row.name);
        EXPECT_EQ(GetGlobalManagerSlots().classIDs[row.slot], row.classID) << row.name;
        if (row.classID < 0)
            continue;
        EXPECT_EQ(Object::IsDerivedFrom(row.classID, row.level ? LevelGameManager::ClassID : GlobalGameManager::ClassID),
                  true)
            << row.name;
    }
    // The valid slots are 0 to 21; the index on either side reads as empty instead of reaching
    // outside the table.
    EXPECT_EQ(GetGlobalManager(-1), nullptr);
    EXPECT_EQ(GetGlobalManager(22), nullptr);
    EXPECT_STREQ(Object::ClassIDToName(GameManager::ClassID).c_str(), "GameManager");
    // The two base classes exist for derivation checks only, and producing one of them gives null.
    EXPECT_EQ(Object::Produce(GlobalGameManager::ClassID, 0, 39, kCreateAndRegister), nullptr);
    EXPECT_EQ(Object::Produce(LevelGameManager::ClassID, 0, 39, kCreateAndRegister), nullptr);
}

TEST_F(GlobalManagers, LoadFillsEverySlotOfTheMainData)
{
    FakeManagerFiles files;
    FillMainData(files, {});
    files.AddObject("mainData", 1, 1000);  // a game object: not a manager, never loaded
    ScopedConsoleCapture capture;
    EXPECT_EQ(LoadGlobalManagers("mainData"), "");
    EXPECT_EQ(files.lockDepth, 0);
    EXPECT_EQ(capture.Count("Loading manager failed"), 0);
    for (const SlotRow& row : kSlots)
    {
        GameManager* manager = GetGlobalManager(row.slot);
        if (row.level || row.classID < 0)
        {
            EXPECT_EQ(manager, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(manager, nullptr) << row.name;
        EXPECT_EQ(manager->GetClassID(), row.classID);
        // Being persistent tells a manager read from the file from one created in code, which has
        // the right class and name as well.
        EXPECT_TRUE(manager->IsPersistent()) << row.name << " comes from the file";
        EXPECT_STREQ(manager->GetName(), row.name);
    }
    EXPECT_EQ(std::count(files.loaded.begin(), files.loaded.end(), 1000), 0);
    EXPECT_EQ(files.raisedCounterTo, 10000);
    EXPECT_EQ(GetGlobalManager(kNetworkManagerSlot), nullptr);
}

TEST_F(GlobalManagers, MissingManagerIsCreatedFromCode)
{
    FakeManagerFiles files;
    FillMainData(files, {78});
    ScopedConsoleCapture capture;
    EXPECT_EQ(LoadGlobalManagers("mainData"), "");
    EXPECT_TRUE(capture.Has("Loading manager failed, creating from code 78\n"));
    EXPECT_EQ(capture.Count("Loading manager failed"), 1);
    GameManager* tags = GetGlobalManager(kTagManagerSlot);
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->GetClassID(), 78);
    EXPECT_FALSE(tags->IsPersistent());
    EXPECT_STREQ(tags->GetName(), "TagManager");
}

TEST_F(GlobalManagers, TwoLiveInputManagersFailTheLoad)
{
    FakeManagerFiles files;
    FillMainData(files, {});
    // The file now names two InputManagers under different IDs, but the load brings in just one of
    // them, and the check counts live objects.
    files.AddObject("mainData", 13, 500);  // a second one that stays unloaded is not counted
    EXPECT_EQ(LoadGlobalManagers("mainData"), "");

    // The InputManager of the first load is still alive, so this makes two and the next load has
    // to fail.
    CreateGameManagerFromCode(13);
    EXPECT_EQ(LoadGlobalManagers("mainData"), "PlayerLoadGlobalManagers:  Too many instances of InputManager\n");
}

TEST_F(GlobalManagers, ManagerThatCannotBeMadeIsReportedMissing)
{
    FakeManagerFiles files;
    FillMainData(files, {5});
    // Slot 7 asks for a class that is no manager and cannot be produced.
    GetGlobalManagerSlots().classIDs[kTimeManagerSlot] = 8;
    ScopedConsoleCapture capture;
    const std::string error = LoadGlobalManagers("mainData");
    // Puts the real class IDs back at once, because the table outlives this test.
    BuildGlobalManagerClassIDs();
    EXPECT_EQ(error, "PlayerLoadGlobalManagers:  Missing Behaviour\n");
    EXPECT_TRUE(capture.Has("Loading manager failed, creating from code 8\n"));
    EXPECT_EQ(files.raisedCounterTo, 0) << "a failed load leaves the instance-ID counters";
}

TEST_F(GlobalManagers, PreloadStopsAtTheFirstMissingSlot)
{
    FakeManagerFiles files;
    FillMainData(files, {141});
    // BuildSettings (class 141) belongs in slot 10. It is the third manager to be preloaded, hence
    // i=2 counted from 0; the two before it stay in their slots.
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could..... not preload global game manager #10   i=2");
    EXPECT_NE(GetGlobalManager(kPlayerSettingsSlot), nullptr);
    EXPECT_NE(GetGlobalManager(kInputManagerSlot), nullptr);
    EXPECT_EQ(GetGlobalManager(kGraphicsSettingsSlot), nullptr) << "slots after the failed one are not touched";

    FakeManagerFiles full;
    // IDs from 100 keep these objects apart from those already loaded out of the first set under 2
    // and up.
    FillMainData(full, {}, 100);
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "");
    EXPECT_NE(GetGlobalManager(kQualitySettingsSlot), nullptr);
    EXPECT_EQ(GetGlobalManager(kTagManagerSlot), nullptr) << "only the five early managers are preloaded";
    EXPECT_EQ(PreloadGlobalManagers("no such file"), "Could..... not preload global game manager #0   i=0");
}

TEST_F(GlobalManagers, RebindAfterSceneLoad)
{
    FakeManagerFiles files;
    FillMainData(files, {});
    ASSERT_EQ(LoadGlobalManagers("mainData"), "");
    // Remembered to show that rebinding leaves the global managers as they are and deals with the
    // level slots.
    GameManager* time = GetGlobalManager(kTimeManagerSlot);
    // The scene brings its own SceneSettings and two HaloManagers, but no RenderSettings.
    GameManager* scene = CreateGameManagerFromCode(29);
    GameManager* haloA = CreateGameManagerFromCode(127);
    GameManager* haloB = CreateGameManagerFromCode(127);
    LoadedObjectQueue queue(39);
    // Only the scene's SceneSettings is queued. The HaloManagers are not, and one of them still
    // ends up in its slot, so rebinding also finds managers that are merely alive.
    queue.Add(*scene);
    ASSERT_EQ(queue.GetBucketSize(0), 1u) << "managers go to the first bucket";
    ScopedConsoleCapture capture;
    RebindManagersAfterLoad(&queue);
    EXPECT_EQ(queue.GetBucketSize(0), 0u);
    EXPECT_EQ(GetGlobalManager(kTimeManagerSlot), time);
    EXPECT_EQ(GetGlobalManager(kSceneSettingsSlot), scene);
    // Which of the two got the lower address depends on the allocator, so the test works out the
    // expected one.
    EXPECT_EQ(GetGlobalManager(kHaloManagerSlot), std::min(haloA, haloB)) << "the first of the set by address";
    EXPECT_EQ(capture.Count("Multiple managers are loaded of type: HaloManager"), 1);
    for (int slot = kFirstLevelManagerSlot; slot < kGlobalManagerSlotCount; ++slot)
        ASSERT_NE(GetGlobalManager(slot), nullptr) << slot;
    EXPECT_EQ(GetGlobalManager(kRenderSettingsSlot)->GetClassID(), 104);
    EXPECT_EQ(capture.Count("Loading manager failed"), 0) << "rebinding creates without the console line";
    EXPECT_EQ(GetGlobalManager(kNetworkManagerSlot), nullptr);

    DestroyLevelManagers();
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        const bool global = slot < kFirstLevelManagerSlot && slot != kNetworkManagerSlot;
        EXPECT_EQ(GetGlobalManager(slot) != nullptr, global) << slot;
    }
    std::vector<Object*> halos;
    FindAllDerivedObjects(127, &halos, 0);
    // One HaloManager was bound and has been destroyed through its slot. The surplus one is in no
    // slot and survives.
    EXPECT_EQ(halos.size(), 1u) << "only the manager in the slot is destroyed";
}

TEST_F(GlobalManagers, DestroyingAManagerClearsItsSlot)
{
    GameManager* time = CreateGameManagerFromCode(5);
    ASSERT_NE(time, nullptr);
    SetGlobalManager(kTimeManagerSlot, time);
    // The same manager is put in a second, foreign slot: destruction has to clear every slot that
    // points to it, or this one would be left dangling.
    SetGlobalManager(kAudioManagerSlot, time);
    DestroySingleObject(time);
    EXPECT_EQ(GetGlobalManager(kTimeManagerSlot), nullptr);
    EXPECT_EQ(GetGlobalManagerIfExists(kAudioManagerSlot), nullptr);
}
} // namespace
