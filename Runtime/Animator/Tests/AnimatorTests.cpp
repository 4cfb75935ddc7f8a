// The Animator component and the animator manager on game objects built in the test: list
// membership by enabled, active, controller and update mode, swap removal, the passes' gates
// through an update installed by the test, binding on a controller made in code, the failed
// attempt that is not repeated, transform changes, culling and the serialized form.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModuleRegistration.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/HumanNameTables.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

namespace
{
// One recorded call of the update function. The animators are copied into a vector of their own,
// so a record stays readable after the manager's lists have changed.
struct UpdateCall
{
    std::vector<Animator*> animators;
    float delta;
    // The two pass flags: the first pass hands over 1 and 0, the second pass 0 and 1.
    int first, second;
    float unscaled;
};
// A global because the update is installed as a plain function pointer and has no fixture to write
// to. Tests clear it before each stretch they measure.
std::vector<UpdateCall> g_Calls;
// Stands in for the real update and evaluates nothing, so the tests see which animators a pass
// picked and with what times, not any animated result.
void RecordUpdate(Animator** animators, int count, float delta, int first, int second, float unscaled)
{
    g_Calls.push_back({std::vector<Animator*>(animators, animators + count), delta, first, second, unscaled});
}

int g_Released = 0;
// Ignores the user data and the object, so the count covers every Animator the callback is
// attached to. Events of another kind are not counted.
void CountReleased(void*, Object*, int kind)
{
    if (kind == Animator::kBindingsReleasedEvent)
        ++g_Released;
}

// Runs once per process, whatever the number of tests. The classes are registered before the
// engine set-up, and SetUp then expects the animator manager to exist.
void EnsureInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAnimationClipClass();
    RegisterAnimatorControllerClass();
    RegisterAnimatorClass();
    RegisterAvatarClass();
    MeshRendererTesting::EnsureEngineInitialized();
}

// The binding stores the CRC-32 of the path, so the string has to match the hierarchy exactly:
// names from below the Animator's object downwards, joined by slashes, without the name of the
// root itself.
GenericBinding PositionBinding(const char* path)
{
    GenericBinding b;
    b.path = tarvolo::CRC32String(path);
    b.attribute = 1;
    b.classID = 4;
    return b;
}

// A clip with a dense position curve on Arm and a constant one on Arm/Hand of these values.
AnimationClip* MakeArmClip(float handX, float handY, float handZ)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName("Reach");
    clip->SetAnimationType(AnimationClip::kGeneric);
    // Everything below is allocated from the clip's own allocator, so the tests destroy the clip
    // and free none of these parts one by one.
    tarvolo::memory::ChainedAllocator& allocator = clip->GetMuscleClipAllocator();
    auto* muscle = allocator.Construct<tarvolo::ClipMuscleConstant>();
    auto* data = allocator.Construct<tarvolo::Clip>();
    // Three dense curves are one position, x, y and z. With the three constants below, the clip
    // has six curves: 0 to 2 dense, 3 to 5 constant.
    data->m_DenseClip.m_CurveCount = 3;
    float* values = allocator.ConstructArray<float>(3);
    values[0] = handX, values[1] = handY, values[2] = handZ;
    data->m_ConstantClip.m_DataCount = 3;
    data->m_ConstantClip.m_Data.Set(values);
    muscle->m_Clip.Set(data);
    // With 0 left in the array, a muscle index would point at curve 0, which is the x of the Arm.
    // -1 points at none.
    for (int i = 0; i < tarvolo::kClipMuscleIndexCount; ++i)
        muscle->m_IndexArray[i] = -1;
    clip->SetMuscleClip(muscle, 1024);
    // The order of the bindings follows the order of the curves, dense before constant: Arm takes
    // curves 0 to 2 and Arm/Hand curves 3 to 5. Swapping these two lines would make the Hand the
    // animated one.
    clip->GetBindingConstant().genericBindings.push_back(PositionBinding("Arm"));
    clip->GetBindingConstant().genericBindings.push_back(PositionBinding("Arm/Hand"));
    return clip;
}

// First in the file, so that nothing else has registered the classes yet.
TEST(AnimatorModule, TheAnimationModuleRegistersTheAnimatorClasses)
{
    // Depends on running before any AnimatorTest, since that fixture's SetUp registers classes for
    // the whole process. The assertion stops the test here if that has already happened.
    for (int classID : {93, 91, 95, 221})
        ASSERT_FALSE(Object::HasClassCallbacks(classID)) << classID;
    RegisterAnimationClasses();
    for (int classID : {93, 91, 95, 221})
        EXPECT_TRUE(Object::HasClassCallbacks(classID)) << classID;
}

