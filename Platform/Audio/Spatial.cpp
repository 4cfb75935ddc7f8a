/*
 * Computes the gains, pan position and pitch factor of a sound as a listener hears it. ViewFrom
 * reduces the two positions to a distance, a unit direction and a rightward share, which Pan3D and
 * DopplerFactor take as input. Pan3D's result lies in the -1 .. 1 range that both pan gain
 * functions accept.
 */
#include "Platform/Audio/Spatial.h"

#include <cmath>

namespace AudioKit
{
namespace
{
constexpr float kSpeedOfSound = 340.0f;

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vector& v)
{
    return std::sqrt(Dot(v, v));
}
} // namespace

PanGains MonoPanGains(float pan)
{
    float p = Clamped(pan, -1.0f, 1.0f);
    // Maps -1 .. 1 to 0 .. a quarter turn, so the squared gains sum to 1: the centre gives about
    // 0.707 on each side.
    double theta = (double(p) + 1.0) * 0.78539816339744830962;
    return {float(std::cos(theta)), float(std::sin(theta))};
}

PanGains StereoBalanceGains(float pan)
{
    float p = Clamped(pan, -1.0f, 1.0f);
    // Only the side panned away from is lowered: 0.25 gives 0.75 left and 1 right.
    return {std::fmin(1.0f, 1.0f - p), std::fmin(1.0f, 1.0f + p)};
}

SourceView ViewFrom(const Listener& listener, const Vector& source)
{
    Vector d{source.x - listener.position.x, source.y - listener.position.y, source.z - listener.position.z};
    SourceView view{Finite(Length(d)), {0, 0, 0}, 0.0f};
    // A source at the listener has no direction; returning here avoids dividing by zero and leaves
    // right at 0. The negated test also catches NaN.
    if (!(view.distance > 0.0f))
        return view;
    view.toSource = {d.x / view.distance, d.y / view.distance, d.z / view.distance};
    // Up (0, 1, 0) and forward (0, 0, 1) give right (1, 0, 0). Dividing by the length lets them be
    // other than unit vectors; parallel ones leave right at 0.
    Vector right = Cross(listener.up, listener.forward);
    float length = Length(right);
    if (length > 0.0f && std::isfinite(length))
        view.right = Finite(Dot(view.toSource, right) / length);
    return view;
}

float Pan3D(const SourceView& view, float panLevel, float spread, float pan2D)
{
    float level = Clamped(panLevel, 0.0f, 1.0f);
    // Spread narrows the 3D part: at level 1, a source fully right with spread 180 pans to 0.5,
    // and at 360 to the centre.
    float p = level * view.right * (1.0f - Clamped(spread, 0.0f, 360.0f) / 360.0f) +
              (1.0f - level) * Clamped(pan2D, -1.0f, 1.0f);
    return Clamped(p, -1.0f, 1.0f);
}

float DistanceGain(float distance, float minDistance)
{
    if (distance <= minDistance)
        return 1.0f;
    return Finite(minDistance / distance);
}

float DopplerFactor(const Listener& listener, const SourceView& view, const Vector& sourceVelocity, float k)
{
    if (!(view.distance > 0.0f))
        return 1.0f;
    // Both speeds are taken along the line to the source, so a positive vl closes in and a
    // positive vs moves away. With k 1, a listener approaching at 34 gets 374 / 340 = 1.1.
    float vl = Dot(listener.velocity, view.toSource);
    float vs = Dot(sourceVelocity, view.toSource);
    float numerator = kSpeedOfSound + k * vl;
    float denominator = kSpeedOfSound + k * vs;
    if (!std::isfinite(numerator) || !std::isfinite(denominator))
        return 1.0f;
    // The source approaches at the speed of sound or faster, where the quotient would blow up or
    // change sign, so the upper bound is used.
    if (denominator <= 0.0f)
        return 8.0f;
    float factor = numerator / denominator;
    if (!std::isfinite(factor))
        return 1.0f;
    return factor < 0.125f ? 0.125f : (factor > 8.0f ? 8.0f : factor);
}
} // namespace AudioKit
