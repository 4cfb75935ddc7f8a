/*
 * Evaluates a particle parameter over normalised age and finds the ranges of its value, its
 * integral and its double integral. The same curves exist as keyframes and as two-segment
 * polynomials, and usePolynomials picks the form. The scalar is applied to keyframe values on use
 * but not to the polynomials, which must already contain it. A change to the scalar or the keys
 * therefore requires building them again.
 */
#include "Runtime/Particles/ParticleCurve.h"

#include <cmath>

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Particles/CurveIntegration.h"
#include "Runtime/Particles/ParticleCurvePairs.h"

namespace
{
// Equal keys at 0 and 1 make the curve flat. The keys are edited directly, so the cache has to be
// invalidated afterwards.
void MakeTwoKeyCurve(AnimationCurve& curve, float value)
{
    curve.GetKeys() = dynamic_array<Keyframe>(kMemDynamicArray);
    curve.GetKeys().push_back(Keyframe(0.0f, value));
    curve.GetKeys().push_back(Keyframe(1.0f, value));
    curve.SetPreInfinity(1);
    curve.SetPostInfinity(1);
    curve.InvalidateCache();
}

void Widen(float value, float& ioMin, float& ioMax)
{
    ioMin = value < ioMin ? value : ioMin;
    ioMax = value > ioMax ? value : ioMax;
}
} // namespace

ParticleCurve::ParticleCurve() : scalar(1.0f), mode(kParticleCurveConstant), usePolynomials(false)
{
    MakeTwoKeyCurve(curveMax, 1.0f);
    MakeTwoKeyCurve(curveMin, 0.0f);
    TwoSegmentCubic::BuildFromCurve(polyMax, curveMax, 1.0f);
    TwoSegmentCubic::BuildFromCurve(polyMin, curveMin, 1.0f);
}

float ParticleCurve::FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

// f = 0 gives the minimum and f = 1 the maximum. Random constants ignore t: with scalar 2, first
// keys 0.5 and 1 and f = 0.25, the result is 0.75 + 0.5 = 1.25. Both constant modes are settled
// before the polynomials are considered.
float ParticleCurve::Evaluate(float t, float f) const
{
    if (mode == kParticleCurveRandomConstants)
        return (1.0f - f) * scalar * FirstKeyValue(curveMin) + f * scalar * FirstKeyValue(curveMax);
    if (mode == kParticleCurveConstant)
        return scalar;
    if (usePolynomials)
        return (1.0f - f) * polyMin.Evaluate(t) + f * polyMax.Evaluate(t);
    const float v = curveMax.Evaluate(t) * scalar;
    if (mode == kParticleCurveCurve)
        return v;
    return f * v + (1.0f - f) * (curveMin.Evaluate(t) * scalar);
}

// Only ever widens the range passed in, and an empty curve leaves it alone. Key values are not
// enough, because tangents can carry a segment beyond both its keys.
void WidenByCurveRange(const AnimationCurve& curve, float& ioMin, float& ioMax)
{
    const int n = curve.GetKeyCount();
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i)
        Widen(curve.GetKey(i).value, ioMin, ioMax);
    for (int i = 0; i + 1 < n; ++i)
    {
        AnimationCurve::Cache cache;
        curve.CalculateCacheData(cache, i, i + 1, 0.0f);
        const float a = cache.coeff[0], b = cache.coeff[1], c = cache.coeff[2], d = cache.coeff[3];
        const float length = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        // Extrema inside the segment: roots of 3a u^2 + 2b u + c.
        float roots[2];
        int count = 0;
        // With almost no cubic term the quadratic formula would divide by nearly zero, so the
        // linear derivative is solved instead. For 4u - 4u^2 the root is -4 / -8 = 0.5, where the
        // value is 1 although both ends are 0. If b vanishes too, the segment is a line and its
        // keys bound it.
        if (std::fabs(3.0f * a) < 1e-5f)
        {
            if (std::fabs(2.0f * b) > 1e-5f)
                roots[count++] = -c / (2.0f * b);
        }
        else
        {
            // (2b)^2 - 4(3a)c; when negative, the segment has no turning point.
            const float discriminant = 4.0f * b * b - 12.0f * a * c;
            if (discriminant >= 0.0f)
            {
                const float root = std::sqrt(discriminant);
                roots[count++] = (-2.0f * b + root) / (6.0f * a);
                roots[count++] = (-2.0f * b - root) / (6.0f * a);
            }
        }
        for (int r = 0; r < count; ++r)
        {
            const float u = roots[r];
            // u counts from the segment's left key. Roots outside lie on no part of this segment,
            // and its right end is already covered as a key.
            if (u >= 0.0f && u < length)
                Widen(d + u * (c + u * (b + u * a)), ioMin, ioMax);
        }
    }
}

