#pragma once
// The clamp a 2D setting goes through before it reaches the physics library.

// The value within [lower, upper]. NaN fails both comparisons and ends at the upper bound, never in
// the library.
inline float ClampPhysics2DSetting(float value, float lower, float upper)
{
    if (value < lower)
        return lower;
    return value < upper ? value : upper;
}
