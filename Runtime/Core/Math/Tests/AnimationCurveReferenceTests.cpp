// Float curves against an evaluation written here from the curve's definition: a cubic Hermite
// segment between two keys, stepped by a +infinity slope, with the three stored wrap modes. The
// reference works in double and shares nothing with the curve's own code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

struct RefKey
{
    double time, value, inSlope, outSlope;
};

// Time mapped into the key range by a stored wrap mode (0 ping-pong, 1 repeat, 2 clamp, others
// repeat), in float as the curve's times are; keys that share one time have no range and hold
// their ends. held is set when the time is clamped to an end key.
float ReferenceWrap(const std::vector<RefKey>& keys, int pre, int post, float t, bool& held)
{
    const float first = float(keys.front().time), last = float(keys.back().time);
    held = false;
    if (t >= first && t <= last)
        return t;
    const int mode = t < first ? pre : post;
    const float len = last - first;
    if (mode == 2 || !(len > 0.0f))
    {
        held = true;
        return t < first ? first : last;
    }
    const float x = t - first;
    if (mode != 0)
        return first + (x - len * std::floor(x / len));
    const float e = std::fabs(x - 2.0f * len * std::floor(x / (2.0f * len)) - len);
    return first + (len - e);
}

double ReferenceHermite(const RefKey& k0, const RefKey& k1, double t)
{
    if (k0.outSlope == INFINITY || k1.inSlope == INFINITY)
        return k0.value;
    const double dx = k1.time - k0.time;
    const double s = dx > 0.0 ? (t - k0.time) / dx : 0.0;
    const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    const double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
    return h00 * k0.value + h10 * dx * k0.outSlope + h01 * k1.value + h11 * dx * k1.inSlope;
}

// The value of the curve at t, and a scale of the terms that made it (for a relative error): the
// values and slope terms of the segment, and the change a rounding of the float time can make.
double ReferenceEvaluate(const std::vector<RefKey>& keys, int pre, int post, float t, double& scale)
{
    bool held = false;
    const double w = ReferenceWrap(keys, pre, post, t, held);
    if (held)
    {
        scale = 1.0;
        return w < keys.front().time + 0.5 * (keys.back().time - keys.front().time) ? keys.front().value
                                                                                      : keys.back().value;
    }
    // The segment whose left key is the last key at or before w.
    size_t right = std::upper_bound(keys.begin(), keys.end(), w,
                                    [](double v, const RefKey& k) { return v < k.time; }) -
                   keys.begin();
    if (right == 0)
        right = 1;
    if (right >= keys.size())
        right = keys.size() - 1;
    const RefKey& k0 = keys[right - 1];
    const RefKey& k1 = keys[right];
    const double dx = k1.time - k0.time;
    const double steepest = std::max({std::fabs(k0.outSlope), std::fabs(k1.inSlope), 1.5 * std::fabs((k1.value - k0.value) / dx)});
    const double timeRounding = 4.0 * std::numeric_limits<float>::epsilon() * (std::fabs(t) + std::fabs(keys.front().time) +
                                                                              keys.back().time - keys.front().time);
    scale = std::max({1.0, std::fabs(k0.value), std::fabs(k1.value), std::fabs(k0.outSlope * dx),
                      std::fabs(k1.inSlope * dx)}) +
            steepest * timeRounding / 1e-5;
    // At or after the last key there is no segment left: its value.
    if (w >= keys.back().time)
        return keys.back().value;
    return ReferenceHermite(k0, k1, w);
}

float RandomSlope(std::mt19937& rng)
{
    std::uniform_int_distribution<int> kind(0, 19);
    std::uniform_real_distribution<float> slope(-4.0f, 4.0f);
    const int k = kind(rng);
    if (k == 0)
        return kInf;
    if (k == 1)
        return -kInf;
    return slope(rng);
}

struct RandomCurve
{
    std::vector<RefKey> ref;
    AnimationCurve curve;
    int pre, post;
};

RandomCurve MakeRandomCurve(std::mt19937& rng)
{
    std::uniform_int_distribution<int> keyCount(2, 64), mode(0, 2);
    std::uniform_real_distribution<float> gap(0.01f, 0.5f), value(-10.0f, 10.0f);
    RandomCurve out;
    out.pre = mode(rng);
    out.post = mode(rng);
    const int n = keyCount(rng);
    float time = std::uniform_real_distribution<float>(-2.0f, 2.0f)(rng);
    dynamic_array<Keyframe>& keys = out.curve.GetKeys();
    for (int i = 0; i < n; ++i)
    {
        Keyframe k(time, value(rng));
        k.inSlope = RandomSlope(rng);
        k.outSlope = RandomSlope(rng);
        keys.push_back(k);
        out.ref.push_back({k.time, k.value, k.inSlope, k.outSlope});
        time += gap(rng);
    }
    out.curve.SetStoredPreInfinity(out.pre);
    out.curve.SetStoredPostInfinity(out.post);
    return out;
}

