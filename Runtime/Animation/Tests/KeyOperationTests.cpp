// Key operations: range copies, loop frames, merging float curves into vector and quaternion
// curves, continuity, smoothing and the script key operations. Expected values come from the cubic
// Hermite segment worked out here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationCurveKeyOperations.h"

namespace
{
// Slopes left out are 0, so a key given only a time and a value is flat on both sides. Tests that
// care about tangents pass them explicitly.
Keyframe Key(float time, float value, float in = 0, float out = 0)
{
    Keyframe key(time, value);
    key.inSlope = in;
    key.outSlope = out;
    return key;
}

// The keys are appended in the order given and nothing here sorts them, so callers list them by
// rising time. Appending goes straight into the key array, which is why the cache is dropped by
// hand before the curve is used.
AnimationCurve Curve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.GetKeys().push_back(key);
    curve.InvalidateCache();
    return curve;
}

// The Hermite segment between k0 and k1: value and slope at t.
void Hermite(const Keyframe& k0, const Keyframe& k1, float t, float& value, float& slope)
{
    // Worked in double so that rounding in the expected numbers stays well below the tolerances of
    // the checks. The two key times must differ, because dt is a divisor.
    const double dt = double(k1.time) - k0.time;
    const double s = (t - k0.time) / dt;
    // Key slopes are per unit of time while the basis polynomials run over s from 0 to 1, so
    // slopes are scaled by dt here and the derivative is divided by dt again below. On a segment
    // 1.5 long, slopes 1 and 2 become 1.5 and 3.
    const double m0 = k0.outSlope * dt, m1 = k1.inSlope * dt;
    value = float((2 * s * s * s - 3 * s * s + 1) * k0.value + (s * s * s - 2 * s * s + s) * m0 +
                  (-2 * s * s * s + 3 * s * s) * k1.value + (s * s * s - s * s) * m1);
    slope = float(((6 * s * s - 6 * s) * k0.value + (3 * s * s - 4 * s + 1) * m0 + (-6 * s * s + 6 * s) * k1.value +
                   (3 * s * s - 2 * s) * m1) /
                  dt);
}
} // namespace

TEST(CurveKeyOperations, RangeCopyEvaluatesTheEndsAndKeepsTheKeysBetween)
{
    // The range 1 to 2 starts inside the first segment and ends inside the second, so both end
    // keys have to be evaluated, and only the key at 1.5 lies between them to be copied.
    const AnimationCurve source = Curve({Key(0, 0, 0, 1), Key(1.5f, 3, 2, 2), Key(3, 1, -1, 0)});
    AnimationCurve copy;
    ASSERT_TRUE(CopyCurveRange(source, copy, 1, 2));
    ASSERT_EQ(3, copy.GetKeyCount());
    EXPECT_FLOAT_EQ(0.0f, copy.GetKey(0).time);
    EXPECT_FLOAT_EQ(0.5f, copy.GetKey(1).time);
    EXPECT_FLOAT_EQ(1.0f, copy.GetKey(2).time);
    float value, slope;
    // With s = 2/3, m0 = 1.5 and m1 = 3 this gives 20/9 + 1/9 - 4/9, about 1.889, and a slope of
    // 3.5 / 1.5, about 2.333. A key cut out of a smooth segment has that one slope on both sides.
    Hermite(source.GetKey(0), source.GetKey(1), 1, value, slope);
    EXPECT_NEAR(value, copy.GetKey(0).value, 1e-5f);
    EXPECT_NEAR(slope, copy.GetKey(0).inSlope, 1e-4f);
    EXPECT_NEAR(slope, copy.GetKey(0).outSlope, 1e-4f);
    EXPECT_EQ(3.0f, copy.GetKey(1).value);  // the source key itself
    EXPECT_EQ(2.0f, copy.GetKey(1).outSlope);
    Hermite(source.GetKey(1), source.GetKey(2), 2, value, slope);
    EXPECT_NEAR(value, copy.GetKey(2).value, 1e-5f);
    EXPECT_NEAR(slope, copy.GetKey(2).inSlope, 1e-4f);
}

