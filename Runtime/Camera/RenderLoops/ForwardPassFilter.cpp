/*
 * Filters passes first by the options they require, then by light mode, with separate mode sets
 * for the vertex fallback and the forward path.
 */
#include "Runtime/Camera/RenderLoops/ForwardPassFilter.h"

#include "Runtime/Shaders/Lumacrest/LightModes.h"

bool ShouldRenderForwardPass(uint32_t supportedOptions, uint32_t requiredOptions, int lightMode, bool lightmapped,
                             bool preferRGBM, bool vertexFallback, bool hasAdditionalLights)
{
    // Each required bit must be supported: required 1 with supported 0 leaves 1 and the pass is
    // dropped, whatever its light mode.
    if ((requiredOptions & ~supportedOptions) != 0)
        return false;
    if (vertexFallback)
    {
        switch (lightMode)
        {
        case Lumacrest::kLightModeAlways: return true;
        case Lumacrest::kLightModeVertex: return !lightmapped;
        case Lumacrest::kLightModeVertexLM: return lightmapped && !preferRGBM;
        case Lumacrest::kLightModeVertexLMRGBM: return lightmapped && preferRGBM;
        default: return false;
        }
    }
    switch (lightMode)
    {
    case Lumacrest::kLightModeAlways:
    case Lumacrest::kLightModeForwardBase: return true;
    case Lumacrest::kLightModeForwardAdd: return hasAdditionalLights;
    default: return false;
    }
}
