/*
 * Fills the table once, in the constructor: it checks that the curve qualifies, copies the key
 * times and has CalculateCacheData make one polynomial for each segment.
 */
#include "Runtime/Core/Math/AnimationCurveSegments.h"

AnimationCurveSegments::AnimationCurveSegments(const AnimationCurve& curve) : m_Curve(curve)
{
    const int keys = curve.GetKeyCount();
    if (keys < 2 || keys - 1 > kMaxSegments || curve.GetStoredPreInfinity() != kInternalWrapClamp ||
        curve.GetStoredPostInfinity() != kInternalWrapClamp)
        return;
    for (int k = 0; k + 1 < keys; ++k)
        if (!(curve.GetKey(k).time < curve.GetKey(k + 1).time))
            return;
    for (int k = 0; k < keys; ++k)
        m_Times[k] = curve.GetKey(k).time;
    for (int k = 0; k + 1 < keys; ++k)
        curve.CalculateCacheData(m_Caches[k], k, k + 1, 0.0f);
    m_FirstValue = curve.GetKey(0).value;
    m_After = HeldValueCache(m_Times[keys - 1], INFINITY, curve.GetKey(keys - 1).value);
    // Set last, because an early return must leave the count at 0, which sends Evaluate to the
    // curve.
    m_Segments = keys - 1;
}