// Gives each test a time manager, a recording update and one valid controller shared by its
// animators. The fixture owns all of them, together with the root objects made through
// NewAnimator.
class AnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureInitialized();
        ASSERT_NE(GetAnimatorManager(), nullptr) << "the class initialisation made the manager";
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        // The passes take their deltas from the manager in this slot, so it is filled before any
        // Animator exists.
        SetGlobalManager(kTimeManagerSlot, time);
        // Starting from 0 makes a later SetTime the frame delta as well: SetTime(0.25) gives a
        // delta of 0.25.
        time->SetTime(0.0);
        AnimatorManager::SetUpdateFunction(&RecordUpdate);
        // The globals outlive a test, so what the previous one left is dropped here.
        g_Calls.clear();
        g_Released = 0;
        controller = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        // The constant is built in the controller's own allocator and so shares the controller's
        // lifetime.
        controller->SetControllerConstant(&tarvolo::testdata::BuildController(controller->GetConstantAllocator()), 0);
    }
    void TearDown() override
    {
        // The game objects go first, while the controller their animators refer to is still there.
        // The update function and the time manager are taken away after that.
        for (Corva::GameObject* g : objects)
            GameObjectTesting::DestroyHierarchy(*g);
        // A test that destroys the controller itself sets the pointer to null, which keeps it from
        // being destroyed twice.
        if (controller)
            DestroySingleObject(controller);
        AnimatorManager::SetUpdateFunction(nullptr);
        // The slot is emptied before the manager is destroyed, so that the global does not point
        // at a freed object.
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DestroySingleObject(time);
    }
    // Builds an Animator in the order a load would: defaults, settings, attachment to the object,
    // then OnAfterLoad, which puts it in a list if it qualifies.
    Animator& NewAnimator(const char* name, bool withController = true, int updateMode = 0, bool active = true)
    {
        Corva::GameObject& g = GameObjectTesting::MakeGameObject(name, active);
        // TearDown destroys what is in this vector. A test that destroys such an object earlier
        // has to take it out first.
        objects.push_back(&g);
        auto* animator = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
        // Has to come before SetUpdateMode, because the reset puts the update mode back to 0.
        animator->ResetToDefaults();
        animator->SetUpdateMode(updateMode);
        if (withController)
            animator->SetController(controller);
        // The object's active state decides list membership, so the component must be attached
        // before OnAfterLoad looks at it.
        g.AddComponentInternal(*animator);
        animator->OnAfterLoad(0);
        return *animator;
    }
    const dynamic_array<Animator*>& Normal() { return GetAnimatorManager()->GetNormalList(); }
    const dynamic_array<Animator*>& Physics() { return GetAnimatorManager()->GetPhysicsList(); }

    TimeManager* time = nullptr;
    AnimatorController* controller = nullptr;
    // Holds roots only. Objects a test parents below them are destroyed with their root or by the
    // test itself.
    std::vector<Corva::GameObject*> objects;
};

TEST_F(AnimatorTest, DefaultsAndThePlayerLoopHooks)
{
    Animator& a = NewAnimator("A");
    // Moves a value away from its default first; otherwise the check after the reset would pass
    // even if the reset did nothing.
    a.SetCullingMode(1);
    a.ResetToDefaults();
    EXPECT_EQ(a.GetCullingMode(), 0);
    EXPECT_TRUE(a.GetApplyRootMotion());
    EXPECT_EQ(a.GetUpdateMode(), 0);
    EXPECT_TRUE(a.GetHasTransformHierarchy());
    EXPECT_TRUE(a.GetAllowConstantClipSamplingOptimization());
    EXPECT_EQ(a.GetSamplingAllocator().GetBlockSize(), 262144u);
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EXPECT_NE(hooks.animatorFirstPass, nullptr);
    EXPECT_NE(hooks.animatorSecondPass, nullptr);
    EXPECT_NE(hooks.animatorFixedFirstPass, nullptr);
    EXPECT_NE(hooks.animatorFixedSecondPass, nullptr);
}