TEST(CurveKeyOperations, RangeCopyUsesNearbyKeysAndShiftsByTheRequestedStart)
{
    const AnimationCurve source = Curve({Key(0, 0), Key(1, 5), Key(2, 7), Key(3, 9)});
    AnimationCurve copy;
    // Clamped to [0, 3]; the keys at 0.0005 of each end are taken as they are.
    ASSERT_TRUE(CopyCurveRange(source, copy, -1, 2.0005f));
    // The end 2.0005 is close enough to the key at 2 to use that key, so no fourth key appears and
    // the last time is 2 + 1 = 3, not 3.0005.
    ASSERT_EQ(3, copy.GetKeyCount());
    // The shift is by the requested start of -1, not by the clamped start of 0, so the part of the
    // range before the first key survives as an offset of 1.
    EXPECT_FLOAT_EQ(1.0f, copy.GetKey(0).time);  // 0 - (-1)
    EXPECT_EQ(0.0f, copy.GetKey(0).value);
    EXPECT_FLOAT_EQ(2.0f, copy.GetKey(1).time);
    EXPECT_FLOAT_EQ(3.0f, copy.GetKey(2).time);
    EXPECT_EQ(7.0f, copy.GetKey(2).value);
}

TEST(CurveKeyOperations, RangeCopyRefusals)
{
    // The value 42 occurs in none of the sources, so finding it afterwards shows that a refused
    // copy left the destination alone.
    AnimationCurve copy = Curve({Key(0, 42)});
    EXPECT_FALSE(CopyCurveRange(Curve({Key(0, 1)}), copy, 0, 1));           // one key
    EXPECT_FALSE(CopyCurveRange(Curve({Key(0, 1), Key(1, 2)}), copy, 2, 3)); // entirely after the keys
    // Both ends lie inside the curve here; the range is refused because it is only 0.0005 long.
    EXPECT_FALSE(CopyCurveRange(Curve({Key(0, 1), Key(1, 2)}), copy, 0.5f, 0.5005f));
    ASSERT_EQ(1, copy.GetKeyCount());
    EXPECT_EQ(42.0f, copy.GetKey(0).value);  // untouched
}

TEST(CurveKeyOperations, SteppedSegmentsHoldTheLeftValue)
{
    // An infinite slope marks a step: halfway to a key of value 8 the result is still 2, and the
    // slope stays infinite so that the evaluated key goes on stepping.
    const float inf = std::numeric_limits<float>::infinity();
    const Keyframe k = EvaluateKeyOnSegment(Key(0, 2, 0, inf), Key(1, 8), 0.5f);
    EXPECT_EQ(2.0f, k.value);
    EXPECT_EQ(inf, k.outSlope);
    // Outside the segment: the end key's value and slopes at the asked time.
    const Keyframe after = EvaluateKeyOnSegment(Key(0, 2, 0, 1), Key(1, 8, 3, 4), 2.0f);
    EXPECT_EQ(2.0f, after.time);
    EXPECT_EQ(8.0f, after.value);
    EXPECT_EQ(3.0f, after.inSlope);
    EXPECT_EQ(4.0f, after.outSlope);
}

TEST(CurveKeyOperations, LoopFrameRepeatsTheFirstKeyAndSmoothsBothEndsCyclically)
{
    AnimationCurve curve = Curve({Key(0, 1, 0, 0.5f), Key(0.5f, 3), Key(1, 2)});
    // The loop time lies 1/30 past the last key, so the repeated key gets a place of its own and
    // the cycle is 31/30 long.
    const float loopTime = 1.0f + 1.0f / 30;
    AddLoopFrame(curve, loopTime);
    ASSERT_EQ(4, curve.GetKeyCount());
    EXPECT_NEAR(1.0333f, curve.GetKey(3).time, 1e-4f);
    EXPECT_EQ(1.0f, curve.GetKey(3).value);
    // Key 0: previous is key 2 one period back; the last key: next is key 1 one period on.
    const float period = loopTime;
    // Key 2 moved back one period sits at -1/30, so the slope into key 0 is -1 / (1/30) = -30. The
    // slope out is 2 / 0.5 = 4 and the even mix is -13.
    const float from0 = (1 - 2) / (0 - (1 - period));
    const float to0 = (3 - 1) / 0.5f;
    EXPECT_NEAR(0.5f * from0 + 0.5f * to0, curve.GetKey(0).inSlope, 1e-4f);
    // The same two neighbours seen from the far end give -30 and 4 again, so both ends share the
    // slope -13 and the seam has no kink.
    const float fromLast = (1 - 2) / (loopTime - 1);
    const float toLast = (3 - 1) / (0.5f + period - loopTime);
    EXPECT_NEAR(0.5f * fromLast + 0.5f * toLast, curve.GetKey(3).outSlope, 1e-3f);
}

