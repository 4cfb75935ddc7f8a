// The Animators' update pass on game objects built in the test, with controllers of one layer
// playing dense generic clips whose samples the tests interpolate themselves: the bound transforms
// and the root's own curves at the clip time worked out from the steps, the time modes, a test
// handler component that receives the root-motion messages (and destroys, disables or clears
// Animators of the same list from inside them), and 50 Animators (some nested in others) giving
// the same transforms byte for byte with four worker threads and with none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorAssetBuilders.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AnimatorMoveRecord.h"
#include "Runtime/Animator/SampleAnimationClip.h"
#include "Runtime/Animator/Tests/RootMotionRig.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"
#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/BlendTree.h"
#include "Runtime/Animator/Tarvolo/LayerEvaluation.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/Tests/TarvoloTestSupport.h"
#include "Runtime/Animator/TarvoloAnimation.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/JobScheduler.h"

namespace
{
using GameObjectTesting::MakeGameObject;
using GameObjectTesting::TransformOf;

// Receives "OnAnimatorMove" (it claims the message in its mask) and "OnAnimatorMoveBuiltin", logs
// them and runs the action the test gives it.
class AnimatorMoveHandler : public Corva::Component
{
    CORVA_OBJECT_CLASS(AnimatorMoveHandler, Corva::Component, 218)
public:
    static void InitializeClass();
    AnimatorMoveHandler(int label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetSupportedMessageMask() const override
    {
        return (m_ClaimsMove ? kSupportsOnAnimatorMove : 0) | (m_ClaimsIK ? kSupportsOnAnimatorIK : 0);
    }

    bool m_ClaimsMove = true;
    bool m_ClaimsIK = false;
    // "OnAnimatorMoveBuiltin": the records received, and whether to take the motion.
    std::vector<AnimatorMoveRecord> m_Records;
    bool m_Handles = false;
    std::string m_Tag;
    std::function<void()> m_Action;
};
CORVA_IMPLEMENT_OBJECT_CLASS(AnimatorMoveHandler, false)

std::vector<std::string> g_Log;
void OnMove(Object* receiver, int, MessageData&);
void OnMoveBuiltin(Object* receiver, int, MessageData& data)
{
    auto* handler = static_cast<AnimatorMoveHandler*>(receiver);
    AnimatorMoveRecord& record = *reinterpret_cast<AnimatorMoveRecord*>(data.value);
    handler->m_Records.push_back(record);
    if (handler->m_Handles)
        record.handled = true;
}
void OnIK(Object* receiver, int, MessageData& data)
{
    g_Log.push_back(static_cast<AnimatorMoveHandler*>(receiver)->m_Tag + ":ik:" + std::to_string(data.value));
}

// Before the message handler is built, as every class's initialisation.
void AnimatorMoveHandler::InitializeClass()
{
    RegisterMessageCallback(ClassID, kOnAnimatorMove, &OnMove, 0);
    RegisterMessageCallback(ClassID, kOnAnimatorIK, &OnIK, kParamInt);
    RegisterMessageCallback(ClassID, kOnAnimatorMoveBuiltin, &OnMoveBuiltin, kParamRootMotion);
}

void OnMove(Object* receiver, int, MessageData&)
{
    auto* handler = static_cast<AnimatorMoveHandler*>(receiver);
    g_Log.push_back(handler->m_Tag + ":move");
    if (handler->m_Action)
        handler->m_Action();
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
    RegisterAvatarClass();
    Object::RegisterClassCallbacks(AnimatorMoveHandler::ClassID, &AnimatorMoveHandler::RegisterClass,
                                   &AnimatorMoveHandler::InitializeClass, nullptr, nullptr);
    MeshRendererTesting::EnsureEngineInitialized();
}

constexpr UInt32 kFrames = 11;
constexpr float kRate = 10.0f;

// Per frame f: Arm position (0.1 f, 1, -0.05 f^2 + seed), the root position (seed, 0, 0.2 f) and
// rotation about y by 0.1 f; extra bindings reach into a nested Animator's hierarchy.
std::vector<float> WalkFrames(float seed, bool nestedBindings)
{
    std::vector<float> frames;
    for (UInt32 f = 0; f < kFrames; ++f)
    {
        const float x = (float)f;
        for (float v : {0.1f * x, 1.0f, -0.05f * x * x + seed})
            frames.push_back(v);
        for (float v : {seed, 0.0f, 0.2f * x})
            frames.push_back(v);
        const float half = 0.05f * x;
        for (float v : {0.0f, std::sin(half), 0.0f, std::cos(half)})
            frames.push_back(v);
        if (nestedBindings)
            for (float v : {0.3f * x, seed, 0.5f, 2.0f - x, x, seed})
                frames.push_back(v);
    }
    return frames;
}

// Curve c of WalkFrames at clip time t, interpolated between the frames as a dense clip does.
double Sampled(const std::vector<float>& frames, UInt32 curves, UInt32 c, double t)
{
    const double x = t * kRate;
    const UInt32 left = std::min<UInt32>((UInt32)std::floor(x), kFrames - 1);
    const UInt32 right = std::min<UInt32>(left + 1, kFrames - 1);
    const double f = x - std::floor(x);
    return frames[left * curves + c] + f * (frames[right * curves + c] - frames[left * curves + c]);
}

// An avatar constant over a test humanoid: its skeleton and reference pose, its human, and every
// skeleton node its own human index (the identity array lives as long as the constant).
void SetHumanoidConstant(tarvolo::AvatarConstant& constant, tarvolo::testdata::HumanoidRig& rig,
                         std::vector<SInt32>& identity)
{
    identity.resize(rig.skeleton.m_Count);
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = (SInt32)i;
    constant.m_AvatarSkeleton.Set(&rig.skeleton);
    constant.m_AvatarSkeletonPose.Set(&rig.referencePose);
    constant.m_DefaultPose.Set(&rig.referencePose);
    constant.m_Human.Set(&rig.human);
    constant.m_HumanSkeletonIndexCount = constant.m_HumanSkeletonReverseIndexCount = (UInt32)identity.size();
    constant.m_HumanSkeletonIndexArray.Set(identity.data());
    constant.m_HumanSkeletonReverseIndexArray.Set(identity.data());
}

class AnimatorUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureInitialized();
        g_Log.clear();
    }
    void TearDown() override
    {
        for (Corva::GameObject* g : objects)
            if (FindInstanceID(ids[g]) == g)
                GameObjectTesting::DestroyHierarchy(*g);
        for (AnimatorController* c : controllers)
            DestroySingleObject(c);
        for (AnimationClip* c : clips)
            DestroySingleObject(c);
    }

    AnimationClip& Clip(const char* name, const std::vector<float>& frames, bool nestedBindings)
    {
        auto* clip =
            static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
        clip->SetName(name);
        std::vector<GenericBinding> bindings = {AnimatorAssetBuilders::TransformBinding("Arm", 1),
                                                AnimatorAssetBuilders::TransformBinding("", 1),
                                                AnimatorAssetBuilders::TransformBinding("", 2)};
        if (nestedBindings)
        {
            bindings.push_back(AnimatorAssetBuilders::TransformBinding("Arm/Sub", 1));
            bindings.push_back(AnimatorAssetBuilders::TransformBinding("Arm/Sub/Arm", 1));
        }
        AnimatorAssetBuilders::SetDenseGenericCurves(*clip, bindings, frames, kFrames, kRate, true);
        clips.push_back(clip);
        return *clip;
    }

    AnimatorController& Controller(AnimationClip& clip)
    {
        auto* controller = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        AnimatorAssetBuilders::SetOneLayerController(*controller, {&clip});
        controllers.push_back(controller);
        return *controller;
    }

    Corva::GameObject& Node(const char* name, Corva::GameObject* parent = nullptr)
    {
        Corva::GameObject& g = MakeGameObject(name);
        if (parent)
            TransformOf(g).SetParent(&TransformOf(*parent));
        else
            objects.push_back(&g);
        ids[&g] = g.GetInstanceID();
        return g;
    }

    // A walker: the Animator's object with an Arm child (and a Sub below the Arm when asked).
    Animator& Walker(const char* name, AnimatorController& controller, Corva::GameObject* parent = nullptr)
    {
        Corva::GameObject& g = Node(name, parent);
        Node("Arm", &g);
        auto* animator = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
        animator->ResetToDefaults();
        animator->SetController(&controller);
        g.AddComponentInternal(*animator);
        animator->OnAfterLoad(0);
        return *animator;
    }

    static Transform& Arm(Animator& animator) { return *TransformOf(*animator.GetGameObject()).GetChild(0); }

    std::vector<Corva::GameObject*> objects;
    std::map<Corva::GameObject*, int> ids;
    std::vector<AnimatorController*> controllers;
    std::vector<AnimationClip*> clips;
};

void ExpectNear(const Vector3f& actual, double x, double y, double z, double tolerance = 1e-5)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

