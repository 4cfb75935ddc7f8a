/*
 * Per-pixel sizes come from two tables indexed by the format number, and the memory estimate
 * builds on them. It asks the device's capabilities whether a depth or shadow format has its own
 * colour data and whether mipmaps count at all.
 */
#include "Runtime/Graphics/RenderTextureFormat.h"

#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Indexed by the RenderTextureFormat value, so the order has to follow the enumeration and a new
// format needs its entry here.
const int kFormatBytes[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
const int kDepthBytes[3] = {0, 2, 4};
} // namespace

int GetRenderTextureFormatBytes(int format)
{
    return format >= 0 && format < kRTFormatCount ? kFormatBytes[format] : 0;
}

int GetDepthFormatBytes(int depthFormat) { return depthFormat >= 0 && depthFormat < 3 ? kDepthBytes[depthFormat] : 0; }

bool IsDepthRTFormat(int format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }

bool IsHalfFilteredRTFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatARGBHalf || format == kRTFormatShadowMap ||
           format == kRTFormatRGHalf || format == kRTFormatRHalf;
}

int EstimateRenderTextureMemory(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                int dimension, bool mipmaps)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    int colorBytes = GetRenderTextureFormatBytes(colorFormat);
    // Where the depth is the texture there is no colour data.
    if ((colorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
        (colorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap))
        colorBytes = 0;
    // Doubles hold every product below 2^53 exactly, and anything that large is clamped anyway.
    const double pixels = (double)(width > 0 ? width : 0) * (height > 0 ? height : 0);
    // For example, 256 x 256 ARGB32 with mipmaps and 24-bit depth: 65536 * 4 = 262144 for colour,
    // 87381 for mipmaps and 262144 for depth give 611669.
    double total = pixels * colorBytes;
    if (dimension == 4)
        total *= 6;
    else if (dimension == 3)
        total *= volumeDepth > 0 ? volumeDepth : 0;
    // The levels below the first add a quarter, a sixteenth and so on, which approaches a third.
    if (caps.hasRenderTextureMips && mipmaps)
        total += std::floor(total / 3);
    // Added after the face, slice and mipmap factors, so depth counts once at full size.
    total += pixels * GetDepthFormatBytes(depthFormat);
    const double limit = (double)std::numeric_limits<int>::max();
    return total > limit ? std::numeric_limits<int>::max() : (int)total;
}
