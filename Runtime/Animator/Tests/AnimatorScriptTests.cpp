// The Animator's update pass reaching scripts compiled with mcs in the embedded runtime: the events
// of an animator clip on the frames whose clip-time range holds them (worked out here from the
// steps and the looping clip), and a script that takes "OnAnimatorMove" moving the object itself.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationModuleRegistration.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorAssetBuilders.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

namespace
{
constexpr UInt32 kFrames = 11;

class AnimatorScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptWorld::Ensure();
        // The animation module's classes and their class initialisation, as the player's start-up
        // runs them.
        if (!GetAnimatorManager())
        {
            RegisterAnimationClasses();
            for (int classID : {AnimationClip::ClassID, RuntimeAnimatorController::ClassID, AnimatorController::ClassID,
                                Animator::ClassID})
                ASSERT_TRUE(Object::HasClassCallbacks(classID));
            if (!Object::FindClassRecord(AnimationClip::ClassID))
                AnimationClip::RegisterClass();
            if (!Object::FindClassRecord(RuntimeAnimatorController::ClassID))
                RuntimeAnimatorController::RegisterClass();
            if (!Object::FindClassRecord(AnimatorController::ClassID))
                AnimatorController::RegisterClass();
            if (!Object::FindClassRecord(Animator::ClassID))
                Animator::RegisterClass();
            // The message handler is not built again (that would drop the script delivery): the
            // Animator's own handlers are not needed here.
            InitializeAnimatorControllerClass();
            Animator::InitializeClass();
        }
        ASSERT_NE(GetAnimatorManager(), nullptr) << "the animation module initialised the Animator class";
        ScriptWorld::TakeTrace();
    }
    void TearDown() override
    {
        // A test may have destroyed an Animator with its game object: only the live ones let go.
        for (int id : animators)
            if (Animator* a = dynamic_cast<Animator*>(FindInstanceID(id)))
                a->SetController(nullptr);
        for (AnimatorController* c : controllers)
            DestroySingleObject(c);
        for (AnimationClip* c : clips)
            DestroySingleObject(c);
    }

    // A one-second looping clip on the root's position: x = 0.1 f at frame f.
    AnimationClip& Clip(const std::vector<AnimationEvent>& events)
    {
        auto* clip =
            static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
        clip->SetName("Walk");
        std::vector<float> frames;
        for (UInt32 f = 0; f < kFrames; ++f)
            for (float v : {0.1f * (float)f, 0.0f, 0.0f})
                frames.push_back(v);
        AnimatorAssetBuilders::SetDenseGenericCurves(*clip, {AnimatorAssetBuilders::TransformBinding("", 1)}, frames,
                                                     kFrames, 10.0f, true);
        for (const AnimationEvent& event : events)
            clip->AddEvent(event);
        clips.push_back(clip);
        return *clip;
    }

    // The clip's state plays at stateSpeed, written into the built controller before any Animator
    // binds it, as a controller built with that speed would hold it.
    Animator& Playing(Corva::GameObject& g, AnimationClip& clip, float stateSpeed = 1.0f)
    {
        auto* controller = static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::ClassID, 0, kMemAnimation, kCreateAndRegister));
        AnimatorAssetBuilders::SetOneLayerController(*controller, {&clip});
        auto* constant = const_cast<tarvolo::ControllerConstant*>(controller->GetControllerConstant());
        constant->m_StateMachineArray[0]->m_StateConstantArray[0]->m_Speed = stateSpeed;
        controllers.push_back(controller);
        auto* animator = static_cast<Animator*>(Object::Produce(Animator::ClassID, 0, kMemAnimation, kCreateAndRegister));
        animator->ResetToDefaults();
        animator->SetController(controller);
        g.AddComponentInternal(*animator);
        animator->OnAfterLoad(0);
        animators.push_back(animator->GetInstanceID());
        return *animator;
    }

    std::vector<int> animators;  // instance IDs
    std::vector<AnimatorController*> controllers;
    std::vector<AnimationClip*> clips;
};

AnimationEvent Event(float time, const char* function, float value = 0.0f)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    event.floatParameter = value;
    return event;
}

// Steps of 0.2 s over the looping one-second clip: events at 0.25 s and 0.75 s fire on the frames
// whose range (previous, current] of clip time holds them, once each; the wrap from 0.8 to 0.0
// fires nothing (no event lies past 0.8 or before 0).
TEST_F(AnimatorScripts, EventsFireOncePerFrameRange)
{
    Corva::GameObject& g = ScriptWorld::MakeGameObject("Walker");
    ScriptWorld::AddScript(g, "AnimatorEventScript");
    Animator& a = Playing(g, Clip({Event(0.25f, "Step"), Event(0.75f, "Late", 0.5f)}));
    ASSERT_TRUE(a.IsInitialized());
    Animator* list[1] = {&a};
    const float step = 0.2f;
    for (int frame = 1; frame <= 10; ++frame)
    {
        SCOPED_TRACE(frame);
        Animator::UpdateAnimators(list, 1, step, 1, 1, 0.0f);
        const double previous = std::fmod((frame - 1) * 0.2, 1.0), current = std::fmod(frame * 0.2 + 1e-9, 1.0);
        std::string expected;
        for (const auto& [time, text] : {std::pair{0.25, "Step;"}, std::pair{0.75, "Late:0.5;"}})
            if (previous < current && time > previous && time <= current)
                expected += text;
        EXPECT_EQ(ScriptWorld::TakeTrace(), expected);
    }
    DestroyObjectChecked(&g, false);
}