// Each frame the state advances by its step (looping over the one-second clip): the Arm takes the
// clip's position at that time and, without root motion, the root its own curves; the avatar root
// follows the transform. m_FirstEval clears after the first second pass with a step above 0.
TEST_F(AnimatorUpdate, BoundTransformsAndRootCurvesTakeTheClipAtTheStateTime)
{
    const std::vector<float> frames = WalkFrames(0.25f, false);
    Animator& a = Walker("Walker", Controller(Clip("Walk", frames, false)));
    ASSERT_TRUE(a.IsInitialized());
    ASSERT_TRUE(a.IsVisible());
    Animator* list[1] = {&a};
    const UInt32 curves = 10;
    EXPECT_TRUE(a.GetEvaluationSet().avatarMemory->m_FirstEval);

    // A step of 0 runs both passes and leaves the first evaluation pending.
    Animator::UpdateAnimators(list, 1, 0.0f, 1, 1, 0.0f);
    EXPECT_TRUE(a.GetEvaluationSet().avatarMemory->m_FirstEval);
    ExpectNear(Arm(a).GetLocalPosition(), Sampled(frames, curves, 0, 0), 1, Sampled(frames, curves, 2, 0));

    double time = 0;
    for (int k = 0; k < 9; ++k)
    {
        SCOPED_TRACE(k);
        const float step = 0.13f;
        Animator::UpdateAnimators(list, 1, step, 1, 1, 0.0f);
        time = std::fmod(time + step, 1.0);
        ExpectNear(Arm(a).GetLocalPosition(), Sampled(frames, curves, 0, time), 1, Sampled(frames, curves, 2, time));
        const Transform& root = TransformOf(*a.GetGameObject());
        ExpectNear(root.GetLocalPosition(), 0.25, 0, Sampled(frames, curves, 5, time));
        const Quaternionf q = root.GetLocalRotation();
        const double qy = Sampled(frames, curves, 7, time), qw = Sampled(frames, curves, 9, time);
        const double length = std::sqrt(qy * qy + qw * qw);
        EXPECT_NEAR(q.y, qy / length, 1e-5);
        EXPECT_NEAR(q.w, qw / length, 1e-5);
        const tarvolo::xform& x = a.GetEvaluationSet().avatarMemory->m_AvatarX;
        EXPECT_NEAR(x.t.z, root.GetLocalPosition().z, 1e-6) << "the avatar root follows the transform";
        EXPECT_FALSE(a.GetEvaluationSet().avatarMemory->m_FirstEval);
    }
    // Without root motion the deltas stay at rest.
    EXPECT_EQ(a.GetDeltaPosition(), tarvolo::float4(0, 0, 0, 0));
    EXPECT_EQ(a.GetDeltaRotation(), tarvolo::float4(0, 0, 0, 1));

    // Unscaled time: the unscaled step drives it even with a step of 0; the normal mode stands still.
    a.SetUpdateMode(Animator::kUnscaledTime);
    Animator::UpdateAnimators(list, 1, 0.0f, 1, 1, 0.2f);
    time = std::fmod(time + 0.2, 1.0);
    ExpectNear(Arm(a).GetLocalPosition(), Sampled(frames, curves, 0, time), 1, Sampled(frames, curves, 2, time));
    a.SetUpdateMode(Animator::kNormal);
    Animator::UpdateAnimators(list, 1, 0.0f, 1, 1, 0.2f);
    ExpectNear(Arm(a).GetLocalPosition(), Sampled(frames, curves, 0, time), 1, Sampled(frames, curves, 2, time));

    // Only the first pass: the state advances, nothing is written back.
    const Vector3f before = Arm(a).GetLocalPosition();
    Animator::UpdateAnimators(list, 1, 0.1f, 1, 0, 0.0f);
    EXPECT_EQ(Arm(a).GetLocalPosition(), before);
    Animator::UpdateAnimators(list, 1, 0.0f, 0, 1, 0.0f);
    time = std::fmod(time + 0.1, 1.0);
    ExpectNear(Arm(a).GetLocalPosition(), Sampled(frames, curves, 0, time), 1, Sampled(frames, curves, 2, time));
}

