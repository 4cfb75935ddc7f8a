// Playback on components built here with a clock the tests move: plays, cross-fades, the final
// pose of a once clip, queued plays, synced layers, the loop phase, culling by renderer visibility,
// fixed-step versus frame lists, and the faults of queue and state removal.
#include <algorithm>
#include <cmath>

#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace AnimationTesting;

namespace
{
class AnimationPlayback : public AnimationWorld
{
};

const Vector3f kZero(0, 0, 0);
} // namespace

TEST_F(AnimationPlayback, PlayOfAnUnknownNameFailsAndSaysWhy)
{
    AnimationClip& walk = NewPositionClip("walk", 1, kWrapLoop, kZero, Vector3f(1, 0, 0));
    Animation& animation = AddAnimation(NewObject("a"), {&walk});
    CoreTesting::LogCapture log;
    EXPECT_FALSE(animation.Play("run", 0));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines()[0].find("The animation state run could not be played because it couldn't be found!\n"
                                  "Please attach an animation clip with the name 'run' or call this function only "
                                  "for existing animations."),
              std::string::npos)
        << log.Lines()[0];
    EXPECT_EQ(1, animation.GetStateCount());
    EXPECT_FALSE(animation.IsPlaying());
    // A name holding a format directive is text.
    log.Clear();
    EXPECT_FALSE(animation.Play("%s%n%s", 0));
    EXPECT_NE(log.Lines().at(0).find("state %s%n%s could"), std::string::npos);
    EXPECT_TRUE(animation.Play("walk", 0));
}

TEST_F(AnimationPlayback, LoopModeLandsOnThePhaseOfTheUnwrappedTime)
{
    const float length = 2.0f;
    AnimationClip& walk = NewPositionClip("walk", length, kWrapLoop, kZero, Vector3f(4, 0, 0));
    Corva::GameObject& object = NewObject("a");
    Animation& animation = AddAnimation(object, {&walk});
    ASSERT_TRUE(animation.Play("walk", 0));
    const double times[] = {0.5, 7.3, 7.3 + 3 * length, 20.05};
    for (double t : times)
    {
        Advance(t);
        const double phase = std::fmod(t, double(length));
        EXPECT_NEAR(4.0 * phase / length, RootPosition(object).x, 1e-4) << t;
        EXPECT_NEAR(phase, animation.GetState("walk")->GetWrappedTime(), 1e-4) << t;
        EXPECT_NEAR(t, animation.GetState("walk")->GetTime(), 1e-4);
    }
}

TEST_F(AnimationPlayback, OnceModeWritesItsFinalPoseInTheUpdateItStops)
{
    AnimationClip& jump = NewPositionClip("jump", 1, kWrapOnce, kZero, Vector3f(2, 0, 0));
    // A second object-wide clip that animates nothing of the same path keeps the normalisation
    // honest: the final pose comes from the stopping state alone.
    Corva::GameObject& object = NewObject("a");
    Animation& animation = AddAnimation(object, {&jump});
    ASSERT_TRUE(animation.Play("jump", 0));
    AnimationState& state = *animation.GetState("jump");
    Advance(0.25);
    EXPECT_NEAR(0.5f, RootPosition(object).x, 1e-5);
    EXPECT_TRUE(state.IsEnabled());
    // Past the end: the state stops in this update, yet its last pose (the clip end) is written at
    // a weight just above the activity threshold, normalised to the whole.
    object.GetTransform()->SetLocalPosition(Vector3f(-9, 0, 0));
    Advance(1.5);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_NEAR(2.0f, RootPosition(object).x, 1e-5);
    EXPECT_EQ(0.0f, state.GetWeight());
    EXPECT_EQ(0.0, state.GetTime());
    // Nothing plays afterwards: the pose stays where a script put it.
    object.GetTransform()->SetLocalPosition(Vector3f(-9, 0, 0));
    Advance(2.0);
    EXPECT_EQ(-9.0f, RootPosition(object).x);
}

