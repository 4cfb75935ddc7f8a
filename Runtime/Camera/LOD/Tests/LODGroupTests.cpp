// LOD groups on real game objects and transforms, with renderers of a test class in the culling
// scene: the level chosen per camera from the switch distances and the fade band, the quality
// level's bias and maximum level, the masks in the renderers' nodes and the packed records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/LOD/LODGroup.h"
#include "Runtime/Camera/LOD/LODGroupManager.h"
#include "Runtime/Camera/Tests/TestSceneRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/SettingsHooks.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
using SceneRendererTesting::AddTestRenderer;
using SceneRendererTesting::TestSceneRenderer;

const double kPi = 3.14159265358979323846;

// Each test gets a new culling scene, while the LOD manager is made once per process and shared.
// SetUp therefore puts the bias and maximum level back to neutral values, and TearDown checks that
// just the reserved record is left. Tests build a group with Group, fill its levels with List,
// call OnAfterLoad to register it, and read the outcome from the manager's records, the renderers'
// nodes or Select.
class LODWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneRendererTesting::RegisterSceneRendererClasses();
        RegisterLODGroupClass();
        GameObjectTesting::EnsureEngineInitialized();
        // The initialiser of a function-local static runs once, so the first test sets up the
        // messages and the manager and later tests reuse them.
        static const bool messages = [] {
            // The test harness runs the class start-up before the messages are numbered: the
            // handlers are registered again once they are.
            Renderer::RegisterRendererMessages();
            CreateLODGroupManager();
            GetMessageHandler()->Initialize();
            return true;
        }();
        (void)messages;
        CreateCullingScene();
        manager = GetLODGroupManager();
        ASSERT_NE(manager, nullptr);
        // The manager outlives a test. The bias test, for one, ends with bias 2 and maximum level
        // 1, which would shift the levels expected by the next test.
        manager->SetLODBias(1.0f);
        manager->SetMaximumLODLevel(0);
    }
    void TearDown() override
    {
        // The objects go while the culling scene still exists, and the pending renderer list
        // changes are worked off before the scene itself is destroyed.
        for (Corva::GameObject* gameObject : gameObjects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        UpdateRendererList();
        DestroyCullingScene();
        // Every group gave its record back; the reserved one stays.
        EXPECT_EQ(manager->GetRecordCount(), 1);
    }

    // The returned object is remembered for TearDown, so a test may strip or destroy components
    // but must leave the game object itself alive.
    Corva::GameObject& Object(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
        GameObjectTesting::TransformOf(gameObject).SetLocalPosition(position);
        gameObjects.push_back(&gameObject);
        return gameObject;
    }
    // A renderer on its own game object, already in the culling scene.
    TestSceneRenderer& SceneRenderer(const char* name)
    {
        // Adding the component alone is not relied on to place it in the scene: the list update
        // has to run before the handle is checked and NodeOf can index with it.
        TestSceneRenderer& renderer = AddTestRenderer(Object(name), name);
        UpdateRendererList();
        EXPECT_NE(renderer.GetSceneHandle(), kInvalidSceneHandle);
        return renderer;
    }
    // Builds a group with one level per height, in the order given, but does not load it. Levels,
    // flags and the transition height can thus still be changed before OnAfterLoad claims the
    // renderers and makes the record.
    static LODGroup& Group(Corva::GameObject& gameObject, const std::vector<float>& heights, float size = 1.0f)
    {
        // Object here is the engine class although the fixture has a method of that name: lookup
        // of a name before :: ignores functions.
        auto* group = static_cast<LODGroup*>(Object::Produce(LODGroup::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        group->ResetToDefaults();
        group->SetSize(size);
        for (float height : heights)
        {
            LOD level;
            level.screenRelativeHeight = height;
            group->GetLODs().push_back(level);
        }
        gameObject.AddComponentInternal(*group);
        return *group;
    }
    // Call this before OnAfterLoad, which turns the lists into masks. The level must already
    // exist, and one renderer may be listed in several levels.
    static void List(LODGroup& group, int level, Renderer& renderer)
    {
        group.GetLODs()[(size_t)level].renderers.push_back(LODRenderer{PPtr<Renderer>(&renderer)});
    }
    static const SceneNode& NodeOf(const Renderer& renderer)
    {
        return GetCullingScene().GetNodes()[renderer.GetSceneHandle()];
    }
    // The level byte and fade of the group for a perspective camera at that distance along -z.
    void Select(const LODGroup& group, float distance, UInt8& outMask, float& outFade, float fieldOfView = 60.0f)
    {
        // The distance holds for a group whose reference point is at the origin. With bias 1 and a
        // 60 degree field of view, distance 2 scales to 2 * 1.1547 = 2.31, which lies between
        // 1/0.6 and 1/0.3 and so selects level 1.
        LODParameters camera;
        camera.worldPosition = Vector3f(0, 0, -distance);
        camera.fieldOfView = fieldOfView;
        SelectWith(group, camera, outMask, outFade);
    }
    // Runs the selection for every record and picks out this group's entry. The group must be
    // loaded, because an index of -1 would become a huge array index. ASSERT macros need a
    // function returning void, hence the out parameters; if one fails they stay unwritten and the
    // caller's starting values remain.
    void SelectWith(const LODGroup& group, const LODParameters& camera, UInt8& outMask, float& outFade)
    {
        dynamic_array<UInt8> masks(kMemTempAlloc);
        dynamic_array<float> fades(kMemTempAlloc);
        manager->ComputeLODs(camera, masks, fades);
        ASSERT_EQ((int)masks.size(), manager->GetRecordCount());
        ASSERT_EQ((int)fades.size(), manager->GetRecordCount());
        // Entry 0 belongs to the reserved record, which must select no level for any camera.
        EXPECT_EQ(masks[0], 0);
        outMask = masks[(size_t)group.GetLODGroupIndex()];
        outFade = fades[(size_t)group.GetLODGroupIndex()];
    }

    LODGroupManager* manager = nullptr;
    std::vector<Corva::GameObject*> gameObjects;
};

TEST_F(LODWorld, WorkedExampleSwitchDistances)
{
    LODGroup& group = Group(Object("group"), {0.6f, 0.3f, 0.1f});
    group.OnAfterLoad(0);
    // Index 0 is taken by the reserved record, so the first group registered gets 1.
    ASSERT_EQ(group.GetLODGroupIndex(), 1);
    const LODGroupData& record = manager->GetRecord(1);
    EXPECT_EQ(record.levelCount, 3);
    // A switch distance is size / height: 1 / 0.6 = 1.667, 1 / 0.3 = 3.333 and 1 / 0.1 = 10. The
    // last one squared, 100, is the limit beyond which nothing is drawn.
    EXPECT_NEAR(record.switchDistances[0], 1.0 / 0.6, 1e-5);
    EXPECT_NEAR(record.switchDistances[1], 1.0 / 0.3, 1e-5);
    EXPECT_NEAR(record.switchDistances[2], 10.0, 1e-4);
    EXPECT_NEAR(record.maxDistanceSqr, 100.0, 1e-3);
    EXPECT_EQ(record.fadeDistance, 0.0f);
    EXPECT_EQ(record.owner, &group);
}

// Heights 0.6, 0.3, 0.1 of a group of size 1 give switch distances 1/0.6, 1/0.3 and 10. A
// perspective camera multiplies its distance by 2 tan(fov / 2) / bias; the first level whose
// switch distance lies beyond that is chosen; within the fade band below it the next coarser
// level is drawn too, with fade = (switch distance - scaled distance) / band.
struct SelectionCase
{
    const char* what;
    float size;
    float transitionHeight;
    float bias;
    int maximumLevel;
    bool orthographic;
    float distanceOrOrthoSize;  // distance for perspective, ortho size otherwise
    UInt8 mask;
    double fade;  // < 0: worked out below from the band
};

// The factor from real to scaled distance, worked out apart from the manager so that the two can
// be compared. 60 degrees and bias 1 give 2 * tan(30) = 1.1547; bias 2 halves that to 0.577.
double Scale(double fovDegrees, double bias)
{
    return 2.0 * std::tan(fovDegrees * 0.5 * kPi / 180.0) / bias;
}

TEST_F(LODWorld, LevelSelectionTable)
{
    const double s60 = Scale(60.0, 1.0);  // 1.1547
    // The width is taken from the first height, 1 / 0.55 - 1 / 0.6 = 1.818 - 1.667, and holds for
    // every level. At scaled distance 1.6 the fade is (1.667 - 1.6) / 0.1515 = 0.44, and at 3.3 it
    // is (3.333 - 3.3) / 0.1515 = 0.22.
    const double band = 1.0 / (0.6 - 0.05) - 1.0 / 0.6;  // 0.1515: the fade band of t = 0.05
    // Mask bits are 1, 2 and 4 for levels 0, 1 and 2, so 3 and 6 mean two neighbouring levels
    // during a fade. Dividing by s60 places a perspective camera at an exact scaled distance. An
    // orthographic camera scales to twice its size: 0.8 gives 1.6 and 6 gives 12, past the limit
    // of 10. The cases at 8.6 and 8.7 give 9.93 and 10.05, on either side of that limit.
    const SelectionCase cases[] = {
        {"finest at 1", 1, 0, 1, 0, false, 1.0f, 1, 1},
        {"worked example: distance 2 gives level 1", 1, 0, 1, 0, false, 2.0f, 2, 1},
        {"coarsest at 5", 1, 0, 1, 0, false, 5.0f, 4, 1},
        {"just inside 10 / 1.1547", 1, 0, 1, 0, false, 8.6f, 4, 1},
        {"beyond 8.66 culled", 1, 0, 1, 0, false, 8.7f, 0, 0},
        {"maximum level 1 skips the finest", 1, 0, 1, 1, false, 1.0f, 2, 1},
        {"maximum level 2", 1, 0, 1, 2, false, 1.0f, 4, 1},
        {"maximum level beyond the levels", 1, 0, 1, 3, false, 1.0f, 0, 0},
        {"maximum level 8 selects nothing", 1, 0, 1, 8, false, 1.0f, 0, 0},
        {"bias 2 halves the distance", 1, 0, 2, 0, false, 2.0f, 1, 1},
        {"bias 0.5 doubles it", 1, 0, 0.5f, 0, false, 2.0f, 4, 1},
        {"world size 2 doubles the switch distances", 2, 0, 1, 0, false, 2.0f, 1, 1},
        {"in the first band", 1, 0.05f, 1, 0, false, (float)(1.6 / s60), 3, (1.0 / 0.6 - 1.6) / band},
        {"below the first band", 1, 0.05f, 1, 0, false, (float)(1.4 / s60), 1, 1},
        {"in the second band", 1, 0.05f, 1, 0, false, (float)(3.3 / s60), 6, (1.0 / 0.3 - 3.3) / band},
        {"no transition height, no band", 1, 0, 1, 0, false, (float)(1.6 / s60), 1, 1},
        {"transition at the first height: no band", 1, 0.6f, 1, 0, false, (float)(1.6 / s60), 1, 1},
        {"transition above the first height: no band", 1, 0.7f, 1, 0, false, (float)(1.6 / s60), 1, 1},
        {"orthographic size 0.5: scale 1", 1, 0.05f, 1, 0, true, 0.5f, 1, 1},
        {"orthographic in the band", 1, 0.05f, 1, 0, true, 0.8f, 3, (1.0 / 0.6 - 1.6) / band},
        {"orthographic level 2", 1, 0, 1, 0, true, 4.0f, 4, 1},
        {"orthographic beyond every level", 1, 0, 1, 0, true, 6.0f, 0, 0},
        {"orthographic with maximum level 1", 1, 0, 1, 1, true, 0.5f, 2, 1},
        {"orthographic transition at the first height", 1, 0.6f, 1, 0, true, 0.8f, 1, 1},
    };
    for (const SelectionCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Corva::GameObject& gameObject = Object(c.what);
        LODGroup& group = Group(gameObject, {0.6f, 0.3f, 0.1f}, c.size);
        // Set before loading, since the fade band is worked out when the record is made.
        group.SetScreenRelativeTransitionHeight(c.transitionHeight);
        group.OnAfterLoad(0);
        // The group already has its record here, so the case also shows that bias and maximum
        // level act at selection and need no reload.
        manager->SetLODBias(c.bias);
        manager->SetMaximumLODLevel(c.maximumLevel);
        LODParameters camera;
        camera.fieldOfView = 60.0f;
        camera.isOrthographic = c.orthographic;
        // The orthographic camera gets no position, because its scale comes from the size alone.
        if (c.orthographic)
            camera.orthoSize = c.distanceOrOrthoSize;
        else
            camera.worldPosition = Vector3f(0, 0, -c.distanceOrOrthoSize);
        // No case expects 0xEE or -1, so an output that was never written fails the checks.
        UInt8 mask = 0xEE;
        float fade = -1.0f;
        SelectWith(group, camera, mask, fade);
        EXPECT_EQ((int)mask, (int)c.mask);
        EXPECT_NEAR(fade, c.fade, 1e-4);
        // Gives the record back, so each case starts with just the reserved one.
        group.Deactivate(kNormalDeactivate);
    }
}

TEST_F(LODWorld, RendererInLevelsZeroAndTwoGetsMaskFive)
{
    TestSceneRenderer& both = SceneRenderer("both");
    TestSceneRenderer& middle = SceneRenderer("middle");
    LODGroup& group = Group(Object("group"), {0.6f, 0.3f, 0.1f});
    // Levels 0 and 2 give bits 1 and 4, together 5; level 1 alone gives 2. The renderer listed
    // twice must be claimed once and must not count as claimed by two groups.
    List(group, 0, both);
    List(group, 1, middle);
    List(group, 2, both);
    group.OnAfterLoad(0);
    EXPECT_EQ(both.GetLODGroup(), &group);
    EXPECT_EQ(NodeOf(both).lodMask, 5u);
    EXPECT_EQ(NodeOf(both).lodGroupIndex, 1);
    EXPECT_EQ(NodeOf(middle).lodMask, 2u);
    // Neither start value is an expected result, so GetLODInfo has to write both.
    int index = -5;
    UInt32 mask = 0;
    group.GetLODInfo(both, index, mask);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(mask, 5u);
    // The renderer's own refresh of its node asks the group the same.
    both.SetInRendererList(true);
    // The update refreshes the node from the renderer's side. If that path did not ask the group,
    // it would wipe the mask that registration wrote.
    UpdateRendererList();
    EXPECT_EQ(NodeOf(both).lodMask, 5u);
    EXPECT_EQ(NodeOf(both).lodGroupIndex, 1);
    // Unregistering releases the renderers and clears their nodes.
    group.Deactivate(kNormalDeactivate);
    EXPECT_EQ(both.GetLODGroup(), nullptr);
    EXPECT_EQ(NodeOf(both).lodMask, 0u);
    // The two idle values differ: a node without a group points at record 0, which is a valid
    // index and selects nothing, while the group itself reports -1 for not registered.
    EXPECT_EQ(NodeOf(both).lodGroupIndex, 0);
    EXPECT_EQ(group.GetLODGroupIndex(), -1);
}

TEST_F(LODWorld, DisabledGroupKeepsItsRenderersOnIndexZeroWhichSelectsNothing)
{
    TestSceneRenderer& renderer = SceneRenderer("renderer");
    LODGroup& group = Group(Object("group"), {0.6f, 0.3f, 0.1f});
    List(group, 1, renderer);
    // Cleared before loading, so the group claims its renderers but gets no record of its own.
    group.SetEnabledFlag(false);
    group.OnAfterLoad(0);
    EXPECT_EQ(group.GetLODGroupIndex(), 0);
    EXPECT_EQ(manager->GetRecordCount(), 1);
    EXPECT_EQ(renderer.GetLODGroup(), &group);
    EXPECT_EQ(NodeOf(renderer).lodGroupIndex, 0);
    // The mask is still built from the lists. What hides the renderer is the level byte of record
    // 0: 2 & 0 is 0.
    EXPECT_EQ(NodeOf(renderer).lodMask, 2u);
    UInt8 mask = 0xEE;
    float fade = -1.0f;
    // At this distance an enabled group with these heights would select level 1, so the 0 comes
    // from the disabled state and not from the distance.
    Select(group, 2.0f, mask, fade);
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(fade, 0.0f);
    group.Deactivate(kNormalDeactivate);
    EXPECT_EQ(group.GetLODGroupIndex(), -1);
    EXPECT_EQ(renderer.GetLODGroup(), nullptr);
}

TEST_F(LODWorld, RemovingARecordMovesTheLastGroupIntoItsPlace)
{
    TestSceneRenderer& r1 = SceneRenderer("r1");
    TestSceneRenderer& r2 = SceneRenderer("r2");
    TestSceneRenderer& r3 = SceneRenderer("r3");
    // Positions and heights all differ, with switch distances 2, 4 and 8, so a moved record can be
    // told from the one it replaces.
    LODGroup* groups[3] = {&Group(Object("a", Vector3f(1, 0, 0)), {0.5f}),
                           &Group(Object("b", Vector3f(2, 0, 0)), {0.25f}),
                           &Group(Object("c", Vector3f(3, 0, 0)), {0.125f})};
    TestSceneRenderer* renderers[3] = {&r1, &r2, &r3};
    for (int i = 0; i < 3; ++i)
    {
        List(*groups[i], 0, *renderers[i]);
        groups[i]->OnAfterLoad(0);
    }
    ASSERT_EQ(manager->GetRecordCount(), 4);
    // Whichever group holds which record, each record and node agrees with its group.
    LODGroup* byIndex[4] = {};
    // The groups are looked up by the index they were given, so the test does not depend on the
    // order in which records are handed out. Entry 0 stays null, as no group may hold the reserved
    // record.
    for (int i = 0; i < 3; ++i)
    {
        const int index = groups[i]->GetLODGroupIndex();
        ASSERT_GE(index, 1);
        byIndex[index] = groups[i];
        EXPECT_EQ(NodeOf(*renderers[i]).lodGroupIndex, index);
        EXPECT_EQ(manager->GetRecord(index).owner, groups[i]);
    }
    LODGroup& middle = *byIndex[2];
    LODGroup& last = *byIndex[3];
    LODGroup& first = *byIndex[1];
    // Copied now, because record 3 is gone once the middle group is removed.
    const float lastX = manager->GetRecord(3).worldReferencePoint.x;
    const float lastDistance = manager->GetRecord(3).switchDistances[0];
    // Records stay packed: removing 2 of 1, 2, 3 moves record 3 into slot 2. The moved group, its
    // record's owner and its renderers' nodes must all change from 3 to 2, or the nodes would read
    // a slot that no longer exists.
    middle.Deactivate(kNormalDeactivate);
    EXPECT_EQ(middle.GetLODGroupIndex(), -1);
    EXPECT_EQ(last.GetLODGroupIndex(), 2);
    ASSERT_EQ(manager->GetRecordCount(), 3);
    EXPECT_EQ(manager->GetRecord(2).owner, &last);
    EXPECT_EQ(manager->GetRecord(2).worldReferencePoint.x, lastX);
    EXPECT_EQ(manager->GetRecord(2).switchDistances[0], lastDistance);
    // The moved group's renderer must follow to index 2, and the removed group's renderer falls
    // back to the reserved index 0.
    for (int i = 0; i < 3; ++i)
    {
        if (groups[i] == &last)
        {
            EXPECT_EQ(NodeOf(*renderers[i]).lodGroupIndex, 2);
        }
        if (groups[i] == &middle)
        {
            EXPECT_EQ(NodeOf(*renderers[i]).lodGroupIndex, 0);
        }
    }
    // The last record goes without moving another group.
    last.Deactivate(kNormalDeactivate);
    EXPECT_EQ(manager->GetRecordCount(), 2);
    EXPECT_EQ(first.GetLODGroupIndex(), 1);
    EXPECT_EQ(manager->GetRecord(1).owner, &first);
}

TEST_F(LODWorld, AMoveOnlyMovesTheReferencePointAndAScaleRecomputesTheDistances)
{
    Corva::GameObject& gameObject = Object("group");
    LODGroup& group = Group(gameObject, {0.5f, 0.25f});
    group.SetLocalReferencePoint(Vector3f(0, 1, 0));
    group.OnAfterLoad(0);
    Transform& transform = GameObjectTesting::TransformOf(gameObject);
    // 1 / 0.25 = 4, the value that must survive the move below.
    EXPECT_NEAR(manager->GetRecord(1).switchDistances[1], 4.0, 1e-6);
    // A size change alone is not seen until the distances are recomputed.
    group.SetSize(3.0f);
    // Moving the transform must reach the group without a reload. The reference point becomes (5,
    // 1, 0), while the distance stays 4; had the new size been picked up it would be 12.
    transform.SetLocalPosition(Vector3f(5, 0, 0));
    EXPECT_EQ(manager->GetRecord(1).worldReferencePoint.x, 5.0f);
    EXPECT_EQ(manager->GetRecord(1).worldReferencePoint.y, 1.0f);
    EXPECT_NEAR(manager->GetRecord(1).switchDistances[1], 4.0, 1e-6);
    // Scale (1, -2, 0.5): world size = 3 * 2, the reference point scaled with it.
    transform.SetLocalScale(Vector3f(1, -2, 0.5f));
    // The world size takes the largest scale component by magnitude, so -2 counts as 2. The
    // reference point keeps the sign: its y is 1 * -2 = -2.
    EXPECT_NEAR(manager->GetRecord(1).switchDistances[0], 6.0 / 0.5, 1e-5);
    EXPECT_NEAR(manager->GetRecord(1).switchDistances[1], 6.0 / 0.25, 1e-5);
    EXPECT_NEAR(manager->GetRecord(1).maxDistanceSqr, 24.0 * 24.0, 1e-2);
    EXPECT_EQ(manager->GetRecord(1).worldReferencePoint.y, -2.0f);
}

TEST_F(LODWorld, RendererClaimedByTwoGroupsStaysWithTheFirstWithAWarning)
{
    TestSceneRenderer& shared = SceneRenderer("Shared");
    LODGroup& first = Group(Object("First"), {0.5f, 0.2f});
    LODGroup& second = Group(Object("Second"), {0.5f, 0.2f});
    List(first, 1, shared);
    List(second, 0, shared);
    // Loading order decides who owns the renderer, so this group must load first.
    first.OnAfterLoad(0);
    // The capture starts after the first group has loaded, so the single line expected can come
    // only from the second. The message names the newcomer before the owner.
    CoreTesting::LogCapture log;
    second.OnAfterLoad(0);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Renderer 'Shared' is registered with more than one LODGroup ('Second' and 'First')."),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(shared.GetLODGroup(), &first);
    EXPECT_EQ(NodeOf(shared).lodGroupIndex, first.GetLODGroupIndex());
    // Bit 2 comes from level 1 of the first group. Had the second group taken over, its level 0
    // would have given 1.
    EXPECT_EQ(NodeOf(shared).lodMask, 2u);
    EXPECT_TRUE(second.GetRegisteredRenderers().empty());
}

TEST_F(LODWorld, LevelsBeyondTheEighthAreCutBeforeAnyBitIsFormed)
{
    TestSceneRenderer& ninth = SceneRenderer("ninth");
    TestSceneRenderer& eighth = SceneRenderer("eighth");
    std::vector<float> heights;
    // Ten falling heights from 0.9 to 0.18, all above zero, so each level has a finite switch
    // distance.
    for (int i = 0; i < 10; ++i)
        heights.push_back(0.9f - 0.08f * (float)i);
    LODGroup& group = Group(Object("group"), heights);
    // Indices count from 0: index 7 is the eighth level and the last that fits in a byte, index 8
    // is the first to be cut.
    List(group, 7, eighth);
    List(group, 8, ninth);
    group.OnAfterLoad(0);
    EXPECT_EQ(group.GetLODs().size(), 8u);
    EXPECT_EQ(manager->GetRecord(group.GetLODGroupIndex()).levelCount, 8);
    EXPECT_EQ(NodeOf(eighth).lodMask, 0x80u);
    // The cut comes before the renderers are claimed, so one listed only in a removed level
    // belongs to no group.
    EXPECT_EQ(ninth.GetLODGroup(), nullptr);
    EXPECT_EQ(NodeOf(ninth).lodMask, 0u);
    // The coarsest level's band has no coarser bit inside a byte.
    group.Deactivate(kNormalDeactivate);
    // The record is made at load, so the group is deactivated first and loaded again with the new
    // height.
    group.SetScreenRelativeTransitionHeight(0.05f);
    group.OnAfterLoad(0);
    // The last level kept has height 0.34 and switch distance 2.941. The band is 1 / 0.85 - 1 /
    // 0.9 = 0.065 wide, so a point 0.01 short of the switch lies inside it. The next coarser bit
    // would be 0x100, which a byte cannot hold, so 0x80 stands alone.
    const double distance7 = 1.0 / (0.9 - 0.08 * 7);
    UInt8 mask = 0;
    float fade = 0.0f;
    Select(group, (float)((distance7 - 0.01) / Scale(60.0, 1.0)), mask, fade);
    EXPECT_EQ(mask, 0x80);
}

TEST_F(LODWorld, BiasThatIsNotAPositiveNumberIsReplacedByOneWithAWarning)
{
    LODGroup& group = Group(Object("group"), {0.6f, 0.3f, 0.1f});
    group.OnAfterLoad(0);
    // NaN needs a case of its own because every ordered comparison with it is false: a test for
    // bias <= 0 would let it through. Infinity is positive but would scale every distance to 0.
    for (float bad : {0.0f, -2.0f, NAN, INFINITY})
    {
        // A new capture in each round, so each bad value must cause exactly one warning.
        CoreTesting::LogCapture log;
        manager->SetLODBias(bad);
        EXPECT_EQ(manager->GetLODBias(), 1.0f);
        ASSERT_EQ(log.Lines().size(), 1u) << bad;
        EXPECT_NE(log.Lines()[0].find("LOD bias"), std::string::npos);
        UInt8 mask = 0;
        float fade = 0.0f;
        // Selection must work with the replacement: distance 2 at bias 1 gives level 1, mask 2.
        Select(group, 2.0f, mask, fade);
        EXPECT_EQ(mask, 2) << bad;
    }
    // The quality settings reach the manager through their hooks while it exists.
    ASSERT_NE(GetSettingsHooks().setLODBias, nullptr);
    // The value has to arrive in the same manager that cameras query, so it is read back from
    // there and not from the settings.
    GetSettingsHooks().setLODBias(2.0f);
    EXPECT_EQ(manager->GetLODBias(), 2.0f);
    GetSettingsHooks().setMaximumLODLevel(1);
    EXPECT_EQ(manager->GetMaximumLODLevel(), 1);
}

// As a component is destroyed on its own: deactivated, taken off its game object, then freed.
void DestroyComponent(Corva::Component& component)
{
    Corva::GameObject& gameObject = *component.GetGameObject();
    // Deactivation comes while the component is still attached, so its handlers can still reach
    // the game object.
    component.Deactivate(kWillDestroySingleComponentDeactivate);
    // The component is found by address, since a game object may hold several of one class. The
    // loop stops right after the removal because later indices have shifted.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (&gameObject.GetComponentAtIndex(i) == &component)
        {
            gameObject.RemoveComponentAtIndex(i);
            break;
        }
    }
    DestroySingleObject(&component);
}

// The group is freed without its deactivation (as when its game object's data is unloaded).
void FreeDetached(Corva::Component& component)
{
    Corva::GameObject& gameObject = *component.GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (&gameObject.GetComponentAtIndex(i) == &component)
        {
            gameObject.RemoveComponentAtIndex(i);
            break;
        }
    }
    // With no deactivation before it, releasing the renderers and the record rests on the
    // destruction alone.
    DestroySingleObject(&component);
}

