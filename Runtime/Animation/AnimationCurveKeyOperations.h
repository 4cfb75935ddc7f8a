#pragma once
// Key-level operations on the float, Vector3f and quaternion curves, for clip building and for
// scripts: range copies, loop frames, merging a float curve into one component of a vector or
// quaternion curve, quaternion continuity, tangent smoothing and the script key operations.
// Vector and quaternion curves are worked component by component. Main thread.

#include "Runtime/Core/Math/AnimationCurve.h"

// The key of curve at time t on the segment (k0, k1): the Hermite value and slope inside it, k0's or
// k1's value and slopes (at time t) outside it, k0's value and a slope of +infinity on a stepped
// segment.
template <class T>
KeyframeTpl<T> EvaluateKeyOnSegment(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1, float t);

// The keys of source between start and end (clamped into its keys), shifted so that start is 0.
// False (destination unchanged) for fewer than two source keys or a range under a thousandth.
bool CopyCurveRange(const AnimationCurve& source, AnimationCurve& destination, float start, float end);
bool CopyCurveRange(const AnimationCurveVector3& source, AnimationCurveVector3& destination, float start, float end);
bool CopyCurveRange(const AnimationCurveQuaternion& source, AnimationCurveQuaternion& destination, float start,
                    float end);

// A key at time repeating the first key (needs two keys), then both ends smoothed cyclically.
void AddLoopFrame(AnimationCurve& curve, float time);
void AddLoopFrame(AnimationCurveVector3& curve, float time);
void AddLoopFrame(AnimationCurveQuaternion& curve, float time);

void MergeFloatCurveIntoComponent(const AnimationCurve& source, int component, AnimationCurveVector3& target);
void MergeFloatCurveIntoComponent(const AnimationCurve& source, int component, AnimationCurveQuaternion& target);

// Negates keys whose dot product with the key before them (the first: with the last) is negative,
// then smooths every key.
void EnsureQuaternionContinuity(AnimationCurveQuaternion& curve);

// bias -1 takes the slope from the previous key, 1 the slope to the next one, 0 averages them.
void SmoothTangents(AnimationCurve& curve, int index, float bias);
void SmoothTangents(AnimationCurveVector3& curve, int index, float bias);
void SmoothTangents(AnimationCurveQuaternion& curve, int index, float bias);
// The same with neighbours taken cyclically: key 0's previous key is key n - 2 and the last key's
// next key is key 1 (the last key repeats the first after a loop frame).
void SmoothTangentsCyclic(AnimationCurve& curve, int index, float bias);
void SmoothTangentsCyclic(AnimationCurveVector3& curve, int index, float bias);
void SmoothTangentsCyclic(AnimationCurveQuaternion& curve, int index, float bias);

// The new key's index, or -1 (nothing changed) when a key has that time.
int AddKeySmoothed(AnimationCurve& curve, float time, float value);
// Moves key index to key's time, or back to its old time when another key lies within 1e-5 of the
// new one. -1 when the time it would take is taken exactly: the key is then put back as it was.
int MoveKey(AnimationCurve& curve, int index, const Keyframe& key);

class AnimationClip;
// Copies [start, end] (swapped when given the other way) of every rotation, position, scale and
// float curve of source into new curves of destination, with clamped wrap modes and, when asked, a
// loop frame one source frame after the range's end. Curves whose range copy fails are left out.
void CopyClipCurveRange(AnimationClip& source, AnimationClip& destination, float start, float end, bool addLoopFrame);