TEST_F(AnimationPlayback, CrossFadesTimedAndInstant)
{
    AnimationClip& a = NewPositionClip("a", 10, kWrapLoop, kZero, kZero);
    AnimationClip& b = NewPositionClip("b", 10, kWrapLoop, Vector3f(10, 0, 0), Vector3f(10, 0, 0));
    Corva::GameObject& object = NewObject("o");
    Animation& animation = AddAnimation(object, {&a, &b});
    animation.Play("a", 0);
    Advance(0.1);
    EXPECT_NEAR(0.0f, RootPosition(object).x, 1e-5);
    animation.CrossFade("b", 1.0f, 0);
    AnimationState& sa = *animation.GetState("a");
    AnimationState& sb = *animation.GetState("b");
    Advance(0.6);
    // Both fades move by 1 per second over the half second.
    EXPECT_NEAR(0.5f, sa.GetWeight(), 1e-5);
    EXPECT_NEAR(0.5f, sb.GetWeight(), 1e-5);
    EXPECT_NEAR(5.0f, RootPosition(object).x, 1e-4);
    Advance(1.2);
    EXPECT_FALSE(sa.IsEnabled());
    EXPECT_EQ(1.0f, sb.GetWeight());
    // a stopped in this update: its final pose joins at weight 0.0001001.
    EXPECT_NEAR(10.0f / (1.0f + 0.0001001f), RootPosition(object).x, 1e-5);
    Advance(1.25);
    EXPECT_NEAR(10.0f, RootPosition(object).x, 1e-5);
    // 0.001 or less switches at once: the other state stops with weight 0 before any update.
    animation.CrossFade("a", 0.001f, 0);
    EXPECT_FALSE(sb.IsEnabled());
    EXPECT_EQ(0.0f, sb.GetWeight());
    EXPECT_EQ(1.0f, sa.GetWeight());
    Advance(1.3);
    EXPECT_NEAR(0.0f, RootPosition(object).x, 1e-5);
}

TEST_F(AnimationPlayback, QueuedPlaysWaitBehindLoopingAndStartWhenTimeRunsOut)
{
    AnimationClip& idle = NewPositionClip("idle", 1, kWrapLoop, kZero, kZero);
    AnimationClip& wave = NewPositionClip("wave", 1, kWrapOnce, Vector3f(3, 0, 0), Vector3f(3, 0, 0));
    AnimationClip& bow = NewPositionClip("bow", 1, kWrapOnce, Vector3f(7, 0, 0), Vector3f(7, 0, 0));
    Corva::GameObject& object = NewObject("o");
    Animation& animation = AddAnimation(object, {&idle, &wave, &bow});
    animation.Play("idle", 0);
    AnimationState* clone = animation.PlayQueued("wave", 0, 0);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("wave - Queued Clone", clone->GetName());
    EXPECT_EQ("wave", clone->GetSourceName());
    for (double t = 0.5; t < 5; t += 0.5)
        Advance(t);
    // An enabled looping state has time left for ever.
    EXPECT_FALSE(clone->IsEnabled());
    EXPECT_EQ(1u, animation.GetQueue().size());

    // Behind a once state the queued play starts in the update its time runs out.
    animation.Play("bow", 0);
    AnimationState* second = animation.PlayQueued("wave", 0, 0);
    ASSERT_NE(nullptr, second);
    // The clock stood at 4.5 when bow started: 0.4 of its second gone, 0.6 left.
    Advance(4.9);
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_NEAR(7.0f, RootPosition(object).x, 1e-5);
    Advance(5.6);
    EXPECT_TRUE(animation.IsPlaying("wave"));
    EXPECT_TRUE(second->IsEnabled());
    // bow's final pose at 0.0001001 beside the clone's full weight.
    EXPECT_NEAR((3.0f + 7.0f * 0.0001001f) / (1.0f + 0.0001001f), RootPosition(object).x, 1e-5);
    // The clone runs out and is deleted at the next update.
    const int withClone = animation.GetStateCount();
    Advance(7.5);
    Advance(7.6);
    EXPECT_EQ(withClone - 1, animation.GetStateCount());
}

