/*
 * Cuts, closes, merges and edits curves by working on their keyframe arrays. Public overloads
 * forward to templates in the unnamed namespace, which reach the parts of a value through
 * ComponentCount and Component. Two helpers recur: EvaluateKeyOnSegment makes a key between two
 * others, and SetSmoothedSlopes rewrites a key's slopes from its neighbours. The binary searches
 * need keys sorted by time, and direct writes through GetKeys must be followed by InvalidateCache.
 */
#include "Runtime/Animation/AnimationCurveKeyOperations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The slope of a segment too short to divide by.
constexpr float kShortSegmentLength = 1.7453293e-7f;
constexpr float kShortSegmentSlope = 5729578.0f;

// Any type other than float and Vector3f counts as four components, so a further curve type needs
// its own branch.
template <class T>
constexpr int ComponentCount()
{
    if constexpr (std::is_same_v<T, float>)
        return 1;
    else if constexpr (std::is_same_v<T, Vector3f>)
        return 3;
    else
        return 4;
}

inline float& Component(float& v, int)
{
    return v;
}
inline float Component(const float& v, int)
{
    return v;
}
template <class T>
float& Component(T& v, int i)
{
    return v[i];
}
template <class T>
float Component(const T& v, int i)
{
    return v[i];
}

template <class T>
T Zero()
{
    T v;
    for (int i = 0; i < ComponentCount<T>(); ++i)
        Component(v, i) = 0.0f;
    return v;
}