TEST_F(AnimatorTest, ListMembershipAndSwapRemoval)
{
    Animator& disabledOne = NewAnimator("Disabled", true, 0);
    // This one was enabled when it loaded, so disabling it has to take it out of the list again.
    // The inactive one and the one without a controller fail the conditions at load.
    disabledOne.SetEnabled(false);
    Animator& inactive = NewAnimator("Inactive", true, 0, false);
    Animator& bare = NewAnimator("NoController", false);
    for (Animator* a : {&disabledOne, &inactive, &bare})
    {
        EXPECT_EQ(a->GetNormalListIndex(), -1) << a->GetName();
        EXPECT_EQ(a->GetPhysicsListIndex(), -1) << a->GetName();
        // AddAnimator checks the conditions itself and reports the refusal, so calling it directly
        // cannot get round them.
        EXPECT_FALSE(GetAnimatorManager()->AddAnimator(*a));
    }
    EXPECT_TRUE(Normal().empty());
    EXPECT_TRUE(Physics().empty());

    Animator& first = NewAnimator("First");
    Animator& second = NewAnimator("Second");
    Animator& third = NewAnimator("Third");
    ASSERT_EQ(Normal().size(), 3u);
    EXPECT_EQ(third.GetNormalListIndex(), 2);
    // The last entry fills the hole: First, Second, Third becomes Third, Second. The moved
    // Animator's stored index must change from 2 to 0 as well, or its own removal would later hit
    // the wrong slot.
    GetAnimatorManager()->RemoveAnimator(first);
    ASSERT_EQ(Normal().size(), 2u);
    EXPECT_EQ(Normal()[0], &third);
    EXPECT_EQ(third.GetNormalListIndex(), 0);
    EXPECT_EQ(first.GetNormalListIndex(), -1);
    GetAnimatorManager()->RemoveAnimator(first);
    EXPECT_EQ(Normal().size(), 2u) << "removing one in no list changes nothing";
    // Second is now the last entry, at index 1, so this removal has nothing to move. Third then
    // goes as the single entry left.
    GetAnimatorManager()->RemoveAnimator(second);
    GetAnimatorManager()->RemoveAnimator(third);
    EXPECT_TRUE(Normal().empty());
    EXPECT_EQ(third.GetNormalListIndex(), -1);
}

TEST_F(AnimatorTest, UpdateModeChangedAndReloadedMovesLists)
{
    Animator& a = NewAnimator("A");
    ASSERT_EQ(a.GetNormalListIndex(), 0);
    a.SetUpdateMode(Animator::kAnimatePhysics);
    // The list is corrected on the reload: the Animator leaves the list that no longer fits its
    // mode and joins the other, and the index for the list it left goes back to -1.
    a.OnAfterLoad(0);
    EXPECT_EQ(a.GetNormalListIndex(), -1);
    EXPECT_EQ(a.GetPhysicsListIndex(), 0);
    EXPECT_TRUE(Normal().empty());
    ASSERT_EQ(Physics().size(), 1u);

    // A mode the Part does not name is in no right list: taken out, then listed as normal.
    a.SetUpdateMode(7);
    a.OnAfterLoad(0);
    EXPECT_EQ(a.GetPhysicsListIndex(), -1);
    EXPECT_TRUE(Physics().empty());
    EXPECT_EQ(a.GetNormalListIndex(), 0);
    // A second unnamed mode, while the Animator is already in the normal list: the size stays 1,
    // so the reload does not list it twice.
    a.SetUpdateMode(-3);
    a.OnAfterLoad(0);
    EXPECT_EQ(Normal().size(), 1u);
}

TEST_F(AnimatorTest, PassesAndTheirGates)
{
    // One Animator in each list, so a pass that walks the wrong list shows up in the recorded
    // pointers.
    Animator& normal = NewAnimator("Normal");
    Animator& physics = NewAnimator("Physics", true, Animator::kAnimatePhysics);
    AnimatorManager& manager = *GetAnimatorManager();

    // The time was 0 in SetUp, so the frame delta is 0.25.
    time->SetTime(0.25);
    manager.UpdatePass1();
    manager.UpdatePass2();
    ASSERT_EQ(g_Calls.size(), 2u);
    EXPECT_EQ(g_Calls[0].animators, std::vector<Animator*>{&normal});
    EXPECT_FLOAT_EQ(g_Calls[0].delta, 0.25f);
    EXPECT_EQ(g_Calls[0].first, 1);
    EXPECT_EQ(g_Calls[0].second, 0);
    EXPECT_EQ(g_Calls[1].first, 0);
    EXPECT_EQ(g_Calls[1].second, 1);

    g_Calls.clear();
    // The fixed passes take this delta instead of the frame's, walk the physics list and hand over
    // 0 as the unscaled time.
    time->SetFixedDeltaTime(0.02f);
    manager.FixedUpdatePass1();
    manager.FixedUpdatePass2();
    ASSERT_EQ(g_Calls.size(), 2u);
    EXPECT_EQ(g_Calls[0].animators, std::vector<Animator*>{&physics});
    EXPECT_FLOAT_EQ(g_Calls[0].delta, 0.02f);
    EXPECT_EQ(g_Calls[0].unscaled, 0.0f);
    g_Calls.clear();
    time->SetFixedDeltaTime(0.0f);
    manager.FixedUpdatePass1();
    manager.FixedUpdatePass2();
    EXPECT_TRUE(g_Calls.empty()) << "a fixed delta of 0 runs nothing";

    // The time gate: a paused game (time scale 0) still updates when unscaled time moved.
    struct Case
    {
        // A delta of 0.1 runs by itself. With a delta of 0, the scale must count as zero and the
        // unscaled time must have moved. The comparison has a tolerance: 5e-7 still counts as
        // zero, while -1e-3 does not.
        float delta, scale;
        double unscaled;
        bool runs;
    } cases[] = {{0.1f, 1.0f, 0.1, true}, {0.0f, 0.0f, 0.016, true}, {0.0f, 1.0f, 0.016, false},
                 {0.0f, 0.0f, 0.0, false}, {0.0f, 5e-7f, 0.01, true}, {0.0f, -1e-3f, 0.01, false}};
    // The gate is a static function of three numbers, so the cases need no list, clock or
    // Animator.
    for (const Case& c : cases)
        EXPECT_EQ(AnimatorManager::TimeGate(c.delta, c.scale, c.unscaled), c.runs)
            << c.delta << " " << c.scale << " " << c.unscaled;
}