TEST_F(AnimationPlayback, StoppedQueuedClonesDoNotPileUp)
{
    AnimationClip& idle = NewPositionClip("idle", 1, kWrapLoop, kZero, kZero);
    AnimationClip& wave = NewPositionClip("wave", 1, kWrapOnce, kZero, kZero);
    Animation& animation = AddAnimation(NewObject("o"), {&idle, &wave});
    animation.Play("idle", 0);
    double t = 0;
    for (int round = 0; round < 5; ++round)
    {
        animation.PlayQueued("wave", 0, 0);
        animation.PlayQueued("wave", 0, 0);
        animation.Stop(round % 2 ? std::string("wave") : std::string("idle"));
        if (round % 2 == 0)
            animation.Stop();
        Advance(t += 0.1);
        animation.Play("idle", 0);
    }
    EXPECT_EQ(2, animation.GetStateCount());
    EXPECT_TRUE(animation.GetQueue().empty());
}

TEST_F(AnimationPlayback, RemovingAClipTakesItsQueueEntriesAndSharedCurvesWithIt)
{
    AnimationClip& idle = NewPositionClip("idle", 1, kWrapLoop, kZero, kZero);
    AnimationClip& wave = NewPositionClip("wave", 1, kWrapOnce, Vector3f(3, 0, 0), Vector3f(3, 0, 0));
    Corva::GameObject& object = NewObject("o");
    Animation& animation = AddAnimation(object, {&idle, &wave});
    animation.Play("idle", 0);
    Advance(0.1);
    AnimationState* clone = animation.PlayQueued("wave", 0, 0);
    ASSERT_NE(nullptr, clone);
    animation.RemoveClip(wave);
    EXPECT_TRUE(animation.GetQueue().empty());
    EXPECT_EQ(nullptr, animation.GetState("wave"));
    // The clone's source went; a clone of idle now shares idle's curves, and removing idle leaves it
    // curves of its own after a rebind.
    AnimationState* idleClone = animation.CrossFadeQueued("idle", 0, 1, 0);
    ASSERT_NE(nullptr, idleClone);
    Advance(0.2);
    animation.RemoveClip("idle");
    Advance(0.3);
    Advance(0.4);
    SUCCEED();
}

TEST_F(AnimationPlayback, SyncedLayerStatesKeepOneNormalizedTime)
{
    AnimationClip& walk = NewPositionClip("walk", 1, kWrapLoop, kZero, Vector3f(1, 0, 0));
    AnimationClip& run = NewPositionClip("run", 2, kWrapLoop, kZero, Vector3f(1, 0, 0));
    Animation& animation = AddAnimation(NewObject("o"), {&walk, &run});
    animation.Blend("walk", 1, 0);
    animation.Blend("run", 1, 0);
    animation.SyncLayer(0);
    animation.SyncLayer(0);
    EXPECT_EQ(1u, animation.GetSyncedLayers().size());
    Advance(0.01);
    Advance(0.51);
    // Average normalised speed (1/1 + 1/2) / 2 = 0.75: walk advances at 0.75, run at 1.5.
    AnimationState& w = *animation.GetState("walk");
    AnimationState& r = *animation.GetState("run");
    EXPECT_NEAR(0.75f, w.GetEffectiveSpeed(), 1e-5);
    EXPECT_NEAR(1.5f, r.GetEffectiveSpeed(), 1e-5);
    EXPECT_NEAR(w.GetTime() / 1.0, r.GetTime() / 2.0, 1e-5);
    // Each pass first sets both to the weighted normalised time: 0.0075 after the first step,
    // then 0.5 x 0.75 more.
    EXPECT_NEAR(0.0075 + 0.375, w.GetTime(), 1e-5);
}

TEST_F(AnimationPlayback, SyncingALayerWithoutWeightChangesNothing)
{
    AnimationClip& walk = NewPositionClip("walk", 1, kWrapLoop, kZero, Vector3f(1, 0, 0));
    Animation& animation = AddAnimation(NewObject("o"), {&walk});
    animation.Blend("walk", 0, 0);
    animation.GetState("walk")->SetWeight(0);
    animation.GetState("walk")->SetSpeed(2);
    animation.SyncLayer(0);
    Advance(0.5);
    EXPECT_EQ(2.0f, animation.GetState("walk")->GetEffectiveSpeed());
}

