#pragma once
// Integrals of a keyframe curve over normalised time by composite Simpson, for curves with more
// keys than the closed forms hold: the first integral from 0 to t, the second (the integral of the
// first) as the single integral of (t - s) f(s) over 0..t, and their ranges over 0..1.

template <class T>
class AnimationCurveTpl;
typedef AnimationCurveTpl<float> AnimationCurve;

// Intervals of every integral (even; 64 left errors near 1e-3 on curves of a dozen keys).
constexpr int kCurveIntegrationIntervals = 256;

// scale x the integral of curve over 0..t.
float IntegrateCurveNumerically(const AnimationCurve& curve, float scale, float t);
// scale x the double integral of curve over 0..t.
float DoubleIntegrateCurveNumerically(const AnimationCurve& curve, float scale, float t);
// Widens (ioMin, ioMax) by the first (order 1) or second (order 2) integral at the interval
// ends of 0..1.
void WidenByNumericIntegralRange(const AnimationCurve& curve, float scale, int order, float& ioMin, float& ioMax);
