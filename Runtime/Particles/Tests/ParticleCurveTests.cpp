// Particle curves and their polynomial forms against independent references: the keyframe
// curve's own evaluation, Simpson integration of it in long double, dense sampling for ranges,
// and a long-double root finder for the cubic solver.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/ParticleCurve.h"
#include "Runtime/Particles/ParticleCurvePairs.h"
#include "Runtime/Particles/SegmentedCubic.h"
#include "Runtime/Particles/SolveCubic.h"
#include "Runtime/Particles/TwoSegmentCubic.h"

namespace
{
// One key of a test curve, with a slope for each side so that a curve may have a kink at a key.
struct Key
{
    float time, value, inSlope, outSlope;
};

AnimationCurve MakeCurve(std::initializer_list<Key> keys)
{
    AnimationCurve curve;
    for (const Key& k : keys)
    {
        Keyframe key(k.time, k.value);
        key.inSlope = k.inSlope;
        key.outSlope = k.outSlope;
        curve.AddKey(key);
    }
    return curve;
}

// Curves of the kinds the forms hold: two keys spanning 0..1, three keys, and (segmented only)
// keys inside 0..1 with lead-in and tail constants.
AnimationCurve TwoKeys() { return MakeCurve({{0.0f, 0.5f, 0.0f, 1.0f}, {1.0f, 2.0f, -1.0f, 0.0f}}); }
// Dips below zero in the middle, so its integral turns around inside 0..1 and the extremes of the
// ranges do not just lie at the ends.
AnimationCurve ThreeKeys()
{
    return MakeCurve({{0.0f, 1.0f, 0.0f, -3.0f}, {0.4f, -2.0f, 0.5f, 0.5f}, {1.0f, 3.0f, 4.0f, 0.0f}});
}
// Starts after 0 and ends before 1, which the two-segment form does not take. The value is held at
// 1.5 up to 0.2 and at 0.5 from 0.9 on.
AnimationCurve InnerKeys()
{
    return MakeCurve({{0.2f, 1.5f, 0.0f, 2.0f}, {0.5f, -1.0f, -1.0f, 3.0f}, {0.9f, 0.5f, 1.0f, 0.0f}});
}

// n must be even, because the inner weights alternate between 4 and 2 and have to begin and end
// with 4. An empty or reversed interval gives 0, which covers t = 0.
long double Simpson(const std::function<long double(long double)>& f, long double a, long double b, int n = 2000)
{
    if (b <= a)
        return 0.0L;
    const long double h = (b - a) / n;
    long double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += f(a + i * h) * (i % 2 ? 4.0L : 2.0L);
    return sum * h / 3.0L;
}

// The integral of the curve from 0 to t, and the double integral as the integral of (t - s) f(s).
long double ReferenceIntegral(const AnimationCurve& curve, float scale, long double t)
{
    return Simpson([&](long double s) { return (long double)curve.Evaluate((float)s) * scale; }, 0.0L, t);
}
long double ReferenceDoubleIntegral(const AnimationCurve& curve, float scale, long double t)
{
    // Weighting each sample by the time left after it turns the double integral into a single one.
    // For f = 1 and t = 1 this is the integral of 1 - s, which is 0.5, as integrating twice would
    // give.
    return Simpson([&](long double s) { return (t - s) * (long double)curve.Evaluate((float)s) * scale; }, 0.0L, t);
}

TEST(ParticlePolynomialForms, EvaluateAsTheKeyframeCurveAt200Times)
{
    for (const AnimationCurve& curve : {TwoKeys(), ThreeKeys()})
    {
        TwoSegmentCubic two;
        ASSERT_TRUE(TwoSegmentCubic::BuildFromCurve(two, curve, 1.0f));
        SegmentedCubic segmented;
        ASSERT_TRUE(SegmentedCubic::BuildFromCurve(segmented, curve, 1.0f));
        for (int i = 0; i < 200; ++i)
        {
            // Dividing by 199 makes the 200 samples include both 0 and 1, where an error in
            // choosing the segment would show.
            const float t = i / 199.0f;
            EXPECT_NEAR(two.Evaluate(t), curve.Evaluate(t), 1e-5) << "two-segment at " << t;
            EXPECT_NEAR(segmented.Evaluate(t), curve.Evaluate(t), 1e-5) << "segmented at " << t;
        }
    }
    const AnimationCurve inner = InnerKeys();
    SegmentedCubic segmented;
    ASSERT_TRUE(SegmentedCubic::BuildFromCurve(segmented, inner, 2.0f));
    EXPECT_EQ(segmented.segmentCount, 4) << "lead-in constant, two key pairs, tail constant";
    for (int i = 0; i < 200; ++i)
    {
        const float t = i / 199.0f;
        EXPECT_NEAR(segmented.Evaluate(t), 2.0f * inner.Evaluate(t), 1e-5) << "scaled segmented at " << t;
    }
}

TEST(ParticlePolynomialForms, IntegralsMatchSimpsonIntegrationOfTheCurve)
{
    struct Case
    {
        const char* name;
        AnimationCurve curve;
        // False for the curve whose keys do not span 0..1; its two-segment checks are skipped.
        bool twoSegment;
    };
    const Case cases[] = {{"two keys", TwoKeys(), true}, {"three keys", ThreeKeys(), true}, {"inner keys", InnerKeys(), false}};
    for (const Case& c : cases)
    {
        const float scale = 1.5f;
        SegmentedCubic single, twice;
        ASSERT_TRUE(SegmentedCubic::BuildFromCurve(single, c.curve, scale));
        // Copied while the form still holds the curve itself. Integrate and DoubleIntegrate
        // rewrite the coefficients in place, so one form can serve only one of the two, and the
        // evaluation called later has to match what was done to it.
        twice = single;
        single.Integrate();
        twice.DoubleIntegrate();
        TwoSegmentCubic twoSingle{}, twoTwice{};
        if (c.twoSegment)
        {
            ASSERT_TRUE(TwoSegmentCubic::BuildFromCurve(twoSingle, c.curve, scale));
            twoTwice = twoSingle;
            twoSingle.Integrate();
            twoTwice.DoubleIntegrate();
        }
        for (int i = 0; i <= 50; ++i)
        {
            const float t = i / 50.0f;
            const double integral = (double)ReferenceIntegral(c.curve, scale, t);
            const double doubleIntegral = (double)ReferenceDoubleIntegral(c.curve, scale, t);
            EXPECT_NEAR(single.EvaluateIntegral(t), integral, 1e-4) << c.name << " segmented at " << t;
            EXPECT_NEAR(twice.EvaluateDoubleIntegral(t), doubleIntegral, 1e-4) << c.name << " segmented at " << t;
            if (c.twoSegment)
            {
                EXPECT_NEAR(twoSingle.EvaluateIntegral(t), integral, 1e-4) << c.name << " two-segment at " << t;
                EXPECT_NEAR(twoTwice.EvaluateDoubleIntegral(t), doubleIntegral, 1e-4)
                    << c.name << " two-segment at " << t;
            }
        }
    }
}

// Dense sampling of a function over 0..1 with 0 included, as every integral range starts at 0.
void DenseRange(const std::function<double(double)>& f, double& outMin, double& outMax, bool includeZero)
{
    // Without zero the bounds start at the infinities, so the first sample replaces both.
    outMin = includeZero ? 0.0 : INFINITY;
    outMax = includeZero ? 0.0 : -INFINITY;
    for (int i = 0; i <= 10000; ++i)
    {
        const double v = f(i / 10000.0);
        outMin = std::min(outMin, v);
        outMax = std::max(outMax, v);
    }
}

// Checks from both sides: the range must contain the samples, and it may not exceed them by more
// than 1e-4. The second slack is larger because sampling can pass just beside the true peak, so an
// exact range may lie slightly outside.
void ExpectContainsAndReached(float lo, float hi, double denseMin, double denseMax, const char* what)
{
    EXPECT_LE(lo, denseMin + 1e-6) << what;
    EXPECT_GE(hi, denseMax - 1e-6) << what;
    EXPECT_NEAR(lo, denseMin, 1e-4) << what << ": the range is wider than the curve reaches";
    EXPECT_NEAR(hi, denseMax, 1e-4) << what << ": the range is wider than the curve reaches";
}

TEST(ParticleCurveRanges, MinMaxAndIntegralRangesContainADenseSamplingAndAreReached)
{
    for (bool polynomials : {false, true})
    {
        ParticleCurve curve;
        // Values may come from either curve or between them, so the expected range is the union of
        // the ranges of both.
        curve.mode = kParticleCurveRandomCurves;
        curve.scalar = 2.0f;
        curve.curveMax = ThreeKeys();
        curve.curveMin = TwoKeys();
        if (polynomials)
        {
            curve.usePolynomials = true;
            // The scalar is built into the polynomials, so they would have to be rebuilt if it or
            // a curve changed afterwards.
            ASSERT_TRUE(TwoSegmentCubic::BuildFromCurve(curve.polyMax, curve.curveMax, curve.scalar));
            ASSERT_TRUE(TwoSegmentCubic::BuildFromCurve(curve.polyMin, curve.curveMin, curve.scalar));
        }
        const char* form = polynomials ? "polynomial" : "segmented";
        float lo, hi;
        double denseMin, denseMax, otherMin, otherMax;
        curve.GetMinMax(lo, hi);
        DenseRange([&](double t) { return 2.0 * curve.curveMax.Evaluate((float)t); }, denseMin, denseMax, false);
        DenseRange([&](double t) { return 2.0 * curve.curveMin.Evaluate((float)t); }, otherMin, otherMax, false);
        ExpectContainsAndReached(lo, hi, std::min(denseMin, otherMin), std::max(denseMax, otherMax), "min-max");

        ASSERT_TRUE(curve.GetIntegralRange(lo, hi));
        // Each of the 10001 samples runs its own Simpson sum, some 20 million curve evaluations
        // for one call. Raising either count makes this test slow.
        DenseRange([&](double t) { return (double)ReferenceIntegral(curve.curveMax, 2.0f, t); }, denseMin, denseMax, true);
        DenseRange([&](double t) { return (double)ReferenceIntegral(curve.curveMin, 2.0f, t); }, otherMin, otherMax, true);
        ExpectContainsAndReached(lo, hi, std::min(denseMin, otherMin), std::max(denseMax, otherMax), form);
    }
    // A curve of one sign: its double integral is monotone, so the 20 samples reach its ends.
    ParticleCurve positive;
    // The scalar stays at its default, and the reference below is computed with a scale of 1 to
    // match.
    positive.mode = kParticleCurveCurve;
    positive.curveMax = TwoKeys();
    float lo, hi;
    double denseMin, denseMax;
    ASSERT_TRUE(positive.GetDoubleIntegralRange(lo, hi));
    DenseRange([&](double t) { return (double)ReferenceDoubleIntegral(positive.curveMax, 1.0f, t); }, denseMin, denseMax,
               true);
    ExpectContainsAndReached(lo, hi, denseMin, denseMax, "double integral");
}

TEST(ParticleCurveRanges, IntegralRangesLeaveTheCurveAlone)
{
    ParticleCurve curve;
    curve.mode = kParticleCurveCurve;
    curve.curveMax = ThreeKeys();
    // Integration rewrites a polynomial in place, so a range query has to work on a copy. This
    // snapshot shows whether the curve's own forms were touched, in both settings of
    // usePolynomials.
    const ParticleCurve before = curve;
    float lo, hi;
    curve.GetIntegralRange(lo, hi);
    curve.GetDoubleIntegralRange(lo, hi);
    curve.usePolynomials = true;
    curve.GetIntegralRange(lo, hi);
    curve.GetDoubleIntegralRange(lo, hi);
    // The polynomials were never built here, so their bytes are compared: they need not be
    // meaningful, just unchanged.
    EXPECT_EQ(memcmp(&curve.polyMax, &before.polyMax, sizeof(TwoSegmentCubic)), 0);
    EXPECT_EQ(memcmp(&curve.polyMin, &before.polyMin, sizeof(TwoSegmentCubic)), 0);
    ASSERT_EQ(curve.curveMax.GetKeyCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(curve.curveMax.GetKey(i).value, before.curveMax.GetKey(i).value);
}

TEST(ParticleCurve, NewCurveModesAndTheirEdgeCases)
{
    // A new curve must be a constant 1 in mode 0 and, with its default keys, in mode 1 as well.
    // Neither mode depends on the random factor.
    ParticleCurve curve;
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(curve.Evaluate(t, 0.7f), 1.0f) << "mode 0";
    curve.mode = kParticleCurveCurve;
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_FLOAT_EQ(curve.Evaluate(t, 0.7f), 1.0f) << "mode 1";
    curve.mode = kParticleCurveRandomConstants;
    curve.scalar = 3.0f;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.25f), 0.75f) << "mode 3: scalar x f between 0 and 1";
    // Mode 3 and a one-key read of a curve without keys give 0 rather than reading past the array.
    curve.curveMax.GetKeys().resize_uninitialized(0);
    curve.curveMin.GetKeys().resize_uninitialized(0);
    EXPECT_EQ(curve.Evaluate(0.5f, 0.25f), 0.0f);
}