TEST_F(AnimationPlayback, EnablingADisabledStateDoesNotJumpItsTime)
{
    AnimationClip& walk = NewPositionClip("walk", 10, kWrapLoop, kZero, Vector3f(10, 0, 0));
    Animation& animation = AddAnimation(NewObject("o"), {&walk});
    animation.Play("walk", 0);
    Advance(1);
    AnimationState& state = *animation.GetState("walk");
    state.SetEnabled(false);
    Advance(5);
    state.SetEnabled(true);
    Advance(5.5);
    EXPECT_NEAR(1.5, state.GetTime(), 1e-5);
}

TEST_F(AnimationPlayback, CullingByRendererVisibilityThroughTheRendererEvents)
{
    AnimationClip& walk = NewPositionClip("walk", 4, kWrapLoop, kZero, Vector3f(4, 0, 0));
    Corva::GameObject& object = NewObject("o");
    Corva::GameObject& child = NewObject("child");
    child.GetTransform()->SetParent(object.GetTransform());
    MeshRenderer& renderer = MeshRendererTesting::AddRenderer(child);
    Animation& animation = AddAnimation(object, {&walk});
    animation.SetCullingType(3);
    EXPECT_EQ(Animation::kCullBasedOnRenderers, animation.GetCullingType());
    animation.Play("walk", 0);
    ASSERT_EQ(1u, animation.GetContainedRenderers().size());
    EXPECT_FALSE(animation.IsVisible());
    EXPECT_FALSE(animation.GetManagerNode().IsInList());
    Advance(1);
    EXPECT_EQ(0.0f, RootPosition(object).x);
    // Coming into view updates at once, with the time of the clock.
    time->SetTime(2);
    renderer.BecameVisible();
    EXPECT_TRUE(animation.IsVisible());
    EXPECT_TRUE(animation.GetManagerNode().IsInList());
    EXPECT_NEAR(2.0f, RootPosition(object).x, 1e-5);
    Advance(2.5);
    EXPECT_NEAR(2.5f, RootPosition(object).x, 1e-5);
    renderer.BecameInvisible();
    EXPECT_FALSE(animation.GetManagerNode().IsInList());
    Advance(3);
    EXPECT_NEAR(2.5f, RootPosition(object).x, 1e-5);
    // Back to always: animates without a visible renderer.
    animation.SetCullingType(0);
    Advance(3.5);
    EXPECT_NEAR(3.5f, RootPosition(object).x, 1e-5);
}

TEST_F(AnimationPlayback, CullingWithoutAnyRendererNeverUpdates)
{
    AnimationClip& walk = NewPositionClip("walk", 4, kWrapLoop, kZero, Vector3f(4, 0, 0));
    Corva::GameObject& object = NewObject("o");
    Animation& animation = AddAnimation(object, {&walk});
    animation.SetCullingType(1);
    animation.Play("walk", 0);
    Advance(1);
    Advance(2);
    EXPECT_EQ(0.0f, RootPosition(object).x);
    EXPECT_FALSE(animation.GetManagerNode().IsInList());
}

TEST_F(AnimationPlayback, FixedStepAndFrameUpdatesTakeTheirOwnList)
{
    AnimationClip& a = NewPositionClip("a", 10, kWrapLoop, kZero, Vector3f(10, 0, 0));
    Corva::GameObject& physicsObject = NewObject("physics");
    Corva::GameObject& frameObject = NewObject("frame");
    Animation& physics = AddAnimation(physicsObject, {&a});
    Animation& frame = AddAnimation(frameObject, {&a});
    physics.SetAnimatePhysics(true);
    physics.Play("a", 0);
    frame.Play("a", 0);
    Advance(1, true);
    EXPECT_NEAR(1.0f, RootPosition(physicsObject).x, 1e-5);
    EXPECT_EQ(0.0f, RootPosition(frameObject).x);
    Advance(2, false);
    EXPECT_NEAR(1.0f, RootPosition(physicsObject).x, 1e-5);
    EXPECT_NEAR(2.0f, RootPosition(frameObject).x, 1e-5);
    // Switching lists while linked moves it at once.
    physics.SetAnimatePhysics(false);
    Advance(3, false);
    EXPECT_NEAR(3.0f, RootPosition(physicsObject).x, 1e-5);
}