TEST_F(LODWorld, DestroyingAGroupReleasesItsRenderers)
{
    TestSceneRenderer& renderer = SceneRenderer("renderer");
    Corva::GameObject& holder = Object("holder");
    LODGroup& group = Group(holder, {0.5f});
    List(group, 0, renderer);
    group.OnAfterLoad(0);
    ASSERT_EQ(renderer.GetLODGroup(), &group);
    // The group reference is dangling from here on, so only the renderer and its node are checked.
    FreeDetached(group);
    EXPECT_EQ(renderer.GetLODGroup(), nullptr);
    EXPECT_EQ(NodeOf(renderer).lodMask, 0u);
    // A renderer destroyed while claimed leaves the group's list.
    LODGroup& again = Group(holder, {0.5f});
    List(again, 0, renderer);
    again.OnAfterLoad(0);
    ASSERT_EQ(again.GetRegisteredRenderers().size(), 1u);
    // The renderer is gone after this call. The group's list must have dropped it, or the group's
    // own destruction below would reach a freed object.
    DestroyComponent(renderer);
    EXPECT_TRUE(again.GetRegisteredRenderers().empty());
    DestroyComponent(again);
    // Both ways of destroying a group must have returned its record.
    EXPECT_EQ(manager->GetRecordCount(), 1);
}
} // namespace

