/*
 * Turns a keyframe curve into two cubics and integrates them in place by dividing coefficients, so
 * a displacement comes from one evaluation instead of many small steps. BuildFromCurve comes
 * first, then either Integrate for the single integral or DoubleIntegrate for the double one. Both
 * overwrite the coefficients, so apply just one of them, once per build; Evaluate no longer gives
 * the curve afterwards.
 */
#include "Runtime/Particles/TwoSegmentCubic.h"

#include <cmath>
#include <initializer_list>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/SolveCubic.h"

namespace
{
float Cubic(const float* k, float t)
{
    return k[3] + t * (k[2] + t * (k[1] + t * k[0]));
}

void SegmentCoefficients(const AnimationCurve& curve, int lhs, int rhs, float* out)
{
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, lhs, rhs, 0.0f);
    for (int i = 0; i < 4; ++i)
        out[i] = cache.coeff[i];
}

void Widen(float value, float& outMin, float& outMax)
{
    outMin = value < outMin ? value : outMin;
    outMax = value > outMax ? value : outMax;
}
} // namespace

bool TwoSegmentCubic::IsCurveSupported(const AnimationCurve& curve)
{
    const int n = curve.GetKeyCount();
    if (n > 3)
        return false;
    if (n <= 1)
        return true;
    // The segments cover exactly 0..1, so the outer keys must sit at its ends, give or take 1e-4.
    // Curves with one key or none are constant and passed above.
    return std::fabs(curve.GetKey(0).time) <= 1e-4f && std::fabs(curve.GetKey(n - 1).time - 1.0f) <= 1e-4f;
}

bool TwoSegmentCubic::BuildFromCurve(TwoSegmentCubic& out, const AnimationCurve& curve, float scale)
{
    if (!IsCurveSupported(curve))
        return false;
    for (int i = 0; i < 4; ++i)
        out.segment0[i] = out.segment1[i] = 0.0f;
    out.split = 1.0f;
    out.integralAtSplit = 0.0f;
    const int n = curve.GetKeyCount();
    if (n == 0)
        return true;
    if (n == 1)
    {
        // Only the constant term is set: a key of 2 with scale 3 gives 6 at every t.
        out.segment0[3] = out.segment1[3] = scale * curve.GetKey(0).value;
        return true;
    }
    SegmentCoefficients(curve, 0, 1, out.segment0);
    if (n == 3)
    {
        SegmentCoefficients(curve, 1, 2, out.segment1);
        out.split = curve.GetKey(1).time;
    }
    else
    {
        // With two keys split stays 1, so a t within 0..1 does not get past segment 0.
        for (int i = 0; i < 4; ++i)
            out.segment1[i] = out.segment0[i];
    }
    for (int i = 0; i < 4; ++i)
    {
        out.segment0[i] *= scale;
        out.segment1[i] *= scale;
    }
    return true;
}

void TwoSegmentCubic::SetConstantCurve(AnimationCurve& curve, TwoSegmentCubic& out, float value)
{
    dynamic_array<Keyframe>& keys = curve.GetKeys();
    keys.resize_uninitialized(2);
    keys[0] = Keyframe(0.0f, value);
    keys[1] = Keyframe(1.0f, value);
    // The keys were written directly, so values cached from the old ones must go before the curve
    // is read.
    curve.InvalidateCache();
    BuildFromCurve(out, curve, 1.0f);
}

void TwoSegmentCubic::Integrate()
{
    for (float* k : {segment0, segment1})
    {
        // The integral is t * (a/4 t^3 + b/3 t^2 + c/2 t + d). The outer t is left out here and
        // multiplied back by EvaluateIntegral.
        k[0] /= 4.0f;
        k[1] /= 3.0f;
        k[2] /= 2.0f;
    }
}

void TwoSegmentCubic::DoubleIntegrate()
{
    const float* k = segment0;
    // Needs the undivided coefficients, so it has to run before the loop below.
    integralAtSplit = split * (k[3] + split * (k[2] / 2.0f + split * (k[1] / 3.0f + split * k[0] / 4.0f)));
    for (float* s : {segment0, segment1})
    {
        s[0] /= 20.0f;
        s[1] /= 12.0f;
        s[2] /= 6.0f;
        s[3] /= 2.0f;
    }
}

float TwoSegmentCubic::EvaluateIntegral(float t) const
{
    const float t0 = t < split ? t : split;
    const float u = t - split > 0.0f ? t - split : 0.0f;
    // Segment 0 counts up to the split and segment 1 for the rest. A constant 3 with split 0.5
    // gives 0.5 * 3 + 0.3 * 3 = 2.4 at t = 0.8.
    return t0 * Cubic(segment0, t0) + u * Cubic(segment1, u);
}

float TwoSegmentCubic::EvaluateDoubleIntegral(float t) const
{
    const float t0 = t < split ? t : split;
    const float u = t - split > 0.0f ? t - split : 0.0f;
    // The last term carries on the first integral reached at the split. A constant 2 with split
    // 0.5 gives 0.25 + 0.25 + 0.5 * 1 = 1 at t = 1.
    return t0 * t0 * Cubic(segment0, t0) + u * u * Cubic(segment1, u) + u * integralAtSplit;
}

void TwoSegmentCubic::GetIntegralRange(float& outMin, float& outMax) const
{
    outMin = outMax = 0.0f;
    // Segment k covers [start, end] of the curve's time.
    const float starts[2] = {0.0f, split};
    const float ends[2] = {split, 1.0f};
    const float* segments[2] = {segment0, segment1};
    for (int s = 0; s < 2; ++s)
    {
        if (ends[s] <= starts[s] && s == 1)
            continue;
        const float* k = segments[s];
        float roots[3];
        // The integral turns where the curve is zero. The factors 4, 3 and 2 undo Integrate's
        // division to get the curve back, so this needs the integrated form.
        const int count = SolveCubic(4.0f * k[0], 3.0f * k[1], 2.0f * k[2], k[3], roots);
        for (int r = 0; r < count; ++r)
        {
            // Roots are in the segment's own time; those outside the segment are skipped.
            const float t = starts[s] + roots[r];
            if (roots[r] >= 0.0f && t <= ends[s])
                Widen(EvaluateIntegral(t), outMin, outMax);
        }
        Widen(EvaluateIntegral(ends[s]), outMin, outMax);
    }
}

void TwoSegmentCubic::GetDoubleIntegralRangeSampled(float& outMin, float& outMax) const
{
    outMin = outMax = 0.0f;
    float t = 0.05f;
    // Twenty samples from 0.05 to about 1, so the range is an estimate: a peak between two samples
    // is not seen.
    for (int i = 0; i < 20; ++i, t += 0.05f)
        Widen(EvaluateDoubleIntegral(t), outMin, outMax);
}
