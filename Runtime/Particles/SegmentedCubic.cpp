/*
 * Turns a keyframe curve into a table of cubics and integrates that table once or twice in closed
 * form. BuildFromCurve fills the table and Evaluate reads it as built. Integrate and
 * DoubleIntegrate rewrite the coefficients in place, so just one of them may run, once per build,
 * and Evaluate no longer gives the curve afterwards. EvaluateIntegral and GetIntegralRange need
 * the form Integrate leaves; EvaluateDoubleIntegral and the sampled range need the one
 * DoubleIntegrate leaves. The evaluators first find the segment, then work in time local to its
 * start.
 */
#include "Runtime/Particles/SegmentedCubic.h"

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/SolveCubic.h"

namespace
{
float Cubic(const float* k, float t)
{
    return k[3] + t * (k[2] + t * (k[1] + t * k[0]));
}

void Widen(float value, float& outMin, float& outMax)
{
    outMin = value < outMin ? value : outMin;
    outMax = value > outMax ? value : outMax;
}

constexpr float kLastSegmentEnd = 1.01f;
} // namespace

int SegmentedCubic::CountSegments(const AnimationCurve& curve)
{
    const int n = curve.GetKeyCount();
    if (n <= 1)
        return 1;
    // Keys at 0.2, 0.5 and 0.8 need 2 + 1 + 1 = 4 segments; nine keys running from 0 to 1 just
    // fill the eight slots.
    return (n - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) + (curve.GetKey(n - 1).time != 1.0f ? 1 : 0);
}

bool SegmentedCubic::BuildFromCurve(SegmentedCubic& out, const AnimationCurve& curve, float scale)
{
    if (CountSegments(curve) > kMaxSegments)
        return false;
    for (int i = 0; i < kMaxSegments; ++i)
    {
        for (int k = 0; k < 4; ++k)
            out.coefficients[i][k] = 0.0f;
        out.integralBase[i] = out.doubleIntegralBase[i] = out.segmentEnd[i] = 0.0f;
    }
    // One all-zero segment is already the complete answer for a curve without keys.
    out.segmentCount = 1;
    out.segmentEnd[0] = kLastSegmentEnd;
    const int n = curve.GetKeyCount();
    if (n == 0)
        return true;
    if (n == 1)
    {
        // The scale goes in here because this early return skips the scaling loop at the end.
        out.coefficients[0][3] = scale * curve.GetKey(0).value;
        return true;
    }
    int count = 0;
    if (curve.GetKey(0).time != 0.0f)
    {
        out.coefficients[count][3] = curve.GetKey(0).value;
        out.segmentEnd[count++] = curve.GetKey(0).time;
    }
    for (int key = 0; key + 1 < n; ++key)
    {
        AnimationCurve::Cache cache;
        curve.CalculateCacheData(cache, key, key + 1, 0.0f);
        for (int k = 0; k < 4; ++k)
            out.coefficients[count][k] = cache.coeff[k];
        out.segmentEnd[count++] = curve.GetKey(key + 1).time;
    }
    if (curve.GetKey(n - 1).time != 1.0f)
    {
        out.coefficients[count][3] = curve.GetKey(n - 1).value;
        out.segmentEnd[count++] = 1.0f;
    }
    out.segmentEnd[count - 1] = kLastSegmentEnd;
    out.segmentCount = count;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k)
            out.coefficients[i][k] *= scale;
    return true;
}

int SegmentedCubic::FindSegment(float t) const
{
    // Ends are inclusive: with ends 0.5 and 1.01, t = 0.5 gives segment 0, 0.6 gives 1 and 1.2
    // gives -1. A negative t lands in segment 0.
    for (int i = 0; i < segmentCount; ++i)
        if (t <= segmentEnd[i])
            return i;
    return -1;
}

float SegmentedCubic::Evaluate(float t) const
{
    int i = FindSegment(t);
    if (i < 0)
    {
        i = segmentCount - 1;
        t = segmentEnd[i];
    }
    return Cubic(coefficients[i], t - SegmentStart(i));
}

namespace
{
// integralBase[i]: the integral up to segment i's start, from the coefficients before division.
void FillIntegralBase(SegmentedCubic& form)
{
    form.integralBase[0] = 0.0f;
    for (int i = 1; i < form.segmentCount; ++i)
    {
        const float* k = form.coefficients[i - 1];
        const float L = form.segmentEnd[i - 1] - form.SegmentStart(i - 1);
        form.integralBase[i] =
            form.integralBase[i - 1] + L * (k[3] + L * (k[2] / 2.0f + L * (k[1] / 3.0f + L * k[0] / 4.0f)));
    }
}
} // namespace

