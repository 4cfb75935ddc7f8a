#pragma once
// Piecewise-cubic form of a keyframe curve with up to eight segments over 0..1, with the integral
// and double-integral bases at each segment start, for closed-form integration of curves that the
// two-segment form cannot hold.

template <class T>
class AnimationCurveTpl;
typedef AnimationCurveTpl<float> AnimationCurve;

struct SegmentedCubic
{
    static constexpr int kMaxSegments = 8;

    float coefficients[kMaxSegments][4];  // a, b, c, d at local time t - start of the segment
    float integralBase[kMaxSegments];
    float doubleIntegralBase[kMaxSegments];
    float segmentEnd[kMaxSegments];  // ascending; the last is 1.01
    int segmentCount;

    // Segments a curve needs: a lead-in constant before a first key above 0, one per key pair, a
    // tail constant after a last key other than 1.
    static int CountSegments(const AnimationCurve& curve);
    // False, out untouched, for a curve that needs more than eight segments: the fixed slots
    // would overflow.
    static bool BuildFromCurve(SegmentedCubic& out, const AnimationCurve& curve, float scale);

    // The segment holding t; -1 beyond the last segment.
    int FindSegment(float t) const;
    float SegmentStart(int i) const { return i == 0 ? 0.0f : segmentEnd[i - 1]; }
    float Evaluate(float t) const;

    void Integrate();
    void DoubleIntegrate();
    // Beyond the last segment both evaluate at the last segment's end.
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    void GetIntegralRange(float& outMin, float& outMax) const;
    void GetDoubleIntegralRangeSampled(float& outMin, float& outMax) const;
};