// A script-like handler of "OnAnimatorMove" takes the move: the root's curves are not applied and
// the avatar root follows where the handler put the object.
TEST_F(AnimatorUpdate, AnOnAnimatorMoveReceiverMovesTheObjectItself)
{
    const std::vector<float> frames = WalkFrames(0.5f, false);
    Animator& a = Walker("Mover", Controller(Clip("Walk", frames, false)));
    auto* handler = static_cast<AnimatorMoveHandler*>(
        Object::Produce(AnimatorMoveHandler::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    handler->m_Tag = "mover";
    Transform& root = TransformOf(*a.GetGameObject());
    handler->m_Action = [&root] { root.SetPosition(Vector3f(7, 8, 9)); };
    a.GetGameObject()->AddComponentInternal(*handler);
    ASSERT_TRUE(a.GetGameObject()->GetSupportedMessages() & kSupportsOnAnimatorMove);
    ASSERT_TRUE(a.IsInitialized());
    Animator* list[1] = {&a};
    Animator::UpdateAnimators(list, 1, 0.3f, 1, 1, 0.0f);
    EXPECT_EQ(g_Log, std::vector<std::string>({"mover:move"}));
    EXPECT_EQ(root.GetPosition(), Vector3f(7, 8, 9));
    const tarvolo::xform& x = a.GetEvaluationSet().avatarMemory->m_AvatarX;
    EXPECT_EQ(x.t, tarvolo::float4(7, 8, 9, 0));
    // The Arm is still animated.
    ExpectNear(Arm(a).GetLocalPosition(), Sampled(frames, 10, 0, 0.3), 1, Sampled(frames, 10, 2, 0.3));
}

// Handlers of the first Animator destroy, disable or clear the second of the same list. An
// immediate destroy of the component is refused while the message runs; a hierarchy torn down
// anyway (or the bindings cleared) makes the rest of the pass skip what is gone; a disabled
// Animator still finishes the pass.
TEST_F(AnimatorUpdate, HandlersThatDestroyDisableOrClearAnimatorsOfTheList)
{
    enum Kind
    {
        kDestroyComponent,
        kDestroyHierarchy,
        kDisable,
        kClear,
        kDestroyOwnHierarchy
    };
    struct Case
    {
        const char* name;
        Kind kind;
        bool secondRuns;
    } cases[] = {{"component destroy refused", kDestroyComponent, true},
                 {"hierarchy destroyed", kDestroyHierarchy, false},
                 {"disabled", kDisable, true},
                 {"cleared", kClear, false},
                 {"own hierarchy destroyed", kDestroyOwnHierarchy, true}};
    const std::vector<float> frames = WalkFrames(0.0f, false);
    AnimatorController& controller = Controller(Clip("Walk", frames, false));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Log.clear();
        CoreTesting::LogCapture log;
        Animator& first = Walker("First", controller);
        Animator& second = Walker("Second", controller);
        Transform* secondArm = &Arm(second);
        const int secondID = second.GetInstanceID();
        auto* handler = static_cast<AnimatorMoveHandler*>(
            Object::Produce(AnimatorMoveHandler::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        handler->m_Tag = "first";
        Animator* firstPointer = &first;
        Animator* secondPointer = &second;
        handler->m_Action = [&c, firstPointer, secondPointer] {
            switch (c.kind)
            {
            case kDestroyComponent: DestroyObjectChecked(secondPointer, false); break;
            case kDestroyHierarchy: GameObjectTesting::DestroyHierarchy(*secondPointer->GetGameObject()); break;
            case kDisable: secondPointer->SetEnabled(false); break;
            case kClear: secondPointer->ClearBindings(); break;
            case kDestroyOwnHierarchy: GameObjectTesting::DestroyHierarchy(*firstPointer->GetGameObject()); break;
            }
        };
        first.GetGameObject()->AddComponentInternal(*handler);
        auto* secondHandler = static_cast<AnimatorMoveHandler*>(
            Object::Produce(AnimatorMoveHandler::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        secondHandler->m_Tag = "second";
        second.GetGameObject()->AddComponentInternal(*secondHandler);
        ASSERT_TRUE(first.IsInitialized() && second.IsInitialized());
        Animator* list[2] = {&first, &second};
        secondArm->SetLocalPosition(Vector3f(42, 42, 42));

        Animator::UpdateAnimators(list, 2, 0.4f, 1, 1, 0.0f);

        EXPECT_EQ(g_Log, c.secondRuns ? std::vector<std::string>({"first:move", "second:move"})
                                      : std::vector<std::string>({"first:move"}));
        const std::vector<std::string> lines = log.Take();
        EXPECT_EQ(lines.size(), c.kind == kDestroyComponent ? 1u : 0u);
        if (c.kind == kDestroyHierarchy)
        {
            EXPECT_EQ(FindInstanceID(secondID), nullptr);
            continue;
        }
        EXPECT_EQ(FindInstanceID(secondID), &second);
        if (c.secondRuns)
            ExpectNear(secondArm->GetLocalPosition(), Sampled(frames, 10, 0, 0.4), 1, Sampled(frames, 10, 2, 0.4));
        else
            EXPECT_EQ(secondArm->GetLocalPosition(), Vector3f(42, 42, 42)) << "bound again, it writes what it found";
        // A cleared Animator binds again on the next pass and plays on from its start.
        if (c.kind == kClear)
        {
            handler->m_Action = nullptr;
            Animator::UpdateAnimators(list, 2, 0.1f, 1, 1, 0.0f);
            ExpectNear(secondArm->GetLocalPosition(), Sampled(frames, 10, 0, 0.1), 1, Sampled(frames, 10, 2, 0.1));
        }
    }
}

// Tranforms' local positions and rotations as bytes, in hierarchy order.
void AppendBytes(Transform& transform, std::vector<unsigned char>& bytes)
{
    const Vector3f p = transform.GetLocalPosition();
    const Quaternionf q = transform.GetLocalRotation();
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(&p);
    const unsigned char* qb = reinterpret_cast<const unsigned char*>(&q);
    bytes.insert(bytes.end(), pb, pb + sizeof(p));
    bytes.insert(bytes.end(), qb, qb + sizeof(q));
    for (int i = 0; i < transform.GetChildCount(); ++i)
        AppendBytes(*transform.GetChild(i), bytes);
}

// 50 Animators with clips of their own, every fifth nested below the previous one's Arm (whose clip
// also binds the nested one's Arm), over 100 frames: four worker threads and none give the same
// bytes. The nested Animators come first in the list, yet their Arms end at their own clips'
// values: they write back after the outer ones.
// A clip playing alone at full weight is written to the bones straight from its samples; the same
// Animator with that shortcut refused goes through the layer's scatter, masks and defaults. Both
// give the same bytes in every transform and the same clip records (what the events read) frame by
// frame: over a loop's end (wrapping, and landing on it), past the end of a clip that does not
// loop, played backwards, with the first and second passes run apart, with bound channels the
// playing clip has no curve for (their defaults), with more curves than the write samples itself
// (the evaluation's samples are written), and with the root's own curves or a loop pose blended (no
// shortcut).
TEST_F(AnimatorUpdate, AClipPlayingAloneWritesWhatTheLayerBlendWrites)
{
    struct Case
    {
        const char* name;
        bool loop;
        float speed;
        float step;
        int frames;
        bool partialClip;
        bool rootCurves;
        bool passesApart;
        bool loopBlend;
        UInt32 extraCurves;
    } cases[] = {{"looping, over the end", true, 1.0f, 0.13f, 20, false, false, false, false, 0},
                 {"looping, landing on the end", true, 1.0f, 0.25f, 9, false, false, false, false, 0},
                 {"not looping, past the end", false, 1.0f, 0.3f, 6, false, false, false, false, 0},
                 {"backwards", true, -1.0f, 0.2f, 8, false, false, false, false, 0},
                 {"passes apart", true, 1.0f, 0.17f, 8, false, false, true, false, 0},
                 {"a clip without every bound curve", true, 1.0f, 0.13f, 9, true, false, false, false, 0},
                 {"more curves than the write samples", true, 1.0f, 0.13f, 9, false, false, true, false,
                  tarvolo::kWriteSampledCurves},
                 {"the root's own curves", true, 1.0f, 0.13f, 9, false, true, false, false, 0},
                 {"loop pose blended", true, 1.0f, 0.13f, 9, false, false, false, true, 0}};
    // Per frame f: Arm position and an unnormalised rotation, Sub position and scale (and the root's
    // position); the partial clip has the Arm's position only.
    auto makeClip = [this](const char* name, bool loop, bool partial, bool root, UInt32 extra) -> AnimationClip& {
        std::vector<GenericBinding> bindings = {AnimatorAssetBuilders::TransformBinding("Arm", 1)};
        if (!partial)
            for (auto [path, channel] : {std::pair{"Arm", 2u}, std::pair{"Arm/Sub", 1u}, std::pair{"Arm/Sub", 3u}})
                bindings.push_back(AnimatorAssetBuilders::TransformBinding(path, channel));
        if (root)
            bindings.push_back(AnimatorAssetBuilders::TransformBinding("", 1));
        std::vector<float> frames;
        for (UInt32 f = 0; f < kFrames; ++f)
        {
            const float x = (float)f;
            for (float v : {0.1f * x, 1.0f, -0.05f * x * x})
                frames.push_back(v);
            if (!partial)
                for (float v : {0.2f * std::sin(0.3f * x), 2.0f * std::cos(0.2f * x), 0.1f, 1.5f + 0.1f * x,
                                0.3f * x, 0.5f, 2.0f - x, 1.0f + 0.1f * x, 1.0f, 2.0f - 0.05f * x})
                    frames.push_back(v);
            if (root)
                for (float v : {0.5f, 0.0f, 0.2f * x})
                    frames.push_back(v);
            for (UInt32 e = 0; e < extra; ++e)
                frames.push_back(x + (float)e);
        }
        auto* clip =
            static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
        clip->SetName(name);
        AnimatorAssetBuilders::SetDenseGenericCurves(*clip, bindings, frames, kFrames, kRate, loop, extra);
        clips.push_back(clip);
        return *clip;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* controller = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        // State 0 plays the first clip; the full one beside the partial one binds the curves it lacks.
        std::vector<AnimationClip*> played = {
            &makeClip("Played", c.loop, c.partialClip, c.rootCurves, c.extraCurves)};
        if (c.partialClip)
            played.push_back(&makeClip("Full", c.loop, false, false, 0));
        if (c.loopBlend)
            const_cast<tarvolo::ClipMuscleConstant*>(played[0]->GetRuntimeMuscleClip())->m_LoopBlend = true;
        AnimatorAssetBuilders::SetOneLayerController(*controller, played);
        controllers.push_back(controller);
        auto* constant = const_cast<tarvolo::ControllerConstant*>(controller->GetControllerConstant());
        constant->m_StateMachineArray[0]->m_StateConstantArray[0]->m_Speed = c.speed;

        Animator* pair[2];
        std::vector<Transform*> rigs[2];
        for (int i = 0; i < 2; ++i)
        {
            Animator& animator = Walker(i == 0 ? "Direct" : "Blended", *controller);
            Corva::GameObject& g = *animator.GetGameObject();
            Node("Sub", Arm(animator).GetGameObject());
            Node("Tail", &g);
            // Bound again, now that the hierarchy holds every bone.
            animator.ClearBindings();
            ASSERT_TRUE(animator.IsInitialized());
            pair[i] = &animator;
            Transform& root = TransformOf(g);
            rigs[i] = {&root, root.GetChild(0), root.GetChild(0)->GetChild(0), root.GetChild(1)};
        }
        tarvolo::ControllerWorkspace& direct = *pair[0]->GetEvaluationSet().avatarWorkspace->m_ControllerWorkspace;
        tarvolo::ControllerWorkspace& blended = *pair[1]->GetEvaluationSet().avatarWorkspace->m_ControllerWorkspace;
        EXPECT_EQ(direct.m_AllowDirectClip, c.rootCurves ? 0 : 1);
        blended.m_AllowDirectClip = 0;

        for (int frame = 0; frame < c.frames; ++frame)
        {
            SCOPED_TRACE(frame);
            if (c.passesApart)
            {
                Animator::UpdateAnimators(pair, 2, c.step, 1, 0, 0.0f);
                Animator::UpdateAnimators(pair, 2, 0.0f, 0, 1, 0.0f);
            }
            else
                Animator::UpdateAnimators(pair, 2, c.step, 1, 1, 0.0f);
            const bool shortcut = !c.rootCurves && !c.loopBlend;
            EXPECT_EQ(direct.m_DirectClip, shortcut ? 0u : tarvolo::kNoIndex) << "the shortcut taken or refused";
            EXPECT_EQ(blended.m_DirectClip, tarvolo::kNoIndex);
            if (shortcut)
            {
                const AnimatorEvaluationSet& set = pair[0]->GetEvaluationSet();
                EXPECT_EQ(tarvolo::SampledAtWrite(set.animationSetBindings->animationSet->m_ClipConstant[0],
                                                  *set.animationSetMemory->m_ClipMemory[0]),
                          c.extraCurves == 0)
                    << "sampled where it is written";
            }
            for (size_t t = 0; t < rigs[0].size(); ++t)
            {
                SCOPED_TRACE(t);
                const Transform &a = *rigs[0][t], &b = *rigs[1][t];
                EXPECT_EQ(std::memcmp(&a.GetLocalPosition(), &b.GetLocalPosition(), sizeof(Vector3f)), 0);
                EXPECT_EQ(std::memcmp(&a.GetLocalRotation(), &b.GetLocalRotation(), sizeof(Quaternionf)), 0);
                EXPECT_EQ(std::memcmp(&a.GetLocalScale(), &b.GetLocalScale(), sizeof(Vector3f)), 0);
                EXPECT_EQ(a.GetLocalScaleKind(), b.GetLocalScaleKind());
                EXPECT_EQ(a.GetHasChanged(), b.GetHasChanged());
            }
            ASSERT_EQ(direct.m_EvaluatedClipCount, 1u);
            ASSERT_EQ(blended.m_EvaluatedClipCount, 1u);
            const tarvolo::EvaluatedClip &x = direct.m_EvaluatedClips[0], &y = blended.m_EvaluatedClips[0];
            EXPECT_EQ(x.m_ClipIndex, y.m_ClipIndex);
            EXPECT_EQ(x.m_Weight, y.m_Weight);
            EXPECT_EQ(x.m_PreviousTime, y.m_PreviousTime);
            EXPECT_EQ(x.m_Time, y.m_Time);
            EXPECT_EQ(x.m_Reverse, y.m_Reverse);
            for (Transform* t : rigs[0])
                t->SetHasChanged(false);
            for (Transform* t : rigs[1])
                t->SetHasChanged(false);
        }
        // The Sub of the partial clip keeps the default its full sibling's binding read.
        if (c.partialClip) {
            EXPECT_EQ(rigs[0][2]->GetLocalScale(), Vector3f(1, 1, 1));
        }
    }
}

TEST_F(AnimatorUpdate, FiftyAnimatorsGiveTheSameTransformsWithAndWithoutWorkers)
{
    ASSERT_EQ(GetJobScheduler(), nullptr);
    auto run = [this](int processors) -> std::vector<unsigned char> {
        CreateJobSchedulerForProcessors(processors);
        std::vector<Animator*> animators, nested;
        std::vector<std::vector<float>> nestedFrames;
        std::vector<Corva::GameObject*> roots;
        for (int i = 0; i < 50; ++i)
        {
            const std::string name = "Walk" + std::to_string(i);
            const std::vector<float> frames = WalkFrames(0.01f * (float)i, true);
            AnimatorController& controller = Controller(Clip(name.c_str(), frames, true));
            Corva::GameObject* parent = i % 5 == 4 ? Arm(*animators.back()).GetGameObject() : nullptr;
            Animator& a = Walker(parent ? "Sub" : name.c_str(), controller, parent);
            animators.push_back(&a);
            if (parent)
            {
                nested.push_back(&a);
                nestedFrames.push_back(frames);
            }
            else
                roots.push_back(a.GetGameObject());
        }
        // The outer Animators bind again, now that their hierarchies hold the nested ones.
        for (Animator* a : animators)
            a->ClearBindings();
        EXPECT_TRUE(animators[3]->IsInitialized());
        EXPECT_EQ(animators[3]->GetEvaluationSet().genericBindings->transformCount, 5u) << "the Sub and its Arm";
        std::vector<Animator*> list(nested);
        for (Animator* a : animators)
            if (std::find(nested.begin(), nested.end(), a) == nested.end())
                list.push_back(a);
        double time = 0.0;
        for (int frame = 0; frame < 100; ++frame)
        {
            const float step = 0.01f + 0.001f * (float)(frame % 7);
            Animator::UpdateAnimators(list.data(), (int)list.size(), step, 1, 0, 0.0f);
            // Between the passes of the last frame every arm's world matrix is cached and its flag
            // cleared: the write-back must drop the caches and set the flags again, whichever
            // thread tells them.
            if (frame == 99)
                for (Animator* a : animators)
                {
                    Arm(*a).GetLocalToWorldMatrix();
                    Arm(*a).SetHasChanged(false);
                }
            Animator::UpdateAnimators(list.data(), (int)list.size(), step, 0, 1, 0.0f);
            time = std::fmod(time + step, 1.0);
        }
        for (Animator* a : animators)
        {
            Transform& arm = Arm(*a);
            EXPECT_TRUE(arm.GetHasChanged());
            const Vector3f world = arm.GetParent()->GetLocalToWorldMatrix().MultiplyPoint3(arm.GetLocalPosition());
            const Vector3f cached = arm.GetLocalToWorldMatrix().GetPosition();
            EXPECT_NEAR(cached.x, world.x, 1e-4f);
            EXPECT_NEAR(cached.y, world.y, 1e-4f);
            EXPECT_NEAR(cached.z, world.z, 1e-4f);
        }
        for (size_t n = 0; n < nested.size(); ++n)
            ExpectNear(Arm(*nested[n]).GetLocalPosition(), Sampled(nestedFrames[n], 16, 0, time), 1,
                       Sampled(nestedFrames[n], 16, 2, time), 1e-4);
        std::vector<unsigned char> bytes;
        for (Corva::GameObject* root : roots)
            AppendBytes(TransformOf(*root), bytes);
        EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), processors - 1);
        DestroyJobScheduler();
        return bytes;
    };
    const std::vector<unsigned char> threaded = run(5);
    const std::vector<unsigned char> inPlace = run(1);
    ASSERT_EQ(threaded.size(), inPlace.size());
    ASSERT_GT(threaded.size(), 0u);
    EXPECT_TRUE(std::memcmp(threaded.data(), inPlace.data(), threaded.size()) == 0);
}

// Where no clip has events, the first pass copies where each root without a parent, a message or a
// root curve stands into its avatar on the evaluation's own thread. The same rigs with that refused
// (a do-nothing OnAnimatorMove receiver first in their list, so every copy is taken after it, in
// order) must end with the same bytes, after each pass of every frame, in every avatar root and
// transform: with the roots moved between frames, a nested Animator (its root has a parent), and a
// receiver in the middle of the list moving a later root in place (from there on every copy is
// taken again). With a clip that has an event, whose firing moves the Animator's own root in place,
// no copy may be taken before the events.
void NudgeOwnRoot(AnimationEvent&, AnimationState*, Object* target)
{
    Transform& root = TransformOf(*static_cast<Animator*>(target)->GetGameObject());
    *root.GetLocalPositionAddress() += Vector3f(0.0f, 0.0f, 3.0f);
}

TEST_F(AnimatorUpdate, RootsCopiedOnTheirJobsStandWhereTheListWouldCopyThem)
{
    for (const bool withEvents : {false, true})
    {
        SCOPED_TRACE(withEvents ? "a clip with an event" : "no events");
        std::vector<float> frames;
        for (UInt32 f = 0; f < kFrames; ++f)
            for (float v : {0.1f * (float)f, 1.0f, -0.05f * (float)(f * f)})
                frames.push_back(v);
        auto* clip = static_cast<AnimationClip*>(
            Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
        clip->SetName("ArmOnly");
        AnimatorAssetBuilders::SetDenseGenericCurves(*clip, {AnimatorAssetBuilders::TransformBinding("Arm", 1)},
                                                     frames, kFrames, kRate, true);
        if (withEvents)
        {
            AnimationEvent event;
            event.time = 0.3f;
            event.functionName = "Nudge";
            clip->AddEvent(event);
        }
        clips.push_back(clip);
        AnimatorController& controller = Controller(*clip);
        ASSERT_EQ(clip->HasEvents(), withEvents);
        SetAnimationEventFireFunction(&NudgeOwnRoot);

        struct Rigs
        {
            std::vector<Animator*> list;
            // The Animators both sets share, in the same order: free, nested (the first whose
            // copy the main thread takes), mover, free, moved.
            std::vector<Animator*> compared;
            int frame = 0;
        };
        auto handlerOn = [](Animator& a, std::function<void()> action) {
            auto* handler = static_cast<AnimatorMoveHandler*>(
                Object::Produce(AnimatorMoveHandler::ClassID, 0, kMemBaseObject, kCreateAndRegister));
            handler->m_Action = std::move(action);
            a.GetGameObject()->AddComponentInternal(*handler);
        };
        auto build = [&](Rigs& rigs, bool refused) {
            if (refused)
            {
                Animator& first = Walker("First", controller);
                handlerOn(first, [] {});
                rigs.list.push_back(&first);
            }
            Animator& free = Walker("Free", controller);
            Animator& mover = Walker("Mover", controller);
            Animator& other = Walker("Other", controller);
            Animator& moved = Walker("Moved", controller);
            Animator& nested = Walker("Nested", controller, Arm(other).GetGameObject());
            Transform& movedRoot = TransformOf(*moved.GetGameObject());
            // Written in place, as the animation writers do: the moved Animator hears nothing of
            // it and has only the pass's copy to go by.
            handlerOn(mover, [&rigs, &movedRoot] {
                *movedRoot.GetLocalPositionAddress() = Vector3f(0.5f * (float)rigs.frame, 2.0f, -1.0f);
            });
            rigs.compared = {&free, &nested, &mover, &other, &moved};
            rigs.list.insert(rigs.list.end(), rigs.compared.begin(), rigs.compared.end());
            for (Animator* a : rigs.list)
                ASSERT_TRUE(a->IsInitialized());
            ASSERT_FALSE(TransformBinding::HasAnyCurve(*free.GetEvaluationSet().genericBindings));
        };
        Rigs fast, refused;
        build(fast, false);
        build(refused, true);
        auto bytesOf = [](const Rigs& rigs) {
            std::vector<unsigned char> bytes;
            for (Animator* a : rigs.compared)
            {
                const tarvolo::xform& x = a->GetEvaluationSet().avatarMemory->m_AvatarX;
                const unsigned char* b = reinterpret_cast<const unsigned char*>(&x);
                bytes.insert(bytes.end(), b, b + sizeof(x));
                AppendBytes(TransformOf(*a->GetGameObject()), bytes);
            }
            return bytes;
        };
        for (int frame = 0; frame < 12; ++frame)
        {
            for (Rigs* rigs : {&fast, &refused})
            {
                rigs->frame = frame;
                // Roots moved between frames: each copy must read where its root is now.
                const float a = 0.3f * (float)frame;
                TransformOf(*rigs->compared[0]->GetGameObject())
                    .SetPositionAndRotation(Vector3f(a, -a, 1.0f), Quaternionf(0.0f, std::sin(a), 0.0f, std::cos(a)));
                TransformOf(*rigs->compared[3]->GetGameObject()).SetPosition(Vector3f(1.0f, a * a, 0.25f));
            }
            // Compared after each pass: the second pass's write-back tells the nested root's
            // Animator where its moved parent put it, which would hide a copy taken wrong before.
            for (int pass = 0; pass < 2; ++pass)
            {
                for (Rigs* rigs : {&fast, &refused})
                    Animator::UpdateAnimators(rigs->list.data(), (int)rigs->list.size(), 0.07f, 1 - pass, pass, 0.0f);
                const std::vector<unsigned char> a = bytesOf(fast), b = bytesOf(refused);
                ASSERT_EQ(a.size(), b.size());
                ASSERT_TRUE(std::memcmp(a.data(), b.data(), a.size()) == 0) << "frame " << frame << ", pass " << pass;
            }
        }
        // The mover's receiver moved the later root, and its avatar took where it was moved.
        const tarvolo::xform& moved = fast.compared[4]->GetEvaluationSet().avatarMemory->m_AvatarX;
        EXPECT_EQ(moved.t.x, 5.5f);
        SetAnimationEventFireFunction(&AnimationEvent::FireOnTarget);
    }
}

// The skinning bridge on an Animator without a transform hierarchy over an avatar of three nodes
// (the root, Bone1 and Bone1/Bone2, named by their path hashes): every matrix is worked out here
// from the poses in double precision and made a TRS matrix of the engine's matrix type.
class SkinningBridge : public AnimatorUpdate
{
protected:
    void SetUp() override
    {
        AnimatorUpdate::SetUp();
        avatar = static_cast<Avatar*>(Object::Produce(Avatar::ClassID, 0, kMemAnimation, kCreateAndRegister));
        avatar->SetName("RigAvatar");
        tarvolo::memory::ChainedAllocator& constants = avatar->GetConstantAllocator();
        auto* constant = constants.Construct<tarvolo::AvatarConstant>();
        constant->m_AvatarSkeleton.Set(&tarvolo::testdata::MakeSkeleton(
            constants, {-1, 0, 1}, {0, tarvolo::CRC32String("Bone1"), tarvolo::CRC32String("Bone1/Bone2")}));
        tarvolo::SkeletonPose* pose = constants.Construct<tarvolo::SkeletonPose>();
        tarvolo::xform* xs = constants.ConstructArray<tarvolo::xform>(3);
        xs[1].t = tarvolo::float4(0, 1, 0, 0);
        xs[1].q = tarvolo::float4(0, 0, std::sin(0.15f), std::cos(0.15f));
        xs[2].t = tarvolo::float4(0.5f, 1, 0, 0);
        xs[2].q = tarvolo::float4(std::sin(0.1f), 0, 0, std::cos(0.1f));
        xs[2].s = tarvolo::float4(1, 2, 1, 1);
        pose->m_Count = 3;
        pose->m_X.Set(xs);
        rest.assign(xs, xs + 3);
        constant->m_AvatarSkeletonPose.Set(pose);
        constant->m_DefaultPose.Set(pose);
        UInt32* names = constants.ConstructArray<UInt32>(3);
        names[0] = 0, names[1] = tarvolo::CRC32String("Bone1"), names[2] = tarvolo::CRC32String("Bone2");
        constant->m_SkeletonNameIDCount = 3;
        constant->m_SkeletonNameIDArray.Set(names);
        avatar->SetAsset(constant);
    }
    void TearDown() override
    {
        AnimatorUpdate::TearDown();
        DestroySingleObject(avatar);
    }

    Animator& Optimised(const char* name, AnimatorController* controller, bool withAvatar = true)
    {
        Corva::GameObject& g = Node(name);
        TransformOf(g).SetPosition(Vector3f(1, 2, 3));
        TransformOf(g).SetRotation(Quaternionf(0, std::sin(0.25f), 0, std::cos(0.25f)));
        auto* animator = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
        animator->ResetToDefaults();
        animator->SetHasTransformHierarchy(false);
        if (withAvatar)
            animator->SetAvatar(avatar);
        if (controller)
            animator->SetController(controller);
        g.AddComponentInternal(*animator);
        animator->OnAfterLoad(0);
        return *animator;
    }

    // The TRS matrix of a transform worked out in double.
    static Matrix4x4f TRS(const tarvolo::reference::DX& x)
    {
        Matrix4x4f m;
        const tarvolo::reference::D4 q = tarvolo::reference::Normalize(x.q);
        m.SetTRS(Vector3f((float)x.t.x, (float)x.t.y, (float)x.t.z),
                 Quaternionf((float)q.x, (float)q.y, (float)q.z, (float)q.w),
                 Vector3f((float)x.s.x, (float)x.s.y, (float)x.s.z));
        return m;
    }
    static void ExpectMatrix(const Matrix4x4f& actual, const Matrix4x4f& expected, double tolerance = 1e-5)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }
    tarvolo::reference::DX World() const
    {
        tarvolo::reference::DX w;
        w.t = {1, 2, 3, 0};
        w.q = {0, std::sin(0.25), 0, std::cos(0.25)};
        return w;
    }

    Avatar* avatar = nullptr;
    std::vector<tarvolo::xform> rest;
};

// The Animator class initialisation installed the bridge as the engine's IAnimation; the clean-up
// removes it (null again) and the next initialisation installs a fresh one.
TEST_F(SkinningBridge, TheClassInstallsAndRemovesTheBridge)
{
    ASSERT_NE(GetIAnimation(), nullptr);
    EXPECT_NE(dynamic_cast<TarvoloAnimation*>(GetIAnimation()), nullptr);
    RemoveTarvoloAnimation();
    EXPECT_EQ(GetIAnimation(), nullptr);
    InstallTarvoloAnimation();
    EXPECT_NE(dynamic_cast<TarvoloAnimation*>(GetIAnimation()), nullptr);
}

// Bones map to skeleton nodes by path hash; one unknown hash stops the mapping with one error, the
// indices before it written, its own -1 and the later ones untouched. With a transform hierarchy
// the bones are transforms: false without a message.
TEST_F(SkinningBridge, PathHashesToIndices)
{
    TarvoloAnimation bridge;
    Animator& a = Optimised("Rig", nullptr);
    CoreTesting::LogCapture log;
    const UInt32 hashes[4] = {tarvolo::CRC32String("Bone1/Bone2"), 0, tarvolo::CRC32String("Nope"),
                              tarvolo::CRC32String("Bone1")};
    int indices[4] = {99, 99, 99, 99};
    EXPECT_TRUE(bridge.PathHashesToIndices(a, hashes, 2, indices));
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 0);
    EXPECT_TRUE(bridge.PathHashesToIndices(a, hashes, 0, indices));
    EXPECT_TRUE(log.Take().empty());
    indices[0] = indices[1] = 99;
    EXPECT_FALSE(bridge.PathHashesToIndices(a, hashes, 4, indices));
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 0);
    EXPECT_EQ(indices[2], -1);
    EXPECT_EQ(indices[3], 99);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("The input bones do not match the skeleton of the Avatar(RigAvatar).\nPlease check if the "
                            "Avatar is generated in optimized mode, or if the Avatar is valid for the attached "
                            "SkinnedMeshRenderer."),
              std::string::npos)
        << lines[0];

    Animator& withHierarchy = Walker("Walker", Controller(Clip("Walk", WalkFrames(0, false), false)));
    EXPECT_FALSE(bridge.PathHashesToIndices(withHierarchy, hashes, 1, indices));
    EXPECT_TRUE(log.Take().empty());
}

