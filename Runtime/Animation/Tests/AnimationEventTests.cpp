// Animation events reaching scripts compiled with mcs: the updates on which each wrap mode fires
// them (worked out here from the event times, the steps and the wrap), the parameter rules, two
// scripts on one object, and callbacks that stop, rewind, reverse, park or remove the playing state.
#include <gtest/gtest.h>

#include <mono/metadata/object.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

using namespace AnimationTesting;

namespace
{
struct EventAt
{
    float time;
    const char* function;
};

class AnimationEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScriptWorld::Ensure();
        EnsureAnimationClasses();
        NewHolder();
    }

    // Scripts find the first Animation of their object: each case plays on an object of its own.
    void NewHolder()
    {
        holder = &ScriptWorld::MakeGameObject("Holder");
        ScriptWorld::AddScript(*holder, "EventReceiver");
        ScriptWorld::AddScript(*holder, "SecondReceiver");
        ScriptWorld::TakeTrace();
    }

    // The components leave the manager: the next case's pass updates only its own.
    void TearDown() override
    {
        for (Animation* animation : animations)
            animation->SetEnabled(false);
        ScriptWorld::TakeTrace();
    }

    AnimationClip& ClipWithEvents(int wrapMode, const std::vector<AnimationEvent>& events)
    {
        AnimationClip& clip = NewPositionClip("clip", 1, wrapMode, Vector3f(0, 0, 0), Vector3f(1, 0, 0));
        for (const AnimationEvent& event : events)
            clip.AddEvent(event);
        return clip;
    }

    static AnimationEvent Event(float time, const char* function)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        return event;
    }

    Animation& Playing(AnimationClip& clip)
    {
        Animation& animation = AddAnimation(*holder, {&clip});
        animations.push_back(&animation);
        EXPECT_TRUE(animation.Play("clip", 0));
        return animation;
    }

    // The trace of one update at play time + t.
    std::string At(double t)
    {
        ScriptWorld::Time().SetTime(start + t);
        GetLegacyAnimationManager()->Update(start + t, false);
        return ScriptWorld::TakeTrace();
    }

    void StartClock()
    {
        start = ScriptWorld::Time().GetCurTime();
    }

    double start = 0;
    Corva::GameObject* holder = nullptr;
    std::vector<Animation*> animations;
};

struct Step
{
    double time;
    const char* trace;
};

void ExpectSteps(const std::vector<Step>& steps, const std::function<std::string(double)>& at, const char* what)
{
    for (const Step& step : steps)
        EXPECT_EQ(step.trace, at(step.time)) << what << " at " << step.time;
}
} // namespace

TEST_F(AnimationEvents, LoopFiresPerPassAndTwiceWhenAStepCoversMoreThanALength)
{
    AnimationClip& clip = ClipWithEvents(kWrapLoop, {Event(0, "Start0"), Event(0.5f, "Mid"), Event(0.8f, "Hit")});
    StartClock();
    Playing(clip);
    // The first update after the play finds the event at 0; a wrap fires the rest of the old pass,
    // then the new one from the start; 1.6 -> 2.9 covers 0.8 in both parts.
    ExpectSteps({{0.25, "Start0;"},
                 {0.75, "Mid;"},
                 {1.1, "Hit;Hit2;Start0;"},
                 {1.6, "Mid;"},
                 {2.9, "Hit;Hit2;Start0;Mid;Hit;Hit2;"},
                 {2.95, ""}},
                [&](double t) { return At(t); }, "loop");
}

TEST_F(AnimationEvents, PingPongTurnsAtBothEndsAndFiresTheEndEventOncePerTurn)
{
    AnimationClip& clip = ClipWithEvents(kWrapPingPong, {Event(0.5f, "Mid"), Event(1.0f, "End")});
    StartClock();
    Playing(clip);
    ExpectSteps({{0.6, "Mid;"},
                 {1.2, "End;"},   // up to the end, then down to 0.8
                 {1.6, "Mid;"},   // down past 0.5
                 {2.3, ""},       // turn at the start, up to 0.3
                 {2.9, "Mid;"},
                 {3.1, "End;"},   // the turn fires the end event once
                 {3.4, ""},
                 {3.6, "Mid;"}},
                [&](double t) { return At(t); }, "ping-pong");
}

TEST_F(AnimationEvents, OnceAndClampForeverFireUpToTheUnclampedTime)
{
    for (int mode : {kWrapOnce, kWrapClampForever, kWrapDefault})
    {
        AnimationClip& clip = ClipWithEvents(mode, {Event(0.5f, "Mid"), Event(1.0f, "End")});
        StartClock();
        Animation& animation = Playing(clip);
        ExpectSteps({{0.6, "Mid;"}, {1.4, "End;"}, {2.0, ""}}, [&](double t) { return At(t); }, "once/clamp");
        animation.Stop();
        // Out of the manager: the next case plays on a component of its own.
        animation.SetEnabled(false);
    }
}