TEST_F(AnimatorTest, BindsOnLoadAndFollowsTransformChanges)
{
    Animator& a = NewAnimator("Rig");
    // IsInitialized is more than a query: when nothing is bound, it attempts the binding and
    // reports the result. The tests below use it in place of a pass.
    ASSERT_TRUE(a.IsInitialized());
    const AnimatorEvaluationSet& set = a.GetEvaluationSet();
    ASSERT_NE(set.avatarMemory, nullptr);
    EXPECT_TRUE(set.ownsAvatarConstant) << "no avatar: an empty constant built here";
    EXPECT_FALSE(a.IsHuman());
    EXPECT_EQ(set.controllerConstant, controller->GetControllerConstant());
    EXPECT_NE(set.avatarWorkspace->m_ControllerWorkspace, nullptr);
    EXPECT_EQ(&a.GetAvatarRoot(), a.GetGameObject()->GetTransform()) << "no avatar: its own transform";

    Transform& transform = *a.GetGameObject()->GetTransform();
    // Each axis gets its own value, so a swapped component would be noticed.
    transform.SetLocalScale(Vector3f(2, 3, 4));
    transform.SetLocalPosition(Vector3f(5, 6, 7));
    // The transform's own change messages reached the Animator already; marks show what a
    // mask-8 change rewrites.
    tarvolo::xform& x = set.avatarMemory->m_AvatarX;
    // x refers into the memory of the current binding. It must not be used after the message
    // further down, which releases that memory.
    x.t = tarvolo::float4(-1, -1, -1, -1);
    x.q = tarvolo::float4(-1, -1, -1, -1);
    x.s = tarvolo::float4(-1, -1, -1, -1);
    a.OnTransformChanged(8);
    EXPECT_EQ(x.s.x, 2.0f);
    EXPECT_EQ(x.s.z, 4.0f);
    // The fourth component is written too, replacing the mark: 1 for a scale, 0 for a position.
    EXPECT_EQ(x.s.w, 1.0f);
    EXPECT_EQ(x.t.x, -1.0f) << "mask 8 changes the scale only";
    EXPECT_EQ(x.q.w, -1.0f);
    // Mask 1 stands for the position: t takes the transform's values while the rotation keeps its
    // mark.
    a.OnTransformChanged(1);
    EXPECT_EQ(x.t.y, 6.0f);
    EXPECT_EQ(x.t.w, 0.0f);
    EXPECT_EQ(x.q.w, -1.0f);

    // A modification message clears; the next pass binds again.
    AddEventCallback(a, &CountReleased, nullptr);
    {
        MessageData data;
        a.HandleMessage(kOnDidModifyAnimatorController, data);
    }
    // The message itself only clears. The memory is gone and one release was reported; the
    // IsInitialized call after it builds the new set.
    EXPECT_EQ(a.GetEvaluationSet().avatarMemory, nullptr);
    EXPECT_EQ(g_Released, 1);
    EXPECT_TRUE(a.IsInitialized());
    RemoveEventCallback(a, &CountReleased, nullptr);
}

