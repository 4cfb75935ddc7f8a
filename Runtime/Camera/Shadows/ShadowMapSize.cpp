/*
 * Picks the dimensions and texture format of a light's shadow map from plain values, keeping no
 * state between calls. The shift from GetShadowResolutionShift goes into the request,
 * CalculateShadowMapSize turns that into width and height, and FitShadowMapToMemoryBudget shrinks
 * the pair in place. The fit needs the format first, since its memory estimate depends on it.
 */
#include "Runtime/Camera/Shadows/ShadowMapSize.h"

#include <algorithm>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Graphics/TextureSizes.h"

namespace
{
// Maps count as big on devices with at least this much video memory (megabytes).
const int kBigMapVideoMemoryMB = 480;
const int kTextureDimension2D = 2;
const int kTextureDimensionCube = 4;

// Rounds to a power of two before shifting, so each step halves the side exactly; small sizes can
// reach 0, which the callers' lower bounds catch.
int ShiftedPow2(float size, int shift)
{
    return NextPowerOfTwo(FloatToIntSaturated(size)) >> shift;
}
}  // namespace

int GetShadowResolutionShift(int resolution)
{
    return 3 - std::clamp(resolution, 0, 3);
}

bool CalculateShadowMapSize(const ShadowMapRequest& request, const GraphicsCaps& caps, int& outWidth,
                            int& outHeight)
{
    const bool big = caps.videoMemoryMB >= kBigMapVideoMemoryMB;
    const int shift = std::clamp(request.resolutionShift, 0, 3);
    int size = 128;
    if (request.lightType == kLightDirectional)
    {
        const int viewSize = FloatToIntSaturated(std::max(request.viewWidth, request.viewHeight));
        // A 1920 x 1080 view gives 7296, rounded up to 8192: shift 0 is then cut to 4096 on a big
        // device, shift 2 gives 2048.
        size = ShiftedPow2((float)viewSize * 3.8f, shift);
        size = std::max(size, 32);
        size = std::min(size, std::min(big ? 4096 : 2048, caps.maxRenderTextureSize));
    }
    else if (request.lightType == kLightSpot || request.lightType == kLightPoint)
    {
        // A null rectangle counts as empty, so the light ends at the lower bound of 16.
        const float rectWidth = request.lightRect ? request.lightRect->width : 0.0f;
        const float rectHeight = request.lightRect ? request.lightRect->height : 0.0f;
        const float onScreen = std::max(request.viewWidth * rectWidth, request.viewHeight * rectHeight);
        if (request.lightType == kLightSpot)
        {
            size = ShiftedPow2(2.0f * onScreen, shift);
            size = std::max(size, 16);
            size = std::min(size, std::min(big ? 2048 : 1024, caps.maxRenderTextureSize));
        }
        else
        {
            // Leaves before the outputs are written: on false the caller's width and height are
            // unchanged.
            if (!caps.hasRenderToCubemap)
                return false;
            size = ShiftedPow2(onScreen, shift);
            size = std::min(size, std::min(big ? 1024 : 512, caps.maxCubeMapSize));
            size = std::max(size, 16);
        }
    }
    outWidth = size;
    outHeight = size;
    if (request.lightType == kLightDirectional && request.cascadeCount == 2)
        outHeight = size / 2;
    return true;
}

int ChooseShadowMapFormat(int lightType, const GraphicsCaps& caps)
{
    if (lightType == kLightPoint)
        return kRTFormatARGB32;
    // This system's devices report no unusable native spot shadows, so spot lights take the
    // native map too.
    return caps.hasNativeShadowMap ? kRTFormatShadowMap : kRTFormatDepth;
}

bool FitShadowMapToMemoryBudget(int& width, int& height, int colorFormat, bool cube, const GraphicsCaps& caps,
                                int64_t usedVideoBytes)
{
    const int64_t totalKB = (int64_t)FloatToIntSaturated((float)caps.videoMemoryMB * 1024.0f);
    // With 512 MB in all and 112 MB in use this is 30% of 400 MB, 122880 KB. It turns negative
    // when more is in use than the total, and then no size fits.
    const int budgetKB = FloatToIntSaturated((float)(totalKB - usedVideoBytes / 1024) * 0.3f);
    const int dimension = cube ? kTextureDimensionCube : kTextureDimension2D;
    const int depthFormat = kDepthFormat16;
    while (EstimateRenderTextureMemory(width, height, 1, colorFormat, depthFormat, dimension, false) / 1024 >=
           budgetKB)
    {
        const int previousWidth = width;
        const int previousHeight = height;
        width /= 2;
        height /= 2;
        // The sides are already halved here, so one that was below 10 is now at most 4 and the
        // function returns false. Without this exit a budget of 0 or less would loop forever, as
        // even an estimate of 0 KB is not below it.
        if (previousWidth < 10 || previousHeight <= 9)
            break;
    }
    return width >= 5 && height >= 5;
}
