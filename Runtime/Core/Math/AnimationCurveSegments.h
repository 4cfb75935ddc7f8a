#pragma once
// A float keyframe curve's segments, each polynomial made once as the curve's own cache would make
// it, for evaluating the curve at many unordered times in one pass (a particle module at every
// particle's age): the curve's one-segment cache would be refilled at nearly every time. Each
// value is the curve's Evaluate to the bit. A curve the table does not cover (a wrap mode other
// than clamp at either end, fewer than two keys, key times not strictly increasing, more segments
// than it holds) and times that are not finite go through Evaluate itself. The table reads the
// curve's keys as they were when it was made.

#include <cmath>

#include "Runtime/Core/Math/AnimationCurve.h"

class AnimationCurveSegments
{
public:
    explicit AnimationCurveSegments(const AnimationCurve& curve);

    float Evaluate(float t) const
    {
        if (m_Segments == 0 || !std::isfinite(t))
            return m_Curve.Evaluate(t);
        if (t >= m_Times[m_Segments])
            return EvaluateCache(m_After, t);
        if (t < m_Times[0])
            return EvaluateCache(HeldValueCache(t - 1000.0f, m_Times[0], m_FirstValue), t);
        // The last key at or before t, counted without a branch on t: ages of mixed particles
        // fall on either side of every key at random.
        int k = 0;
        for (int j = 1; j < m_Segments; ++j)
            k += m_Times[j] <= t ? 1 : 0;
        return EvaluateCache(m_Caches[k], t);
    }
    // False when every time goes through the curve's Evaluate.
    bool CoversCurve() const { return m_Segments > 0; }

    // The table itself, for a caller that evaluates it in lanes: segment k of GetSegmentCount()
    // spans key times GetKeyTime(k) to GetKeyTime(k + 1); before the first key the curve holds
    // GetFirstValue() (its cache set at t - 1000), from the last on GetAfterCache().
    int GetSegmentCount() const { return m_Segments; }
    float GetKeyTime(int k) const { return m_Times[k]; }
    const AnimationCurveCache<float>& GetSegmentCache(int k) const { return m_Caches[k]; }
    float GetFirstValue() const { return m_FirstValue; }
    const AnimationCurveCache<float>& GetAfterCache() const { return m_After; }
    static constexpr int kMaxSegments = 15;

private:
    // The curve's cached evaluation, operation for operation.
    static float EvaluateCache(const AnimationCurveCache<float>& cache, float t)
    {
        const float u = t - cache.time;
        return cache.coeff[3] + u * (cache.coeff[2] + u * (cache.coeff[1] + u * cache.coeff[0]));
    }
    // The cache the curve sets for a time outside its keys: its end value held over [time, timeEnd).
    static AnimationCurveCache<float> HeldValueCache(float time, float timeEnd, float value)
    {
        AnimationCurveCache<float> cache;
        cache.index = -1;
        cache.time = time;
        cache.timeEnd = timeEnd;
        cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = 0.0f;
        cache.coeff[3] = value;
        return cache;
    }

    const AnimationCurve& m_Curve;
    int m_Segments = 0;
    float m_FirstValue = 0.0f;
    float m_Times[kMaxSegments + 1];
    AnimationCurveCache<float> m_Caches[kMaxSegments];
    AnimationCurveCache<float> m_After;
};