// True when the two agree within a relative 1e-5 of the terms' scale; an infinite slope in the
// segment (the -infinity ones are not steps) gives a non-finite value on both sides.
bool Agrees(double expected, float actual, double scale)
{
    if (!std::isfinite(expected))
        return !std::isfinite(actual);
    return std::fabs(expected - actual) <= 1e-5 * scale;
}
} // namespace

TEST(AnimationCurveReference, RandomCurvesMatchTheHermiteDefinitionCachedAndUncached)
{
    std::mt19937 rng(20261219);
    for (int curveIndex = 0; curveIndex < 60; ++curveIndex)
    {
        RandomCurve c = MakeRandomCurve(rng);
        const double first = c.ref.front().time, last = c.ref.back().time;
        const double len = last - first;
        int failures = 0;
        for (int i = 0; i < 10000 && failures < 5; ++i)
        {
            // In time order from two ranges before the keys to two after, so the cache is hit,
            // probed and searched.
            const float t = float(first - 2.0 * len + 5.0 * len * i / 9999.0);
            double scale = 1.0;
            const double expected = ReferenceEvaluate(c.ref, c.pre, c.post, t, scale);
            const float cached = c.curve.Evaluate(t);
            c.curve.InvalidateCache();
            const float uncached = c.curve.Evaluate(t);
            c.curve.Evaluate(t);  // the cache filled again for the next, nearby time
            if (!Agrees(expected, cached, scale) || !Agrees(expected, uncached, scale))
            {
                ++failures;
                ADD_FAILURE() << "curve " << curveIndex << " (" << c.ref.size() << " keys, modes " << c.pre << "/"
                              << c.post << ") at " << t << ": expected " << expected << ", cached " << cached
                              << ", uncached " << uncached;
            }
        }
    }
}

TEST(AnimationCurveReference, ClampedEvaluationHoldsTheEndsWhateverTheModes)
{
    std::mt19937 rng(7);
    for (int curveIndex = 0; curveIndex < 20; ++curveIndex)
    {
        RandomCurve c = MakeRandomCurve(rng);
        const double first = c.ref.front().time, last = c.ref.back().time;
        for (int i = 0; i < 2000; ++i)
        {
            const float t = float(first - 1.0 + (last - first + 2.0) * i / 1999.0);
            double scale = 1.0;
            const double expected = ReferenceEvaluate(c.ref, 2, 2, t, scale);
            ASSERT_TRUE(Agrees(expected, c.curve.EvaluateClamped(t), scale)) << curveIndex << " at " << t;
        }
    }
}

TEST(AnimationCurveReference, WrapEdgeCases)
{
    // Keys at 0 and 2 with a shaped middle, so that equal values mean equal wrapped times.
    AnimationCurve curve;
    Keyframe a(0.0f, 0.0f), b(2.0f, 3.0f);
    a.outSlope = 4.0f;
    b.inSlope = -1.0f;
    curve.AddKey(a);
    curve.AddKey(b);
    AnimationCurve repeat = curve;
    repeat.SetPostInfinity(2);
    EXPECT_NEAR(repeat.Evaluate(1.0f), repeat.Evaluate(5.0f), 1e-5f);
    EXPECT_NEAR(repeat.Evaluate(0.5f), repeat.Evaluate(-1.5f + 4.0f), 1e-5f);
    AnimationCurve ping = curve;
    ping.SetPostInfinity(4);
    const float at1 = ping.Evaluate(1.0f), at05 = ping.Evaluate(0.5f);
    EXPECT_NEAR(at1, ping.Evaluate(3.0f), 1e-5f);
    EXPECT_NEAR(at05, ping.Evaluate(4.5f), 1e-5f);
    EXPECT_NE(at1, at05);

    // At exactly the last key: clamp gives its value, and so does the degenerate clamped segment.
    EXPECT_EQ(3.0f, curve.Evaluate(2.0f));
    EXPECT_EQ(3.0f, curve.EvaluateClamped(2.0f));

    // A stored mode outside 0..2 repeats (through the uncached path) and reads back as 8.
    AnimationCurve odd = curve;
    odd.SetStoredPostInfinity(5);
    EXPECT_EQ(8, odd.GetPostInfinity());
    EXPECT_NEAR(repeat.Evaluate(5.0f), odd.Evaluate(5.0f), 1e-5f);
    EXPECT_NEAR(repeat.Evaluate(7.5f), odd.Evaluate(7.5f), 1e-5f);
    odd.SetStoredPreInfinity(-3);
    EXPECT_NEAR(repeat.Evaluate(1.0f), odd.Evaluate(-1.0f), 1e-5f);

    // Script wrap values: 2 stores 1, 4 stores 0, anything else 2.
    const int scriptIn[] = {2, 4, 1, 8, 0, 7};
    const int stored[] = {1, 0, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i)
    {
        AnimationCurve c;
        c.SetPreInfinity(scriptIn[i]);
        EXPECT_EQ(stored[i], c.GetStoredPreInfinity()) << scriptIn[i];
    }
}