TEST(ParticlePolynomialForms, SupportAndSegmentEdgeCases)
{
    EXPECT_FALSE(TwoSegmentCubic::IsCurveSupported(MakeCurve({{0.0f, 1.0f, 0, 0}, {0.5f, 2.0f, 0, 0}})))
        << "keys at 0 and 0.5: the last key is not at 1";
    EXPECT_TRUE(TwoSegmentCubic::IsCurveSupported(ThreeKeys()));

    // First key at 0.2: a constant lead-in of v = first value x scale; its integral at 0.1 is 0.1 v.
    SegmentedCubic form;
    ASSERT_TRUE(SegmentedCubic::BuildFromCurve(form, InnerKeys(), 2.0f));
    // 1.5 is the value of the first key of InnerKeys, so v = 3 and the integral at 0.1 comes to
    // 0.3.
    const float v = 1.5f * 2.0f;
    EXPECT_FLOAT_EQ(form.segmentEnd[0], 0.2f);
    // Index 3 is the constant term; the coefficients run from the highest power down.
    EXPECT_FLOAT_EQ(form.coefficients[0][3], v);
    form.Integrate();
    EXPECT_NEAR(form.EvaluateIntegral(0.1f), 0.1f * v, 1e-6);
    // 1.005 lies in the last segment (which ends at 1.01); beyond it the value at its end holds.
    const int last = form.segmentCount - 1;
    // Each segment's polynomial is in time since its own start. The tail starts at 0.9, so u is
    // about 0.105 here.
    const float u = 1.005f - form.SegmentStart(last);
    const float* k = form.coefficients[last];
    // After Integrate, a segment gives the integral up to its start plus u times a cubic. The
    // extra factor u makes the added part vanish at the start, which joins the segments without a
    // jump.
    EXPECT_FLOAT_EQ(form.EvaluateIntegral(1.005f), form.integralBase[last] + u * (k[3] + u * (k[2] + u * (k[1] + u * k[0]))));
    EXPECT_FLOAT_EQ(form.EvaluateIntegral(1.02f), form.EvaluateIntegral(1.01f))
        << "beyond the last segment the integral holds at its end instead of jumping to 1";
    EXPECT_NE(form.EvaluateIntegral(1.02f), 1.0f);

    // Nine segments do not fit the eight slots: refused instead of written past them.
    AnimationCurve many;
    // Ten keys from 0 to 1 make nine segments, one too many.
    for (int i = 0; i < 10; ++i)
        many.AddKey(Keyframe(i / 9.0f, (float)(i % 3)));
    SegmentedCubic untouched;
    // A marker value: a refused build must leave the output as it was.
    untouched.segmentCount = 77;
    EXPECT_FALSE(SegmentedCubic::BuildFromCurve(untouched, many, 1.0f));
    EXPECT_EQ(untouched.segmentCount, 77);
    ParticleCurve wide;
    wide.mode = kParticleCurveCurve;
    wide.curveMax = many;
    // Such a curve's ranges come from its integrals taken numerically: checked against a fine
    // midpoint sum of the curve over 0..1.
    float lo, hi, lo2, hi2;
    EXPECT_TRUE(wide.GetIntegralRange(lo, hi));
    EXPECT_TRUE(wide.GetDoubleIntegralRange(lo2, hi2));
    double first = 0.0, second = 0.0, refLo = 0.0, refHi = 0.0, refLo2 = 0.0, refHi2 = 0.0;
    const int steps = 200000;
    for (int i = 0; i < steps; ++i)
    {
        const double dt = 1.0 / steps;
        const double v = many.Evaluate((float)((i + 0.5) * dt));
        // Uses first as it was before this step, adding half a step of v for its growth within the
        // step. Updating first beforehand would count that growth too often.
        second += dt * (first + 0.5 * v * dt);
        first += v * dt;
        // The bounds began at 0, the value of both integrals at time 0.
        refLo = std::min(refLo, first), refHi = std::max(refHi, first);
        refLo2 = std::min(refLo2, second), refHi2 = std::max(refHi2, second);
    }
    EXPECT_NEAR(lo, refLo, 1e-3);
    EXPECT_NEAR(hi, refHi, 1e-3);
    EXPECT_NEAR(lo2, refLo2, 1e-3);
    EXPECT_NEAR(hi2, refHi2, 1e-3);
    EXPECT_GT(hi, 0.5f) << "the curve's values 0, 1, 2 integrate to about 1 over the life";
}