TEST(CurveKeyOperations, QuaternionLoopFrameTurnsToItsPredecessor)
{
    AnimationCurveQuaternion curve;
    // A quaternion and its negation are the same rotation, but interpolating components between
    // opposite signs takes the long way round. The negative w of b forces the repeated first key
    // to change sign.
    KeyframeTpl<Quaternionf> a(0, Quaternionf(0, 0, 0, 1)), b(1, Quaternionf(0, 0, 0.6f, -0.8f));
    curve.GetKeys().push_back(a);
    curve.GetKeys().push_back(b);
    AddLoopFrame(curve, 2);
    ASSERT_EQ(3, curve.GetKeyCount());
    // (0, 0, 0, 1) against (0, 0, 0.6, -0.8) is negative: the new key becomes (0, 0, 0, -1).
    EXPECT_EQ(-1.0f, curve.GetKey(2).value.w);
}

TEST(CurveKeyOperations, MergingThreeComponentsGivesTheUnionOfTheirKeyTimes)
{
    AnimationCurveVector3 target;
    // x has keys only at 0 and 2, so its values at the three times brought in by y and z must be
    // read off its segment. At time 1 that is 0.5 * 1 + 0.125 * 1 + 0.5 * 3 = 2.125.
    const AnimationCurve x = Curve({Key(0, 1, 0.5f, 0.5f), Key(2, 3)});
    const AnimationCurve y = Curve({Key(1, 10)});
    const AnimationCurve z = Curve({Key(0.5f, -1, 1, 1), Key(1.5f, 1, 1, 1)});
    MergeFloatCurveIntoComponent(x, 0, target);
    MergeFloatCurveIntoComponent(y, 1, target);
    // By now the target is already split at 1, and adding 0.5 and 1.5 must leave x on its first
    // cubic. That works only if each inserted key carries the slopes as well as the value.
    MergeFloatCurveIntoComponent(z, 2, target);
    ASSERT_EQ(5, target.GetKeyCount());
    const float times[5] = {0, 0.5f, 1, 1.5f, 2};
    for (int i = 0; i < 5; ++i)
    {
        const KeyframeTpl<Vector3f>& key = target.GetKey(i);
        EXPECT_FLOAT_EQ(times[i], key.time);
        float value, slope;
        Hermite(x.GetKey(0), x.GetKey(1), key.time, value, slope);
        // At the ends x has keys of its own and must match them; i / 4 is 0 for the first target
        // key and 1 for the last.
        if (i == 0 || i == 4)
            value = x.GetKey(i / 4).value;
        EXPECT_NEAR(value, key.value.x, 1e-5f) << i;
        EXPECT_EQ(10.0f, key.value.y) << i;  // one key: its value everywhere, zero slopes
        EXPECT_EQ(0.0f, key.inSlope.y);
    }
    // z is keyed at 0.5 and 1.5; at 0 and 2 it holds its end keys (outside its segment).
    EXPECT_EQ(-1.0f, target.GetKey(0).value.z);
    EXPECT_EQ(-1.0f, target.GetKey(1).value.z);
    EXPECT_EQ(1.0f, target.GetKey(4).value.z);
}

TEST(CurveKeyOperations, MergingIntoAnEmptyCurveCopiesTheKeysAndTheXWrapModes)
{
    AnimationCurveQuaternion target;
    AnimationCurve w = Curve({Key(0, 1, 2, 3), Key(1, 0.5f)});
    // The modes 0 and 1 differ from each other and from the 2 the target starts with, so a missing
    // or swapped copy shows.
    w.SetStoredPreInfinity(0);
    w.SetStoredPostInfinity(1);
    MergeFloatCurveIntoComponent(w, 3, target);
    ASSERT_EQ(2, target.GetKeyCount());
    EXPECT_EQ(1.0f, target.GetKey(0).value.w);
    EXPECT_EQ(2.0f, target.GetKey(0).inSlope.w);
    EXPECT_EQ(3.0f, target.GetKey(0).outSlope.w);
    EXPECT_EQ(0.0f, target.GetKey(0).value.x);
    EXPECT_EQ(2, target.GetStoredPreInfinity());  // only component 0 brings its modes
    MergeFloatCurveIntoComponent(w, 0, target);
    EXPECT_EQ(0, target.GetStoredPreInfinity());
    EXPECT_EQ(1, target.GetStoredPostInfinity());
}

