#pragma once
// A curve's two forms integrated once or twice over normalised age, for the closed-form paths of
// particles created with an age behind them and for the bounds: the two polynomial forms, the
// segmented forms of the keyframe curves, or, for curves with more keys than those hold, the
// keyframe curves integrated numerically.

#include "Runtime/Particles/ParticleCurvePairs.h"

struct ParticleCurve;

class CurveAgeIntegral
{
public:
    // order 1: the integral; 2: the double integral. polynomial: from polyMax and polyMin (the
    // caller's choice for all of a module's curves together), else from the keyframe curves with
    // scalar and mode.
    void Prepare(const ParticleCurve& curve, int order, bool polynomial);
    // From forms already integrated order times.
    void SetPolynomial(const TwoSegmentCubicPair& integrated, int order);
    void SetSegmented(const SegmentedCubicPair& integrated, int order);
    // The first form (polyMax or curveMax) and the second (polyMin; curveMin in modes 2 and 3,
    // else curveMax again) at t.
    float First(float t) const;
    float Second(float t) const;
    // r x first + (1 - r) x second.
    float Blend(float t, float r) const { return r * First(t) + (1.0f - r) * Second(t); }

private:
    enum Kind
    {
        kPolynomial,
        kSegmented,
        kNumeric,
    };
    float Evaluate(int which, float t) const;

    Kind m_Kind = kPolynomial;
    int m_Order = 1;
    TwoSegmentCubicPair m_Polynomial;
    SegmentedCubicPair m_Segmented;
    const ParticleCurve* m_Curve = nullptr;
};