// Every real root of a cubic in long double: the derivative's roots split the line into monotone
// pieces, each bisected where the sign changes; a derivative root where the value vanishes is a
// double root.
std::vector<long double> ReferenceRoots(long double a, long double b, long double c, long double d, long double window)
{
    auto p = [&](long double x) { return ((a * x + b) * x + c) * x + d; };
    std::vector<long double> cuts = {-window};
    // The coefficients of the derivative, 3a x^2 + 2b x + c. With a = 0 it becomes linear, with b
    // = 0 as well there is no turning point, and the window is searched as one piece.
    const long double qa = 3 * a, qb = 2 * b, qc = c;
    if (qa != 0)
    {
        const long double disc = qb * qb - 4 * qa * qc;
        if (disc >= 0)
        {
            // For a negative a this root is the larger of the two; the sort below puts the cuts in
            // order either way.
            cuts.push_back((-qb - std::sqrt(disc)) / (2 * qa));
            cuts.push_back((-qb + std::sqrt(disc)) / (2 * qa));
        }
    }
    else if (qb != 0)
        cuts.push_back(-qc / qb);
    cuts.push_back(window);
    std::sort(cuts.begin(), cuts.end());
    std::vector<long double> roots;
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
    {
        // Turning points outside the window are clamped to it, which leaves empty pieces for the
        // next check to drop.
        long double lo = std::max(cuts[i], -window), hi = std::min(cuts[i + 1], window);
        if (lo >= hi)
            continue;
        // Catches roots where the sign does not change. For x^3 - 3x + 2 the cut at 1 has the
        // value 0 and the curve is positive on both sides, so bisection would not find it. Testing
        // only the lower end is enough, because each inner cut is the lower end of the next piece.
        if (std::fabs(p(lo)) < 1e-12L)
        {
            roots.push_back(lo);
            continue;
        }
        if ((p(lo) < 0) == (p(hi) < 0))
            continue;
        // 200 halvings of a piece at most 20 wide go beyond the precision of long double, so no
        // stopping test is needed.
        for (int it = 0; it < 200; ++it)
        {
            const long double mid = (lo + hi) / 2;
            ((p(mid) < 0) == (p(lo) < 0) ? lo : hi) = mid;
        }
        roots.push_back((lo + hi) / 2);
    }
    return roots;
}