// The first key not before t.
template <class T>
int LowerBoundKey(const AnimationCurveTpl<T>& curve, float t)
{
    int lo = 0, hi = curve.GetKeyCount();
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (curve.GetKey(mid).time < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The key nearest to t: of the first key not before t and the one before it the closer, the earlier
// on a tie; past the end, the last key.
template <class T>
int NearestKey(const AnimationCurveTpl<T>& curve, float t)
{
    const int n = curve.GetKeyCount();
    int i = LowerBoundKey(curve, t);
    if (i >= n)
        return n - 1;
    if (i > 0 && std::fabs(t - curve.GetKey(i - 1).time) <= std::fabs(curve.GetKey(i).time - t))
        return i - 1;
    return i;
}

// The left key of the segment t falls in, clamped to the end segments (needs two keys).
template <class T>
int SegmentFor(const AnimationCurveTpl<T>& curve, float t)
{
    const int n = curve.GetKeyCount();
    // The loop leaves lo at the first key after t, so the segment starts one before it. With keys
    // at 0, 1 and 2, t = 1 gives 1, t = 2 gives 2 held to 1, and t = -1 gives -1 held to 0.
    int lo = 0, hi = n;
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (curve.GetKey(mid).time <= t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return std::clamp(lo - 1, 0, n - 2);
}

template <class T>
KeyframeTpl<T> EvaluateAt(const AnimationCurveTpl<T>& curve, float t)
{
    const int left = SegmentFor(curve, t);
    return EvaluateKeyOnSegment(curve.GetKey(left), curve.GetKey(left + 1), t);
}

inline float SlopeBetween(float fromTime, float fromValue, float toTime, float toValue)
{
    // Keys at nearly the same time give a flat slope; dividing could yield infinity, which
    // evaluation reads as a step.
    const float dt = toTime - fromTime;
    return std::fabs(dt) <= 0.00001f ? 0.0f : (toValue - fromValue) / dt;
}

// The smoothed slope of key i from its previous and next key at the given times.
template <class T>
void SetSmoothedSlopes(KeyframeTpl<T>& key, const KeyframeTpl<T>* prev, float prevTime, const KeyframeTpl<T>* next,
                       float nextTime, float bias)
{
    // The last branch reads prev untested, so one neighbour must exist; callers ensure this by
    // refusing curves under two keys. Neighbours' slopes are not read, so keys can be smoothed in
    // any order. With bias 0, slopes of 2 before and 4 after give 3.
    for (int c = 0; c < ComponentCount<T>(); ++c)
    {
        float slope;
        if (prev && next)
        {
            const float fromPrev = SlopeBetween(prevTime, Component(prev->value, c), key.time, Component(key.value, c));
            const float toNext = SlopeBetween(key.time, Component(key.value, c), nextTime, Component(next->value, c));
            slope = (1.0f - bias) * 0.5f * toNext + (1.0f + bias) * 0.5f * fromPrev;
        }
        else if (next)
            slope = SlopeBetween(key.time, Component(key.value, c), nextTime, Component(next->value, c));
        else
            slope = SlopeBetween(prevTime, Component(prev->value, c), key.time, Component(key.value, c));
        Component(key.inSlope, c) = slope;
        Component(key.outSlope, c) = slope;
    }
}

template <class T>
void SmoothTangentsImpl(AnimationCurveTpl<T>& curve, int i, float bias)
{
    const int n = curve.GetKeyCount();
    if (n < 2 || i < 0 || i >= n)
        return;
    dynamic_array<KeyframeTpl<T>>& keys = curve.GetKeys();
    const KeyframeTpl<T>* prev = i > 0 ? &keys[i - 1] : nullptr;
    const KeyframeTpl<T>* next = i < n - 1 ? &keys[i + 1] : nullptr;
    SetSmoothedSlopes(keys[i], prev, prev ? prev->time : 0.0f, next, next ? next->time : 0.0f, bias);
    curve.InvalidateCache();
}

template <class T>
void SmoothTangentsCyclicImpl(AnimationCurveTpl<T>& curve, int i, float bias)
{
    const int n = curve.GetKeyCount();
    if (n < 2 || i < 0 || i >= n)
        return;
    dynamic_array<KeyframeTpl<T>>& keys = curve.GetKeys();
    // Across the wrap the neighbour's time moves by one period.
    const float period = keys[n - 1].time - keys[0].time;
    // The first and last keys stand for the same point, so wrapping skips the twin. With keys at
    // 0, 1, 2 and 3, key 0's previous is key 2 at 2 - 3 = -1, and key 3's next is key 1 at 1 + 3 =
    // 4. With two keys the wrapped neighbour is the key itself, adding a zero slope.
    const int p = i > 0 ? i - 1 : n - 2;
    const int q = i < n - 1 ? i + 1 : 1;
    const float prevTime = i > 0 ? keys[p].time : keys[p].time - period;
    const float nextTime = i < n - 1 ? keys[q].time : keys[q].time + period;
    const KeyframeTpl<T> prev = keys[p];
    const KeyframeTpl<T> next = keys[q];
    SetSmoothedSlopes(keys[i], &prev, prevTime, &next, nextTime, bias);
    curve.InvalidateCache();
}

template <class T>
bool CopyCurveRangeImpl(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start, float end)
{
    const int n = source.GetKeyCount();
    if (n < 2)
        return false;
    const float first = source.GetKey(0).time;
    const float last = source.GetKey(n - 1).time;
    // A range wholly outside the keys collapses to one point and fails the length test: with keys
    // from 0 to 1, asking for 2 to 3 makes both a and b 1.
    const float a = std::clamp(start, first, last);
    const float b = std::clamp(end, first, last);
    if (std::fabs(a - b) < 0.001f)
        return false;

    const int nearA = NearestKey(source, a);
    const int nearB = NearestKey(source, b);
    dynamic_array<KeyframeTpl<T>> keys(kMemAnimation);
    int from, to;  // the source keys [from, to) lie strictly between the two ends
    // A key within a thousandth of the cut is taken whole, with its own time and separate slopes;
    // otherwise one is evaluated there. With keys at 0, 1, 2 and 3 and a range of 0.5 to 2.5, from
    // is 1 and to is 3, and the result has times 0, 0.5, 1.5 and 2.
    if (std::fabs(source.GetKey(nearA).time - a) <= 0.001f)
    {
        keys.push_back(source.GetKey(nearA));
        from = nearA + 1;
    }
    else
    {
        keys.push_back(EvaluateAt(source, a));
        from = a > source.GetKey(nearA).time ? nearA + 1 : nearA;
    }
    KeyframeTpl<T> endKey;
    if (std::fabs(source.GetKey(nearB).time - b) <= 0.001f)
    {
        endKey = source.GetKey(nearB);
        to = nearB;
    }
    else
    {
        endKey = EvaluateAt(source, b);
        to = b > source.GetKey(nearB).time ? nearB + 1 : nearB;
    }
    for (int i = from; i < to; ++i)
        keys.push_back(source.GetKey(i));
    keys.push_back(endKey);
    // Shifting by start, not by the clamped a, keeps curves with different first keys in step: a
    // source beginning at 1 and copied from 0.5 starts at 0.5.
    for (KeyframeTpl<T>& key : keys)
        key.time -= start;
    destination.GetKeys() = keys;
    destination.InvalidateCache();
    return true;
}

template <class T>
void AddLoopFrameImpl(AnimationCurveTpl<T>& curve, float time)
{
    if (curve.GetKeyCount() < 2)
        return;
    const KeyframeTpl<T>& head = curve.GetKey(0);
    KeyframeTpl<T> key;
    key.time = time;
    key.value = head.value;
    key.inSlope = head.outSlope;
    key.outSlope = head.outSlope;
    if (curve.AddKey(key) < 0)
        return;
    // Both ends now share a value and, one period apart, the same neighbours, so they get equal
    // slopes. This needs the new key to be the last one, so time must lie after the existing keys.
    SmoothTangentsCyclicImpl(curve, 0, 0.0f);
    SmoothTangentsCyclicImpl(curve, curve.GetKeyCount() - 1, 0.0f);
}

inline void Negate(Quaternionf& q)
{
    q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
}

// An empty target takes over the source's keys. Otherwise the target first gains a key at each
// source time it lacks, then has component c rewritten in every key. Target keys at 0 and 1 with
// source keys at 0.5 and 1 end as 0, 0.5 and 1, and c at 0 takes the source's first value.
template <class T>
void MergeImpl(const AnimationCurve& source, int c, AnimationCurveTpl<T>& target)
{
    if (c < 0 || c >= ComponentCount<T>())
        return;
    // Wrap modes belong to the whole curve, so component 0 alone decides them; merging another
    // component leaves them as they were.
    if (c == 0)
    {
        target.SetStoredPreInfinity(source.GetStoredPreInfinity());
        target.SetStoredPostInfinity(source.GetStoredPostInfinity());
    }
    dynamic_array<KeyframeTpl<T>>& keys = target.GetKeys();
    if (keys.empty())
    {
        for (int i = 0; i < source.GetKeyCount(); ++i)
        {
            const Keyframe& f = source.GetKey(i);
            KeyframeTpl<T> key;
            key.time = f.time;
            key.value = key.inSlope = key.outSlope = Zero<T>();
            Component(key.value, c) = f.value;
            Component(key.inSlope, c) = f.inSlope;
            Component(key.outSlope, c) = f.outSlope;
            keys.push_back(key);
        }
        target.InvalidateCache();
        return;
    }

    constexpr float kSameTime = 0.000002f;
    for (int i = 0; i < source.GetKeyCount(); ++i)
    {
        const float t = source.GetKey(i).time;
        const int n = target.GetKeyCount();
        KeyframeTpl<T> key;
        if (n == 1)
        {
            if (std::fabs(target.GetKey(0).time - t) <= kSameTime)
                continue;
            key = target.GetKey(0);
            key.time = t;
        }
        else
        {
            // Both ends are tested because a time just short of a key falls in the segment before
            // it: with keys at 0 and 1, t = 0.999999 gives left = 0 but matches the key at 1.
            const int left = SegmentFor(target, t);
            if (std::fabs(target.GetKey(left).time - t) <= kSameTime ||
                std::fabs(target.GetKey(left + 1).time - t) <= kSameTime)
                continue;
            // Value and slopes come from the segment being split, so the other components keep
            // their shape; a stepped one gets +infinity slopes and stays stepped in both halves.
            key = EvaluateKeyOnSegment(target.GetKey(left), target.GetKey(left + 1), t);
        }
        target.AddKey(key);
    }

    const int m = source.GetKeyCount();
    for (KeyframeTpl<T>& key : target.GetKeys())
    {
        // These zeros remain if the source is empty; a single source key supplies its value with
        // flat slopes.
        float value = 0, in = 0, out = 0;
        if (m == 1)
            value = source.GetKey(0).value;
        else if (m > 1)
        {
            const int left = SegmentFor(source, key.time);
            // A matching source key is copied as it is, since evaluation returns one slope for
            // both sides and would lose a difference between them.
            const Keyframe* exact = nullptr;
            if (std::fabs(source.GetKey(left).time - key.time) <= kSameTime)
                exact = &source.GetKey(left);
            else if (std::fabs(source.GetKey(left + 1).time - key.time) <= kSameTime)
                exact = &source.GetKey(left + 1);
            const Keyframe f = exact ? *exact : EvaluateKeyOnSegment(source.GetKey(left), source.GetKey(left + 1), key.time);
            value = f.value;
            in = f.inSlope;
            out = f.outSlope;
        }
        Component(key.value, c) = value;
        Component(key.inSlope, c) = in;
        Component(key.outSlope, c) = out;
    }
    target.InvalidateCache();
}
} // namespace

template <class T>
KeyframeTpl<T> EvaluateKeyOnSegment(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1, float t)
{
    const float length = k1.time - k0.time;
    const float s = length != 0.0f ? (t - k0.time) / length : 0.0f;
    KeyframeTpl<T> key;
    if (s < -0.00001f)
    {
        key = k0;
        key.time = t;
        return key;
    }
    if (s > 1.00001f)
    {
        key = k1;
        key.time = t;
        return key;
    }
    key.time = t;
    // The h weights give the value, the d weights its derivative by s. Slopes are per unit of
    // time, hence multiplied by length going in and divided by it coming out. From 0 at time 0 to
    // 4 at time 2 with flat slopes, t = 1 gives s = 0.5, value 0.5 * 4 = 2 and slope 1.5 * 4 / 2 =
    // 3.
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    const float d00 = 6 * s2 - 6 * s, d10 = 3 * s2 - 4 * s + 1, d01 = -6 * s2 + 6 * s, d11 = 3 * s2 - 2 * s;
    for (int c = 0; c < ComponentCount<T>(); ++c)
    {
        const float p0 = Component(k0.value, c), p1 = Component(k1.value, c);
        const float m0 = Component(k0.outSlope, c), m1 = Component(k1.inSlope, c);
        float value, slope;
        // Handled apart because an infinite slope in the formula would give infinity or, times a
        // zero weight, NaN.
        if (m0 == kInfinity || m1 == kInfinity)
        {
            value = p0;
            slope = kInfinity;
        }
        else
        {
            value = h00 * p0 + h10 * length * m0 + h01 * p1 + h11 * length * m1;
            const float derivative = d00 * p0 + d10 * length * m0 + d01 * p1 + d11 * length * m1;
            slope = length > kShortSegmentLength ? derivative / length : kShortSegmentSlope;
        }
        Component(key.value, c) = value;
        Component(key.inSlope, c) = slope;
        Component(key.outSlope, c) = slope;
    }
    return key;
}

// The header only declares the template, so other source files link against these instantiations.
template KeyframeTpl<float> EvaluateKeyOnSegment(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float);
template KeyframeTpl<Vector3f> EvaluateKeyOnSegment(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, float);
template KeyframeTpl<Quaternionf> EvaluateKeyOnSegment(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&,
                                                       float);

bool CopyCurveRange(const AnimationCurve& source, AnimationCurve& destination, float start, float end)
{
    return CopyCurveRangeImpl(source, destination, start, end);
}
bool CopyCurveRange(const AnimationCurveVector3& source, AnimationCurveVector3& destination, float start, float end)
{
    return CopyCurveRangeImpl(source, destination, start, end);
}
bool CopyCurveRange(const AnimationCurveQuaternion& source, AnimationCurveQuaternion& destination, float start,
                    float end)
{
    return CopyCurveRangeImpl(source, destination, start, end);
}

void AddLoopFrame(AnimationCurve& curve, float time)
{
    AddLoopFrameImpl(curve, time);
}
void AddLoopFrame(AnimationCurveVector3& curve, float time)
{
    AddLoopFrameImpl(curve, time);
}
void AddLoopFrame(AnimationCurveQuaternion& curve, float time)
{
    const int before = curve.GetKeyCount();
    AddLoopFrameImpl(curve, time);
    const int n = curve.GetKeyCount();
    // An unchanged count means the time was refused; the last key is then not a loop key and must
    // not be turned.
    if (n == before || n < 2)
        return;
    dynamic_array<KeyframeTpl<Quaternionf>>& keys = curve.GetKeys();
    if (Dot(keys[n - 1].value, keys[n - 2].value) < 0)
    {
        Negate(keys[n - 1].value);
        // The slopes were computed from the value before its sign changed, so they are computed
        // again.
        SmoothTangentsCyclicImpl(curve, n - 1, 0.0f);
    }
}

void MergeFloatCurveIntoComponent(const AnimationCurve& source, int component, AnimationCurveVector3& target)
{
    MergeImpl(source, component, target);
}
void MergeFloatCurveIntoComponent(const AnimationCurve& source, int component, AnimationCurveQuaternion& target)
{
    MergeImpl(source, component, target);
}

void EnsureQuaternionContinuity(AnimationCurveQuaternion& curve)
{
    const int n = curve.GetKeyCount();
    if (n < 2)
        return;
    dynamic_array<KeyframeTpl<Quaternionf>>& keys = curve.GetKeys();
    // Order matters: each later key is compared with a predecessor that is already turned, so
    // signs +, -, -, + of nearly one rotation become all + in one pass. Key 0 is compared with the
    // last key before that one is visited.
    for (int i = 0; i < n; ++i)
    {
        const Quaternionf& before = keys[i == 0 ? n - 1 : i - 1].value;
        if (Dot(keys[i].value, before) < 0)
            Negate(keys[i].value);
    }
    // Slopes read both neighbours, so smoothing waits until the signs are final. It replaces the
    // slopes of every key, even when none was turned.
    for (int i = 0; i < n; ++i)
        SmoothTangentsImpl(curve, i, 0.0f);
}

void SmoothTangents(AnimationCurve& curve, int index, float bias)
{
    SmoothTangentsImpl(curve, index, bias);
}
void SmoothTangents(AnimationCurveVector3& curve, int index, float bias)
{
    SmoothTangentsImpl(curve, index, bias);
}
void SmoothTangents(AnimationCurveQuaternion& curve, int index, float bias)
{
    SmoothTangentsImpl(curve, index, bias);
}
void SmoothTangentsCyclic(AnimationCurve& curve, int index, float bias)
{
    SmoothTangentsCyclicImpl(curve, index, bias);
}
void SmoothTangentsCyclic(AnimationCurveVector3& curve, int index, float bias)
{
    SmoothTangentsCyclicImpl(curve, index, bias);
}
void SmoothTangentsCyclic(AnimationCurveQuaternion& curve, int index, float bias)
{
    SmoothTangentsCyclicImpl(curve, index, bias);
}

int AddKeySmoothed(AnimationCurve& curve, float time, float value)
{
    const int index = curve.AddKey(Keyframe(time, value));
    if (index < 0)
        return -1;
    // The neighbours' slopes depend on the new key too, so up to three keys are smoothed and the
    // rest keep theirs. A lone key is left alone, since smoothing needs two.
    if (index > 0)
        SmoothTangentsImpl(curve, index - 1, 0.0f);
    SmoothTangentsImpl(curve, index, 0.0f);
    if (index + 1 < curve.GetKeyCount())
        SmoothTangentsImpl(curve, index + 1, 0.0f);
    return index;
}

int MoveKey(AnimationCurve& curve, int index, const Keyframe& key)
{
    if (index < 0 || index >= curve.GetKeyCount())
        return -1;
    // The key is taken out before the new time is tested so that it cannot collide with itself;
    // this copy serves to restore it.
    const Keyframe removed = curve.GetKey(index);
    curve.RemoveKeys(index, index + 1);

    Keyframe moved = key;
    const int n = curve.GetKeyCount();
    // Inside the keys (strictly, as the segment search sees them) a time next to an existing key
    // keeps the old time; the ends themselves go to AddKey, which refuses a time that is taken.
    if (n >= 2 && key.time > curve.GetKey(0).time && key.time < curve.GetKey(n - 1).time)
    {
        const int left = SegmentFor(curve, key.time);
        // With keys at 0, 1 and 2, moving key 1 to 0.000005 comes too close to the key at 0: it
        // stays at time 1 but still takes the new value and slopes.
        if (std::fabs(curve.GetKey(left).time - key.time) <= 0.00001f ||
            std::fabs(curve.GetKey(left + 1).time - key.time) <= 0.00001f ||
            std::fabs(curve.GetKey(n - 1).time - key.time) <= 0.00001f)
            moved.time = removed.time;
    }
    const int inserted = curve.AddKey(moved);
    if (inserted < 0)
    {
        // The time is taken exactly: the key goes back where it was rather than being lost.
        curve.AddKey(removed);
        return -1;
    }
    // The index can differ from the one passed in: with keys at 0, 1 and 2, moving key 0 to 1.5
    // returns 1.
    return inserted;
}