TEST_F(AnimatorTest, AFailedBindingIsNotRetriedEveryPass)
{
    AnimatorController* empty = static_cast<AnimatorController*>(
        Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
    // Made without a controller, then given one that has no controller constant, so every binding
    // attempt must fail.
    Animator& a = NewAnimator("Empty", false);
    a.SetController(empty);
    AddEventCallback(a, &CountReleased, nullptr);
    // Five calls stand for five passes. The first may try and release; the others have to remember
    // the failure and return without another release.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(a.IsInitialized());
    EXPECT_LE(g_Released, 1) << "skinned meshes would drop their bones every frame";
    const int before = g_Released;
    // A modification message allows one more attempt.
    {
        MessageData data;
        a.HandleMessage(kOnDidModifyAnimatorController, data);
    }
    EXPECT_FALSE(a.IsInitialized());
    EXPECT_FALSE(a.IsInitialized());
    // Two are allowed: one for clearing on the message, one for the new failed attempt. The second
    // IsInitialized call must not add a third.
    EXPECT_LE(g_Released - before, 2);
    RemoveEventCallback(a, &CountReleased, nullptr);
    // The Animator lives on until TearDown, so it lets go of this controller before the controller
    // is destroyed.
    a.SetController(nullptr);
    DestroySingleObject(empty);
}

TEST_F(AnimatorTest, CullingByRenderersAndComingIntoView)
{
    Animator& always = NewAnimator("Always");
    EXPECT_TRUE(always.IsVisible());
    Animator& odd = NewAnimator("Odd");
    odd.SetCullingMode(4);
    // Visibility is worked out here from the culling mode and the renderers, so it is called again
    // after either of them changes.
    odd.SetupVisibility();
    EXPECT_TRUE(odd.IsVisible()) << "an unknown culling mode acts as always animate";
    Animator& culled = NewAnimator("Culled");
    culled.SetCullingMode(Animator::kCullBasedOnRenderers);
    culled.SetupVisibility();
    EXPECT_FALSE(culled.IsVisible()) << "no renderer in its hierarchy";

    Corva::GameObject& child = GameObjectTesting::MakeGameObject("Body");
    GameObjectTesting::TransformOf(child).SetParent(culled.GetGameObject()->GetTransform());
    MeshRendererTesting::AddRenderer(child);
    culled.SetupVisibility();
    EXPECT_EQ(culled.GetRenderers().size(), 1u);
    // Coming into view with a frame delta of 0: not updated at once.
    g_Calls.clear();
    // The time is set to where it already stands, which makes the frame delta 0.
    time->SetTime(0.0);
    culled.SetVisible(true);
    EXPECT_TRUE(g_Calls.empty());
    // Out of view first, so that the next call is a real change from invisible to visible, now
    // with a delta of 0.5.
    culled.SetVisible(false);
    time->SetTime(0.5);
    culled.SetVisible(true);
    // Coming into view updates this one Animator at once, outside the manager's passes: the
    // recorded call holds it alone, although two others are in the normal list.
    ASSERT_EQ(g_Calls.size(), 1u);
    EXPECT_EQ(g_Calls[0].animators, std::vector<Animator*>{&culled});
    EXPECT_EQ(g_Calls[0].second, 1);
    EXPECT_EQ(g_Calls[0].unscaled, 0.0f);
    // The renderer destroyed: the list forgets it and the Animator counts as invisible.
    GameObjectTesting::DestroyHierarchy(child);
    EXPECT_TRUE(culled.GetRenderers().empty());
    EXPECT_FALSE(culled.IsVisible());
}

TEST_F(AnimatorTest, SerializedFormEndsWithItsBools)
{
    Animator& a = NewAnimator("A");
    a.SetCullingMode(1);
    a.SetUpdateMode(2);
    const std::vector<UInt8> bytes = SerializeTesting::SerializeObjectBytes(a);
    // ..., culling 1, update 2, apply root motion, three bytes of alignment, the hierarchy flag
    // and the sampling optimisation flag, with no alignment after them.
    const std::vector<UInt8> tail = {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 1};
    // The tail is 14 bytes: two ints of 4, one bool, 3 bytes of padding and two bools. Without
    // this check, stepping back 14 bytes from the end could leave the buffer.
    ASSERT_GE(bytes.size(), tail.size());
    // Compared from the end, so the test does not depend on the length of the fields written
    // before.
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - (long)tail.size()));
}
TEST_F(AnimatorTest, DestroyedAssetsClearTheirAnimators)
{
    Animator& first = NewAnimator("First");
    Animator& second = NewAnimator("Second");
    // Both are bound to the same controller, so destroying it must reach every user and not just
    // one.
    ASSERT_TRUE(first.IsInitialized());
    ASSERT_TRUE(second.IsInitialized());
    DestroySingleObject(controller);
    // Keeps TearDown from destroying it again. Animators made from here on are created without a
    // controller.
    controller = nullptr;
    for (Animator* a : {&first, &second})
    {
        EXPECT_EQ(a->GetEvaluationSet().avatarMemory, nullptr) << a->GetName();
        EXPECT_EQ(a->GetEvaluationSet().animationSetBindings, nullptr);
        // The reference no longer resolves: the next pass skips it.
        EXPECT_FALSE(a->IsInitialized());
    }

    // A bound child's renderer and the Animator's own object going away between passes.
    Animator& culled = NewAnimator("Culled", false);
    culled.SetCullingMode(Animator::kCullBasedOnRenderers);
    Corva::GameObject& child = GameObjectTesting::MakeGameObject("Body");
    GameObjectTesting::TransformOf(child).SetParent(culled.GetGameObject()->GetTransform());
    MeshRendererTesting::AddRenderer(child);
    culled.SetupVisibility();
    ASSERT_EQ(culled.GetRenderers().size(), 1u);
    GameObjectTesting::DestroyHierarchy(child);
    EXPECT_TRUE(culled.GetRenderers().empty());
    Corva::GameObject* owner = first.GetGameObject();
    // Taken out before the object is destroyed, or TearDown would destroy it a second time. The
    // search finds it because NewAnimator stored it, and erase needs a valid position.
    objects.erase(std::find(objects.begin(), objects.end(), owner));
    GameObjectTesting::DestroyHierarchy(*owner);
    // Compares addresses only. The first Animator is already destroyed, so its reference must not
    // be used for anything else here.
    for (Animator* listed : Normal())
        EXPECT_NE(listed, &first);
}

