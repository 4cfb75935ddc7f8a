#pragma once
// An animated value of a particle system over normalised time (age over lifetime, or playback
// time over duration): a constant, a curve, a per-particle blend of two curves or of two
// constants, with a fast two-segment polynomial form of both curves.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/TwoSegmentCubic.h"

enum ParticleCurveMode : UInt16
{
    kParticleCurveConstant = 0,
    kParticleCurveCurve = 1,
    kParticleCurveRandomCurves = 2,
    kParticleCurveRandomConstants = 3,
};

struct ParticleCurve
{
    TwoSegmentCubic polyMax;
    TwoSegmentCubic polyMin;
    float scalar;
    UInt16 mode;
    bool usePolynomials;
    AnimationCurve curveMax;
    AnimationCurve curveMin;

    // Scalar 1, constant; curveMax (0, 1)-(1, 1), curveMin (0, 0)-(1, 0), both clamped.
    ParticleCurve();

    // f is the per-particle blend factor 0..1.
    float Evaluate(float t, float f) const;
    // Range over 0..1 of curveMax (and curveMin in the random modes), times scalar.
    void GetMinMax(float& outMin, float& outMax) const;
    // The first/second integral's range over 0..1 (from 0, so it holds 0); a curve with more
    // segments than the closed form holds is integrated numerically. The curve is not changed.
    bool GetIntegralRange(float& outMin, float& outMax) const;
    bool GetDoubleIntegralRange(float& outMin, float& outMax) const;

    // The constant of mode 3: the first key's value, 0 for a curve without keys.
    static float FirstKeyValue(const AnimationCurve& curve);
};

// Exact value range of a keyframe curve between its first and last keys, widening (min, max).
void WidenByCurveRange(const AnimationCurve& curve, float& ioMin, float& ioMax);
