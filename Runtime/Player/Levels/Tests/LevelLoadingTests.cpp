// Levels through the real loader thread and persistent manager over a private data folder: what
// a single load keeps and destroys, the messages and callbacks it runs, additive and streamed
// loads, and the refusals of ResolveLevelPaths.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Engine/LevelSteps.h"
#include "Runtime/Player/Levels/LevelLoadState.h"
#include "Runtime/Player/Levels/LevelLoading.h"
#include "Runtime/Player/Levels/Tests/LevelTestSupport.h"
#include "Runtime/Player/Preload/PreloadData.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Startup/PlayerShell.h"

namespace
{
using namespace SerializeTesting;
using GameObjectTesting::AddRecorder;
using GameObjectTesting::Events;
using GameObjectTesting::MakeGameObject;
using GameObjectTesting::TransformOf;

int CountObjects(int classID)
{
    std::vector<int> ids;
    FindAllDerivedObjectIDs(classID, &ids, 0);
    return (int)ids.size();
}

// Runs without the fixture and reads the process-wide state as it stands, so no earlier test in
// the same process may have left a level loaded. With -1 and loadedByName false the name must be
// empty.
TEST(LevelQueriesBeforeAnyLoad, NameIsEmptyAndIndexIsMinusOne)
{
    EXPECT_EQ(GetLoadedLevelIndex(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "");
}

class LevelLoadingTest : public LevelTesting::LevelTest
{
};

TEST_F(LevelLoadingTest, ResolveLevelPathsTakesBuiltLevelsWithFilesAndRefusesTheRest)
{
    // Three levels; "level1" (the third) has no file.
    WriteLevelFile("mainData");
    WriteLevelFile("level0");
    struct Case
    {
        const char* name;
        int index;
        // Whether the paths are found. When they are not, scene and shared must come back empty
        // and resolved as -1.
        bool resolves;
        const char* scene;
        const char* shared;
        int resolved;
        // The index the error text prints, which is the one found by name rather than the one
        // passed in: "End" goes in as -1 and is reported as 2.
        int namedInError;
    };
    // The scene name comes from the build settings and the shared-assets name from the index,
    // hence "level0" beside "sharedassets1.assets". Lower-case "play" finds the level that later
    // tests call "Play". Index 3 is one past the last level, and -2 is looked up as an index,
    // since -1 alone means going by name.
    const Case cases[] = {
        {"Title", -1, true, "mainData", "sharedassets0.assets", 0, 0},
        {"play", -1, true, "level0", "sharedassets1.assets", 1, 0},
        {"", 1, true, "level0", "sharedassets1.assets", 1, 0},
        {"", 3, false, "", "", -1, 3},
        {"End", -1, false, "", "", -1, 2},
        {"Nowhere", -1, false, "", "", -1, -1},
        {"", -2, false, "", "", -1, -2},
        {"", INT_MIN, false, "", "", -1, INT_MIN},
        {"", INT_MAX, false, "", "", -1, INT_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        // Stale values in the outputs show that a refusal overwrites them too.
        std::string scene = "stale";
        std::string shared = "stale";
        int resolved = 42;
        CoreTesting::LogCapture log;
        EXPECT_EQ(ResolveLevelPaths(c.name, c.index, scene, shared, resolved), c.resolves);
        EXPECT_EQ(scene, c.scene);
        EXPECT_EQ(shared, c.shared);
        EXPECT_EQ(resolved, c.resolved);
        const std::string error = std::string("Level '") + c.name + "' (" + std::to_string(c.namedInError) +
                                  ") couldn't be loaded because it has not been added to the build settings.\n"
                                  "To add a level to the build settings use the menu File->Build Settings...";
        // Counted before LoadLevelAsync runs below, since that call resolves the same level again
        // and logs the error a second time.
        EXPECT_EQ(log.Count(error), c.resolves ? 0 : 1);
        if (!c.resolves)
        {
            // The script call queues nothing.
            EXPECT_EQ(LoadLevelAsync(c.name, c.index, false, false), nullptr);
            EXPECT_FALSE(IsLoadingLevel());
        }
    }
}

TEST_F(LevelLoadingTest, AStreamedNameBecomesAPathOnlyWhenThePersistentManagerKnowsTheFile)
{
    WriteLevelFile("mainData");
    WriteLevelFile("level0");
    // On disk but never named to the persistent manager: a script's name does not reach it.
    WriteLevelFile("BuildPlayer-Play");
    EXPECT_FALSE(CanStreamedLevelBeLoaded("Play"));
    std::string scene;
    std::string shared;
    int resolved = 0;
    // With the streamed file unknown to the manager, the name falls back to the build settings,
    // which have a level called "Play" as well.
    ASSERT_TRUE(ResolveLevelPaths("Play", -1, scene, shared, resolved));
    EXPECT_EQ(scene, "level0");

    // Asking for an instance ID in the file is what makes its path known to the manager; from here
    // on the same name resolves to the streamed level.
    Manager().InstanceIDForPathAndLocalID("BuildPlayer-Play", 1);
    EXPECT_TRUE(CanStreamedLevelBeLoaded("Play"));
    // Refused for its separator before the manager is asked, although the name behind it is now
    // known.
    EXPECT_FALSE(CanStreamedLevelBeLoaded("../Play"));
    ASSERT_TRUE(ResolveLevelPaths("Play", -1, scene, shared, resolved));
    EXPECT_EQ(scene, "BuildPlayer-Play");
    EXPECT_EQ(shared, "BuildPlayer-Play.sharedAssets");
    // There is no build index for a streamed level; this -1 is what later makes
    // PlayerLevelWasLoaded take the pending name.
    EXPECT_EQ(resolved, -1);
    EXPECT_EQ(GetLevelLoadState().pendingLevelName, "Play");
}

TEST_F(LevelLoadingTest, ASingleLoadKeepsTheKeepListAndWhatItReferencesAndDestroysTheRest)
{
    WriteLevelFile("mainData");
    WriteLevelFile("level0");
    Corva::GameObject& kept = MakeGameObject("kept");
    AddRecorder(kept, "kept");
    Corva::GameObject& child = MakeGameObject("child");
    AddRecorder(child, "child");
    // The child is never marked itself. It has to survive because the kept parent reaches it
    // through the transforms.
    TransformOf(child).SetParent(&TransformOf(kept));
    Corva::GameObject& twice = MakeGameObject("twice");
    Corva::GameObject& gone = MakeGameObject("gone");
    Corva::GameObject& other = MakeGameObject("other");
    AddRecorder(other, "other");
    // IDs are copied now because the load may destroy the objects, after which the references
    // above must not be used.
    const int keptID = kept.GetInstanceID();
    const int childID = child.GetInstanceID();
    const int twiceID = twice.GetInstanceID();
    const int otherID = other.GetInstanceID();
    MarkDontDestroyOnLoad(&kept);
    MarkDontDestroyOnLoad(&gone);
    MarkDontDestroyOnLoad(&twice);
    MarkDontDestroyOnLoad(&twice);
    MarkDontDestroyOnLoad(nullptr);
    // Destroyed after it was marked, so its ID stays in the keep list with no object behind it.
    GameObjectTesting::DestroyHierarchy(gone);
    // Drops what the set-up recorded, leaving the events of the load alone.
    Events().clear();

    AsyncOperation* operation = LoadLevelAsync("Play", -1, false, false);
    ASSERT_NE(operation, nullptr);
    // Returns with the load finished and integrated, so the checks below need no polling.
    GetPreloadManager().WaitForAll();
    EXPECT_TRUE(operation->IsDone());
    // The caller owns a reference to the operation, so it is given back once the last question has
    // been asked.
    operation->Release();

    EXPECT_NE(FindInstanceID(keptID), nullptr);
    EXPECT_NE(FindInstanceID(childID), nullptr);
    EXPECT_NE(FindInstanceID(twiceID), nullptr);
    // Neither marked nor referenced by anything marked, so the unload must take it.
    EXPECT_EQ(FindInstanceID(otherID), nullptr);
    // The keep flag was lent for the unload only.
    EXPECT_EQ(FindInstanceID(keptID)->GetHideFlags() & kHideFlagDontDestroyOnLoad, 0);
    EXPECT_EQ(FindInstanceID(childID)->GetHideFlags() & kHideFlagDontDestroyOnLoad, 0);
    // [kept, gone, twice, twice, null]: the gone entry takes the null from the end, which is
    // examined next and gives way to the last twice; both marks of twice stay.
    const dynamic_array<int>& keep = GetLevelLoadState().keepList;
    EXPECT_EQ(std::vector<int>(keep.begin(), keep.end()), (std::vector<int>{keptID, twiceID, twiceID}));

    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Play");
    // The level's own manager is in its slot: loaded (a positive ID), not made from code.
    ASSERT_NE(GetGlobalManagerIfExists(kRenderSettingsSlot), nullptr);
    EXPECT_GT(GetGlobalManagerIfExists(kRenderSettingsSlot)->GetInstanceID(), 0);
    // The broadcast goes in ascending instance-ID order: objects made later have lower IDs.
    ASSERT_LT(childID, keptID);
    // No message for "other" may appear, because it is gone before the broadcast. row2 has to come
    // ahead of both messages and row0 after them.
    const std::vector<std::string> expected = {"row2", "child:level:1", "kept:level:1", "row0"};
    std::vector<std::string> seen;
    // Keeps the rows and level messages in the order they happened and drops anything else the
    // load recorded.
    for (const std::string& event : Events())
        if (event.rfind("row", 0) == 0 || event.find(":level:") != std::string::npos)
            seen.push_back(event);
    EXPECT_EQ(seen, expected);
}

TEST_F(LevelLoadingTest, AnAdditiveLoadKeepsTheSceneAndTheLoadedLevel)
{
    WriteLevelFile("mainData");
    WriteLevelFile("level0");
    // Starting from 0 tells an untouched index apart from both the default -1 and the 1 of the
    // level being added.
    ResetLevelState(0);
    InstallManager(kRenderSettingsSlot, 104);
    // Remembered so that the check after the load can tell the same manager from a replacement in
    // the same slot.
    const int renderSettingsID = GetGlobalManagerIfExists(kRenderSettingsSlot)->GetInstanceID();
    Corva::GameObject& stays = MakeGameObject("stays");
    AddRecorder(stays, "stays");
    const int staysID = stays.GetInstanceID();
    Events().clear();

    AsyncOperation* operation = LoadLevelAsync("", 1, true, false);
    ASSERT_NE(operation, nullptr);
    GetPreloadManager().WaitForAll();
    operation->Release();

    EXPECT_NE(FindInstanceID(staysID), nullptr);
    EXPECT_EQ(GetLoadedLevelIndex(), 0);
    // The additive load took the level's asset but no level manager of it: the slot keeps the
    // manager made from code.
    EXPECT_EQ(CountObjects(SerializeTesting::PersistTestAsset::ClassID), 1);
    ASSERT_NE(GetGlobalManagerIfExists(kRenderSettingsSlot), nullptr);
    EXPECT_EQ(GetGlobalManagerIfExists(kRenderSettingsSlot)->GetInstanceID(), renderSettingsID);
    // The level message is sent from PlayerLevelWasLoaded, which belongs to replacing loads, so an
    // additive one must leave no trace of it.
    for (const std::string& event : Events())
        EXPECT_EQ(event.find(":level:"), std::string::npos) << event;
}

// Records the level files the platform is asked about and answers them unchanged.
class PathRecordingShell final : public PlayerShell
{
public:
    std::string PlatformLevelPath(const std::string& path) override
    {
        paths.push_back(path);
        return path;
    }
    std::vector<std::string> paths;
};

TEST_F(LevelLoadingTest, ThePlatformIsAskedForThePathsOfTheLevelFilesItLoads)
{
    WriteLevelFile("mainData");
    WriteLevelFile("level0");
    PathRecordingShell shell;
    // The shell is a local object, so it has to be taken out again before the test ends, and only
    // after the wait, while no load can still call it.
    SetPlayerShell(&shell);
    AsyncOperation* operation = LoadLevelAsync("", 1, true, false);
    ASSERT_NE(operation, nullptr);
    GetPreloadManager().WaitForAll();
    operation->Release();
    SetPlayerShell(nullptr);
    // Comparing the whole list also checks the order, scene before shared assets, and that neither
    // path is asked for twice.
    EXPECT_EQ(shell.paths, (std::vector<std::string>{"level0", "sharedassets1.assets"}));
}

TEST_F(LevelLoadingTest, AStreamedLevelLoadsByNameWithIndexMinusOne)
{
    WriteLevelFile("mainData");
    WriteLevelFile("level0");
    WriteLevelFile("BuildPlayer-Play");
    // Without this the name would resolve to the built "level0", and the index below would be 1.
    Manager().InstanceIDForPathAndLocalID("BuildPlayer-Play", 1);
    Corva::GameObject& kept = MakeGameObject("kept");
    AddRecorder(kept, "kept");
    MarkDontDestroyOnLoad(&kept);
    Events().clear();

    AsyncOperation* operation = LoadLevelAsync("Play", -1, false, false);
    ASSERT_NE(operation, nullptr);
    GetPreloadManager().WaitForAll();
    operation->Release();

    EXPECT_EQ(GetLoadedLevelIndex(), -1);
    // The same text as the built level's name, but with a negative index it comes from the name
    // stored in the level state.
    EXPECT_EQ(GetLoadedLevelName(), "Play");
    // The pending name is moved on when the level arrives, so it must be empty again.
    EXPECT_EQ(GetLevelLoadState().pendingLevelName, "");
    ASSERT_NE(GetGlobalManagerIfExists(kRenderSettingsSlot), nullptr);
    EXPECT_GT(GetGlobalManagerIfExists(kRenderSettingsSlot)->GetInstanceID(), 0);
    size_t delivered = 0;
    // Adds 1 for each exact match, so a message sent twice fails the check as surely as one that
    // is missing. The handler receives -1, the index of a streamed level.
    for (const std::string& event : Events())
        delivered += event == "kept:level:-1";
    EXPECT_EQ(delivered, 1u);
}
} // namespace