TEST_F(AnimatorTest, BuildsItsMemoryThroughItsBindings)
{
    AnimationClip* clip = MakeArmClip(0.5f, 0.0f, 0.0f);
    // The clip is set before the Animator is made, so that its bindings take the clip in.
    controller->GetClipReferences() = {PPtr<AnimationClip>(clip)};
    Animator& a = NewAnimator("Rig");
    Corva::GameObject& arm = GameObjectTesting::MakeGameObject("Arm");
    Corva::GameObject& hand = GameObjectTesting::MakeGameObject("Hand");
    Transform& rig = *a.GetGameObject()->GetTransform();
    GameObjectTesting::TransformOf(arm).SetParent(&rig);
    GameObjectTesting::TransformOf(hand).SetParent(&GameObjectTesting::TransformOf(arm));
    GameObjectTesting::TransformOf(arm).SetLocalPosition(Vector3f(1, 2, 3));
    // Exactly the constant the clip holds for the Hand, 0.5, 0, 0. This equality is what lets the
    // binding leave the Hand out.
    GameObjectTesting::TransformOf(hand).SetLocalPosition(Vector3f(0.5f, 0, 0));
    // The hierarchy came after the load: a modification message rebinds against it.
    {
        MessageData data;
        a.HandleMessage(kOnDidModifyAnimatorController, data);
    }
    ASSERT_TRUE(a.IsInitialized());
    const AnimatorEvaluationSet& set = a.GetEvaluationSet();
    ASSERT_NE(set.genericBindings, nullptr);
    ASSERT_NE(set.avatarBindings, nullptr);
    const AnimationSetBindings& shared = *set.animationSetBindings;
    // The shared set counts both paths, Arm and Arm/Hand, but just one as animated, the Arm with
    // its dense curves. The Animator's own binding then narrows this by comparing constants with
    // the scene.
    ASSERT_EQ(shared.transformBindingCount, 2u);
    ASSERT_EQ(shared.animatedTransformCount, 1u);
    // The Hand's constant already shows in the scene: this Animator's values leave it out.
    EXPECT_EQ(set.genericBindings->transformCount, 1u);
    EXPECT_EQ(set.genericBindings->defaultsOnly, 1);
    EXPECT_EQ(set.avatarOutput->m_DynamicValuesOutput->m_PositionCount, 1u);
    // The default is read from the scene when binding: the Arm's local position 1, 2, 3, with 0 as
    // the fourth component.
    EXPECT_EQ(set.genericBindings->bindingData->defaultValues->m_PositionValues[0], tarvolo::float4(1, 2, 3, 0));
    ASSERT_NE(set.animationSetMemory, nullptr);
    ASSERT_NE(set.animationSetMemory->m_ClipMemory[0], nullptr);
    EXPECT_EQ(set.animationSetMemory->m_ClipMemory[0]->constantCount, 0u) << "the clip needs its dense curves only";
    const tarvolo::ControllerMemory& memory = *set.avatarMemory->m_ControllerMemory;
    ASSERT_GT(memory.m_LayerCount, 0u);
    // The buffers for blending interrupted transitions have to match the output in size, so they
    // too hold one position and not two.
    EXPECT_EQ(memory.m_InteruptedTransitionsBlendingStateArray[0].m_DynamicValuesBlending->m_PositionCount, 1u);

    // The output written back through the Animator's own set reaches the Arm.
    set.avatarOutput->m_DynamicValuesOutput->m_PositionValues[0] = tarvolo::float4(4, 5, 6, 0);
    // Values travel from the output through the binding to the transform: slot 0 is the Arm, which
    // ends up at 4, 5, 6.
    AnimatorBindings::WriteBoundTransforms(set.genericBindings, *set.avatarOutput->m_DynamicValuesOutput, &rig);
    EXPECT_EQ(GameObjectTesting::TransformOf(arm).GetLocalPosition(), Vector3f(4, 5, 6));

    // The Hand moved away from the constant: the next binding keeps its curve.
    GameObjectTesting::TransformOf(hand).SetLocalPosition(Vector3f(0.5f, 0.25f, 0));
    {
        MessageData data;
        a.HandleMessage(kOnDidModifyMotion, data);
    }
    ASSERT_TRUE(a.IsInitialized());
    // The Hand's y is 0.25 in the scene and 0 in the clip, so the constant is no longer redundant.
    // Both transforms are bound, and the clip memory keeps the Hand's three constants, x, y and z.
    EXPECT_EQ(a.GetEvaluationSet().genericBindings->transformCount, 2u);
    EXPECT_EQ(a.GetEvaluationSet().genericBindings->defaultsOnly, 0);
    EXPECT_EQ(a.GetEvaluationSet().avatarOutput->m_DynamicValuesOutput->m_PositionCount, 2u);
    EXPECT_EQ(a.GetEvaluationSet().animationSetMemory->m_ClipMemory[0]->constantCount, 3u);

    // A bound child destroyed between passes; then the bindings cleared and the other child
    // destroyed: no set is reached after it was freed.
    GameObjectTesting::DestroyHierarchy(hand);
    // Slot 0 is the Arm and slot 1 the Hand. The destroyed target becomes null in place, so the
    // other slots keep their indices.
    EXPECT_EQ(a.GetEvaluationSet().genericBindings->transforms[1].targetObject, nullptr);
    a.ClearBindings();
    GameObjectTesting::DestroyHierarchy(arm);

    // Without a transform hierarchy no transform is bound.
    a.SetHasTransformHierarchy(false);
    // Clearing makes the next IsInitialized bind again, this time with the new flag.
    a.ClearBindings();
    ASSERT_TRUE(a.IsInitialized());
    EXPECT_EQ(a.GetEvaluationSet().genericBindings->changeMask, 0u);
    // Taken apart from user to used: the Animator drops the controller, the controller drops the
    // clip, and then the clip can go.
    a.SetController(nullptr);
    controller->GetClipReferences().clear();
    DestroySingleObject(clip);
}

