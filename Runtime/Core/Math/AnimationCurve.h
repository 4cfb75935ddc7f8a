#pragma once
// Keyframed cubic Hermite curves over time, for float, Vector3f and Quaternionf values (the
// quaternion curve works component-wise). Each curve caches the polynomial of the last segment it
// evaluated, once for wrapped and once for clamped evaluation, so that repeated evaluation inside
// one segment costs a range test and one cubic.
//
// Slopes of +infinity mark stepped keys: the value holds until the next key. -infinity does not.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

template <class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() = default;
    // Both slopes 0.
    KeyframeTpl(float inTime, const T& inValue);
};

typedef KeyframeTpl<float> Keyframe;

// The polynomial d + u (c + u (b + u a)), u = t - time, valid for time <= t < timeEnd.
template <class T>
struct AnimationCurveCache
{
    int index;  // left key of the cached segment; a search hint
    float time;
    float timeEnd;
    T coeff[4];  // a, b, c, d

    void Invalidate();
};

enum InternalWrapMode
{
    kInternalWrapPingPong = 0,
    kInternalWrapRepeat = 1,
    kInternalWrapClamp = 2,
};

template <class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> KeyframeType;
    typedef AnimationCurveCache<T> Cache;

    AnimationCurveTpl();

    void InvalidateCache();
    // (+inf, -inf) for an empty curve.
    void GetTimeRange(float& outFirst, float& outLast) const;
    // The index of the new key, or -1 (nothing changed) when a key has that exact time.
    int AddKey(const KeyframeType& key);
    // Erases keys [first, last).
    void RemoveKeys(int first, int last);
    void ScaleTime(float factor);
    // -1 for an empty curve or t at or outside the first and last key times.
    int FindSegment(float t) const;
    int FindSegmentCached(int hint, float t) const;

    // Wrap modes take and give the managed API's values (2 repeat, 4 ping-pong, 1 or 8 clamp).
    void SetPreInfinity(int managedMode);
    void SetPostInfinity(int managedMode);
    int GetPreInfinity() const;
    int GetPostInfinity() const;
    // The modes as stored in memory and files (0 ping-pong, 1 repeat, 2 clamp; any other value is
    // kept as read and evaluates as repeat through the uncached path).
    int GetStoredPreInfinity() const { return m_PreInfinity; }
    int GetStoredPostInfinity() const { return m_PostInfinity; }
    void SetStoredPreInfinity(int storedMode);
    void SetStoredPostInfinity(int storedMode);

    // The float curve applies its wrap modes; the vector and quaternion curves clamp.
    T Evaluate(float t) const;
    // Holds the end values outside the keys; the zero value for an empty curve.
    T EvaluateClamped(float t) const;

    void FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    float WrapTime(float t) const;

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const KeyframeType& GetKey(int i) const { return m_Curve[i]; }
    // Direct access for loaders; call InvalidateCache after changing keys.
    dynamic_array<KeyframeType>& GetKeys() { return m_Curve; }

private:
    T EvaluateWithoutCache(float t) const;
    T EvaluateWrapped(float t) const;

    // Evaluation fills the caches, so a curve must not be evaluated from two threads at once.
    mutable Cache m_Cache;
    mutable Cache m_ClampCache;
    dynamic_array<KeyframeType> m_Curve;
    int m_PreInfinity;
    int m_PostInfinity;
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVector3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuaternion;

// Stepped-key rules for a left key k0 and a right key k1, used by the curve sampling code.
float SteppedValue(const KeyframeTpl<float>& k0, const KeyframeTpl<float>& k1, float value);
float SteppedSlope(const KeyframeTpl<float>& k0, const KeyframeTpl<float>& k1, float slope);
Vector3f SteppedValue(const KeyframeTpl<Vector3f>& k0, const KeyframeTpl<Vector3f>& k1, const Vector3f& value);
Vector3f SteppedSlope(const KeyframeTpl<Vector3f>& k0, const KeyframeTpl<Vector3f>& k1, const Vector3f& slope);
Quaternionf SteppedValue(const KeyframeTpl<Quaternionf>& k0, const KeyframeTpl<Quaternionf>& k1,
                         const Quaternionf& value);
Quaternionf SteppedSlope(const KeyframeTpl<Quaternionf>& k0, const KeyframeTpl<Quaternionf>& k1,
                         const Quaternionf& slope);

extern template struct AnimationCurveCache<float>;
extern template struct AnimationCurveCache<Vector3f>;
extern template struct AnimationCurveCache<Quaternionf>;
extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
extern template struct KeyframeTpl<float>;
extern template struct KeyframeTpl<Vector3f>;
extern template struct KeyframeTpl<Quaternionf>;