// Before any evaluation the matrices come from the avatar's default pose with its root at the
// Animator's world transform; an Animator without avatar has none; indices outside the pose give
// identity matrices.
TEST_F(SkinningBridge, CalculateSkinMatricesFallsBackToTheDefaultPose)
{
    using namespace tarvolo::reference;
    TarvoloAnimation bridge;
    Animator& a = Optimised("Rig", nullptr);
    EXPECT_EQ(bridge.GetGlobalSkeletonPose(a), nullptr);
    const int bones[4] = {2, 1, 0, 5};
    Matrix4x4f out[4];
    ASSERT_TRUE(bridge.CalculateSkinMatrices(a, bones, 4, out));
    const DX g0 = World();
    const DX g1 = XMul(g0, FromX(rest[1]));
    const DX g2 = XMul(g1, FromX(rest[2]));
    ExpectMatrix(out[0], TRS(g2));
    ExpectMatrix(out[1], TRS(g1));
    ExpectMatrix(out[2], TRS(g0));
    Matrix4x4f identity;
    identity.SetIdentity();
    ExpectMatrix(out[3], identity, 0);

    Animator& bare = Optimised("Bare", nullptr, false);
    Matrix4x4f untouched[1];
    untouched[0].SetTranslate(Vector3f(9, 9, 9));
    EXPECT_FALSE(bridge.CalculateSkinMatrices(bare, bones, 1, untouched));
    EXPECT_FALSE(bridge.CalculateSkinMatrices(bare, bones, 0, untouched));
    EXPECT_EQ(untouched[0][12], 9.0f);
}

