#pragma once
// The light falloff over the normalised squared distance x (0 at the light, 1 at its range): the
// inverse-square curve 1/(1 + 25x), faded linearly to 0 over the last 36% and 0 past the range. The
// builtin attenuation ramp samples it; the lights use it for their per-vertex falloff.

inline float LightAttenuation(float x)
{
    const float kFadeStart = 0.64000005f;
    const float kFadeLength = 0.35999995f;
    const float value = 1.0f / (1.0f + 25.0f * x);
    if (x < kFadeStart)
        return value;
    if (x > 1.0f)
        return 0.0f;
    return value * (1.0f - (x - kFadeStart) / kFadeLength);
}