TEST_F(AnimatorTest, TheClassInitialisationTablesTheHumanNames)
{
    // The second cycle shows that the tables come back complete after a cleanup.
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        const std::vector<std::string>* bones = GetHumanBoneNameTable();
        const std::vector<std::string>* muscles = GetHumanMuscleNameTable();
        ASSERT_NE(bones, nullptr) << cycle;
        ASSERT_NE(muscles, nullptr);
        // 54 is 24 body bones, 0 to 23, plus 15 finger bones for each hand: left from 24, right
        // from 39 to 53.
        ASSERT_EQ(bones->size(), 54u);
        EXPECT_EQ((*bones)[0], "Hips");
        EXPECT_EQ((*bones)[23], "Jaw");
        EXPECT_EQ((*bones)[24], "Left Thumb Proximal");
        EXPECT_EQ((*bones)[24 + 15], "Right Thumb Proximal");
        EXPECT_EQ((*bones)[53], "Right Little Distal");
        // 92 is 52 body muscles, 0 to 51, plus 20 for each hand, four to a finger: left from 52,
        // right from 72 to 91.
        ASSERT_EQ(muscles->size(), 92u);
        EXPECT_EQ((*muscles)[0], "Spine Front-Back");
        EXPECT_EQ((*muscles)[51], "Right Hand In-Out");
        EXPECT_EQ((*muscles)[53], "Left Thumb Spread");
        EXPECT_EQ((*muscles)[72], "Right Thumb 1 Stretched");
        EXPECT_EQ((*muscles)[91], "Right Little 3 Stretched");
        // Released with the class, built again by the next initialisation.
        CleanupHumanNameTables();
        EXPECT_EQ(GetHumanBoneNameTable(), nullptr);
        EXPECT_EQ(GetHumanMuscleNameTable(), nullptr);
        // Called twice because a repeated initialisation must not append to filled tables: the
        // next cycle still expects 54 and 92 entries. The last cycle leaves the tables built for
        // the tests that follow.
        InitHumanNameTables();
        InitHumanNameTables();
    }
}

