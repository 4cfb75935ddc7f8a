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

struct Rectf;
class GfxDevice;

// Limits an additive pass to the light's screen rect (viewport units) inside the camera's pixel
// viewport; whole pixels, flipped to the screen's bottom-up origin when drawing to the back buffer.
void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewport, bool viewportRelative, GfxDevice& device);
void RestoreScissor(bool wasEnabled, const int savedRect[4], GfxDevice& device);