namespace
{
using Bytes = SerializeTesting::FixtureBytes;

using SerializeTesting::ReadObjectFromBytes;
using SerializeTesting::WriteObjectToBytes;

// Searches direct children only and returns null if none has the name, so callers assert before
// they use the result.
const TypeTree* Child(const TypeTree& node, const char* name)
{
    for (const auto& child : node.m_Children)
    {
        if (child->m_Name == name)
            return child.get();
    }
    return nullptr;
}

// The element node of a vector node ("vector" > "Array" > "data").
const TypeTree* Element(const TypeTree& vectorNode)
{
    // Yields null for a node without children. The element is found by name, so its position among
    // the array's children does not matter.
    const TypeTree* array = vectorNode.m_Children.empty() ? nullptr : vectorNode.m_Children[0].get();
    return array ? Child(*array, "data") : nullptr;
}
} // namespace

TEST_F(LODWorld, BytesAndTypeTreeMatchTheFileLayout)
{
    TestSceneRenderer& renderer = SceneRenderer("listed");
    Corva::GameObject& gameObject = Object("group");
    LODGroup& group = Group(gameObject, {});
    // Component (game object reference), reference point, size, transition height, two levels
    // (the first with one renderer), the enabled flag with no alignment after it.
    Bytes fixture;
    // An object reference takes two words in these bytes, the instance ID and a zero, both here
    // and in the renderer list below.
    fixture.u32((UInt32)gameObject.GetInstanceID()).u32(0);
    fixture.f32(1.0f).f32(-2.0f).f32(0.5f);
    fixture.f32(2.5f);
    fixture.f32(0.125f);
    // The count comes before the levels, and each level is its height, its own renderer count and
    // then the references.
    fixture.u32(2);
    fixture.f32(0.5f).u32(1).u32((UInt32)renderer.GetInstanceID()).u32(0);
    fixture.f32(0.25f).u32(0);
    fixture.u8(0);
    ASSERT_TRUE(ReadObjectFromBytes(group, fixture.out));
    EXPECT_EQ(group.GetLocalReferencePoint().y, -2.0f);
    EXPECT_EQ(group.GetSize(), 2.5f);
    EXPECT_EQ(group.GetScreenRelativeTransitionHeight(), 0.125f);
    ASSERT_EQ(group.GetLODs().size(), 2u);
    EXPECT_EQ(group.GetLODs()[0].screenRelativeHeight, 0.5f);
    ASSERT_EQ(group.GetLODs()[0].renderers.size(), 1u);
    EXPECT_EQ(group.GetLODs()[0].renderers[0].renderer.GetInstanceID(), renderer.GetInstanceID());
    EXPECT_FALSE(group.GetEnabled());
    // The fixture is 57 bytes long, ending in the one-byte flag. Padding after the flag would make
    // the written result longer and fail here.
    EXPECT_EQ(WriteObjectToBytes(group), fixture.out);

    TypeTree tree;
    BuildTypeTreeForObject(group, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "LODGroup");
    const char* names[] = {"m_GameObject", "m_LocalReferencePoint", "m_Size", "m_ScreenRelativeTransitionHeight",
                           "m_LODs", "m_Enabled"};
    const char* types[] = {"PPtr<GameObject>", "Vector3f", "float", "float", "vector", "bool"};
    // Checked as an assertion, because the loop below indexes the children by this count.
    ASSERT_EQ(tree.m_Children.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
    {
        EXPECT_EQ(tree.m_Children[i]->m_Name, names[i]);
        EXPECT_EQ(tree.m_Children[i]->m_Type, types[i]);
    }
    const TypeTree& point = *tree.m_Children[1];
    // This flag and the one on m_Enabled are those handed over in LODGroup::Transfer; the tree has
    // to carry them.
    EXPECT_NE(point.m_MetaFlag & 0x200000u, 0u);
    ASSERT_EQ(point.m_Children.size(), 3u);
    EXPECT_EQ(point.m_Children[2]->m_Name, "z");
    EXPECT_EQ(point.m_Children[2]->m_Type, "float");
    EXPECT_NE(tree.m_Children[5]->m_MetaFlag & 1u, 0u);
    const TypeTree* level = Element(*tree.m_Children[4]);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_Type, "LOD");
    ASSERT_EQ(level->m_Children.size(), 2u);
    EXPECT_EQ(level->m_Children[0]->m_Name, "screenRelativeHeight");
    EXPECT_EQ(level->m_Children[0]->m_Type, "float");
    EXPECT_EQ(level->m_Children[1]->m_Name, "renderers");
    EXPECT_EQ(level->m_Children[1]->m_Type, "vector");
    const TypeTree* entry = Element(*level->m_Children[1]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_Type, "LODRenderer");
    ASSERT_EQ(entry->m_Children.size(), 1u);
    EXPECT_EQ(entry->m_Children[0]->m_Name, "renderer");
    EXPECT_EQ(entry->m_Children[0]->m_Type, "PPtr<Renderer>");
}

