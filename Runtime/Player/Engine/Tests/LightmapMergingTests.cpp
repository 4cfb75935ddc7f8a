// An additive load's lightmap settings merged into the current scene's, through a test
// implementation of the lightmap settings and renderer indices.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Engine/LightmapMerging.h"

namespace
{
// The same numbers the merging code filters by, repeated because its own constants are private to
// it.
constexpr int kLightmapSettingsClassID = 157;
constexpr int kMeshRendererClassID = 23;

// A renderer on the mesh renderer's class ID, below the abstract renderer class.
class TestRenderer : public Corva::Component
{
public:
    static constexpr int ClassID = kMeshRendererClassID;
    typedef Corva::Component Super;
    TestRenderer(int label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetDynamicClassID() const override { return ClassID; }
    // Class 25 is registered first, and only if nothing else has done so. The shift tests each
    // renderer against that class, so without this parent the test renderers would be skipped.
    static void RegisterClass()
    {
        if (!Object::FindClassRecord(25))
            Object::RegisterClass(25, Corva::Component::ClassID, "Renderer", 0, nullptr, true);
        Object::RegisterClass(ClassID, 25, "MeshRenderer", (int)sizeof(TestRenderer),
                              &CorvaProduceObject<TestRenderer, false>, false);
    }
};

// A function-local static, so the list exists by the first time a message arrives.
std::vector<std::string>& ScriptMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

// Records receiver and offset together, for example "12:3", so a message sent to the wrong script
// shows up too.
void OnShiftLightmapIndex(Object* receiver, int, MessageData& data)
{
    ScriptMessages().push_back(std::to_string(receiver->GetInstanceID()) + ":" + std::to_string(data.value));
}

struct Settings
{
    int count;
    int mode;
};

// Keeps counts and modes by settings object and indices by renderer ID. The maps are read with the
// indexing operator, so an object never given a value reads as 0.
class TestLightmaps final : public LevelLightmapAccess
{
public:
    int GetLightmapCount(Object& settings) override { return settings_[&settings].count; }
    int GetLightmapsMode(Object& settings) override { return settings_[&settings].mode; }
    bool AppendLightmaps(Object& current, Object& loaded) override
    {
        // A total of exactly 254 is still accepted, as its highest index is 253, the last one
        // below the reserved values. A refusal returns before anything is stored.
        const int total = settings_[&current].count + settings_[&loaded].count;
        if (total > limit)
            return false;
        settings_[&current].count = total;
        return true;
    }
    int GetLightmapIndex(Object& renderer) override { return indices[renderer.GetInstanceID()]; }
    void SetLightmapIndex(Object& renderer, int index) override { indices[renderer.GetInstanceID()] = index; }
    bool IsTerrainScript(Object& component) override { return terrain.count(component.GetInstanceID()) != 0; }

    std::map<Object*, Settings> settings_;
    std::map<int, int> indices;
    std::map<int, bool> terrain;
    int limit = 254;
};

// Each test starts with an empty queue, fresh maps and a current settings object in its slot, then
// describes a loaded level and merges it.
class LightmapMergingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The classes and the message callback live for the whole process, so a repeated run of
        // the suite must not register them again.
        static bool done = false;
        if (done)
            return;
        done = true;
        Object::RegisterClassCallbacks(kMeshRendererClassID, &TestRenderer::RegisterClass, nullptr, nullptr, nullptr);
        ManagerTesting::EnsureClassesInitialized();
        MessageHandler::StaticInitialize();
        RegisterMessageCallback(ManagerTesting::kStandInScriptClassID, kShiftLightmapIndex, &OnShiftLightmapIndex,
                                kParamInt);
        GetMessageHandler()->Initialize();
    }
    void SetUp() override
    {
        SetLevelLightmapAccess(&lightmaps);
        // The message list is static and outlives the fixture, so it is cleared here.
        ScriptMessages().clear();
        current = Make(kLightmapSettingsClassID);
        SetGlobalManager(kLightmapSettingsSlot, static_cast<GameManager*>(current));
    }
    void TearDown() override
    {
        // The access object is a member of this fixture, so the pointer to it must go before the
        // fixture does.
        SetLevelLightmapAccess(nullptr);
        for (int id : made)
            if (Object* object = FindInstanceID(id))
                DestroySingleObject(object);
        SetGlobalManager(kLightmapSettingsSlot, nullptr);
    }
    // Remembers the ID rather than the pointer, which lets the clean-up cope with objects the
    // merge destroyed.
    Object* Make(int classID)
    {
        Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister);
        made.push_back(object->GetInstanceID());
        return object;
    }
    // A loaded level: its settings object, renderers with the given indices, one terrain
    // script and one other script.
    void LoadLevel(int lightmapCount, int mode, const std::vector<int>& rendererIndices)
    {
        loadedSettings = Make(kLightmapSettingsClassID);
        // Kept apart from the pointer, because after the merge only the ID can still be asked
        // about.
        loadedSettingsID = loadedSettings->GetInstanceID();
        lightmaps.settings_[loadedSettings] = {lightmapCount, mode};
        queue.Add(*loadedSettings);
        renderers.clear();
        for (int index : rendererIndices)
        {
            Object* renderer = Make(kMeshRendererClassID);
            lightmaps.indices[renderer->GetInstanceID()] = index;
            renderers.push_back(renderer->GetInstanceID());
            queue.Add(*renderer);
        }
        Object* terrain = Make(ManagerTesting::kStandInScriptClassID);
        terrainID = terrain->GetInstanceID();
        lightmaps.terrain[terrainID] = true;
        queue.Add(*terrain);
        // The second script isn't marked as terrain, so a message to it would appear as an extra
        // entry and fail the comparison.
        queue.Add(*Make(ManagerTesting::kStandInScriptClassID));
    }
    // Returned in the order the level listed them, so the result lines up with the input indices.
    std::vector<int> RendererIndices()
    {
        std::vector<int> out;
        for (int id : renderers)
            out.push_back(lightmaps.indices[id]);
        return out;
    }

    TestLightmaps lightmaps;
    LoadedObjectQueue queue{kMemBaseObject};
    Object* current = nullptr;
    Object* loadedSettings = nullptr;
    int loadedSettingsID = 0;
    int terrainID = 0;
    std::vector<int> renderers;
    std::vector<int> made;
};

