#pragma once
// Turns the light choices of one object or one additive pass into what shaders and the
// fixed-function device read: the device's built-in parameters, the global keyword set and the
// light texture in the global property sheet.

struct ActiveLight;
struct ForwardLightsBlock;

void SetupForwardBaseLights(const ForwardLightsBlock& block);
void SetupForwardAddLight(const ActiveLight& light, float multiplier);
void SetupVertexLitLights(int count, const ActiveLight* const* lights);
// Nine RGB coefficients, coefficient-major.
void SetSHConstants(const float sh[9][3]);