TEST_F(LODWorld, ReadLevelCountsAreCheckedAndCutToEight)
{
    Corva::GameObject& gameObject = Object("group");
    LODGroup& group = Group(gameObject, {});
    // Ten levels, none with renderers: eight stay.
    Bytes ten;
    // In order: object reference, a zero reference point, size 1, transition height 0 and a count
    // of ten levels.
    ten.u32((UInt32)gameObject.GetInstanceID()).u32(0).f32(0).f32(0).f32(0).f32(1).f32(0).u32(10);
    for (int i = 0; i < 10; ++i)
        ten.f32(0.9f - 0.05f * (float)i).u32(0);
    ten.u8(1);
    // All ten levels are taken from the stream before the cut, otherwise the enabled flag would be
    // read from the middle of the level data.
    ASSERT_TRUE(ReadObjectFromBytes(group, ten.out));
    EXPECT_EQ(group.GetLODs().size(), 8u);
    // A count the stream cannot hold is refused before anything is made of it.
    Bytes huge;
    // The count claims over two billion levels while the data for one follows, so the reader must
    // not allocate by the count.
    huge.u32((UInt32)gameObject.GetInstanceID()).u32(0).f32(0).f32(0).f32(0).f32(1).f32(0).u32(0x7FFFFFFF);
    huge.f32(0.5f).u32(0).u8(1);
    EXPECT_FALSE(ReadObjectFromBytes(group, huge.out));
    // The eight levels of the previous read must not survive the refused one.
    EXPECT_LE(group.GetLODs().size(), 1u);
    Bytes hugeRenderers;
    hugeRenderers.u32((UInt32)gameObject.GetInstanceID()).u32(0).f32(0).f32(0).f32(0).f32(1).f32(0).u32(1);
    // The same check one level down, on the renderer count. At eight bytes per reference
    // 0x40000000 entries need 2^33 bytes, a product that wraps to 0 in 32 bits.
    hugeRenderers.f32(0.5f).u32(0x40000000).u32(0).u8(1);
    EXPECT_FALSE(ReadObjectFromBytes(group, hugeRenderers.out));
    // After refused reads the group must still load without trouble.
    group.OnAfterLoad(0);
    EXPECT_LE(group.GetLODs().size(), 1u);
}
