// The playback record of a clip: wrapping, initial values, fades, the advance by wrap mode and the
// end-of-clip stop, with values worked out here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace
{
// Makes a registered clip whose range runs from start to stop, the times of the two keys on its
// single float curve. The caller destroys it with DestroySingleObject.
AnimationClip& ClipWithRange(float start, float stop)
{
    // The initialiser of a function's static runs on the first call only, so the classes are set
    // up once, before the first clip is produced.
    static bool registered = [] {
        RegisterAnimationClipClass();
        ObjectTesting::EnsureClassesInitialized();
        return true;
    }();
    (void)registered;
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    clip->OnAfterLoad(0);
    AnimationCurve curve;
    curve.GetKeys().push_back(Keyframe(start, 0));
    curve.GetKeys().push_back(Keyframe(stop, 1));
    // The keys were pushed straight into the curve's array, so cached data has to be dropped
    // before the clip takes the curve.
    curve.InvalidateCache();
    clip->SetCurve("", 23, nullptr, "m_Intensity", &curve);
    return *clip;
}
} // namespace

TEST(WrapAnimationTime, EveryModeOverTheRangeOneToThree)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float t;
        int mode;
        float expect;
    };
    // The range is 2 long and starts at 1. Loop at 4.5 is 3.5 past the start, which leaves 1.5 and
    // gives 2.5; at 0.5 it is -0.5, which wraps up to 1.5 and also gives 2.5. Ping-pong at 3.5 has
    // turned back 0.5 from the end, so 2.5. The end itself maps to the start in a loop but stays 3
    // in ping-pong. Default leaves finite times alone, and NaN or an infinity gives the start.
    const Case cases[] = {
        {2.0f, kWrapLoop, 2.0f},     {3.0f, kWrapLoop, 1.0f},      {4.5f, kWrapLoop, 2.5f},
        {0.5f, kWrapLoop, 2.5f},     {-7.0f, kWrapLoop, 1.0f},     {3.5f, kWrapPingPong, 2.5f},
        {5.5f, kWrapPingPong, 1.5f}, {0.5f, kWrapPingPong, 1.5f},  {3.0f, kWrapPingPong, 3.0f},
        {5.0f, kWrapOnce, 3.0f},     {0.0f, kWrapOnce, 1.0f},      {5.0f, kWrapClampForever, 3.0f},
        {5.0f, kWrapDefault, 5.0f},  {-2.0f, kWrapDefault, -2.0f}, {nan, kWrapLoop, 1.0f},
        {nan, kWrapDefault, 1.0f},   {inf, kWrapLoop, 1.0f},       {-inf, kWrapPingPong, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expect, WrapAnimationTime(c.t, 1.0f, 3.0f, c.mode)) << c.t << " mode " << c.mode;
    // An empty range has only its start.
    EXPECT_EQ(2.0f, WrapAnimationTime(5.0f, 2.0f, 2.0f, kWrapLoop));
    EXPECT_EQ(2.0f, WrapAnimationTime(5.0f, 2.0f, 2.0f, kWrapPingPong));
}

// A state takes its range from the clip, and its stop time follows speed and wrap mode: the end
// when playing forward, the start when playing backward, and infinity in the direction of play
// when looping.
TEST(AnimationState, InitTakesTheClipsRangeAndJoinsItsListeners)
{
    AnimationClip& clip = ClipWithRange(0.5f, 2.0f);
    {
        // The inner scope destroys the state while the clip still exists, so that the listener
        // list can be checked afterwards.
        AnimationState state;
        // The 10.0 is a reading of the clock that Update is later given, not a position in the
        // clip: the state's own time still starts at 0.
        state.Init("Walk", &clip, 10.0, kWrapOnce, false);
        EXPECT_EQ("Walk", state.GetName());
        EXPECT_EQ(0.5f, state.GetRangeStart());
        EXPECT_EQ(2.0f, state.GetRangeEnd());
        EXPECT_EQ(2.0f, state.GetStopTime());
        EXPECT_EQ(0.5f, state.GetWrappedTime());  // time 0 clamped into the range
        EXPECT_EQ(0.0f, state.GetWeight());
        EXPECT_EQ(1.0f, state.GetSpeed());
        EXPECT_FALSE(state.IsEnabled());
        EXPECT_EQ(AnimationState::kEventSearch, state.GetEventCursor());
        EXPECT_EQ(3u, state.GetDirtyMask());
        EXPECT_EQ(-1, state.GetEventIndex());
        EXPECT_EQ(1, clip.GetListeners().size_slow());
        state.SetSpeed(-1.0f);
        EXPECT_EQ(0.5f, state.GetStopTime());
        state.SetWrapMode(kWrapLoop);
        EXPECT_EQ(-std::numeric_limits<float>::infinity(), state.GetStopTime());
    }
    EXPECT_EQ(0, clip.GetListeners().size_slow()) << "a destroyed state leaves the clip's listeners";
    DestroySingleObject(&clip);
}