TEST(AnimationCurveReference, KeysSharingOneTimeEvaluateClampedUnderEveryMode)
{
    // Repeat and ping-pong over a zero-length range would divide by zero.
    for (int mode : {0, 1, 2, 9})
    {
        AnimationCurve curve;
        dynamic_array<Keyframe>& keys = curve.GetKeys();
        keys.push_back(Keyframe(1.0f, 4.0f));
        keys.push_back(Keyframe(1.0f, 6.0f));
        curve.SetStoredPreInfinity(mode);
        curve.SetStoredPostInfinity(mode);
        for (float t : {-3.0f, 0.999f, 1.0f, 1.001f, 50.0f})
        {
            const float v = curve.Evaluate(t);
            ASSERT_TRUE(std::isfinite(v)) << mode << " " << t;
            EXPECT_EQ(t < 1.0f ? 4.0f : 6.0f, v) << mode << " " << t;
        }
    }
}

TEST(AnimationCurveReference, SlopesKeysAndSearches)
{
    // +infinity holds up to, not including, the next key.
    AnimationCurve stepped;
    Keyframe s0(0.0f, 1.0f), s1(1.0f, 9.0f);
    s0.outSlope = kInf;
    stepped.AddKey(s0);
    stepped.AddKey(s1);
    EXPECT_EQ(1.0f, stepped.Evaluate(std::nextafter(1.0f, 0.0f)));
    EXPECT_EQ(9.0f, stepped.Evaluate(1.0f));

    // AddKey: duplicates refused with nothing changed, a key before all goes to 0.
    AnimationCurve curve;
    EXPECT_EQ(0, curve.AddKey(Keyframe(1.0f, 1.0f)));
    EXPECT_EQ(1, curve.AddKey(Keyframe(2.0f, 2.0f)));
    const float before = curve.Evaluate(1.5f);
    EXPECT_EQ(-1, curve.AddKey(Keyframe(2.0f, 50.0f)));
    EXPECT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(before, curve.Evaluate(1.5f));
    EXPECT_EQ(0, curve.AddKey(Keyframe(-1.0f, 0.0f)));
    EXPECT_EQ(-1, curve.FindSegment(-1.0f));
    EXPECT_EQ(-1, curve.FindSegment(2.0f));

    // The sampling search: three probes forward or back from the hint, else a binary search; at
    // the last key's exact time both sides are the last key.
    AnimationCurve ten;
    for (int i = 0; i < 10; ++i)
        ten.AddKey(Keyframe(float(i), float(i * i)));
    struct Case
    {
        int hint;
        float t;
        int lhs, rhs;
    };
    const Case cases[] = {{2, 4.5f, 4, 5}, {2, 2.5f, 2, 3}, {2, 7.5f, 7, 8}, {6, 4.5f, 4, 5}, {6, 6.0f, 6, 7},
                          {6, 0.5f, 0, 1}, {-1, 3.5f, 3, 4}, {0, 9.0f, 9, 9}, {8, 9.0f, 9, 9}, {9, 8.5f, 8, 9}};
    for (const Case& c : cases)
    {
        AnimationCurve::Cache cache;
        cache.Invalidate();
        cache.index = c.hint;
        int lhs = -5, rhs = -5;
        ten.FindIndexForSampling(cache, c.t, lhs, rhs);
        EXPECT_EQ(c.lhs, lhs) << c.hint << " " << c.t;
        EXPECT_EQ(c.rhs, rhs) << c.hint << " " << c.t;
    }

    // The clamped evaluations of empty curves give the zero value.
    EXPECT_EQ(0.0f, AnimationCurve().EvaluateClamped(3.0f));
    const Vector3f v = AnimationCurveVector3().Evaluate(1.0f);
    EXPECT_EQ(0.0f, v.x + v.y + v.z);
    const Quaternionf q = AnimationCurveQuaternion().Evaluate(1.0f);
    EXPECT_EQ(0.0f, std::fabs(q.x) + std::fabs(q.y) + std::fabs(q.z) + std::fabs(q.w));
}

