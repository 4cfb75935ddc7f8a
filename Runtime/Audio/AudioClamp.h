#pragma once
// Clamping of audio settings from files and scripts. Below the minimum gives the minimum, anything
// else the smaller of the value and the maximum; NaN is taken as the minimum, so that no NaN or
// infinity reaches the audio kit.

#include <cfloat>

// Distances have no upper bound of their own; the largest finite float stands in for infinity.
constexpr float kMostAudioDistance = FLT_MAX;

inline float AudioClamp(float value, float minimum, float maximum)
{
    if (!(value >= minimum))
        return minimum;
    return value < maximum ? value : maximum;
}

// A product handed to the kit (a volume times a one-shot's scale): non-finite becomes 0.
inline float AudioFiniteOrZero(float value)
{
    return value - value == 0.0f ? value : 0.0f;
}
