#pragma once
// How big and of which format a light's shadow map is: the size from the viewport (or the light's
// screen rectangle) and the light's resolution, within the device's limits, then halved until it
// fits 30% of the free video memory.

#include <cstdint>

struct GraphicsCaps;
struct Rectf;

struct ShadowMapRequest
{
    int lightType = 0;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    // The light's rectangle on screen in viewport units (spot and point lights).
    const Rectf* lightRect = nullptr;
    // 3 - the light's resolution (0..3).
    int resolutionShift = 0;
    int cascadeCount = 1;
};

// False when the light needs cube-map render targets the device does not have.
bool CalculateShadowMapSize(const ShadowMapRequest& request, const GraphicsCaps& caps, int& outWidth,
                            int& outHeight);
// Render-texture colour format of the map: 0 for cube maps, 3 (native shadow map) where the device
// has it, else 1 (depth).
int ChooseShadowMapFormat(int lightType, const GraphicsCaps& caps);
// Halves the size while the map's estimate is not below the budget; usedVideoBytes is the video
// memory already in use. False when a side ends below 5 pixels.
bool FitShadowMapToMemoryBudget(int& inOutWidth, int& inOutHeight, int colorFormat, bool cube,
                                const GraphicsCaps& caps, int64_t usedVideoBytes);
// 3 - the light's resolution, the resolution kept in 0..3 so that the shift stays defined for any
// value read from a file.
int GetShadowResolutionShift(int resolution);