TEST(AnimationState, WeightTargetsAndFades)
{
    AnimationState state;
    state.Init("Fade", nullptr, 0.0, kWrapLoop, false);
    state.SetWeight(0.25f);
    // The fade speed is weight per second: the 0.75 still to go over 0.5 seconds gives 1.5.
    state.SetWeightTarget(1.0f, 0.5f, false);
    EXPECT_FLOAT_EQ((1.0f - 0.25f) / 0.5f, state.GetFadeSpeed());
    // Toward the same target a faster running fade is kept.
    state.SetWeightTarget(1.00005f, 2.0f, false);
    EXPECT_FLOAT_EQ(1.5f, state.GetFadeSpeed());

    struct Case
    {
        float weight, target, length, speed;
    };
    // A very short length multiplies the distance by 100000 instead of dividing, so 0.75 gives
    // 75000, while the float 0.001 divides and gives about 750. With no distance left the speed is
    // still 100000 and not 0. A NaN length is treated like a very short one.
    const Case cases[] = {
        {0.25f, 1.0f, 0.0009f, (1.0f - 0.25f) * 100000.0f},  // 0.001 or less: at once
        // The float 0.001 lies above 0.001 in double precision: it divides.
        {0.25f, 1.0f, 0.001f, float((1.0f - 0.25f) / 0.001f)},
        {1.0f, 1.0f, 1.0f, 100000.0f},  // nothing to move: done at once
        {0.0f, 1.0f, std::numeric_limits<float>::quiet_NaN(), 100000.0f},
    };
    for (const Case& c : cases)
    {
        AnimationState fresh;
        fresh.Init("Case", nullptr, 0.0, kWrapLoop, false);
        fresh.SetWeight(c.weight);
        fresh.SetWeightTarget(c.target, c.length, false);
        EXPECT_FLOAT_EQ(c.speed, fresh.GetFadeSpeed()) << c.length;
    }

    AnimationState fading;
    fading.Init("Up", nullptr, 0.0, kWrapLoop, false);
    fading.SetWeightTarget(1.0f, 0.5f, false);
    EXPECT_FALSE(fading.UpdateFading(0.25f, false));
    EXPECT_FLOAT_EQ(0.5f, fading.GetWeight());
    // The step would be 0.5 times speed 2, a full 1.0 on top of 0.5. The weight is held at the
    // target, which is why it can be compared exactly below.
    EXPECT_FALSE(fading.UpdateFading(0.5f, false));  // reached: not stopping
    EXPECT_EQ(1.0f, fading.GetWeight());
    EXPECT_FALSE(fading.IsFading());

    fading.SetEnabled(true);
    fading.SetFlag(AnimationState::kDeleteWhenStopped, true);
    // The last argument asks the state to stop once it reaches the target. UpdateFading returns
    // true for that, but not for the fade up above, which merely arrived.
    fading.SetWeightTarget(0.0f, 0.5f, true);
    EXPECT_TRUE(fading.UpdateFading(1.0f, false));
    EXPECT_FALSE(fading.IsEnabled());
    // Stopping only marks the state for deletion; the object itself is still there to be read.
    EXPECT_TRUE(fading.HasFlag(AnimationState::kPendingDeletion));
    EXPECT_EQ(0.0f, fading.GetWeight());
}

// The advance lands on the phase of the unwrapped time, however many lengths it spans.
TEST(AnimationState, LoopAdvancesSeveralLengthsInOneStep)
{
    AnimationClip& clip = ClipWithRange(0.0f, 2.0f);
    AnimationState state;
    state.Init("Run", &clip, 0.0, kWrapLoop, false);
    state.SetEnabled(true);
    state.SetSpeed(1.5f);
    // Update takes the clock's reading, not a step: 5 seconds since Init at speed 1.5 make 7.5.
    // That is three lengths of 2 and 1.5 into the fourth.
    EXPECT_FALSE(state.Update(5.0));
    EXPECT_DOUBLE_EQ(7.5, state.GetTime());
    EXPECT_FLOAT_EQ(float(7.5 - 2.0 * std::floor(7.5 / 2.0)), state.GetWrappedTime());
    EXPECT_FALSE(state.Update(5.0));  // no time passed: nothing moves
    EXPECT_DOUBLE_EQ(7.5, state.GetTime());
    // The mode changes while the state's time stays at 7.5, so the next update goes on from there.
    state.SetWrapMode(kWrapPingPong);
    state.Update(6.0);  // time 9: half cycle 4, going up from the start
    EXPECT_FLOAT_EQ(1.0f, state.GetWrappedTime());
    DestroySingleObject(&clip);
}