TEST(CurveKeyOperations, ContinuityFlipsANegatedKey)
{
    AnimationCurveQuaternion curve;
    const Quaternionf q(0.5f, 0.5f, 0.5f, 0.5f);
    curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(0, q));
    // Against key 0 this key gives 4 * -0.25 = -1 and has to be negated. Key 2 then agrees with
    // the flipped key and must stay as it is.
    curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(1, Quaternionf(-0.5f, -0.5f, -0.5f, -0.5f)));
    curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(2, q));
    EnsureQuaternionContinuity(curve);
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(0.5f, curve.GetKey(i).value[c]) << i;
            EXPECT_EQ(0.0f, curve.GetKey(i).inSlope[c]) << i;  // all keys equal: flat tangents
        }
}

TEST(CurveKeyOperations, SmoothingWeighsBothSidesByTheBias)
{
    // The slope is 2 from the key before the middle one and 1 / 2 = 0.5 to the key after it. Bias
    // 0 mixes them evenly to 1.25, 1 takes the first alone and -1 the second alone.
    AnimationCurve curve = Curve({Key(0, 0), Key(1, 2), Key(3, 3)});
    SmoothTangents(curve, 1, 0);
    EXPECT_FLOAT_EQ(0.5f * 2 + 0.5f * 0.5f, curve.GetKey(1).inSlope);
    SmoothTangents(curve, 1, 1);
    EXPECT_FLOAT_EQ(2.0f, curve.GetKey(1).outSlope);  // all from the previous key
    SmoothTangents(curve, 1, -1);
    EXPECT_FLOAT_EQ(0.5f, curve.GetKey(1).outSlope);
    // An end key has one neighbour, so its slope is simply the slope of that segment.
    SmoothTangents(curve, 0, 0);
    EXPECT_FLOAT_EQ(2.0f, curve.GetKey(0).outSlope);
    SmoothTangents(curve, 2, 0);
    EXPECT_FLOAT_EQ(0.5f, curve.GetKey(2).inSlope);
}

TEST(CurveKeyOperations, AddKeySmoothed)
{
    AnimationCurve curve;
    // The result is the index of the new key, or -1 when its time is already taken, in which case
    // the existing key keeps its value.
    EXPECT_EQ(0, AddKeySmoothed(curve, 1, 5));
    ASSERT_EQ(1, curve.GetKeyCount());
    EXPECT_EQ(0.0f, curve.GetKey(0).inSlope);
    EXPECT_EQ(0.0f, curve.GetKey(0).outSlope);
    EXPECT_EQ(-1, AddKeySmoothed(curve, 1, 7));
    EXPECT_EQ(5.0f, curve.GetKey(0).value);
    EXPECT_EQ(0, AddKeySmoothed(curve, 0, 1));
    EXPECT_EQ(2, AddKeySmoothed(curve, 2, 1));
    // Adding a key also smooths its neighbours: 1 up to 5 gives 4 here, and the middle key goes
    // flat once the key at 2 arrives.
    EXPECT_FLOAT_EQ(4.0f, curve.GetKey(0).outSlope);
    EXPECT_FLOAT_EQ(0.0f, curve.GetKey(1).outSlope);  // (4 + -4) / 2
    EXPECT_FLOAT_EQ(-4.0f, curve.GetKey(2).inSlope);
}

TEST(CurveKeyOperations, MoveKey)
{
    AnimationCurve curve = Curve({Key(0, 0), Key(1, 1), Key(2, 2)});
    EXPECT_EQ(1, MoveKey(curve, 1, Key(1.5f, 9)));
    EXPECT_EQ(1.5f, curve.GetKey(1).time);
    EXPECT_EQ(9.0f, curve.GetKey(1).value);
    // Next to another key: the key keeps its old time and takes the new value.
    EXPECT_EQ(1, MoveKey(curve, 1, Key(1.999995f, 4)));
    // The asked time was 0.000005 short of the key at 2. Being that close costs only the move,
    // while an equal time, tried further down, refuses the value too and returns -1.
    EXPECT_EQ(1.5f, curve.GetKey(1).time);
    EXPECT_EQ(4.0f, curve.GetKey(1).value);
    // The result is the index after the move: passing the key at 0 turns index 1 into 0.
    EXPECT_EQ(0, MoveKey(curve, 1, Key(-1, 3)));
    EXPECT_EQ(-1.0f, curve.GetKey(0).time);
    // Onto the last key's time exactly: refused, and the key is put back as it was.
    curve = Curve({Key(0, 0), Key(1, 1), Key(2, 2)});
    EXPECT_EQ(-1, MoveKey(curve, 1, Key(2, 8)));
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(1.0f, curve.GetKey(1).time);
    EXPECT_EQ(1.0f, curve.GetKey(1).value);
    EXPECT_EQ(2.0f, curve.GetKey(2).value);
}
