// The Animator component and the animator manager on game objects built in the test: list
// membership by enabled, active, controller and update mode, swap removal, the passes' gates
// through an update installed by the test, binding on a controller made in code, the failed
// attempt that is not repeated, transform changes, culling and the serialized form.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModuleRegistration.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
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
struct UpdateCall
{
    std::vector<Animator*> animators;
    float delta;
    int first, second;
    float unscaled;
};
std::vector<UpdateCall> g_Calls;
void RecordUpdate(Animator** animators, int count, float delta, int first, int second, float unscaled)
{
    g_Calls.push_back({std::vector<Animator*>(animators, animators + count), delta, first, second, unscaled});
}

int g_Released = 0;
void CountReleased(void*, Object*, int kind)
{
    if (kind == Animator::kBindingsReleasedEvent)
        ++g_Released;
}

void EnsureInitialized()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAnimationClipClass();
    RegisterAnimatorControllerClass();
    RegisterAnimatorClass();
    MeshRendererTesting::EnsureEngineInitialized();
}

// First in the file, so that nothing else has registered the classes yet.
TEST(AnimatorModule, TheAnimationModuleRegistersTheAnimatorClasses)
{
    for (int classID : {93, 91, 95, 221})
        ASSERT_FALSE(Object::HasClassCallbacks(classID)) << classID;
    RegisterAnimationClasses();
    for (int classID : {93, 91, 95, 221})
        EXPECT_TRUE(Object::HasClassCallbacks(classID)) << classID;
}

class AnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureInitialized();
        ASSERT_NE(GetAnimatorManager(), nullptr) << "the class initialisation made the manager";
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetTime(0.0);
        AnimatorManager::SetUpdateFunction(&RecordUpdate);
        g_Calls.clear();
        g_Released = 0;
        controller = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        controller->SetControllerConstant(&tarvolo::testdata::BuildController(controller->GetConstantAllocator()), 0);
    }
    void TearDown() override
    {
        for (Corva::GameObject* g : objects)
            GameObjectTesting::DestroyHierarchy(*g);
        if (controller)
            DestroySingleObject(controller);
        AnimatorManager::SetUpdateFunction(nullptr);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DestroySingleObject(time);
    }
    Animator& NewAnimator(const char* name, bool withController = true, int updateMode = 0, bool active = true)
    {
        Corva::GameObject& g = GameObjectTesting::MakeGameObject(name, active);
        objects.push_back(&g);
        auto* animator = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
        animator->ResetToDefaults();
        animator->SetUpdateMode(updateMode);
        if (withController)
            animator->SetController(controller);
        g.AddComponentInternal(*animator);
        animator->OnAfterLoad(0);
        return *animator;
    }
    const dynamic_array<Animator*>& Normal() { return GetAnimatorManager()->GetNormalList(); }
    const dynamic_array<Animator*>& Physics() { return GetAnimatorManager()->GetPhysicsList(); }

    TimeManager* time = nullptr;
    AnimatorController* controller = nullptr;
    std::vector<Corva::GameObject*> objects;
};

TEST_F(AnimatorTest, DefaultsAndThePlayerLoopHooks)
{
    Animator& a = NewAnimator("A");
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
    disabledOne.SetEnabled(false);
    Animator& inactive = NewAnimator("Inactive", true, 0, false);
    Animator& bare = NewAnimator("NoController", false);
    for (Animator* a : {&disabledOne, &inactive, &bare})
    {
        EXPECT_EQ(a->GetNormalListIndex(), -1) << a->GetName();
        EXPECT_EQ(a->GetPhysicsListIndex(), -1) << a->GetName();
        EXPECT_FALSE(GetAnimatorManager()->AddAnimator(*a));
    }
    EXPECT_TRUE(Normal().empty());
    EXPECT_TRUE(Physics().empty());

    Animator& first = NewAnimator("First");
    Animator& second = NewAnimator("Second");
    Animator& third = NewAnimator("Third");
    ASSERT_EQ(Normal().size(), 3u);
    EXPECT_EQ(third.GetNormalListIndex(), 2);
    GetAnimatorManager()->RemoveAnimator(first);
    ASSERT_EQ(Normal().size(), 2u);
    EXPECT_EQ(Normal()[0], &third);
    EXPECT_EQ(third.GetNormalListIndex(), 0);
    EXPECT_EQ(first.GetNormalListIndex(), -1);
    GetAnimatorManager()->RemoveAnimator(first);
    EXPECT_EQ(Normal().size(), 2u) << "removing one in no list changes nothing";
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
    a.SetUpdateMode(-3);
    a.OnAfterLoad(0);
    EXPECT_EQ(Normal().size(), 1u);
}