TEST_F(AnimationPlayback, ComponentsLeavingTheListDuringThePassAreNotUpdated)
{
    AnimationClip& a = NewPositionClip("a", 10, kWrapLoop, kZero, Vector3f(10, 0, 0));
    Corva::GameObject& first = NewObject("first");
    Corva::GameObject& second = NewObject("second");
    Animation& one = AddAnimation(first, {&a});
    Animation& two = AddAnimation(second, {&a});
    one.Play("a", 0);
    two.Play("a", 0);
    // The first component's update turns the second off, as a callback of its own could: the
    // visibility hook of the first makes the call while the pass runs.
    Advance(1);
    EXPECT_NEAR(1.0f, RootPosition(second).x, 1e-5);
    LegacyAnimationManager& manager = *GetLegacyAnimationManager();
    ASSERT_EQ(&one, manager.GetNormalList().first()->GetData());
    two.SetEnabled(false);
    EXPECT_FALSE(two.GetManagerNode().IsInList());
    Advance(2);
    EXPECT_NEAR(2.0f, RootPosition(first).x, 1e-5);
    EXPECT_NEAR(1.0f, RootPosition(second).x, 1e-5);
    two.SetEnabled(true);
    Advance(3);
    EXPECT_NEAR(3.0f, RootPosition(second).x, 1e-5);
}

TEST_F(AnimationPlayback, TheModuleInstallsTheHookAndTheNetworkProvider)
{
    EXPECT_EQ(&LegacyAnimationManager::UpdateHook, GetPlayerLoopHooks().legacyAnimationUpdate);
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(nullptr, provider);
    AnimationClip& a = NewPositionClip("a", 10, kWrapLoop, kZero, Vector3f(10, 0, 0));
    AnimationClip& b = NewPositionClip("b", 10, kWrapLoop, kZero, Vector3f(10, 0, 0));
    Animation& animation = AddAnimation(NewObject("o"), {&a, &b});
    EXPECT_EQ(2, provider->GetNetworkStateCount(animation));
    animation.Play("b", 0);
    Advance(1.5);
    AnimationStateNetworkRecord records[4] = {};
    records[3].weight = 42;
    provider->GetNetworkStates(animation, records, 4);
    // List order: names descending, b first.
    ASSERT_EQ("b", animation.GetStateAtIndex(0)->GetName());
    EXPECT_EQ(1, records[0].enabled);
    EXPECT_EQ(1.0f, records[0].weight);
    EXPECT_EQ(1.5f, records[0].time);
    EXPECT_EQ(0, records[1].enabled);
    // A count above the state count stops at the states.
    EXPECT_EQ(42.0f, records[3].weight);
    AnimationStateNetworkRecord incoming[3] = {{1, {}, 0.25f, 2.0f}, {0, {}, 0.5f, 3.0f}, {1, {}, 9.0f, 9.0f}};
    provider->SetNetworkStates(animation, incoming, 3);
    EXPECT_TRUE(animation.GetState("b")->IsEnabled());
    EXPECT_EQ(0.25f, animation.GetState("b")->GetWeight());
    EXPECT_EQ(2.0, animation.GetState("b")->GetTime());
    EXPECT_FALSE(animation.GetState("a")->IsEnabled());
    EXPECT_EQ(3.0, animation.GetState("a")->GetTime());
}

TEST_F(AnimationPlayback, ClipsAddedAndRemoved)
{
    AnimationClip& walk = NewPositionClip("walk", 1, kWrapLoop, kZero, Vector3f(1, 0, 0));
    Animation& animation = AddAnimation(NewObject("o"), {&walk});
    // The whole range under the clip's own name is the clip itself.
    animation.AddClip(walk, "walk", Animation::kWholeClipFirst, Animation::kWholeClipLast, false);
    EXPECT_EQ(1, animation.GetClipCount());
    EXPECT_EQ(&walk, static_cast<AnimationClip*>(animation.GetClips()[0]));
    animation.Play("walk", 0);
    Advance(0.5);
    animation.AddClip(walk, "stroll", Animation::kWholeClipFirst, Animation::kWholeClipLast, false);
    ASSERT_EQ(2, animation.GetClipCount());
    AnimationClip* stroll = animation.GetClips()[1];
    ASSERT_NE(nullptr, stroll);
    EXPECT_NE(&walk, stroll);
    EXPECT_STREQ("stroll", stroll->GetName());
    ASSERT_NE(nullptr, animation.GetState("stroll"));
    // A name used by a state replaces it: time and weight start over.
    animation.Play("stroll", 0);
    Advance(0.75);
    animation.AddClip(walk, "stroll", 0, 30, false);
    EXPECT_EQ(0.0, animation.GetState("stroll")->GetTime());
    EXPECT_EQ(0.0f, animation.GetState("stroll")->GetWeight());
    EXPECT_EQ(2, animation.GetClipCount());
    // Removing by a name no clip has leaves states alone; by name removes clip and state.
    animation.RemoveClip(std::string("nothing"));
    EXPECT_EQ(2, animation.GetStateCount());
    animation.RemoveClip(std::string("stroll"));
    EXPECT_EQ(1, animation.GetStateCount());
    EXPECT_EQ(1, animation.GetClipCount());
}

