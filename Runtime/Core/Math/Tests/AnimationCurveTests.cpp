/*
 * Checks animation curves against values worked out by hand, against an independent cubic
 * reference and, for the segment table, against the curve's own results. Curves are built from
 * keys with explicit slopes and evaluated at times before, on, between and after those keys. A
 * curve keeps caches between evaluations, so many tests query one object several times in a chosen
 * order, and the order of those calls is part of what is tested. The closing test builds a table
 * from each curve and requires bit-identical values, whether or not the table covers that curve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/AnimationCurveSegments.h"
#include "Runtime/Core/Math/Tests/MathTestHelpers.h"

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

// Slopes default to zero, so a key made with only a time and a value is flat on both sides, and a
// segment between two such keys eases as 3s^2 - 2s^3.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe k(time, value);
    k.inSlope = inSlope;
    k.outSlope = outSlope;
    return k;
}

// Both keys are flat, so inside the range the value is 3t^2 - 2t^3: t = 0.25 gives 0.1875 -
// 0.03125 = 0.15625, and t = 0.75 gives 0.84375. The same wrap value is set on both sides.
AnimationCurve ZeroToOne(int managedWrap)
{
    AnimationCurve c;
    c.AddKey(Keyframe(0.0f, 0.0f));
    c.AddKey(Keyframe(1.0f, 1.0f));
    c.SetPreInfinity(managedWrap);
    c.SetPostInfinity(managedWrap);
    return c;
}

// The cubic Hermite segment between two keys, written out from its basis functions.
float HermiteReference(const Keyframe& k0, const Keyframe& k1, float t)
{
    // Worked in double so that the reference's own rounding stays far below the tolerances of the
    // comparisons.
    double dx = double(k1.time) - k0.time;
    double s = (t - k0.time) / dx;
    double h00 = 2 * s * s * s - 3 * s * s + 1;
    double h10 = s * s * s - 2 * s * s + s;
    double h01 = 3 * s * s - 2 * s * s * s;
    double h11 = s * s * s - s * s;
    // Slopes are value per unit of time while s runs from 0 to 1, so each slope is multiplied by
    // dx. Only the left key's out-slope and the right key's in-slope take part.
    return float(h00 * k0.value + h10 * k0.outSlope * dx + h01 * k1.value + h11 * k1.inSlope * dx);
}

TEST(AnimationCurve, WrapModes)
{
    struct Case
    {
        int wrap;
        float t, expected;
    };
    // Wrap 8 clamps, 2 repeats and 4 ping-pongs. Time 1.25 becomes 0.25 when repeated (0.15625)
    // but mirrors to 0.75 in ping-pong (0.84375). Time 1.0 repeats to the first key and gives 0,
    // while ping-pong still reaches the last key there and gives 1. Time -5 is an odd number of
    // lengths away, so ping-pong also lands on the last key.
    const Case cases[] = {
        {8, 0.25f, 0.15625f}, {8, 0.5f, 0.5f}, {8, 0.75f, 0.84375f}, {8, 2.0f, 1.0f}, {8, -5.0f, 0.0f},
        {8, 1.0f, 1.0f},      {8, 0.0f, 0.0f},
        {2, 1.25f, 0.15625f}, {2, 2.5f, 0.5f},  {2, 1.0f, 0.0f},     {2, -0.75f, 0.15625f},
        {4, 1.25f, 0.84375f}, {4, 1.0f, 1.0f},  {4, -5.0f, 1.0f},    {4, -0.25f, 0.15625f}, {4, 2.25f, 0.15625f},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = ZeroToOne(c.wrap);
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), 1e-6f) << "wrap " << c.wrap << " t " << c.t;
    }
    // The same curve object evaluated in sequence (through its caches) gives the same answers.
    AnimationCurve repeat = ZeroToOne(2);
    for (const Case& c : cases)
    {
        if (c.wrap == 2)
        {
            EXPECT_NEAR(c.expected, repeat.Evaluate(c.t), 1e-6f) << c.t;
        }
    }

    // EvaluateClamped ignores the wrap mode: this curve repeats, so Evaluate gives 0.15625 at
    // 1.25, yet here the end value is held.
    EXPECT_EQ(1.0f, repeat.EvaluateClamped(1.25f));
    EXPECT_EQ(0.0f, repeat.EvaluateClamped(-1.0f));
    EXPECT_NEAR(0.15625f, repeat.EvaluateClamped(0.25f), 1e-6f);
}

TEST(AnimationCurve, MatchesHermiteAtAndBetweenKeys)
{
    AnimationCurve curve;
    // The spacing is uneven, from 0.25 to 2, and in- and out-slopes differ at the inner keys, so
    // using the wrong side's slope or the wrong segment length changes the result.
    const Keyframe keys[] = {Key(0.0f, 1.0f, 0.0f, 2.0f), Key(0.5f, -1.0f, -3.0f, 1.0f), Key(2.0f, 3.0f, 4.0f, -2.0f),
                             Key(2.25f, 0.0f, 0.5f, 0.5f), Key(3.0f, 2.0f, -1.0f, 0.0f), Key(5.0f, -4.0f, 0.0f, 0.0f)};
    for (const Keyframe& k : keys)
        curve.AddKey(k);
    ASSERT_EQ(6, curve.GetKeyCount());

    auto reference = [&](float t) {
        int i = 0;
        // A time equal to a key belongs to the segment that starts there, so 0.5 selects segment
        // 1. The bound stops i at 4, the last segment, which keeps keys[i + 1] inside the array.
        while (i + 2 < 6 && t >= keys[i + 1].time)
            ++i;
        return HermiteReference(keys[i], keys[i + 1], t);
    };
    for (const Keyframe& k : keys)
        EXPECT_NEAR(k.value, curve.Evaluate(k.time), 1e-5f) << k.time;

    // Forward, backward and jumping sweeps exercise the cached and the hinted searches.
    for (float t = 0.0f; t < 5.0f; t += 0.0625f)
        EXPECT_NEAR(reference(t), curve.Evaluate(t), 2e-4f) << t;
    // Starts half a step below 5, so the backward sweep visits the midpoints between the forward
    // sweep's times. The step and both starts are exact in binary, so no drift builds up.
    for (float t = 4.96875f; t >= 0.0f; t -= 0.0625f)
        EXPECT_NEAR(reference(t), curve.Evaluate(t), 2e-4f) << t;
    // Consecutive times fall in different segments (4, 0, 2, 1, 4, 2, 0, 4), so a segment
    // remembered from the previous time is wrong for each new one.
    const float jumps[] = {4.9f, 0.1f, 2.1f, 0.6f, 3.5f, 2.2f, 0.3f, 4.0f};
    for (float t : jumps)
    {
        EXPECT_NEAR(reference(t), curve.Evaluate(t), 2e-4f) << t;
        EXPECT_NEAR(reference(t), curve.EvaluateClamped(t), 2e-4f) << t;
    }
}

TEST(AnimationCurve, EmptyAndSingleKey)
{
    AnimationCurve empty;
    EXPECT_EQ(0.0f, empty.Evaluate(0.0f));
    EXPECT_EQ(0.0f, empty.Evaluate(-3.0f));
    float first, last;
    // With no keys the range comes back inverted, first above last, so no time lies within it.
    empty.GetTimeRange(first, last);
    EXPECT_EQ(kInf, first);
    EXPECT_EQ(-kInf, last);

    AnimationCurve one;
    one.AddKey(Keyframe(2.0f, 7.5f));
    // A single key leaves a range of zero length, which gives repeat no period to wrap by. The
    // key's value must come back at every time, exactly.
    one.SetPostInfinity(2);
    for (float t : {-10.0f, 2.0f, 3.0f, 100.0f})
        EXPECT_EQ(7.5f, one.Evaluate(t));
    EXPECT_EQ(7.5f, one.EvaluateClamped(0.0f));
}

TEST(AnimationCurve, SteppedKeys)
{
    AnimationCurve stepped;
    // An out-slope of +infinity holds the left value right up to the next key: 0.999 still gives
    // 2, and 1.0 gives 5. The comparisons are exact because nothing is interpolated.
    stepped.AddKey(Key(0.0f, 2.0f, 0.0f, kInf));
    stepped.AddKey(Key(1.0f, 5.0f));
    for (float t : {0.0f, 0.3f, 0.999f})
        EXPECT_EQ(2.0f, stepped.Evaluate(t)) << t;
    EXPECT_EQ(5.0f, stepped.Evaluate(1.0f));

    // +inf on the right key's in-slope steps too.
    AnimationCurve rightStepped;
    rightStepped.AddKey(Key(0.0f, 2.0f));
    rightStepped.AddKey(Key(1.0f, 5.0f, kInf, 0.0f));
    EXPECT_EQ(2.0f, rightStepped.Evaluate(0.5f));
    rightStepped.SetPostInfinity(4);  // ping-pong evaluates without the cache, same rule
    // Time 1.5 mirrors to 0.5, which is inside the stepped segment.
    EXPECT_EQ(2.0f, rightStepped.Evaluate(1.5f));

    AnimationCurve negative;
    // Only positive infinity means a step. No particular result is required for the negative one,
    // just that the left value is not held.
    negative.AddKey(Key(0.0f, 2.0f, 0.0f, -kInf));
    negative.AddKey(Key(1.0f, 5.0f));
    EXPECT_NE(2.0f, negative.Evaluate(0.5f));

    Keyframe k0 = Key(0, 1, 0, kInf), k1 = Key(1, 3);
    // The third argument is the interpolated result, passed through unless the pair of keys is
    // stepped. The k0, k1 pair steps, so 2.5 is replaced by k0's value; k1 paired with itself has
    // finite slopes, so 2.5 survives.
    EXPECT_EQ(1.0f, SteppedValue(k0, k1, 2.5f));
    EXPECT_EQ(kInf, SteppedSlope(k0, k1, 0.7f));
    EXPECT_EQ(2.5f, SteppedValue(k1, k1, 2.5f));
}

TEST(AnimationCurve, VectorCurveStepsPerComponent)
{
    AnimationCurveVector3 curve;
    KeyframeTpl<Vector3f> a(0.0f, Vector3f(0, 0, 0));
    // Only y is stepped. At the midpoint x and z ease to half of 1 and 3, while y keeps the left
    // key's 0 instead of reaching 1.
    a.outSlope = Vector3f(0, kInf, 0);
    curve.AddKey(a);
    curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(1, 2, 3)));
    EXPECT_VEC3_NEAR(Vector3f(0.5f, 0, 1.5f), curve.Evaluate(0.5f), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3f(1, 2, 3), curve.Evaluate(4.0f), 0.0f);  // clamped

    Vector3f slope = SteppedSlope(a, curve.GetKey(1), Vector3f(1, 1, 1));
    EXPECT_EQ(Vector3f(1, kInf, 1), slope);
}

TEST(AnimationCurve, QuaternionCurveStepsAsAWhole)
{
    AnimationCurveQuaternion curve;
    curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0, 1, 0)));
    // The components are blended separately, so the halfway result has a length of about 0.707. A
    // caller that needs a rotation has to normalise it.
    EXPECT_QUAT_NEAR(Quaternionf(0, 0, 0.5f, 0.5f), curve.Evaluate(0.5f), 1e-6f);  // not normalised

    AnimationCurveQuaternion stepped;
    KeyframeTpl<Quaternionf> a(0.0f, Quaternionf(0, 0, 0, 1));
    // One infinite component is enough to hold all four, unlike the vector curve, because a
    // quaternion with only some components stepped would mix two rotations.
    a.outSlope.x = kInf;
    stepped.AddKey(a);
    stepped.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0, 0, 1, 0)));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), stepped.Evaluate(0.5f));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), SteppedValue(a, stepped.GetKey(1), Quaternionf(1, 2, 3, 4)));
    // The slope is still replaced per component: only x becomes infinite, although the value above
    // was held as a whole.
    EXPECT_EQ(Quaternionf(kInf, 2, 3, 4), SteppedSlope(a, stepped.GetKey(1), Quaternionf(1, 2, 3, 4)));
}

TEST(AnimationCurve, KeysCloserThanTheMinimumSpan)
{
    // The coefficients use dx = 0.0001 for keys 0.00005 apart: at u = 0.00004, s = 0.4, so
    // 3 s^2 - 2 s^3 = 0.352 rather than the 0.896 of the true span.
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(0.00005f, 1.0f));
    EXPECT_NEAR(0.352f, curve.Evaluate(0.00004f), 1e-3f);
}

TEST(AnimationCurve, AddRemoveAndScaleKeys)
{
    AnimationCurve curve;
    // AddKey returns the index where the key landed in time order, so the key at 0 also gets index
    // 0 and pushes the first one up. A time already present is refused with -1 and the existing
    // key keeps its value of 10.
    EXPECT_EQ(0, curve.AddKey(Key(1.0f, 10.0f)));
    EXPECT_EQ(0, curve.AddKey(Key(0.0f, 5.0f)));
    EXPECT_EQ(2, curve.AddKey(Key(3.0f, 1.0f)));
    EXPECT_EQ(-1, curve.AddKey(Key(1.0f, 99.0f)));
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(10.0f, curve.GetKey(1).value);

    // A key inserted after evaluation is seen (the caches were invalidated).
    EXPECT_NEAR(HermiteReference(curve.GetKey(1), curve.GetKey(2), 2.0f), curve.Evaluate(2.0f), 1e-5f);
    curve.AddKey(Key(2.0f, -7.0f));
    EXPECT_EQ(-7.0f, curve.Evaluate(2.0f));

    // The range is half open: of the keys at 0, 1, 2 and 3, indices 1 and 2 go. The flat keys
    // left, 5 at time 0 and 1 at time 3, meet at 3 halfway.
    curve.RemoveKeys(1, 3);
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(0.0f, curve.GetKey(0).time);
    EXPECT_EQ(3.0f, curve.GetKey(1).time);
    EXPECT_NEAR(3.0f, curve.Evaluate(1.5f), 1e-5f);

    AnimationCurve sloped;
    sloped.AddKey(Key(0.0f, 0.0f, 0.0f, 2.0f));
    sloped.AddKey(Key(1.0f, 1.0f, -1.0f, 0.0f));
    float before = sloped.Evaluate(0.3f);
    // Doubling the times halves the slopes, so slope times segment length is unchanged (2 * 1 = 1
    // * 2) and the value once found at 0.3 is now at 0.6.
    sloped.ScaleTime(2.0f);
    EXPECT_EQ(2.0f, sloped.GetKey(1).time);
    EXPECT_EQ(1.0f, sloped.GetKey(0).outSlope);
    EXPECT_NEAR(before, sloped.Evaluate(0.6f), 1e-6f);
}

TEST(AnimationCurve, FindSegment)
{
    AnimationCurve curve;
    for (int i = 0; i < 8; ++i)
        curve.AddKey(Keyframe(float(i), 0.0f));
    // FindSegment accepts only times strictly between the first and last keys. Both end keys give
    // -1, just as times outside do.
    EXPECT_EQ(-1, curve.FindSegment(0.0f));
    EXPECT_EQ(-1, curve.FindSegment(7.0f));
    EXPECT_EQ(-1, curve.FindSegment(-1.0f));
    EXPECT_EQ(0, curve.FindSegment(0.5f));
    EXPECT_EQ(2, curve.FindSegment(3.0f));  // first key >= 3 is key 3
    EXPECT_EQ(6, curve.FindSegment(6.5f));
    EXPECT_EQ(-1, AnimationCurve().FindSegment(0.0f));

    // The first argument is the segment to start from, or -1 for none. Unlike FindSegment, this
    // search clamps, so -4 gives segment 0 and 40 gives the last segment, 6. A hint far from the
    // answer, such as 0 for time 5.5, must still lead to the right segment.
    EXPECT_EQ(3, curve.FindSegmentCached(2, 3.5f));  // hinted forward
    EXPECT_EQ(4, curve.FindSegmentCached(5, 4.5f));  // hinted backward
    EXPECT_EQ(0, curve.FindSegmentCached(-1, -4.0f));  // binary search, clamped
    EXPECT_EQ(6, curve.FindSegmentCached(-1, 40.0f));
    EXPECT_EQ(5, curve.FindSegmentCached(0, 5.5f));
}

TEST(AnimationCurve, ManagedWrapValues)
{
    // Any value here other than 2 or 4 reads back as 8, the clamp mode.
    const int in[] = {2, 4, 8, 1, 0, 123};
    const int out[] = {2, 4, 8, 8, 8, 8};
    for (int i = 0; i < 6; ++i)
    {
        AnimationCurve c;
        c.SetPreInfinity(in[i]);
        c.SetPostInfinity(in[i]);
        EXPECT_EQ(out[i], c.GetPreInfinity());
        EXPECT_EQ(out[i], c.GetPostInfinity());
    }
}

// A clamped curve holds its end values out to either infinity, and an infinite time leaves
// nothing behind that changes the values of later times.
TEST(AnimationCurve, ClampedEndsHoldAtInfiniteTimes)
{
    AnimationCurve curve;
    curve.AddKey(Key(0.0f, 2.0f, 1.0f, 1.0f));
    curve.AddKey(Key(1.0f, 5.0f, 1.0f, 1.0f));
    // Each infinite time comes just before a finite one on the same side, so a cache spoilt by the
    // infinity would show in the next line. The slopes are 1 rather than 0, so extending the line
    // past a key would not give the end value.
    EXPECT_EQ(curve.Evaluate(-kInf), 2.0f);
    EXPECT_EQ(curve.Evaluate(-0.5f), 2.0f);
    EXPECT_EQ(curve.Evaluate(kInf), 5.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), 5.0f);
    EXPECT_EQ(curve.EvaluateClamped(-kInf), 2.0f);
    EXPECT_EQ(curve.EvaluateClamped(-0.5f), 2.0f);
    EXPECT_EQ(curve.EvaluateClamped(kInf), 5.0f);
    EXPECT_EQ(curve.EvaluateClamped(3.0f), 5.0f);
}

TEST(AnimationCurve, OddTimesStayInsideTheKeys)
{
    AnimationCurve curve = ZeroToOne(2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(curve.Evaluate(nan)));
    // These results are not compared, since an infinite time has no position within a period. The
    // calls only have to complete without reaching outside the keys.
    curve.Evaluate(kInf);
    curve.Evaluate(-kInf);
    curve.Evaluate(-1e-30f);  // wraps to a hair below the first key
    curve.Evaluate(1e30f);
    AnimationCurve ping = ZeroToOne(4);
    ping.Evaluate(nan);
    ping.Evaluate(kInf);
}
}  // namespace

// The segment table against the curve's own Evaluate, bit for bit, at times in a scattered order
// (so the curve's cache is refilled, hit and left stale as a module's particles would leave it):
// before, at, between and after the keys, the sign of zero, huge and non-finite times, stepped
// keys and keys closer than the curve's minimum span; and the curves the table leaves to Evaluate.

namespace
{
// The default wrap value of 1 is read as clamp on both sides. Keys go through AddKey, so a
// repeated time cannot be passed in here.
AnimationCurve CurveOfKeys(const std::vector<Keyframe>& keys, int managedPre = 1, int managedPost = 1)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    curve.SetPreInfinity(managedPre);
    curve.SetPostInfinity(managedPost);
    return curve;
}

// Times around and inside the keys, the keys' own times and their neighbours, then a fixed
// scattering of them.
std::vector<float> ScatteredTimes(const AnimationCurve& curve)
{
    std::vector<float> times = {0.0f, -0.0f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN(), 3e38f, -3e38f,
                                1e30f, -1e30f};
    if (curve.GetKeyCount() > 0)
    {
        const float first = curve.GetKey(0).time, last = curve.GetKey(curve.GetKeyCount() - 1).time;
        // Gives 401 evenly spaced times, from 1.5 before the first key to 1.5 after the last.
        for (int i = 0; i <= 400; ++i)
            times.push_back(first - 1.5f + (last - first + 3.0f) * (float)i / 400.0f);
        for (int k = 0; k < curve.GetKeyCount(); ++k)
        {
            const float t = curve.GetKey(k).time;
            // The nearest floats on either side of a key catch a segment choice that is off by one
            // at the boundary.
            times.insert(times.end(), {t, std::nextafter(t, -kInf), std::nextafter(t, kInf)});
        }
    }
    // Only swaps are made, so no time is lost or added, and the fixed arithmetic gives the same
    // order on every run, which keeps failures repeatable.
    for (size_t i = 0; i < times.size(); ++i)
        std::swap(times[i], times[(i * 7919u + 13u) % times.size()]);
    return times;
}

struct CurveCase
{
    const char* name;
    AnimationCurve curve;
    // Whether the table is expected to hold the curve itself rather than pass times on to
    // Evaluate.
    bool covered;
};
} // namespace

TEST(AnimationCurveSegments, EveryTimeGivesTheCurvesOwnValueToTheBit)
{
    std::vector<Keyframe> sixteen;  // sixteen segments
    for (int k = 0; k < 17; ++k)
        sixteen.push_back(Key(0.1f * (float)k, std::sin((float)k), 0.5f, -0.25f));
    AnimationCurve duplicated = CurveOfKeys({Key(0, 0, 0, 0), Key(0.5f, 1, 0, 0), Key(1, 2, 0, 0)});
    // AddKey would refuse this time, so the key is moved after insertion, leaving a first segment
    // of zero length.
    duplicated.GetKeys()[1].time = 0.0f;  // written straight into the keys: a repeated time
    // The covered curves clamp at both ends, have from two to fifteen segments and keep their key
    // times rising. Each uncovered curve breaks one such condition: sixteen segments, a repeat or
    // ping-pong end, fewer than two keys, or a repeated time.
    const CurveCase cases[] = {
        {"three keys with slopes", CurveOfKeys({Key(0, 1, 1, 1), Key(0.5f, -1, -0.5f, -0.5f), Key(1, 0.5f, 0.25f, 0.25f)}), true},
        {"seven uneven keys, one stepped",
         CurveOfKeys({Key(-2, 3, 0, 2), Key(-1.25f, 0.5f, -1, kInf), Key(-1, 7, 0, 0), Key(0.3f, -2, 4, 4),
                Key(0.31f, 1, 0, -3), Key(2, 0, 1, 1), Key(9, -0.0f, 0.5f, 0)}),
         true},
        {"keys closer than the minimum span", CurveOfKeys({Key(0, 0, 3, 3), Key(0.00003f, 1, -2, -2), Key(1, -0.0f, 0, 0)}), true},
        {"ends of negative zero", CurveOfKeys({Key(0, -0.0f, 0, 0), Key(1, -0.0f, 0, 0)}), true},
        {"fifteen segments", CurveOfKeys(std::vector<Keyframe>(sixteen.begin(), sixteen.end() - 1)), true},
        {"sixteen segments: through the curve", CurveOfKeys(sixteen), false},
        {"repeated after", CurveOfKeys({Key(0, 0, 1, 1), Key(1, 1, 1, 1)}, 1, 2), false},
        {"ping-pong before", CurveOfKeys({Key(0, 0, 1, 1), Key(1, 1, 1, 1)}, 4, 1), false},
        {"one key", CurveOfKeys({Key(0.5f, 2, 0, 0)}), false},
        {"no key", AnimationCurve(), false},
        {"a repeated key time", duplicated, false},
    };
    for (const CurveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const AnimationCurveSegments segments(c.curve);
        EXPECT_EQ(segments.CoversCurve(), c.covered);
        // The plain path: a copy of the curve, evaluated in the same order with its own cache.
        const AnimationCurve plain = c.curve;
        for (float t : ScatteredTimes(c.curve))
        {
            const float expected = plain.Evaluate(t), got = segments.Evaluate(t);
            // Bytes are compared because == would accept 0 for -0 and would reject a NaN that
            // matches. Curves that are not covered must pass as well.
            EXPECT_EQ(0, std::memcmp(&expected, &got, sizeof(float))) << "t " << t << ": " << expected << " against " << got;
        }
    }
}