TEST_F(AnimationEvents, ParametersByTheMethodsType)
{
    std::vector<AnimationEvent> events;
    AnimationEvent f = Event(0.1f, "TakesFloat");
    f.floatParameter = 2.5f;
    AnimationEvent i = Event(0.1f, "TakesInt");
    i.intParameter = 7;
    AnimationEvent s = Event(0.1f, "TakesString");
    // Text from a clip file: never a format.
    s.data = "a%sb%n";
    AnimationEvent e = Event(0.1f, "TakesEnum");
    e.intParameter = 7;
    AnimationEvent o = Event(0.1f, "TakesObject");
    o.objectReferenceParameter = PPtr<Object>(holder);
    AnimationEvent n = Event(0.1f, "TakesObject");
    AnimationEvent ev = Event(0.1f, "TakesEvent");
    AnimationEvent missing = Event(0.1f, "NoSuchMethod%s");
    AnimationEvent both = Event(0.1f, "Hit");
    for (const AnimationEvent* event : {&f, &i, &s, &e, &o, &n, &ev, &missing, &both})
        events.push_back(*event);
    AnimationClip& clip = ClipWithEvents(kWrapOnce, events);
    StartClock();
    Playing(clip);
    // Events of one time: each added one goes before those already there.
    EXPECT_EQ("Hit;Hit2;event;object:null;object:Holder;enum:Seventh;string:a%sb%n;int:7;float:2.5;", At(0.2));
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(ScriptWorld::CallScript("EventReceiver", "PointerDuringCall"))));
    // The managed event made for the call no longer reaches the record afterwards.
    EXPECT_FALSE(*static_cast<bool*>(mono_object_unbox(ScriptWorld::CallScript("EventReceiver", "LastEventHasRecord"))));
}

TEST_F(AnimationEvents, ATwoParameterMethodIsReportedAndTheNextScriptStillGetsTheCall)
{
    AnimationEvent two = Event(0.1f, "TakesTwo");
    two.intParameter = 3;
    AnimationClip& clip = ClipWithEvents(kWrapOnce, {two});
    StartClock();
    Playing(clip);
    CoreTesting::LogCapture log;
    EXPECT_EQ("two2:3;", At(0.2));
    bool reported = false;
    for (const std::string& line : log.Lines())
        reported = reported ||
                   line.find("Failed to call AnimationEvent TakesTwo of class EventReceiver.\nThe function must have "
                             "either 0 or 1 parameters and the parameter can only be: string, float, int, enum, "
                             "Object and AnimationEvent.") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(AnimationEvents, CallbacksThatStopRewindReverseOrPark)
{
    {
        AnimationClip& clip = ClipWithEvents(kWrapLoop, {Event(0.5f, "Stopper"), Event(0.6f, "Hit")});
        StartClock();
        Animation& animation = Playing(clip);
        EXPECT_EQ("Stopper;", At(0.7));
        EXPECT_FALSE(animation.IsPlaying());
        EXPECT_EQ("", At(0.9));
        // Out of the manager: the next case plays on a component of its own.
        animation.SetEnabled(false);
    }
    {
        NewHolder();
        AnimationClip& clip = ClipWithEvents(kWrapLoop, {Event(0.3f, "Mid"), Event(0.5f, "Reverser"), Event(0.7f, "Hit")});
        StartClock();
        Animation& animation = Playing(clip);
        // Reversed on the event: it resumes backward from there without firing it again.
        EXPECT_EQ("Mid;Reverser;", At(0.6));
        EXPECT_FLOAT_EQ(0.5f, animation.GetState("clip")->GetWrappedTime());
        EXPECT_EQ("Mid;", At(0.8));
        // Out of the manager: the next case plays on a component of its own.
        animation.SetEnabled(false);
    }
    {
        NewHolder();
        AnimationClip& clip = ClipWithEvents(kWrapLoop, {Event(0.5f, "Parker"), Event(0.7f, "Hit")});
        StartClock();
        Animation& animation = Playing(clip);
        EXPECT_EQ("Parker;", At(0.6));
        EXPECT_EQ("", At(0.8));
        // A speed again continues with the next event in the new direction.
        animation.GetState("clip")->SetSpeed(1);
        EXPECT_EQ("Hit;Hit2;", At(1.05));
        // Out of the manager: the next case plays on a component of its own.
        animation.SetEnabled(false);
    }
    {
        NewHolder();
        AnimationClip& clip = ClipWithEvents(kWrapLoop, {Event(0.5f, "Rewinder"), Event(0.6f, "Hit")});
        StartClock();
        Animation& animation = Playing(clip);
        EXPECT_EQ("Rewinder;", At(0.7));
        EXPECT_EQ(0.0f, animation.GetState("clip")->GetWrappedTime());
        // Out of the manager: the next case plays on a component of its own.
        animation.SetEnabled(false);
    }
}

TEST_F(AnimationEvents, ACallbackRemovingItsOwnClipDuringThePass)
{
    AnimationClip& clip = ClipWithEvents(kWrapLoop, {Event(0.5f, "Remover"), Event(0.6f, "Hit")});
    StartClock();
    Animation& animation = Playing(clip);
    EXPECT_EQ("Remover;", At(0.7));
    EXPECT_EQ(0, animation.GetStateCount());
    EXPECT_EQ("", At(0.9));
}

TEST_F(AnimationEvents, ACallbackDisablingAComponentNotYetUpdatedKeepsItFromThisPass)
{
    AnimationClip& clip = ClipWithEvents(kWrapLoop, {Event(0.5f, "Disabler")});
    StartClock();
    Playing(clip);
    Corva::GameObject& other = ScriptWorld::MakeGameObject("Other");
    AnimationClip& move = NewPositionClip("move", 10, kWrapLoop, Vector3f(0, 0, 0), Vector3f(10, 0, 0));
    Animation& second = AddAnimation(other, {&move});
    animations.push_back(&second);
    ASSERT_TRUE(second.Play("move", 0));
    void* arguments[] = {ScriptingWrapperFor(&second)};
    ScriptWorld::CallScript("EventTarget", "SetOther", arguments);
    EXPECT_EQ("", At(0.3));
    EXPECT_NEAR(0.3f, other.GetTransform()->GetLocalPosition().x, 1e-5);
    // The first component's event turns the second off before its turn in the same pass.
    EXPECT_EQ("Disabler;", At(0.7));
    EXPECT_FALSE(second.GetManagerNode().IsInList());
    EXPECT_NEAR(0.3f, other.GetTransform()->GetLocalPosition().x, 1e-5);
}