// Played backwards (state speed -1) the clip's time runs from its end down, and each frame's range
// is given with its ends exchanged: frame k covers clip times (1 - 0.2 k, 1 - 0.2 (k - 1)] of each
// loop, so 0.75 s fires in frames 2 and 7, 0.25 s in frames 4 and 9.
TEST_F(AnimatorScripts, ReversedEventsFireInTheExchangedRange)
{
    Corva::GameObject& g = ScriptWorld::MakeGameObject("Reverser");
    ScriptWorld::AddScript(g, "AnimatorEventScript");
    Animator& a = Playing(g, Clip({Event(0.25f, "Step"), Event(0.75f, "Late", 0.5f)}), -1.0f);
    ASSERT_TRUE(a.IsInitialized());
    Animator* list[1] = {&a};
    for (int frame = 1; frame <= 10; ++frame)
    {
        SCOPED_TRACE(frame);
        Animator::UpdateAnimators(list, 1, 0.2f, 1, 1, 0.0f);
        const double high = 1.0 - std::fmod((frame - 1) * 0.2, 1.0), low = 1.0 - std::fmod(frame * 0.2 + 1e-9, 1.0);
        std::string expected;
        for (const auto& [time, text] : {std::pair{0.25, "Step;"}, std::pair{0.75, "Late:0.5;"}})
            if (low < high && time > low && time <= high)
                expected += text;
        EXPECT_EQ(ScriptWorld::TakeTrace(), expected);
    }
    DestroyObjectChecked(&g, false);
}

// A script with "OnAnimatorMove" receives it once per first pass and places the object itself: the
// root's curve is not applied and the avatar root follows the script's placement.
TEST_F(AnimatorScripts, AnOnAnimatorMoveScriptMovesTheObject)
{
    Corva::GameObject& g = ScriptWorld::MakeGameObject("Mover");
    ScriptWorld::AddScript(g, "AnimatorMoveScript");
    Animator& a = Playing(g, Clip({}));
    ASSERT_TRUE(g.GetSupportedMessages() & kSupportsOnAnimatorMove);
    ASSERT_TRUE(a.IsInitialized());
    Animator* list[1] = {&a};
    for (int frame = 1; frame <= 3; ++frame)
    {
        Animator::UpdateAnimators(list, 1, 0.3f, 1, 1, 0.0f);
        EXPECT_EQ(ScriptWorld::TakeTrace(), "move;");
        const Vector3f p = g.GetTransform()->GetPosition();
        EXPECT_EQ(p.y, 2.0f) << "the script's placement, not the clip's";
        EXPECT_EQ(a.GetEvaluationSet().avatarMemory->m_AvatarX.t.x, p.x);
    }
    DestroyObjectChecked(&g, false);
}

// GameObject.SampleAnimation from C# on an object without Animator: the clip's position curve at the
// time under the clip's wrap mode; a null or destroyed object or clip raises into the script.
TEST_F(AnimatorScripts, SampleAnimationFromAScript)
{
    Corva::GameObject& g = ScriptWorld::MakeGameObject("Posed");
    Corva::GameObject& arm = ScriptWorld::MakeGameObject("Arm");
    ScriptWorld::SetParent(arm, g);
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
    clip->SetName("Legacy");
    clip->SetAnimationType(AnimationClip::kLegacy);
    clip->SetWrapMode(2);
    Vector3Curve position;
    position.path = "Arm";
    KeyframeTpl<Vector3f> first(0.0f, Vector3f(0, 1, 0)), last(2.0f, Vector3f(2, 1, 0));
    first.inSlope = first.outSlope = last.inSlope = last.outSlope = Vector3f(1, 0, 0);
    position.curve.GetKeys().push_back(first);
    position.curve.GetKeys().push_back(last);
    position.curve.InvalidateCache();
    clip->GetPositionCurves().push_back(position);
    clip->OnAfterLoad(0);
    clips.push_back(clip);

    auto call = [](MonoObject* target, MonoObject* clipObject, float time) {
        void* arguments[3] = {target, clipObject, &time};
        return ScriptingStringToStd((MonoString*)ScriptWorld::CallScript("SampleAnimationCaller", "Sample", arguments));
    };
    MonoObject* gameObject = ScriptingWrapperFor(&g);
    MonoObject* clipObject = ScriptingWrapperFor(clip);
    // 2.5 s of the looping two-second clip is 0.5 s.
    EXPECT_EQ(call(gameObject, clipObject, 2.5f), "ok");
    const Vector3f p = arm.GetTransform()->GetLocalPosition();
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    EXPECT_NE(call(nullptr, clipObject, 0.5f), "ok");
    EXPECT_NE(call(gameObject, nullptr, 0.5f), "ok");
    EXPECT_NE(call(gameObject, clipObject, std::numeric_limits<float>::quiet_NaN()), "") << "NaN reaches no index";
    clips.pop_back();
    DestroySingleObject(clip);
    EXPECT_NE(call(gameObject, clipObject, 0.5f), "ok") << "a destroyed clip";
    DestroyObjectChecked(&g, false);
}
} // namespace
