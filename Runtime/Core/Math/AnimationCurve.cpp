/*
 * Evaluates keyframed curves by cubic Hermite interpolation, one component at a time for float,
 * Vector3f and Quaternionf. An evaluation first tests whether the time falls in the cached span;
 * on a miss between the keys it finds the two surrounding keys, has CalculateCacheData turn them
 * into a polynomial, and EvaluateCache computes the value. Times outside the keys are held,
 * repeated or mirrored for floats and held for the other types. The searches need the keys in
 * ascending time order, which AddKey keeps. Because the cache test comes before any look at the
 * keys, the members that change keys or wrap modes drop both caches.
 */
#include "Runtime/Core/Math/AnimationCurve.h"

#include <cmath>
#include <type_traits>

namespace
{
const float kCurveInfinity = INFINITY;

// Component access shared by the three value types.
inline float& Component(float& v, int) { return v; }
inline float Component(const float& v, int) { return v; }
inline float& Component(Vector3f& v, int i) { return v[i]; }
inline float Component(const Vector3f& v, int i) { return v[i]; }
inline float& Component(Quaternionf& v, int i) { return v[i]; }
inline float Component(const Quaternionf& v, int i) { return v[i]; }

// What the templates need to know about a value type. A further type needs a specialization here,
// a pair of Component overloads and the explicit instantiations at the end.
template <class T>
struct CurveTraits;
template <>
struct CurveTraits<float>
{
    static constexpr int kComponents = 1;
    static constexpr bool kStepWhole = false;
    static float Zero() { return 0.0f; }
};
template <>
struct CurveTraits<Vector3f>
{
    static constexpr int kComponents = 3;
    static constexpr bool kStepWhole = false;
    static Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
};
template <>
struct CurveTraits<Quaternionf>
{
    static constexpr int kComponents = 4;
    // A quaternion steps as a whole: stepping single components would not be a rotation.
    static constexpr bool kStepWhole = true;
    // All zeros, not the identity rotation: it serves as a zero slope and a zero coefficient, and
    // it is also what an empty quaternion curve evaluates to.
    static Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
};

// One infinite slope on either side of the segment is enough: the left key's outSlope or the right
// key's inSlope.
template <class T>
bool AnyComponentStepped(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1)
{
    for (int i = 0; i < CurveTraits<T>::kComponents; ++i)
        if (Component(k0.outSlope, i) == kCurveInfinity || Component(k1.inSlope, i) == kCurveInfinity)
            return true;
    return false;
}

// Floats and vectors step per component: an outSlope of (+inf, 0, 0) holds x at the left key while
// y and z still interpolate.
template <class T>
bool ComponentStepped(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1, int i)
{
    if (CurveTraits<T>::kStepWhole)
        return AnyComponentStepped(k0, k1);
    return Component(k0.outSlope, i) == kCurveInfinity || Component(k1.inSlope, i) == kCurveInfinity;
}

template <class T>
T EvaluateCache(const AnimationCurveCache<T>& cache, float t)
{
    float u = t - cache.time;
    T result;
    for (int i = 0; i < CurveTraits<T>::kComponents; ++i)
    {
        float a = Component(cache.coeff[0], i), b = Component(cache.coeff[1], i);
        float c = Component(cache.coeff[2], i), d = Component(cache.coeff[3], i);
        Component(result, i) = d + u * (c + u * (b + u * a));
    }
    return result;
}

// A cache holding a constant over [time, timeEnd).
template <class T>
void SetConstantCache(AnimationCurveCache<T>& cache, float time, float timeEnd, const T& value)
{
    // The index is left alone, so the last segment found stays the search hint when sampling
    // returns between the keys.
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = CurveTraits<T>::Zero();
    cache.coeff[3] = value;
}

// Number of keys with time <= t.
template <class T>
int UpperBound(const dynamic_array<KeyframeTpl<T>>& keys, float t)
{
    int lo = 0, hi = static_cast<int>(keys.size());
    // Keys before lo have time <= t and keys from hi on have time > t, until the two meet.
    while (lo < hi)
    {
        int mid = (lo + hi) / 2;
        if (keys[mid].time <= t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Index of the first key with time >= t.
template <class T>
int LowerBound(const dynamic_array<KeyframeTpl<T>>& keys, float t)
{
    int lo = 0, hi = static_cast<int>(keys.size());
    // Differs from UpperBound only at an exact key time: with keys at 0, 1 and 2 and t = 1, this
    // gives 1 and UpperBound gives 2.
    while (lo < hi)
    {
        int mid = (lo + hi) / 2;
        if (keys[mid].time < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Values other than 2 and 4 become clamp, so a mode set as 1 reads back as 8.
int ManagedToInternalWrap(int mode)
{
    if (mode == 2)
        return kInternalWrapRepeat;
    if (mode == 4)
        return kInternalWrapPingPong;
    return kInternalWrapClamp;
}

int InternalToManagedWrap(int mode)
{
    if (mode == kInternalWrapRepeat)
        return 2;
    if (mode == kInternalWrapPingPong)
        return 4;
    return 8;
}
}  // namespace

template <class T>
KeyframeTpl<T>::KeyframeTpl(float inTime, const T& inValue)
    : time(inTime), value(inValue), inSlope(CurveTraits<T>::Zero()), outSlope(CurveTraits<T>::Zero())
{
}

template <class T>
void AnimationCurveCache<T>::Invalidate()
{
    index = 0;
    // With time at +infinity and timeEnd at 0 no t passes the range test, so the next evaluation
    // must go to the keys. Index 0 remains usable as a hint because the search checks it against
    // the key count.
    time = kCurveInfinity;
    timeEnd = 0.0f;
    for (T& c : coeff)
        c = CurveTraits<T>::Zero();
}

template <class T>
AnimationCurveTpl<T>::AnimationCurveTpl() : m_PreInfinity(kInternalWrapClamp), m_PostInfinity(kInternalWrapClamp)
{
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template <class T>
void AnimationCurveTpl<T>::GetTimeRange(float& outFirst, float& outLast) const
{
    if (m_Curve.empty())
    {
        // An inverted range, so that no t counts as inside it in WrapTime.
        outFirst = kCurveInfinity;
        outLast = -kCurveInfinity;
        return;
    }
    outFirst = m_Curve[0].time;
    outLast = m_Curve.back().time;
}

template <class T>
int AnimationCurveTpl<T>::AddKey(const KeyframeType& key)
{
    // The first key not earlier than the new one is both the only place a duplicate can be and the
    // insertion point that keeps the order. With keys at 0, 1 and 3, a key at 2 goes in at index
    // 2, and a key at 1 is refused.
    int p = LowerBound(m_Curve, key.time);
    if (p < GetKeyCount() && m_Curve[p].time == key.time)
        return -1;
    m_Curve.insert(m_Curve.begin() + p, key);
    InvalidateCache();
    return p;
}

template <class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    // The range is clipped to the existing keys; an empty or reversed range erases nothing.
    int n = GetKeyCount();
    if (first < 0)
        first = 0;
    if (last > n)
        last = n;
    if (first < last)
        m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCache();
}

// Slopes are value per time, so they are divided by the factor to keep the curve's shape: with
// factor 2, a segment of length 1 and slope 3 becomes length 2 and slope 1.5, and slope times
// length stays 3. The factor has to be positive, since a negative one would reverse the key order
// and turn stepped slopes into -infinity, which does not step.
template <class T>
void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    for (KeyframeType& k : m_Curve)
    {
        k.time *= factor;
        for (int i = 0; i < CurveTraits<T>::kComponents; ++i)
        {
            Component(k.inSlope, i) /= factor;
            Component(k.outSlope, i) /= factor;
        }
    }
    InvalidateCache();
}

template <class T>
int AnimationCurveTpl<T>::FindSegment(float t) const
{
    int n = GetKeyCount();
    // The comparisons are negated so that a NaN t also returns -1.
    if (n == 0 || !(t > m_Curve[0].time) || !(t < m_Curve[n - 1].time))
        return -1;
    // Takes the last key strictly before t, so an exact key time belongs to the segment on its
    // left: with keys at 0, 1 and 2, t = 1 gives segment 0. FindIndexForSampling puts the same
    // time in the segment on its right.
    int i = LowerBound(m_Curve, t) - 1;
    if (i < 0)
        i = 0;
    if (i > n - 2)
        i = n - 2;
    return i;
}

// Unlike FindSegment, this does not reject times outside the keys but returns the first or last
// segment for them; -1 means fewer than two keys.
template <class T>
int AnimationCurveTpl<T>::FindSegmentCached(int hint, float t) const
{
    int n = GetKeyCount();
    if (n < 2)
        return -1;
    if (hint >= 0 && hint < n)
    {
        // The bounds on hint keep the three probes inside the array, and a hit going forward is at
        // most n - 2, a valid left key.
        if (t > m_Curve[hint].time && hint + 3 < n)
        {
            for (int j = 0; j < 3; ++j)
                if (t < m_Curve[hint + j + 1].time)
                    return hint + j;
        }
        else if (t <= m_Curve[hint].time && hint >= 3)
        {
            for (int i = 0; i < 3; ++i)
                if (t > m_Curve[hint - i - 1].time)
                    return hint - i - 1;
        }
    }
    int i = LowerBound(m_Curve, t) - 1;
    if (i < 0)
        i = 0;
    if (i > n - 2)
        i = n - 2;
    return i;
}

template <class T>
void AnimationCurveTpl<T>::SetPreInfinity(int managedMode)
{
    m_PreInfinity = ManagedToInternalWrap(managedMode);
    // A cached span outside the keys was built under the old mode.
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::SetPostInfinity(int managedMode)
{
    m_PostInfinity = ManagedToInternalWrap(managedMode);
    InvalidateCache();
}

template <class T>
int AnimationCurveTpl<T>::GetPreInfinity() const
{
    return InternalToManagedWrap(m_PreInfinity);
}

template <class T>
int AnimationCurveTpl<T>::GetPostInfinity() const
{
    return InternalToManagedWrap(m_PostInfinity);
}

template <class T>
void AnimationCurveTpl<T>::SetStoredPreInfinity(int storedMode)
{
    m_PreInfinity = storedMode;
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::SetStoredPostInfinity(int storedMode)
{
    m_PostInfinity = storedMode;
    InvalidateCache();
}

// Finds the keys around t, trying the neighbourhood of the cached index before a binary search.
// Needs at least one key. At or after the last key both results are that key, so callers must cope
// with a segment of zero length.
template <class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const
{
    const int n = GetKeyCount();
    const int h = cache.index;
    if (h != -1 && h >= 0 && h < n)
    {
        if (t > m_Curve[h].time)
        {
            // Tries the hinted segment and the two after it: with keys at 0 to 5 and hint 1, t =
            // 3.5 is found here as keys 3 and 4, while t = 4.5 falls through to the binary search.
            for (int k = 0; k < 3; ++k)
                if (h + k + 1 < n && t < m_Curve[h + k + 1].time)
                {
                    lhs = h + k;
                    rhs = lhs + 1 < n - 1 ? lhs + 1 : n - 1;
                    return;
                }
        }
        else
        {
            for (int j = 0, k = h; j < 3; ++j, --k)
                if (k >= 0 && t >= m_Curve[k].time)
                {
                    lhs = k;
                    rhs = k + 1 < n - 1 ? k + 1 : n - 1;
                    return;
                }
        }
    }
    int i = UpperBound(m_Curve, t);
    // Rounding in the wrapped time, or NaN, can put t before the first key.
    lhs = i - 1 < 0 ? 0 : i - 1;
    rhs = i < n - 1 ? i : n - 1;
}

// Builds the cubic in u = t - cache.time, measured in curve time rather than normalized to 0..1.
// For values 0 and 1 two time units apart with zero slopes, a = -0.25, b = 0.75 and c = d = 0,
// which gives 0.5 at u = 1 and 1 at u = 2. A timeOffset moves the whole span, so that a repeated
// copy of the segment can be cached.
template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const KeyframeType& k0 = m_Curve[lhs];
    const KeyframeType& k1 = m_Curve[rhs];
    cache.index = lhs;
    cache.time = timeOffset + k0.time;
    cache.timeEnd = timeOffset + k1.time;

    float dx = k1.time - k0.time;
    // Keeps the divisions below finite when both keys are the same or nearly coincide.
    if (dx < 0.0001f)
        dx = 0.0001f;
    float length = 1.0f / (dx * dx);
    for (int i = 0; i < CurveTraits<T>::kComponents; ++i)
    {
        float outSlope = Component(k0.outSlope, i);
        float m0 = outSlope * dx;
        float m1 = Component(k1.inSlope, i) * dx;
        float v0 = Component(k0.value, i);
        float dy = Component(k1.value, i) - v0;
        // An infinite slope would make the coefficients infinite or NaN; zeros leave just the left
        // key's value.
        if (ComponentStepped(k0, k1, i))
        {
            Component(cache.coeff[0], i) = 0.0f;
            Component(cache.coeff[1], i) = 0.0f;
            Component(cache.coeff[2], i) = 0.0f;
        }
        else
        {
            Component(cache.coeff[0], i) = length * (m0 + m1 - dy - dy) / dx;
            Component(cache.coeff[1], i) = length * (dy + dy + dy - m0 - m0 - m1);
            Component(cache.coeff[2], i) = outSlope;
        }
        Component(cache.coeff[3], i) = v0;
    }
}

template <class T>
float AnimationCurveTpl<T>::WrapTime(float t) const
{
    float first, last;
    GetTimeRange(first, last);
    if (t >= first && t <= last)
        return t;
    // With keys from 1 to 3, t = 4.5 has offset 3.5: repeat gives 2.5 and ping-pong gives 1.5.
    // Because floor rounds towards minus infinity, times before the start work the same way: t =
    // 0.5 also gives 2.5 and 1.5.
    const int mode = t < first ? m_PreInfinity : m_PostInfinity;
    const float range = last - first;
    if (mode == kInternalWrapClamp || !(range > 0.0f))
        return t < first ? first : last;
    const float offset = t - first;
    // A stored mode other than the three known ones repeats, as files from other writers expect.
    if (mode != kInternalWrapPingPong)
        return first + (offset - range * std::floor(offset / range));
    return first + (range - std::fabs(offset - 2.0f * range * std::floor(offset / (2.0f * range)) - range));
}

// Computes the Hermite blend directly from the keys, for times whose wrapped position is not
// cached. It takes only the index hint from m_Cache and leaves that cache unchanged.
template <class T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float t) const
{
    const float wrapped = WrapTime(t);
    int lhs, rhs;
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    const KeyframeType& k0 = m_Curve[lhs];
    const KeyframeType& k1 = m_Curve[rhs];
    const float dx = k1.time - k0.time;
    // With coinciding keys s stays 0, where h00 is 1 and the other weights are 0, so the left
    // key's value results.
    float s = 0.0f;
    if (dx != 0.0f)
        s = (wrapped - k0.time) / dx;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = 3.0f * s2 - 2.0f * s3;
    const float h11 = s3 - s2;
    T result;
    for (int i = 0; i < CurveTraits<T>::kComponents; ++i)
    {
        float m0 = dx != 0.0f ? Component(k0.outSlope, i) * dx : 0.0f;
        float m1 = dx != 0.0f ? Component(k1.inSlope, i) * dx : 0.0f;
        float v = h00 * Component(k0.value, i) + h10 * m0 + h01 * Component(k1.value, i) + h11 * m1;
        // An infinite slope leaves v infinite or NaN, so a stepped component discards it.
        Component(result, i) = ComponentStepped(k0, k1, i) ? Component(k0.value, i) : v;
    }
    return result;
}

// Needs last > first, which Evaluate checks. With keys at 0 and 2, t = 5 wraps to 1 and the offset
// is 4, so the cache then covers times from 4 up to 6.
template <class T>
T AnimationCurveTpl<T>::EvaluateWrapped(float t) const
{
    float first, last;
    GetTimeRange(first, last);
    const float range = last - first;
    const float wrapped = first + (t - first) - range * std::floor((t - first) / range);
    int lhs, rhs;
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    // The cache covers this segment's copy in t's own repetition.
    CalculateCacheData(m_Cache, lhs, rhs, t - wrapped);
    return EvaluateCache(m_Cache, t);
}

template <class T>
T AnimationCurveTpl<T>::Evaluate(float t) const
{
    if constexpr (!std::is_same_v<T, float>)
    {
        return EvaluateClamped(t);
    }
    else
    {
        if (m_Cache.time <= t && t < m_Cache.timeEnd)
            return EvaluateCache(m_Cache, t);

        const int n = GetKeyCount();
        if (n == 0)
            return 0.0f;
        if (n == 1)
            return m_Curve[0].value;

        const float first = m_Curve[0].time;
        const float last = m_Curve[n - 1].time;
        // Keys that all share one time leave no range to repeat or ping-pong over (the wrapped time
        // would divide by zero): such a curve is held at its end keys.
        const bool wraps = last > first;
        if (t >= last)
        {
            // The last key's time already belongs to the next repetition: with keys from 0 to 2, t
            // = 2 wraps to 0 and gives the first key's value.
            if (wraps && m_PostInfinity == kInternalWrapRepeat)
                return EvaluateWrapped(t);
            if (wraps && m_PostInfinity != kInternalWrapClamp)
                return EvaluateWithoutCache(t);
            // The held value's polynomial would give infinity times zero.
            if (t == kCurveInfinity)
                return m_Curve[n - 1].value;
            SetConstantCache(m_Cache, last, kCurveInfinity, m_Curve[n - 1].value);
        }
        else if (t < first)
        {
            if (wraps && m_PreInfinity == kInternalWrapRepeat)
                return EvaluateWrapped(t);
            if (wraps && m_PreInfinity != kInternalWrapClamp)
                return EvaluateWithoutCache(t);
            // A cache from minus infinity would give every later time before the start infinity
            // times zero.
            if (t == -kCurveInfinity)
                return m_Curve[0].value;
            // Reaches well before the start so that a run of earlier times keeps hitting it.
            SetConstantCache(m_Cache, t - 1000.0f, first, m_Curve[0].value);
        }
        else
        {
            // A NaN t fails both comparisons and lands here too; both indices are then 0, the
            // cached span is empty and the result is NaN.
            int lhs, rhs;
            FindIndexForSampling(m_Cache, t, lhs, rhs);
            CalculateCacheData(m_Cache, lhs, rhs, 0.0f);
        }
        return EvaluateCache(m_Cache, t);
    }
}

// Ignores the wrap modes and keeps its own cache, so mixing clamped and wrapped evaluation of one
// curve does not evict either span.
template <class T>
T AnimationCurveTpl<T>::EvaluateClamped(float t) const
{
    if (m_ClampCache.time <= t && t < m_ClampCache.timeEnd)
        return EvaluateCache(m_ClampCache, t);
    const int n = GetKeyCount();
    if (n == 0)
        return CurveTraits<T>::Zero();
    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    // Infinite times take the end values as they are: the held value's polynomial would give
    // infinity times zero, and a cache from minus infinity would give it to every later time.
    if (t > last)
    {
        if (t == kCurveInfinity)
            return m_Curve[n - 1].value;
        SetConstantCache(m_ClampCache, last, kCurveInfinity, m_Curve[n - 1].value);
    }
    else if (t < first)
    {
        if (t == -kCurveInfinity)
            return m_Curve[0].value;
        SetConstantCache(m_ClampCache, t - 1000.0f, first, m_Curve[0].value);
    }
    else
    {
        // At exactly the last key both indices name that key. The span is empty, so it is never
        // hit again, but u is 0 and the key's value comes out.
        int lhs, rhs;
        FindIndexForSampling(m_ClampCache, t, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
    }
    return EvaluateCache(m_ClampCache, t);
}

float SteppedValue(const KeyframeTpl<float>& k0, const KeyframeTpl<float>& k1, float value)
{
    return AnyComponentStepped(k0, k1) ? k0.value : value;
}

float SteppedSlope(const KeyframeTpl<float>& k0, const KeyframeTpl<float>& k1, float slope)
{
    // Infinity marks the slope as stepped in the same way as in a key.
    return AnyComponentStepped(k0, k1) ? kCurveInfinity : slope;
}

Vector3f SteppedValue(const KeyframeTpl<Vector3f>& k0, const KeyframeTpl<Vector3f>& k1, const Vector3f& value)
{
    Vector3f r = value;
    for (int i = 0; i < 3; ++i)
        if (ComponentStepped(k0, k1, i))
            r[i] = k0.value[i];
    return r;
}

Vector3f SteppedSlope(const KeyframeTpl<Vector3f>& k0, const KeyframeTpl<Vector3f>& k1, const Vector3f& slope)
{
    Vector3f r = slope;
    for (int i = 0; i < 3; ++i)
        if (ComponentStepped(k0, k1, i))
            r[i] = kCurveInfinity;
    return r;
}

Quaternionf SteppedValue(const KeyframeTpl<Quaternionf>& k0, const KeyframeTpl<Quaternionf>& k1,
                         const Quaternionf& value)
{
    return AnyComponentStepped(k0, k1) ? k0.value : value;
}

Quaternionf SteppedSlope(const KeyframeTpl<Quaternionf>& k0, const KeyframeTpl<Quaternionf>& k1,
                         const Quaternionf& slope)
{
    // Per component, unlike the value.
    Quaternionf r = slope;
    for (int i = 0; i < 4; ++i)
        if (k0.outSlope[i] == kCurveInfinity || k1.inSlope[i] == kCurveInfinity)
            r[i] = kCurveInfinity;
    return r;
}

// The template bodies are visible only here and the header declares these instantiations extern,
// so other sources link against the ones made below.
template struct KeyframeTpl<float>;
template struct KeyframeTpl<Vector3f>;
template struct KeyframeTpl<Quaternionf>;
template struct AnimationCurveCache<float>;
template struct AnimationCurveCache<Vector3f>;
template struct AnimationCurveCache<Quaternionf>;
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