TEST_F(AnimatorTest, BoundObjectsAndTheAvatarDestroyedBetweenPasses)
{
    // Rig / Hips / Spine under an avatar whose human bones are Hips and Spine.
    auto* avatar = static_cast<Avatar*>(Object::Produce(Avatar::ClassID, 0, kMemAnimation, kCreateAndRegister));
    // The avatar's constants live in its own allocator, including the pose made further down, so
    // they may be used only until the avatar is destroyed.
    tarvolo::memory::ChainedAllocator& constants = avatar->GetConstantAllocator();
    auto* constant = constants.Construct<tarvolo::AvatarConstant>();
    // The parent indices -1, 0, 1 make a chain: the root, Hips below it, Spine below Hips. Nodes
    // are identified by the hash of their full path, with 0 for the root.
    constant->m_AvatarSkeleton.Set(&tarvolo::testdata::MakeSkeleton(
        constants, {-1, 0, 1}, {0, tarvolo::CRC32String("Hips"), tarvolo::CRC32String("Hips/Spine")}));
    constant->m_AvatarSkeletonPose.Set(&tarvolo::testdata::MakePose(constants, 3, 1.0f));
    UInt32* names = constants.ConstructArray<UInt32>(3);
    // These are hashes of the bare names: Spine here, but Hips/Spine in the skeleton above.
    names[0] = 0, names[1] = tarvolo::CRC32String("Hips"), names[2] = tarvolo::CRC32String("Spine");
    constant->m_SkeletonNameIDCount = 3;
    constant->m_SkeletonNameIDArray.Set(names);
    SInt32* bones = constants.ConstructArray<SInt32>(2);
    // Entries are skeleton node indices: human bone 0 is node 1, Hips, and bone 1 is node 2,
    // Spine.
    bones[0] = 1, bones[1] = 2;
    constant->m_HumanSkeletonIndexCount = 2;
    constant->m_HumanSkeletonIndexArray.Set(bones);
    avatar->SetAsset(constant);
    AnimationClip* clip = MakeArmClip(0, 0, 0);
    controller->GetClipReferences() = {PPtr<AnimationClip>(clip)};

    // Made without a controller, so that the hierarchy, the renderer and the avatar are in place
    // before the first binding.
    Animator& a = NewAnimator("Rig", false);
    Transform& rig = *a.GetGameObject()->GetTransform();
    Corva::GameObject& hips = GameObjectTesting::MakeGameObject("Hips");
    Corva::GameObject& spine = GameObjectTesting::MakeGameObject("Spine");
    Corva::GameObject& arm = GameObjectTesting::MakeGameObject("Arm");
    GameObjectTesting::TransformOf(hips).SetParent(&rig);
    GameObjectTesting::TransformOf(spine).SetParent(&GameObjectTesting::TransformOf(hips));
    GameObjectTesting::TransformOf(arm).SetParent(&rig);
    MeshRendererTesting::AddRenderer(spine);
    a.SetCullingMode(Animator::kCullBasedOnRenderers);
    a.SetAvatar(avatar);
    a.SetController(controller);
    a.SetupVisibility();
    ASSERT_TRUE(a.IsInitialized());
    const AnimatorEvaluationSet& set = a.GetEvaluationSet();
    ASSERT_NE(set.avatarBindings, nullptr);
    ASSERT_EQ(set.avatarBindings->nodeCount, 3u);
    // Node indices follow the skeleton, so 1 is Hips and 2 is Spine. The Arm is not part of the
    // avatar and is reached through the generic bindings.
    EXPECT_EQ(set.avatarBindings->transformPerNode[1], &GameObjectTesting::TransformOf(hips));
    EXPECT_EQ(set.avatarBindings->transformPerNode[2], &GameObjectTesting::TransformOf(spine));
    EXPECT_EQ(set.genericBindings->transforms[0].targetObject, &GameObjectTesting::TransformOf(arm));
    ASSERT_EQ(a.GetRenderers().size(), 1u);

    // Between passes: the Spine (a bound node with the only renderer) and the Arm go.
    GameObjectTesting::DestroyHierarchy(spine);
    GameObjectTesting::DestroyHierarchy(arm);
    EXPECT_EQ(set.avatarBindings->transformPerNode[2], nullptr);
    EXPECT_EQ(set.genericBindings->transforms[0].targetObject, nullptr);
    EXPECT_TRUE(a.GetRenderers().empty());
    EXPECT_FALSE(a.IsVisible());
    tarvolo::SkeletonPose& pose = tarvolo::testdata::MakePose(constants, 3, 2.0f);
    // Node 2 and transform 0 are null now, and the three calls must step over them. Nothing is
    // asserted: getting past them without touching a destroyed transform is the check.
    AnimatorBindings::WriteSkeletonPose(set.avatarBindings, pose);
    AnimatorBindings::WriteBoundTransforms(set.genericBindings, *set.avatarOutput->m_DynamicValuesOutput, nullptr);
    AnimatorBindings::NotifyTransformChanges(rig, set.genericBindings, set.avatarBindings, true);

    // The avatar goes: the Animator lets go of its constant and binds again without it.
    DestroySingleObject(avatar);
    // Destroying the avatar clears the whole set. The next binding builds an empty constant of its
    // own, with no skeleton nodes.
    EXPECT_EQ(a.GetEvaluationSet().avatarMemory, nullptr);
    ASSERT_TRUE(a.IsInitialized());
    EXPECT_TRUE(a.GetEvaluationSet().ownsAvatarConstant);
    EXPECT_EQ(a.GetEvaluationSet().avatarBindings->nodeCount, 0u);
    // Then the controller; the last bound child after it reaches no freed set.
    controller->GetClipReferences().clear();
    DestroySingleObject(controller);
    controller = nullptr;
    EXPECT_EQ(a.GetEvaluationSet().genericBindings, nullptr);
    // Hips was a bound node earlier, but the set that named it has been released. Destroying it
    // now must not write into that freed memory.
    GameObjectTesting::DestroyHierarchy(hips);
    DestroySingleObject(clip);
}
} // namespace