TEST_F(LightmapMergingTest, ADualLightmapLevelJoinsASingleLightmapSceneOfThree)
{
    // Three lightmaps in mode 0, against a loaded level with two in mode 1. The offset is
    // therefore 3, and the warning names both modes.
    lightmaps.settings_[current] = {3, 0};
    LoadLevel(2, 1, {0, 1, 254, 255});
    CoreTesting::LogCapture log;
    MergeLoadedLightmapSettings(queue);
    EXPECT_EQ(log.Count("The loaded level has a different lightmaps mode than the current one. Current: Single "
                        "Lightmaps. Loaded: Dual Lightmaps. Will use: Single Lightmaps."),
              1);
    // Lightmapped renderers move past the three; the unlightmapped values stay.
    EXPECT_EQ(RendererIndices(), (std::vector<int>{3, 4, 254, 255}));
    // Exactly one message, to the terrain script, carrying the offset of 3.
    EXPECT_EQ(ScriptMessages(), (std::vector<std::string>{std::to_string(terrainID) + ":3"}));
    EXPECT_EQ(lightmaps.settings_[current].count, 5);
    EXPECT_EQ(FindInstanceID(loadedSettingsID), nullptr);
    EXPECT_EQ(GetGlobalManagerIfExists(kLightmapSettingsSlot), current);
}

// With a loaded count of 0 the merge skips the mode comparison too, so the differing modes give no
// warning.
TEST_F(LightmapMergingTest, ALevelWithoutLightmapsOnlyLosesItsSettingsObject)
{
    lightmaps.settings_[current] = {3, 0};
    LoadLevel(0, 1, {0, 1});
    CoreTesting::LogCapture log;
    MergeLoadedLightmapSettings(queue);
    EXPECT_EQ(log.Count("different lightmaps mode"), 0);
    EXPECT_EQ(RendererIndices(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(ScriptMessages().empty());
    EXPECT_EQ(FindInstanceID(loadedSettingsID), nullptr);
}

// 250 and 10 make 260, over the limit of 254, so the append is refused and no index may move. The
// loaded settings object still goes.
TEST_F(LightmapMergingTest, RefusedLightmapsLeaveTheLoadedRenderersWhereTheyWere)
{
    lightmaps.settings_[current] = {250, 0};
    lightmaps.limit = 254;
    LoadLevel(10, 0, {0, 9});
    MergeLoadedLightmapSettings(queue);
    EXPECT_EQ(lightmaps.settings_[current].count, 250);
    EXPECT_EQ(RendererIndices(), (std::vector<int>{0, 9}));
    EXPECT_TRUE(ScriptMessages().empty());
    EXPECT_EQ(FindInstanceID(loadedSettingsID), nullptr);
}

TEST_F(LightmapMergingTest, AShiftNeverTurnsAnIndexIntoAReservedValue)
{
    // A damaged level names lightmap 200 of its 2; shifted by 60 it would read as "reserved".
    lightmaps.settings_[current] = {60, 0};
    // Shifted by 60, index 1 becomes 61 and 193 becomes 253, the last usable value; 194 would be
    // 254 and 200 would be 260, so both end as 255.
    LoadLevel(2, 0, {1, 193, 194, 200});
    MergeLoadedLightmapSettings(queue);
    EXPECT_EQ(RendererIndices(), (std::vector<int>{61, 253, 255, 255}));
}

// A queue with a renderer but no settings object ends the merge at its first check, so the
// renderer keeps index 1 even though the scene has three lightmaps.
TEST_F(LightmapMergingTest, NoLoadedSettingsMeansNothingToMerge)
{
    lightmaps.settings_[current] = {3, 0};
    Object* renderer = Make(kMeshRendererClassID);
    lightmaps.indices[renderer->GetInstanceID()] = 1;
    queue.Add(*renderer);
    MergeLoadedLightmapSettings(queue);
    EXPECT_EQ(lightmaps.indices[renderer->GetInstanceID()], 1);
    EXPECT_EQ(lightmaps.settings_[current].count, 3);
}
} // namespace