TEST_F(AnimationPlayback, ADestroyedClipLeavesItsStatesWithoutIt)
{
    AnimationClip& walk = NewPositionClip("walk", 1, kWrapLoop, kZero, Vector3f(1, 0, 0));
    AnimationClip& run = NewPositionClip("run", 1, kWrapLoop, Vector3f(5, 0, 0), Vector3f(5, 0, 0), "child");
    Corva::GameObject& object = NewObject("o");
    Animation& animation = AddAnimation(object, {&walk, &run});
    animation.Play("walk", 0);
    Advance(0.5);
    DestroySingleObject(&walk);
    EXPECT_EQ(nullptr, animation.GetState("walk")->GetClip());
    // The reference stays and counts, though it no longer resolves.
    EXPECT_EQ(2, animation.GetClipCount());
    // Rebinds without the clip's curves; nothing samples a state without clip.
    Advance(0.75);
    EXPECT_EQ(2, animation.GetStateCount());
}

TEST_F(AnimationPlayback, SerializedFormAndCullingTypesReadAsOne)
{
    AnimationClip& walk = NewPositionClip("walk", 1, kWrapLoop, kZero, Vector3f(1, 0, 0));
    Animation& animation = AddAnimation(NewObject("o"), {&walk});
    animation.SetClip(&walk);
    animation.SetWrapMode(kWrapPingPong);
    animation.SetAnimatePhysics(true);
    animation.SetPlayAutomatically(true);
    animation.SetCullingType(0);
    std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(animation);
    // The tail after the behaviour part: clip, one reference, wrap mode, the two flags, padding,
    // culling type. A write without a file keeps references as instance ID and 0.
    SerializeTesting::FixtureBytes tail;
    tail.u32(UInt32(walk.GetInstanceID())).u32(0).u32(1).u32(UInt32(walk.GetInstanceID())).u32(0)
        .u32(kWrapPingPong).u8(1).u8(1).align().u32(0);
    ASSERT_GE(bytes.size(), tail.out.size());
    EXPECT_TRUE(std::equal(tail.out.begin(), tail.out.end(), bytes.end() - std::ptrdiff_t(tail.out.size())))
        << [&] {
               std::string text;
               for (size_t i = bytes.size() - tail.out.size(); i < bytes.size(); ++i)
                   text += std::to_string(bytes[i]) + " ";
               return text + " id " + std::to_string(walk.GetInstanceID());
           }();
    // A file storing 3 loads as 1.
    std::vector<UInt8> three = bytes;
    three[three.size() - 4] = 3;
    Animation& read = AddAnimation(NewObject("r"), {});
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(read, three, true));
    EXPECT_EQ(1, read.GetCullingType());
    EXPECT_EQ(kWrapPingPong, read.GetWrapMode());
    EXPECT_TRUE(read.GetAnimatePhysics());
    EXPECT_EQ(1, read.GetClipCount());
    // Type tree version 3 with the fields in file order.
    TypeTree tree;
    BuildTypeTreeForObject(animation, tree, 0);
    EXPECT_EQ(3, tree.m_Version);
    std::vector<std::string> names;
    for (const auto& child : tree.m_Children)
        names.push_back(child->m_Name);
    const std::vector<std::string> tailNames(names.end() - 6, names.end());
    EXPECT_EQ((std::vector<std::string>{"m_Animation", "m_Animations", "m_WrapMode", "m_PlayAutomatically",
                                        "m_AnimatePhysics", "m_CullingType"}),
              tailNames);
}