TEST(AnimationCurveReference, SegmentPolynomialCoefficients)
{
    // p1 = 1, p2 = 4, m1 = 2, m2 = -1 over dx = 2: a = (dx m1 + dx m2 - 2 dy) / dx^3 = -4 / 8,
    // b = (3 dy - 2 dx m1 - dx m2) / dx^2 = 3 / 4, c = m1, d = p1; the offset moves the range.
    AnimationCurve curve;
    Keyframe k0(1.0f, 1.0f), k1(3.0f, 4.0f);
    k0.outSlope = 2.0f;
    k1.inSlope = -1.0f;
    curve.AddKey(k0);
    curve.AddKey(k1);
    AnimationCurve::Cache cache;
    cache.Invalidate();
    EXPECT_EQ(cache.index, 0);
    EXPECT_EQ(cache.time, kInf);
    curve.CalculateCacheData(cache, 0, 1, 4.0f);
    EXPECT_EQ(cache.index, 0);
    EXPECT_EQ(cache.time, 5.0f);
    EXPECT_EQ(cache.timeEnd, 7.0f);
    EXPECT_FLOAT_EQ(cache.coeff[0], -0.5f);
    EXPECT_FLOAT_EQ(cache.coeff[1], 0.75f);
    EXPECT_EQ(cache.coeff[2], 2.0f);
    EXPECT_EQ(cache.coeff[3], 1.0f);

    // Keys closer than 0.0001 use dx = 0.0001: dy = 1 with flat slopes gives a = -2 / 1e-12.
    AnimationCurve close;
    close.AddKey(Keyframe(0.0f, 0.0f));
    close.AddKey(Keyframe(0.00002f, 1.0f));
    close.CalculateCacheData(cache, 0, 1, 0.0f);
    EXPECT_NEAR(cache.coeff[0], -2.0f / (0.0001f * 0.0001f * 0.0001f), 1e7f);
    EXPECT_NEAR(cache.coeff[1], 3.0f / (0.0001f * 0.0001f), 1e3f);
    EXPECT_EQ(cache.timeEnd, 0.00002f);

    // A quaternion segment steps all four lanes when one lane of either slope is +infinity; a
    // Vector3f segment steps only that lane.
    AnimationCurveQuaternion rotations;
    KeyframeTpl<Quaternionf> q0(0.0f, Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)), q1(1.0f, Quaternionf(1, 1, 1, 1));
    q1.inSlope = Quaternionf(0, 0, kInf, 0);
    rotations.AddKey(q0);
    rotations.AddKey(q1);
    AnimationCurveQuaternion::Cache qcache;
    qcache.Invalidate();
    rotations.CalculateCacheData(qcache, 0, 1, 0.0f);
    for (int lane = 0; lane < 4; ++lane)
    {
        EXPECT_EQ(qcache.coeff[0][lane], 0.0f) << lane;
        EXPECT_EQ(qcache.coeff[1][lane], 0.0f) << lane;
        EXPECT_EQ(qcache.coeff[2][lane], 0.0f) << lane;
        EXPECT_EQ(qcache.coeff[3][lane], q0.value[lane]) << lane;
    }
    AnimationCurveVector3 vectors;
    KeyframeTpl<Vector3f> v0(0.0f, Vector3f(0, 0, 0)), v1(1.0f, Vector3f(1, 1, 1));
    v0.outSlope = Vector3f(0, kInf, 0);
    vectors.AddKey(v0);
    vectors.AddKey(v1);
    AnimationCurveVector3::Cache vcache;
    vcache.Invalidate();
    vectors.CalculateCacheData(vcache, 0, 1, 0.0f);
    EXPECT_EQ(vcache.coeff[1].y, 0.0f);
    EXPECT_EQ(vcache.coeff[1].x, 3.0f);
    EXPECT_EQ(vcache.coeff[0].z, -2.0f);

    // Before the first key, clamp holds the first value over a window reaching 1000 s back: times
    // down to that far keep the value.
    AnimationCurve held;
    held.AddKey(Keyframe(0.0f, 5.0f));
    held.AddKey(Keyframe(1.0f, 6.0f));
    for (float t : {-1.0f, -500.0f, -1000.5f, -0.001f})
        EXPECT_EQ(held.Evaluate(t), 5.0f) << t;
}
