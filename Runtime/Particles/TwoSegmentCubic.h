#pragma once
// Fast polynomial form of a keyframe curve with at most three keys spanning 0..1: two cubic
// segments split at the middle key. Integrating it in place gives the closed-form displacement of
// a curve-driven velocity (single integral) or force (double integral).

template <class T>
class AnimationCurveTpl;
typedef AnimationCurveTpl<float> AnimationCurve;

struct TwoSegmentCubic
{
    // a, b, c, d of each segment: a t^3 + b t^2 + c t + d; segment 1 at t - split.
    float segment0[4];
    float segment1[4];
    float split;
    // Set by DoubleIntegrate: the integral of segment 0 from 0 to split.
    float integralAtSplit;

    // Segment 0 up to split, segment 1 beyond. Inline: the step modules' kernels evaluate it
    // several times per particle.
    float Evaluate(float t) const
    {
        // Without a branch: particles of mixed ages fall on either side of the split at random.
        const int second = t > split ? 1 : 0;
        const float* k = second ? segment1 : segment0;
        const float u = t - split * (float)second;
        return k[3] + u * (k[2] + u * (k[1] + u * k[0]));
    }

    static bool IsCurveSupported(const AnimationCurve& curve);
    // False, out untouched, for a curve that is not supported.
    static bool BuildFromCurve(TwoSegmentCubic& out, const AnimationCurve& curve, float scale);
    // Makes curve the two keys (0, value), (1, value) and builds out from it.
    static void SetConstantCurve(AnimationCurve& curve, TwoSegmentCubic& out, float value);

    void Integrate();
    void DoubleIntegrate();
    // On an integrated form.
    float EvaluateIntegral(float t) const;
    // On a double-integrated form.
    float EvaluateDoubleIntegral(float t) const;
    // Both start from [0, 0].
    void GetIntegralRange(float& outMin, float& outMax) const;
    void GetDoubleIntegralRangeSampled(float& outMin, float& outMax) const;
};