// After an update the write-back made the global pose (the clip drives Bone1's position, the rest
// comes from the rest pose, the root is m_AvatarX): the matrices and the job's products
// base x TRS(pose) x bind pose follow it, identity for an index outside the pose; a bone count of
// 0 writes nothing.
TEST_F(SkinningBridge, TheGlobalPoseDrivesTheMatricesAndTheJob)
{
    using namespace tarvolo::reference;
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName("Bend");
    std::vector<float> frames;
    for (UInt32 f = 0; f < kFrames; ++f)
        for (float v : {0.1f * (float)f, 1.0f, 0.0f})
            frames.push_back(v);
    AnimatorAssetBuilders::SetDenseGenericCurves(*clip, {AnimatorAssetBuilders::TransformBinding("Bone1", 1)}, frames,
                                                 kFrames, kRate, true);
    clips.push_back(clip);
    Animator& a = Optimised("Rig", &Controller(*clip));
    ASSERT_TRUE(a.IsInitialized());
    Animator* list[1] = {&a};
    Animator::UpdateAnimators(list, 1, 0.35f, 1, 1, 0.0f);
    const void* pose = TarvoloAnimation().GetGlobalSkeletonPose(a);
    ASSERT_NE(pose, nullptr);

    DX l1 = FromX(rest[1]);
    l1.t = {Sampled(frames, 3, 0, 0.35), Sampled(frames, 3, 1, 0.35), Sampled(frames, 3, 2, 0.35), 0};
    const DX g0 = World();
    const DX g1 = XMul(g0, l1);
    const DX g2 = XMul(g1, FromX(rest[2]));

    TarvoloAnimation bridge;
    const int bones[3] = {1, 2, -1};
    Matrix4x4f out[3];
    ASSERT_TRUE(bridge.CalculateSkinMatrices(a, bones, 3, out));
    ExpectMatrix(out[0], TRS(g1));
    ExpectMatrix(out[1], TRS(g2));
    Matrix4x4f untouched;
    untouched.SetTranslate(Vector3f(9, 9, 9));
    EXPECT_TRUE(bridge.CalculateSkinMatrices(a, bones, 0, &untouched));
    EXPECT_EQ(untouched[12], 9.0f);

    SkinnedMeshAnimatorJob job;
    job.pose = pose;
    job.boneIndices = bones;
    job.rootMatrix.SetTranslate(Vector3f(-1, -2, -3));
    job.boneCount = 3;
    Matrix4x4f bind[3], skin[3];
    for (int i = 0; i < 3; ++i)
        bind[i].SetTRS(Vector3f(0, -(float)i, 0.5f), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    job.bindPoses = bind;
    job.outMatrices = skin;
    bridge.GetSkinMatricesJobFunction()(&job);
    Matrix4x4f identity;
    identity.SetIdentity();
    const Matrix4x4f bones3[3] = {TRS(g1), TRS(g2), identity};
    for (int i = 0; i < 3; ++i)
    {
        Matrix4x4f expected;
        MultiplyMatrices4x4(&job.rootMatrix, &bones3[i], &expected);
        Matrix4x4f withBind;
        MultiplyMatrices4x4(&expected, &bind[i], &withBind);
        ExpectMatrix(skin[i], withBind, 2e-5);
    }
}

// One two-bone bar skinned by the real renderer twice, at the same world place, under the same
// avatar and clip (Bone1 slides, Bone2 bends): once by its bone transforms under an Animator with
// a transform hierarchy, once by an optimised Animator whose renderer names its bones by path hash
// and takes the matrices from the skinning bridge's job. Both skin to the same vertices, and the
// pose is not the rest.
TEST_F(SkinningBridge, AnOptimisedAnimatorSkinsAsTheBoneTransformsDo)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName("Bend");
    std::vector<float> frames;
    for (UInt32 f = 0; f < kFrames; ++f)
    {
        const float half = 0.06f * (float)f;
        for (float v : {0.05f * (float)f, 1.0f, 0.02f * (float)f, std::sin(half), 0.0f, 0.0f, std::cos(half)})
            frames.push_back(v);
    }
    AnimatorAssetBuilders::SetDenseGenericCurves(*clip,
                                                 {AnimatorAssetBuilders::TransformBinding("Bone1", 1),
                                                  AnimatorAssetBuilders::TransformBinding("Bone1/Bone2", 2)},
                                                 frames, kFrames, kRate, true);
    clips.push_back(clip);
    AnimatorController& controller = Controller(*clip);

    // The bar: two columns of vertices up the bones, their weights passing from Bone1 to Bone2.
    std::vector<Vector3f> positions;
    std::vector<BoneInfluence> influences;
    for (int row = 0; row < 6; ++row)
        for (float x : {-0.1f, 0.1f})
        {
            const float y = 0.5f * (float)row;
            positions.push_back(Vector3f(x, y, 0.05f));
            const float toSecond = std::clamp((y - 0.75f) / 1.0f, 0.0f, 1.0f);
            influences.push_back(BoneInfluence{{1.0f - toSecond, toSecond, 0, 0}, {0, 1, 0, 0}});
        }
    auto bar = [&](const char* name) -> Mesh& {
        Mesh& mesh = MeshRendererTesting::NewMesh(name);
        mesh.SetVertices(positions.data(), (UInt32)positions.size());
        std::vector<SInt32> indices;
        for (SInt32 row = 0; row < 5; ++row)
            for (SInt32 i : {0, 1, 2, 1, 3, 2})
                indices.push_back(2 * row + i);
        mesh.SetSubMeshCount(1);
        mesh.SetIndicesFromScript(indices.data(), (UInt32)indices.size(), 0, kTopologyTriangles);
        mesh.SetBoneWeights(influences.data(), (UInt32)influences.size());
        // Bind poses: the bones' rest globals below the object, inverted.
        const tarvolo::reference::DX g1 = tarvolo::reference::FromX(rest[1]);
        const tarvolo::reference::DX g2 = tarvolo::reference::XMul(g1, tarvolo::reference::FromX(rest[2]));
        Matrix4x4f bind[2];
        const Matrix4x4f rests[2] = {TRS(g1), TRS(g2)};
        for (int i = 0; i < 2; ++i)
            InvertMatrix4x4Full(&rests[i][0], &bind[i][0]);
        mesh.SetBindposes(bind, 2);
        const UInt32 hashes[2] = {tarvolo::CRC32String("Bone1"), tarvolo::CRC32String("Bone1/Bone2")};
        mesh.GetBoneNameHashes().assign(hashes, hashes + 2);
        return mesh;
    };

    // With bone transforms: the object's children at the avatar's rest pose.
    Corva::GameObject& withBones = Node("Boned");
    TransformOf(withBones).SetPosition(Vector3f(1, 2, 3));
    TransformOf(withBones).SetRotation(Quaternionf(0, std::sin(0.25f), 0, std::cos(0.25f)));
    Corva::GameObject& bone1 = Node("Bone1", &withBones);
    Corva::GameObject& bone2 = Node("Bone2", &bone1);
    for (auto [g, x] : {std::pair{&bone1, rest[1]}, {&bone2, rest[2]}})
    {
        TransformOf(*g).SetLocalPosition(Vector3f(x.t.x, x.t.y, x.t.z));
        TransformOf(*g).SetLocalRotation(Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w));
        TransformOf(*g).SetLocalScale(Vector3f(x.s.x, x.s.y, x.s.z));
    }
    auto* boned = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
    boned->ResetToDefaults();
    boned->SetAvatar(avatar);
    boned->SetController(&controller);
    withBones.AddComponentInternal(*boned);
    boned->OnAfterLoad(0);
    SkinnedMeshRenderer& bonedRenderer = MeshRendererTesting::AddSkinnedRenderer(withBones, &bar("Boned"));
    dynamic_array<PPtr<Transform>> bones(kMemRenderer);
    bones.push_back(PPtr<Transform>(&TransformOf(bone1)));
    bones.push_back(PPtr<Transform>(&TransformOf(bone2)));
    bonedRenderer.SetBones(bones);

    Animator& optimised = Optimised("Optimised", &controller);
    SkinnedMeshRenderer& optimisedRenderer =
        MeshRendererTesting::AddSkinnedRenderer(*optimised.GetGameObject(), &bar("Optimised"));
    ASSERT_TRUE(boned->IsInitialized() && optimised.IsInitialized());

    Animator* list[2] = {boned, &optimised};
    Animator::UpdateAnimators(list, 2, 0.35f, 1, 1, 0.0f);
    ASSERT_NE(TarvoloAnimation().GetGlobalSkeletonPose(optimised), nullptr);
    ExpectNear(TransformOf(bone1).GetLocalPosition(), Sampled(frames, 7, 0, 0.35), 1, Sampled(frames, 7, 2, 0.35));

    // Marked as driving a cloth (no physics module takes the vertices), the renderers skin in the
    // pass that keeps its output on the CPU, where the test reads it.
    for (SkinnedMeshRenderer* r : {&bonedRenderer, &optimisedRenderer})
    {
        r->SetAttachedCloth(r->GetGameObject());
        r->OnBecameVisible();
    }
    dynamic_array<SkinnedMeshRenderer*> skinned(kMemTempAlloc);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, &skinned);
    ASSERT_EQ(skinned.size(), 2u);
    EXPECT_EQ(optimisedRenderer.GetBoundAnimator(), &optimised) << "the bones came from the bridge";
    EXPECT_EQ(bonedRenderer.GetBoundAnimator(), nullptr) << "the bones came from the transforms";
    const dynamic_array<UInt8>& a = bonedRenderer.GetCPUOutputBuffer();
    const dynamic_array<UInt8>& b = optimisedRenderer.GetCPUOutputBuffer();
    ASSERT_EQ(a.size(), b.size());
    const size_t stride = a.size() / positions.size();
    ASSERT_GE(stride, 12u);
    double moved = 0.0;
    for (size_t v = 0; v < positions.size(); ++v)
    {
        SCOPED_TRACE(v);
        const float* pa = reinterpret_cast<const float*>(a.data() + v * stride);
        const float* pb = reinterpret_cast<const float*>(b.data() + v * stride);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(pa[k], pb[k], 1e-4) << "lane " << k;
            moved = std::max(moved, (double)std::fabs(pa[k] - positions[v][k]));
        }
    }
    EXPECT_GT(moved, 0.05) << "the bar is bent away from its rest";
    for (SkinnedMeshRenderer* r : {&bonedRenderer, &optimisedRenderer})
    {
        r->OnBecameInvisible();
        r->SetAttachedCloth(nullptr);
    }
    boned->SetController(nullptr);
    boned->SetAvatar(nullptr);
}

