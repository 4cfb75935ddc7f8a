#pragma once
// Normalised times of particles and of playback, defined for every input the records may hold:
// a particle born with no lifetime counts as at the end of its life, and a cycle of no length
// as one instant, at its end.

#include <cmath>

// (start - remaining) / start; 1 for a start lifetime of 0 or less (which would be 0/0).
inline float NormalizedAge(float lifetime, float startLifetime)
{
    return startLifetime > 0.0f ? (startLifetime - lifetime) / startLifetime : 1.0f;
}

// time / duration; 1 for a duration of 0 or less.
inline float NormalizedPlaybackTime(float time, float duration)
{
    return duration > 0.0f ? time / duration : 1.0f;
}

// time wrapped into one cycle; 0 for a duration of 0 or less.
inline float WrapPlaybackTime(float time, float duration)
{
    return duration > 0.0f ? std::fmod(time, duration) : 0.0f;
}