void ParticleCurve::GetMinMax(float& outMin, float& outMax) const
{
    // Inverted infinities let the first key set both ends.
    outMin = INFINITY;
    outMax = -INFINITY;
    // Constant mode takes this path too, and matches Evaluate as long as curveMax stays at 1.
    WidenByCurveRange(curveMax, outMin, outMax);
    if (mode == kParticleCurveRandomCurves || mode == kParticleCurveRandomConstants)
        WidenByCurveRange(curveMin, outMin, outMax);
    outMin *= scalar;
    outMax *= scalar;
}

bool ParticleCurve::GetIntegralRange(float& outMin, float& outMax) const
{
    // An integral is 0 at birth, so the range has to include 0.
    outMin = outMax = 0.0f;
    if (usePolynomials)
    {
        TwoSegmentCubicPair pair{polyMax, polyMin};
        IntegrateTwoSegmentCubicPair(pair);
        GetTwoSegmentIntegralRange(outMin, outMax, pair);
        return true;
    }
    SegmentedCubicPair pair;
    // The scalar goes into the pair here, so the resulting range is not scaled again.
    if (!BuildSegmentedCubicPair(pair, curveMax, curveMin, scalar, mode))
    {
        // More keys than the closed form holds: the integral taken numerically instead.
        WidenByNumericIntegralRange(curveMax, scalar, 1, outMin, outMax);
        // In the other modes curveMin plays no part, and including it would widen the range for
        // nothing.
        if (mode == kParticleCurveRandomCurves || mode == kParticleCurveRandomConstants)
            WidenByNumericIntegralRange(curveMin, scalar, 1, outMin, outMax);
        return true;
    }
    IntegrateSegmentedCubicPair(pair);
    GetSegmentedIntegralRange(outMin, outMax, pair);
    return true;
}

// Follows the same steps as GetIntegralRange with one more integration: a constant 2 over a life
// of 1 has an integral reaching 2 and a double integral reaching 1.
bool ParticleCurve::GetDoubleIntegralRange(float& outMin, float& outMax) const
{
    outMin = outMax = 0.0f;
    if (usePolynomials)
    {
        TwoSegmentCubicPair pair{polyMax, polyMin};
        DoubleIntegrateTwoSegmentCubicPair(pair);
        GetTwoSegmentDoubleIntegralRange(outMin, outMax, pair);
        return true;
    }
    SegmentedCubicPair pair;
    if (!BuildSegmentedCubicPair(pair, curveMax, curveMin, scalar, mode))
    {
        // More keys than the closed form holds: the integral taken numerically instead.
        WidenByNumericIntegralRange(curveMax, scalar, 2, outMin, outMax);
        if (mode == kParticleCurveRandomCurves || mode == kParticleCurveRandomConstants)
            WidenByNumericIntegralRange(curveMin, scalar, 2, outMin, outMax);
        return true;
    }
    DoubleIntegrateSegmentedCubicPair(pair);
    GetSegmentedDoubleIntegralRange(outMin, outMax, pair);
    return true;
}