// A legacy clip of position curves on Arm (x from 0 to 2 over two seconds, linear) and, when asked,
// a rotation curve whose keys are all (0, 0, 0, 0) and a one-key scale curve.
AnimationClip& LegacyArmClip(std::vector<AnimationClip*>& clips, bool oneKeyOnly)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName("Legacy");
    clip->SetAnimationType(AnimationClip::kLegacy);
    Vector3Curve position;
    position.path = "Arm";
    KeyframeTpl<Vector3f> first(0.0f, Vector3f(0, 1, 0)), last(2.0f, Vector3f(2, 1, 0));
    first.inSlope = first.outSlope = last.inSlope = last.outSlope = Vector3f(1, 0, 0);
    position.curve.GetKeys().push_back(first);
    if (!oneKeyOnly)
        position.curve.GetKeys().push_back(last);
    position.curve.InvalidateCache();
    clip->GetPositionCurves().push_back(position);
    if (!oneKeyOnly)
    {
        QuaternionCurve rotation;
        rotation.path = "Arm";
        KeyframeTpl<Quaternionf> a(0.0f, Quaternionf(0, 0, 0, 0)), b(2.0f, Quaternionf(0, 0, 0, 0));
        a.inSlope = a.outSlope = b.inSlope = b.outSlope = Quaternionf(0, 0, 0, 0);
        rotation.curve.GetKeys().push_back(a);
        rotation.curve.GetKeys().push_back(b);
        rotation.curve.InvalidateCache();
        clip->GetRotationCurves().push_back(rotation);
    }
    Vector3Curve scale;
    scale.path = "Arm";
    scale.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, Vector3f(5, 5, 5)));
    scale.curve.InvalidateCache();
    clip->GetScaleCurves().push_back(scale);
    clip->OnAfterLoad(0);
    clips.push_back(clip);
    return *clip;
}

