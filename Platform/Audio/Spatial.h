#pragma once
// The contract's arithmetic for pans, distances and Doppler, and the rule that non-finite
// numbers count as 0: one place, used by the setters, the mixer and the tests' expectations.

#include "Platform/Audio/AudioKit.h"

namespace AudioKit
{
inline float Finite(float value)
{
    // NaN fails every comparison; infinities fail the bounds.
    return (value >= -3.402823466e38f && value <= 3.402823466e38f) ? value : 0.0f;
}
inline Vector Finite(const Vector& v)
{
    return {Finite(v.x), Finite(v.y), Finite(v.z)};
}
inline float NonNegative(float value)
{
    value = Finite(value);
    return value > 0.0f ? value : 0.0f;
}
inline float Clamped(float value, float low, float high)
{
    value = Finite(value);
    return value < low ? low : (value > high ? high : value);
}

struct PanGains
{
    float left, right;
};

// A mono frame at pan p: left cos θ, right sin θ, θ = (p + 1)·π/4.
PanGains MonoPanGains(float pan);
// A stereo frame at pan p: left × min(1, 1 − p), right × min(1, 1 + p).
PanGains StereoBalanceGains(float pan);

struct Listener
{
    Vector position, velocity, forward, up;
};

// Where a 3D source sits for the listener.
struct SourceView
{
    float distance;  // from the listener
    Vector toSource; // unit vector from the listener to the source; 0 at the listener
    float right;     // x of that vector in the listener's frame (right = up × forward)
};
SourceView ViewFrom(const Listener& listener, const Vector& source);

// panLevel × p3 × (1 − spread ÷ 360) + (1 − panLevel) × pan2D, within -1 .. 1.
float Pan3D(const SourceView& view, float panLevel, float spread, float pan2D);
// min ÷ max(d, min); 1 within min.
float DistanceGain(float distance, float minDistance);
// (340 + k·vl) ÷ (340 + k·vs) within 1/8 .. 8, k = doppler scale × level; 1 at the listener.
float DopplerFactor(const Listener& listener, const SourceView& view, const Vector& sourceVelocity, float k);
} // namespace AudioKit