void SegmentedCubic::Integrate()
{
    // Has to come before the divisions, as the bases are computed from the curve's own
    // coefficients.
    FillIntegralBase(*this);
    for (int i = 0; i < segmentCount; ++i)
    {
        // The integral of a u^3 + b u^2 + c u + d is u (a/4 u^3 + b/3 u^2 + c/2 u + d), so d stays
        // as it is and the evaluator supplies the factor u. A constant 2 gives 0.5 x 2 = 1 at t =
        // 0.5.
        coefficients[i][0] /= 4.0f;
        coefficients[i][1] /= 3.0f;
        coefficients[i][2] /= 2.0f;
    }
}

void SegmentedCubic::DoubleIntegrate()
{
    FillIntegralBase(*this);
    for (int i = 0; i < segmentCount; ++i)
    {
        // Two integrations divide by 4 x 5, 3 x 4, 2 x 3 and 1 x 2, leaving a factor u^2 for the
        // evaluator. A constant 2 becomes 1, which gives 0.25 at t = 0.5.
        coefficients[i][0] /= 20.0f;
        coefficients[i][1] /= 12.0f;
        coefficients[i][2] /= 6.0f;
        coefficients[i][3] /= 2.0f;
    }
    // This loop reads the divided coefficients through Cubic, so it has to follow the division.
    doubleIntegralBase[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
    {
        const float L = segmentEnd[i - 1] - SegmentStart(i - 1);
        doubleIntegralBase[i] =
            doubleIntegralBase[i - 1] + integralBase[i - 1] * L + L * L * Cubic(coefficients[i - 1], L);
    }
}

float SegmentedCubic::EvaluateIntegral(float t) const
{
    int i = FindSegment(t);
    if (i < 0)
    {
        // Beyond the last segment the integral holds its value at the last segment's end.
        i = segmentCount - 1;
        t = segmentEnd[i];
    }
    const float u = t - SegmentStart(i);
    return integralBase[i] + u * Cubic(coefficients[i], u);
}

float SegmentedCubic::EvaluateDoubleIntegral(float t) const
{
    int i = FindSegment(t);
    if (i < 0)
    {
        i = segmentCount - 1;
        t = segmentEnd[i];
    }
    const float u = t - SegmentStart(i);
    return doubleIntegralBase[i] + u * integralBase[i] + u * u * Cubic(coefficients[i], u);
}

void SegmentedCubic::GetIntegralRange(float& outMin, float& outMax) const
{
    // The integral is 0 at time 0, so the range includes 0 even for a curve that stays positive.
    outMin = outMax = 0.0f;
    for (int i = 0; i < segmentCount; ++i)
    {
        const float start = SegmentStart(i);
        // Ranges are over the normalised life 0..1; the last segment's 1.01 only catches rounding.
        const float end = segmentEnd[i] > 1.0f ? 1.0f : segmentEnd[i];
        if (end < start)
            continue;
        const float* k = coefficients[i];
        float roots[3];
        // Multiplying by 4, 3 and 2 undoes Integrate's divisions. The roots are the curve's zeros,
        // where its integral can turn. For a line from 1 to -1 the root is 0.5, the integral there
        // is 0.25 and at the end 0, so the range is 0 to 0.25.
        const int count = SolveCubic(4.0f * k[0], 3.0f * k[1], 2.0f * k[2], k[3], roots);
        for (int r = 0; r < count; ++r)
            if (roots[r] >= 0.0f && start + roots[r] <= end)
                Widen(integralBase[i] + roots[r] * Cubic(k, roots[r]), outMin, outMax);
        const float L = end - start;
        Widen(integralBase[i] + L * Cubic(k, L), outMin, outMax);
    }
}

void SegmentedCubic::GetDoubleIntegralRangeSampled(float& outMin, float& outMax) const
{
    outMin = outMax = 0.0f;
    // Samples at 0.05, 0.10 and so on up to 1, so the result is as fine as that step.
    float t = 0.05f;
    for (int i = 0; i < 20; ++i, t += 0.05f)
        Widen(EvaluateDoubleIntegral(t), outMin, outMax);
}