TEST(AnimationState, OnceStopsWhenItsTimePassesTheEndAndKeepsThePoseForTheFinalSample)
{
    AnimationClip& clip = ClipWithRange(0.0f, 1.0f);
    AnimationState state;
    state.Init("Jump", &clip, 0.0, kWrapOnce, false);
    state.SetEnabled(true);
    state.SetWeight(1.0f);
    EXPECT_FALSE(state.Update(0.5));
    EXPECT_FLOAT_EQ(0.5f, state.GetWrappedTime());
    // Time 1.25 is past the end at 1, so the state disables itself, rewinds to 0 and returns true.
    // The caller needs that result to know that a final sample is due.
    EXPECT_TRUE(state.Update(1.25));
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(0.0, state.GetTime());
    // Enables the stopped state again for one sample, at the end pose and with a tiny weight above
    // 0. EndFinalSample must follow, as it disables the state and puts the wrapped time back to 0.
    state.BeginFinalSample();
    EXPECT_EQ(1.0f, state.GetWrappedTime());  // the clamped end pose
    EXPECT_FLOAT_EQ(0.0001001f, state.GetWeight());
    EXPECT_TRUE(state.IsEnabled());
    state.EndFinalSample();
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(0.0f, state.GetWrappedTime());
    DestroySingleObject(&clip);
}

TEST(AnimationState, ATimedFadeOutBeforeTheEnd)
{
    AnimationClip& clip = ClipWithRange(0.0f, 2.0f);
    AnimationState state;
    state.Init("Wave", &clip, 0.0, kWrapDefault, false);
    state.SetEnabled(true);
    state.SetWeight(1.0f);
    // The clip stops at 2, so a fade-out of 0.5 seconds begins at 1.5.
    state.SetFadeOutLength(0.5f);
    EXPECT_FALSE(state.Update(1.0));
    EXPECT_FALSE(state.Update(1.5));  // exactly at the fade-out's start: not yet
    EXPECT_EQ(1.0f, state.GetWeight());
    // At 1.6: the fade of speed -2 takes the overshoot of 0.1, then the update's own 0.1.
    EXPECT_FALSE(state.Update(1.6));
    EXPECT_TRUE(state.HasFlag(AnimationState::kFadeOutStarted));
    EXPECT_NEAR(1.0f - 2 * 0.1f - 2 * 0.1f, state.GetWeight(), 1e-5f);
    // The 0.9 seconds since the last update are more than the remaining 0.6 of weight needs at
    // speed 2, and the time is past the clip's end as well.
    EXPECT_TRUE(state.Update(2.5));
    EXPECT_FALSE(state.IsEnabled());
    DestroySingleObject(&clip);
}

TEST(AnimationState, SpeedSignsAndTheParkedEventCursor)
{
    AnimationState state;
    state.Init("Turn", nullptr, 0.0, kWrapLoop, false);
    // Init leaves the cursor searching. Clearing that first makes it visible whether a change of
    // speed starts the search again.
    state.SetFlag(AnimationState::kEventSearch, false);
    state.SetSpeed(2.0f);  // same sign: the cursor stays
    EXPECT_EQ(0, state.GetEventCursor());
    // Reversing the direction makes the next event a different one, so the cursor has to search
    // anew.
    state.SetSpeed(-1.0f);
    EXPECT_EQ(AnimationState::kEventSearch, state.GetEventCursor());
    // Parked on event 4 after a callback set the speed to 0: a new speed moves past it.
    state.SetSpeed(0.0f);
    // Setting every cursor bit marks the state as parked on the event in its event index. Leaving
    // speed 0 forward clears the cursor and steps the index from 4 to 5, so event 4 does not fire
    // twice.
    state.SetFlag(AnimationState::kEventCursorMask, true);
    state.SetEventIndex(4);
    state.SetSpeed(1.0f);
    EXPECT_EQ(0, state.GetEventCursor());
    EXPECT_EQ(5, state.GetEventIndex());
}

TEST(AnimationState, AnUnknownWrapModeIsReportedWhenTheStateAdvances)
{
    // Capturing starts before Init, so the single line expected below covers both Init and Update.
    SerializeTesting::ScopedLogCapture log;
    AnimationState state;
    state.Init("Odd", nullptr, 0.0, 3, false);
    state.Update(0.5);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("Unknown wrapMode"));
    // The report does not stop playback: the state still advances, and its time of 0.5 is used
    // without wrapping.
    EXPECT_FLOAT_EQ(0.5f, state.GetWrappedTime());
}
