// The scene unload and the final cleanup over a small scene built from code: what each keeps,
// what it destroys, and the console line and callback row of the unload.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/StandInClass.h"
#include "Runtime/Player/Engine/EngineInitialization.h"
#include "Runtime/Player/Engine/LevelSteps.h"
#include "Runtime/Player/Loop/MonotonicTicks.h"

namespace
{
const char* StandInName(int classID)
{
    return classID == 29 ? "SceneSettings" : "AudioManager";
}

// A concrete manager on a class ID this build does not implement yet.
template <int ID, class Base>
using StandInManager = ObjectTesting::StandInClass<ID, Base, &StandInName>;
using SceneSettingsStandIn = StandInManager<29, LevelGameManager>;
using AudioManagerStandIn = StandInManager<11, GlobalGameManager>;

int g_RowTwoCalls = 0;
void RowTwo() { ++g_RowTwoCalls; }

// Makes the unload time exact, as the clock moves only when it is read.
uint64_t g_Ticks = 0;
uint64_t ScriptedTicks()
{
    // Returns the value from before the step, so two reads in a row differ by 2500000 ticks.
    const uint64_t now = g_Ticks;
    g_Ticks += 2500000; // each read is 2.5 ms after the one before
    return now;
}

class LevelStepsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Object::RegisterClassCallbacks(29, &SceneSettingsStandIn::RegisterClass, nullptr, nullptr, nullptr);
        Object::RegisterClassCallbacks(11, &AudioManagerStandIn::RegisterClass, nullptr, nullptr, nullptr);
        GameObjectTesting::EnsureEngineInitialized();
        BuildGlobalManagerClassIDs();
    }

    // Creates the manager from the class ID its slot names and places it there, so a test picks a
    // manager by slot alone.
    static GameManager* MakeManager(int slot)
    {
        GameManager* manager = CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[slot]);
        SetGlobalManager(slot, manager);
        return manager;
    }
};
} // namespace

// The scene has one hierarchy, one flagged object and one manager of each kind, so every branch of
// the unload has something to keep or destroy.
TEST_F(LevelStepsTest, UnloadKeepsFlaggedObjectsAndGlobalManagersAndDestroysTheRest)
{
    using namespace GameObjectTesting;
    Corva::GameObject& root = MakeGameObject("root");
    Corva::GameObject& child = MakeGameObject("child");
    // Parenting makes the child skip the roots pass as a root of its own; it has to go with its
    // parent.
    TransformOf(child).SetParent(&TransformOf(root));
    Corva::GameObject& kept = MakeGameObject("kept");
    kept.SetHideFlags(kHideFlagDontDestroyOnLoad);
    // IDs are taken now because the references are no longer usable once the unload has destroyed
    // their objects.
    const int rootID = root.GetInstanceID(), childID = child.GetInstanceID(), keptID = kept.GetInstanceID();
    const int childTransformID = TransformOf(child).GetInstanceID();

    GameManager* level = MakeManager(kSceneSettingsSlot);
    GameManager* global = MakeManager(kAudioManagerSlot);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(global, nullptr);
    const int levelID = level->GetInstanceID();

    // Both root and child are expected, since collecting doesn't look at the hierarchy; only the
    // flagged object is left out.
    std::vector<int> collected;
    CollectSceneGameObjects(collected);
    EXPECT_NE(std::find(collected.begin(), collected.end(), rootID), collected.end());
    EXPECT_NE(std::find(collected.begin(), collected.end(), childID), collected.end());
    EXPECT_EQ(std::find(collected.begin(), collected.end(), keptID), collected.end());

    GetGlobalCallbacks().Register(2, &RowTwo);
    // Installed right before the unload, which reads the clock once at its start and once at its
    // end.
    SetMonotonicTickSource(&ScriptedTicks);
    CoreTesting::LogCapture log;
    UnloadCurrentScene();
    // Null takes the scripted clock out again so that later tests don't run on it.
    SetMonotonicTickSource(nullptr);
    GetGlobalCallbacks().Unregister(2, &RowTwo);

    EXPECT_EQ(FindInstanceID(rootID), nullptr);
    EXPECT_EQ(FindInstanceID(childID), nullptr);
    // The child's transform was never collected itself, so this shows that components go with
    // their game object.
    EXPECT_EQ(FindInstanceID(childTransformID), nullptr);
    EXPECT_NE(FindInstanceID(keptID), nullptr);
    EXPECT_EQ(FindInstanceID(levelID), nullptr);
    // A destroyed level manager must also leave its slot, or later lookups would return a dangling
    // pointer.
    EXPECT_EQ(GetGlobalManagerIfExists(kSceneSettingsSlot), nullptr);
    EXPECT_EQ(GetGlobalManagerIfExists(kAudioManagerSlot), global);
    EXPECT_EQ(g_RowTwoCalls, 1);
    // Two reads 2500000 ticks apart are 0.0025 seconds, printed as 2.500000 ms.
    EXPECT_EQ(log.Count("UnloadTime: 2.500000 ms"), 1);
}

// Unlike a scene unload, the final cleanup spares neither the flagged object nor the global
// managers.
TEST_F(LevelStepsTest, CleanupLeavesNoObjectAndEmptySlots)
{
    using namespace GameObjectTesting;
    Corva::GameObject& kept = MakeGameObject("kept");
    kept.SetHideFlags(kHideFlagDontDestroyOnLoad);
    MakeGameObject("plain");
    MakeManager(kSceneSettingsSlot);
    MakeManager(kAudioManagerSlot);
    ASSERT_NE(MakeManager(kPlayerSettingsSlot), nullptr);
    CleanupAllObjects();
    // Asking for the root class with no output list just counts, so this covers objects of every
    // class.
    EXPECT_EQ(FindAllDerivedObjects(Object::ClassID, nullptr, 0), 0);
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        EXPECT_EQ(GetGlobalManagerIfExists(slot), nullptr) << slot;
}
