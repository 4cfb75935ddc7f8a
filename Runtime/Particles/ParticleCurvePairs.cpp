/*
 * Treats a curve's two polynomials as one unit, so that the bounds code gets a single range
 * covering both. Building fills the two halves from the animation curves, the integrate functions
 * change both halves in place by the same operation, and the range functions only read the pair
 * and merge the halves' results.
 */
#include "Runtime/Particles/ParticleCurvePairs.h"

#include "Runtime/Core/Math/AnimationCurve.h"

namespace
{
// The measuring method is a template argument, so one body serves both forms and both integrals.
// The result is the union of the two ranges: (-1, 2) and (0, 5) give (-1, 5).
template <class Form, void (Form::*Range)(float&, float&) const>
void Combine(float& outMin, float& outMax, const Form& a, const Form& b)
{
    float minA, maxA, minB, maxB;
    (a.*Range)(minA, maxA);
    (b.*Range)(minB, maxB);
    outMin = minA < minB ? minA : minB;
    outMax = maxA > maxB ? maxA : maxB;
}
} // namespace

bool BuildSegmentedCubicPair(SegmentedCubicPair& pair, const AnimationCurve& curveMax, const AnimationCurve& curveMin,
                             float scalar, int mode)
{
    // A failure here leaves pair.min unwritten, so the pair may be used only after a true result.
    if (!SegmentedCubic::BuildFromCurve(pair.max, curveMax, scalar))
        return false;
    // With curveMax in both halves, the merged range is simply that curve's own.
    return SegmentedCubic::BuildFromCurve(pair.min, mode == 2 || mode == 3 ? curveMin : curveMax, scalar);
}

void IntegrateTwoSegmentCubicPair(TwoSegmentCubicPair& pair)
{
    pair.max.Integrate();
    pair.min.Integrate();
}

void DoubleIntegrateTwoSegmentCubicPair(TwoSegmentCubicPair& pair)
{
    pair.max.DoubleIntegrate();
    pair.min.DoubleIntegrate();
}

void IntegrateSegmentedCubicPair(SegmentedCubicPair& pair)
{
    pair.max.Integrate();
    pair.min.Integrate();
}

void DoubleIntegrateSegmentedCubicPair(SegmentedCubicPair& pair)
{
    pair.max.DoubleIntegrate();
    pair.min.DoubleIntegrate();
}

void GetTwoSegmentIntegralRange(float& outMin, float& outMax, const TwoSegmentCubicPair& pair)
{
    Combine<TwoSegmentCubic, &TwoSegmentCubic::GetIntegralRange>(outMin, outMax, pair.max, pair.min);
}

void GetTwoSegmentDoubleIntegralRange(float& outMin, float& outMax, const TwoSegmentCubicPair& pair)
{
    Combine<TwoSegmentCubic, &TwoSegmentCubic::GetDoubleIntegralRangeSampled>(outMin, outMax, pair.max, pair.min);
}

void GetSegmentedIntegralRange(float& outMin, float& outMax, const SegmentedCubicPair& pair)
{
    Combine<SegmentedCubic, &SegmentedCubic::GetIntegralRange>(outMin, outMax, pair.max, pair.min);
}

void GetSegmentedDoubleIntegralRange(float& outMin, float& outMax, const SegmentedCubicPair& pair)
{
    Combine<SegmentedCubic, &SegmentedCubic::GetDoubleIntegralRangeSampled>(outMin, outMax, pair.max, pair.min);
}