TEST(SolveCubic, RootsHaveSmallResidualsAndNoneIsMissed)
{
    struct Case
    {
        const char* name;
        float a, b, c, d;
    };
    const Case cases[] = {
        {"three real roots -1, 0.5, 2", 1.0f, -1.5f, -1.5f, 1.0f},
        {"three real roots, scaled", -2.5f, 3.75f, 3.75f, -2.5f},
        {"double root at 1 and -2", 1.0f, 0.0f, -3.0f, 2.0f},
        {"one real root", 1.0f, 0.0f, 1.0f, 1.0f},
        {"a just above 1e-4", 2e-4f, -1e-4f, -2e-4f, 1e-4f},
        {"a just below 1e-4: the quadratic", 5e-5f, 1.0f, 0.0f, -0.25f},
        {"linear", 0.0f, 0.0f, 2.0f, -1.0f},
        {"constant", 0.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        float roots[3];
        const int n = SolveCubic(c.a, c.b, c.c, c.d, roots);
        // The residual is judged relative to the largest coefficient. In the case just above 1e-4
        // the coefficients are at most 2e-4, so an absolute limit of 1e-4 would pass roots that
        // are far off.
        const double scale = std::max({std::fabs(c.a), std::fabs(c.b), std::fabs(c.c), std::fabs(c.d)});
        for (int i = 0; i < n; ++i)
        {
            // Evaluated in long double, so the residual shows the error of the root and not that
            // of the check.
            const long double x = roots[i];
            const long double residual = ((c.a * x + c.b) * x + c.c) * x + c.d;
            EXPECT_LT((double)std::fabs(residual) / scale, 1e-4) << c.name << ": root " << roots[i];
        }
        // Only roots between -10 and 10 must be found. In the case just below 1e-4 the cubic has a
        // third root near -20000, which solving it as a quadratic drops; the two near -0.5 and 0.5
        // are still required.
        for (long double reference : ReferenceRoots(c.a, c.b, c.c, c.d, 10.0L))
        {
            bool found = false;
            for (int i = 0; i < n; ++i)
                found = found || std::fabs(roots[i] - reference) < 1e-3L;
            EXPECT_TRUE(found) << c.name << ": missed the root " << (double)reference;
        }
    }
}
} // namespace