TEST_F(AnimatorTest, PassesAndTheirGates)
{
    Animator& normal = NewAnimator("Normal");
    Animator& physics = NewAnimator("Physics", true, Animator::kAnimatePhysics);
    AnimatorManager& manager = *GetAnimatorManager();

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
        float delta, scale;
        double unscaled;
        bool runs;
    } cases[] = {{0.1f, 1.0f, 0.1, true}, {0.0f, 0.0f, 0.016, true}, {0.0f, 1.0f, 0.016, false},
                 {0.0f, 0.0f, 0.0, false}, {0.0f, 5e-7f, 0.01, true}, {0.0f, -1e-3f, 0.01, false}};
    for (const Case& c : cases)
        EXPECT_EQ(AnimatorManager::TimeGate(c.delta, c.scale, c.unscaled), c.runs)
            << c.delta << " " << c.scale << " " << c.unscaled;
}

TEST_F(AnimatorTest, BindsOnLoadAndFollowsTransformChanges)
{
    Animator& a = NewAnimator("Rig");
    ASSERT_TRUE(a.IsInitialized());
    const AnimatorEvaluationSet& set = a.GetEvaluationSet();
    ASSERT_NE(set.avatarMemory, nullptr);
    EXPECT_TRUE(set.ownsAvatarConstant) << "no avatar: an empty constant built here";
    EXPECT_FALSE(a.IsHuman());
    EXPECT_EQ(set.controllerConstant, controller->GetControllerConstant());
    EXPECT_NE(set.avatarWorkspace->m_ControllerWorkspace, nullptr);
    EXPECT_EQ(&a.GetAvatarRoot(), a.GetGameObject()->GetTransform()) << "no avatar: its own transform";

    Transform& transform = *a.GetGameObject()->GetTransform();
    transform.SetLocalScale(Vector3f(2, 3, 4));
    transform.SetLocalPosition(Vector3f(5, 6, 7));
    // The transform's own change messages reached the Animator already; marks show what a
    // mask-8 change rewrites.
    tarvolo::xform& x = set.avatarMemory->m_AvatarX;
    x.t = tarvolo::float4(-1, -1, -1, -1);
    x.q = tarvolo::float4(-1, -1, -1, -1);
    x.s = tarvolo::float4(-1, -1, -1, -1);
    a.OnTransformChanged(8);
    EXPECT_EQ(x.s.x, 2.0f);
    EXPECT_EQ(x.s.z, 4.0f);
    EXPECT_EQ(x.s.w, 1.0f);
    EXPECT_EQ(x.t.x, -1.0f) << "mask 8 changes the scale only";
    EXPECT_EQ(x.q.w, -1.0f);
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
    EXPECT_EQ(a.GetEvaluationSet().avatarMemory, nullptr);
    EXPECT_EQ(g_Released, 1);
    EXPECT_TRUE(a.IsInitialized());
    RemoveEventCallback(a, &CountReleased, nullptr);
}

TEST_F(AnimatorTest, AFailedBindingIsNotRetriedEveryPass)
{
    AnimatorController* empty = static_cast<AnimatorController*>(
        Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
    Animator& a = NewAnimator("Empty", false);
    a.SetController(empty);
    AddEventCallback(a, &CountReleased, nullptr);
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
    EXPECT_LE(g_Released - before, 2);
    RemoveEventCallback(a, &CountReleased, nullptr);
    a.SetController(nullptr);
    DestroySingleObject(empty);
}

TEST_F(AnimatorTest, CullingByRenderersAndComingIntoView)
{
    Animator& always = NewAnimator("Always");
    EXPECT_TRUE(always.IsVisible());
    Animator& odd = NewAnimator("Odd");
    odd.SetCullingMode(4);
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
    time->SetTime(0.0);
    culled.SetVisible(true);
    EXPECT_TRUE(g_Calls.empty());
    culled.SetVisible(false);
    time->SetTime(0.5);
    culled.SetVisible(true);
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
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - (long)tail.size()));
}
TEST_F(AnimatorTest, DestroyedAssetsClearTheirAnimators)
{
    Animator& first = NewAnimator("First");
    Animator& second = NewAnimator("Second");
    ASSERT_TRUE(first.IsInitialized());
    ASSERT_TRUE(second.IsInitialized());
    DestroySingleObject(controller);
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
    objects.erase(std::find(objects.begin(), objects.end(), owner));
    GameObjectTesting::DestroyHierarchy(*owner);
    for (Animator* listed : Normal())
        EXPECT_NE(listed, &first);
}
} // namespace