// Without an Animator the curves are written at the wrapped time: clamped past the end, wrapped when
// looping; a rotation evaluating to (0, 0, 0, 0) writes the identity; curves of one key are skipped.
TEST_F(AnimatorUpdate, SampleAnimationClipWritesCurvesWithoutAnAnimator)
{
    Corva::GameObject& g = Node("Plain");
    Corva::GameObject& arm = Node("Arm", &g);
    TransformOf(arm).SetLocalRotation(Quaternionf(0, 0.6f, 0, 0.8f));
    TransformOf(arm).SetLocalScale(Vector3f(1, 2, 3));
    AnimationClip& clip = LegacyArmClip(clips, false);
    struct Case
    {
        float time;
        int wrap;
        float x;
    } cases[] = {{0.5f, 0, 0.5f}, {3.5f, 8, 2.0f}, {3.5f, 2, 1.5f}, {-1.0f, 1, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        SampleAnimationClip(g, clip, c.time, c.wrap);
        ExpectNear(TransformOf(arm).GetLocalPosition(), c.x, 1, 0);
        EXPECT_EQ(TransformOf(arm).GetLocalRotation(), Quaternionf(0, 0, 0, 1));
        EXPECT_EQ(TransformOf(arm).GetLocalScale(), Vector3f(1, 2, 3)) << "a one-key curve is skipped";
    }
    AnimationClip& oneKey = LegacyArmClip(clips, true);
    TransformOf(arm).SetLocalPosition(Vector3f(7, 7, 7));
    SampleAnimationClip(g, oneKey, 0.5f, 0);
    EXPECT_EQ(TransformOf(arm).GetLocalPosition(), Vector3f(7, 7, 7));
}

// Through an Animator: an animator clip is played in the sampling set at the time as given and its
// values written (the root's own curves too); the evaluation set is left alone. A legacy clip on
// the same object builds nothing and is sampled as curves.
TEST_F(AnimatorUpdate, SampleAnimationClipGoesThroughTheAnimator)
{
    const std::vector<float> frames = WalkFrames(0.75f, false);
    AnimationClip& walk = Clip("Walk", frames, false);
    Animator& a = Walker("Walker", Controller(walk));
    ASSERT_TRUE(a.IsInitialized());
    const tarvolo::AvatarMemory* evaluationMemory = a.GetEvaluationSet().avatarMemory;

    // The legacy clip: nothing built, the curves written by the caller.
    AnimationClip& legacy = LegacyArmClip(clips, false);
    EXPECT_EQ(a.SampleClipWithBindings(legacy, 0.5f), 0);
    EXPECT_EQ(a.GetSamplingSet().avatarConstant, nullptr);
    SampleAnimationClip(*a.GetGameObject(), legacy, 0.5f, 0);
    ExpectNear(Arm(a).GetLocalPosition(), 0.5, 1, 0);

    for (float time : {0.35f, 0.8f})
    {
        SCOPED_TRACE(time);
        SampleAnimationClip(*a.GetGameObject(), walk, time, kWrapLoop);
        ExpectNear(Arm(a).GetLocalPosition(), Sampled(frames, 10, 0, time), 1, Sampled(frames, 10, 2, time));
        ExpectNear(TransformOf(*a.GetGameObject()).GetLocalPosition(), 0.75, 0, Sampled(frames, 10, 5, time));
        EXPECT_NE(a.GetSamplingSet().avatarMemory, nullptr);
    }
    // The caller's wrap mode is not applied on this road: 1.25 s of the one-second clip is its end.
    SampleAnimationClip(*a.GetGameObject(), walk, 1.25f, kWrapLoop);
    ExpectNear(Arm(a).GetLocalPosition(), Sampled(frames, 10, 0, 1.0), 1, Sampled(frames, 10, 2, 1.0));
    EXPECT_EQ(a.GetEvaluationSet().avatarMemory, evaluationMemory);
    EXPECT_TRUE(a.GetEvaluationSet().avatarMemory->m_FirstEval) << "the evaluation set was not evaluated";
    a.ClearBindings();
    EXPECT_EQ(a.GetSamplingSet().avatarMemory, nullptr);
}

// A humanoid Animator (the tests' full rig as its avatar) with a controller of three layers over one
// state: "OnAnimatorIK" reaches the object once a frame, with 2, when only layer 2 has the IK pass,
// and never when no layer has it.
TEST_F(AnimatorUpdate, OnAnimatorIKIsSentPerLayerWithTheIKPass)
{
    static tarvolo::testdata::HumanoidRig rig;
    static std::vector<SInt32> identity;
    static tarvolo::AvatarConstant constant;
    SetHumanoidConstant(constant, rig, identity);
    auto* avatar = static_cast<Avatar*>(Object::Produce(Avatar::ClassID, 0, kMemAnimation, kCreateAndRegister));
    avatar->SetAsset(&constant);
    AnimationClip& clip = Clip("Walk", WalkFrames(0, false), false);

    for (bool withIK : {true, false})
    {
        SCOPED_TRACE(withIK);
        auto* controller = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        controllers.push_back(controller);
        tarvolo::memory::ChainedAllocator& al = controller->GetConstantAllocator();
        const UInt32 id = tarvolo::CRC32String("Walk");
        tarvolo::BlendTreeConstant* tree = tarvolo::CreateSingleClipBlendTree(0, al);
        tarvolo::StateConstant* state =
            tarvolo::CreateStateConstant(nullptr, 0, 1.0f, false, false, 0.0f, &tree, 1, id, id, 0, true, al);
        tarvolo::StateMachineConstant* machine = tarvolo::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, al);
        tarvolo::LayerConstant* layers[3];
        for (int l = 0; l < 3; ++l)
        {
            layers[l] = tarvolo::CreateLayerConstant(0, 0, al);
            tarvolo::SetFullHumanPoseMask(layers[l]->m_BodyMask);
            layers[l]->m_DefaultWeight = 1.0f;
            layers[l]->m_IKPass = withIK && l == 2;
        }
        tarvolo::ValueArrayConstant* parameters = tarvolo::CreateValueArrayConstantFromTypes(nullptr, 0, al);
        tarvolo::ControllerConstant* c = tarvolo::CreateControllerConstant(
            3, layers, 1, &machine, parameters, tarvolo::CreateValueArray(parameters, al), al);
        controller->SetControllerConstant(c, (UInt32)sizeof(*c));
        controller->GetClipReferences() = {PPtr<AnimationClip>(&clip), PPtr<AnimationClip>(&clip),
                                           PPtr<AnimationClip>(&clip)};

        Corva::GameObject& g = Node("Humanoid");
        auto* animator = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
        animator->ResetToDefaults();
        animator->SetAvatar(avatar);
        animator->SetController(controller);
        g.AddComponentInternal(*animator);
        auto* handler = static_cast<AnimatorMoveHandler*>(
            Object::Produce(AnimatorMoveHandler::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        handler->m_Tag = "h";
        handler->m_ClaimsMove = false;
        handler->m_ClaimsIK = true;
        g.AddComponentInternal(*handler);
        animator->OnAfterLoad(0);
        ASSERT_TRUE(animator->IsHuman());
        ASSERT_TRUE(animator->IsInitialized());
        Animator* list[1] = {animator};
        for (int frame = 0; frame < 2; ++frame)
        {
            g_Log.clear();
            Animator::UpdateAnimators(list, 1, 0.1f, 1, 1, 0.0f);
            EXPECT_EQ(g_Log, withIK ? std::vector<std::string>({"h:ik:2"}) : std::vector<std::string>());
            const tarvolo::ControllerWorkspace& cws =
                *animator->GetEvaluationSet().avatarWorkspace->m_ControllerWorkspace;
            EXPECT_EQ(cws.m_DoWrite, 0) << "every write-back ran";
        }
        animator->SetController(nullptr);
        animator->SetAvatar(nullptr);
    }
    DestroySingleObject(avatar);
}

// Built-in root motion of a generic avatar whose root-motion bone is its node 1: the clip's motion
// curves move 2 units along z a second, so each step of dt moves the root by 2 dt (worked out from
// the curves; the clip keeps no rotation). The handler of "OnAnimatorMoveBuiltin" receives the
// record (delta, rotation, gravity weight 0, handled false); when it takes the motion the Animator
// leaves the transform alone.
TEST_F(AnimatorUpdate, BuiltinRootMotionSendsItsRecordAndMovesTheRoot)
{
    Avatar* avatar = &RootMotionRig::MakeAvatar();
    AnimationClip* clip = &RootMotionRig::MakeStrideClip();
    clips.push_back(clip);

    for (bool handles : {false, true})
    {
        SCOPED_TRACE(handles);
        Corva::GameObject& g = Node("Strider");
        Node("Hips", &g);
        auto* animator = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
        animator->ResetToDefaults();
        animator->SetAvatar(avatar);
        animator->SetController(&Controller(*clip));
        g.AddComponentInternal(*animator);
        auto* handler = static_cast<AnimatorMoveHandler*>(
            Object::Produce(AnimatorMoveHandler::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        handler->m_ClaimsMove = false;
        handler->m_Handles = handles;
        g.AddComponentInternal(*handler);
        animator->OnAfterLoad(0);
        ASSERT_TRUE(animator->IsInitialized());
        Animator* list[1] = {animator};
        double z = 0.0;
        for (int frame = 1; frame <= 3; ++frame)
        {
            SCOPED_TRACE(frame);
            Animator::UpdateAnimators(list, 1, 0.1f, 1, 1, 0.0f);
            ASSERT_EQ(handler->m_Records.size(), (size_t)frame);
            const AnimatorMoveRecord& record = handler->m_Records.back();
            ExpectNear(record.deltaPosition, 0, 0, 0.2);
            EXPECT_NEAR(record.targetRotation.w, 1.0f, 1e-6f);
            EXPECT_EQ(record.gravityWeight, 0.0f);
            EXPECT_FALSE(record.handled);
            if (!handles)
                z += 0.2;
            ExpectNear(TransformOf(g).GetPosition(), 0, 0, z);
            EXPECT_NEAR(animator->GetDeltaPosition().z, 0.2f, 1e-5f);
        }
        animator->SetController(nullptr);
        animator->SetAvatar(nullptr);
    }
    DestroySingleObject(avatar);
}
} // namespace

namespace
{
using namespace tarvolo::reference;

// The tests' humanoid rig as an Animator's avatar over game objects named as its nodes: node 0
// (the rig's root) is the Animator's own object, every other node the object at its path, so the
// node IDs are the path hashes the avatar's transform bindings look for. The rig's rest rotations
// are the identity and its muscles 0 give the identity too, so a neutral pose is worked out from
// the rig's own table.
class HumanoidSampling : public AnimatorUpdate
{
protected:
    void SetUp() override
    {
        AnimatorUpdate::SetUp();
        paths.resize(rig.names.size());
        for (size_t i = 1; i < rig.names.size(); ++i)
        {
            const SInt32 parent = rig.nodes[i].m_ParentId;
            paths[i] = parent > 0 ? paths[(size_t)parent] + "/" + rig.names[i] : rig.names[i];
            rig.ids[i] = tarvolo::CRC32String(paths[i].c_str());
        }
        rig.ids[0] = 0;
        SetHumanoidConstant(constant, rig, identity);
        avatar = static_cast<Avatar*>(Object::Produce(Avatar::ClassID, 0, kMemAnimation, kCreateAndRegister));
        avatar->SetAsset(&constant);

        Corva::GameObject& root = Node("Humanoid");
        transforms.push_back(&TransformOf(root));
        for (size_t i = 1; i < rig.names.size(); ++i)
        {
            Corva::GameObject& g = Node(rig.names[i].c_str(), transforms[(size_t)rig.nodes[i].m_ParentId]->GetGameObject());
            const tarvolo::float4& t = rig.reference[i].t;
            TransformOf(g).SetLocalPosition(Vector3f(t.x, t.y, t.z));
            transforms.push_back(&TransformOf(g));
        }
        animator = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
        animator->ResetToDefaults();
        animator->SetAvatar(avatar);
        root.AddComponentInternal(*animator);
        animator->OnAfterLoad(0);
    }
    void TearDown() override
    {
        animator->SetAvatar(nullptr);
        AnimatorUpdate::TearDown();
        DestroySingleObject(avatar);
    }

    // Every node's local rotation turned away from the rest, and the nose (a node of the human
    // skeleton that plays no bone) moved.
    void Scramble()
    {
        for (size_t i = 1; i < transforms.size(); ++i)
            transforms[i]->SetLocalRotation(Quaternionf(0.2f, -0.1f * (float)(i % 3), 0.3f, 0.9f));
        transforms[(size_t)rig.Named("Nose")]->SetLocalPosition(Vector3f(5, 6, 7));
    }
    static tarvolo::float4 Rotation(Transform& t)
    {
        const Quaternionf q = t.GetLocalRotation();
        return tarvolo::float4(q.x, q.y, q.z, q.w);
    }
    // The human bones below the hips: the neutral and sampled poses set their local rotations.
    std::vector<SInt32> BonesBelowTheHips() const
    {
        std::vector<SInt32> nodes;
        for (int b = 1; b < tarvolo::kHumanBoneCount; ++b)
            if (rig.BoneNode(b) > 0)
                nodes.push_back(rig.BoneNode(b));
        return nodes;
    }

    tarvolo::testdata::HumanoidRig rig;
    std::vector<std::string> paths;
    std::vector<SInt32> identity;
    tarvolo::AvatarConstant constant;
    Avatar* avatar = nullptr;
    Animator* animator = nullptr;
    std::vector<Transform*> transforms;
};

// An animator clip without muscle data falls back to the caller (0), leaving the humanoid in its
// neutral pose first: every human bone below the hips at its rest rotation (muscles 0), the nose
// (no bone, but a node of the human skeleton) back at its rest offset.
TEST_F(HumanoidSampling, AClipWithoutMuscleDataLeavesTheNeutralPose)
{
    ASSERT_TRUE(tarvolo::AvatarIsHumanoid(constant));
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName("Empty");
    clip->SetAnimationType(AnimationClip::kHumanoid);
    clips.push_back(clip);
    ASSERT_TRUE(clip->IsAnimatorClip());
    ASSERT_EQ(clip->GetRuntimeMuscleClip(), nullptr);
    Scramble();
    EXPECT_EQ(animator->SampleClipWithBindings(*clip, 0.5f), 0);
    for (SInt32 node : BonesBelowTheHips())
        EXPECT_TRUE(NearRotation(Rotation(*transforms[(size_t)node]), D4{0, 0, 0, 1}, 1e-5)) << rig.names[(size_t)node];
    ExpectNear(transforms[(size_t)rig.Named("Nose")]->GetLocalPosition(), 0, 0.05, 0.15);
}

// A humanoid clip bending the left knee (its z-lane muscle from 0 to 1 over the second) and
// turning the right upper arm (its y lane from 0 to -0.8): sampled through the Animator at the time
// as given, each bone takes the rotation the rig's double reference gives for its muscles (the
// other human bones their rest), for a time past the end the end pose although the caller asks to
// loop; the regular evaluation set is left alone.
TEST_F(HumanoidSampling, AMuscleClipPosesTheBonesByTheirMuscles)
{
    constexpr int kMuscleChannel = 42;
    const int knee = 3, arm = 14;
    const int kneeMuscle = tarvolo::testdata::kBoneMuscleLanes[knee][2];
    const int armMuscle = tarvolo::testdata::kBoneMuscleLanes[arm][1];
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName("Bend");
    clips.push_back(clip);
    std::vector<float> frames;
    for (UInt32 f = 0; f < kFrames; ++f)
        for (float v : {0.1f * (float)f, -0.08f * (float)f})
            frames.push_back(v);
    AnimatorAssetBuilders::SetDenseGenericCurves(*clip, {}, frames, kFrames, kRate, false, 2);
    clip->SetAnimationType(AnimationClip::kHumanoid);
    tarvolo::ClipMuscleConstant& muscle = *clip->GetMuscleClip();
    muscle.m_IndexArray[kMuscleChannel + kneeMuscle] = 0;
    muscle.m_IndexArray[kMuscleChannel + armMuscle] = 1;

    const SInt32 kneeNode = rig.BoneNode(knee), armNode = rig.BoneNode(arm);
    const tarvolo::AvatarMemory* evaluationMemory = animator->GetEvaluationSet().avatarMemory;
    for (float time : {0.35f, 0.8f, 1.7f})
    {
        SCOPED_TRACE(time);
        Scramble();
        SampleAnimationClip(*animator->GetGameObject(), *clip, time, kWrapLoop);
        const double t = std::min(time, 1.0f);
        const double kneeM[3] = {0, 0, 0.1 * t * kRate}, armM[3] = {0, -0.08 * t * kRate, 0};
        EXPECT_TRUE(NearRotation(Rotation(*transforms[(size_t)kneeNode]),
                                 tarvolo::testdata::RefSetDoF(&rig.AxesOf(kneeNode), kneeM), 1e-5));
        EXPECT_TRUE(NearRotation(Rotation(*transforms[(size_t)armNode]),
                                 tarvolo::testdata::RefSetDoF(&rig.AxesOf(armNode), armM), 1e-5));
        for (SInt32 node : BonesBelowTheHips())
        {
            if (node != kneeNode && node != armNode)
            {
                EXPECT_TRUE(NearRotation(Rotation(*transforms[(size_t)node]), D4{0, 0, 0, 1}, 1e-5))
                    << rig.names[(size_t)node];
            }
        }
        ExpectNear(transforms[(size_t)rig.Named("Nose")]->GetLocalPosition(), 0, 0.05, 0.15);
        ASSERT_NE(animator->GetSamplingSet().avatarOutput, nullptr);
        EXPECT_NE(animator->GetSamplingSet().avatarOutput->m_SkeletonPoseOutput, nullptr);
    }
    EXPECT_EQ(animator->GetEvaluationSet().avatarMemory, evaluationMemory);
    EXPECT_TRUE(!evaluationMemory || evaluationMemory->m_FirstEval) << "the evaluation set was not evaluated";
}
} // namespace
