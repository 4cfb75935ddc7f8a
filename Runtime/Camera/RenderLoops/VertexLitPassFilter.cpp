/*
 * Decides from a pass's option bits and light mode, and from the object's lightmap state, whether
 * the vertex-lit loop draws it.
 */
#include "Runtime/Camera/RenderLoops/VertexLitPassFilter.h"

#include "Runtime/Shaders/Lumacrest/LightModes.h"

bool ShouldRenderVertexLitPass(uint32_t supportedOptions, uint32_t requiredOptions, int lightMode, bool lightmapped,
                               bool preferRGBM)
{
    // Required 1 with supported 0 leaves bit 0 over and rejects the pass; required 0 passes here.
    if ((requiredOptions & ~supportedOptions) != 0)
        return false;
    switch (lightMode)
    {
    case Lumacrest::kLightModeAlways: return true;
    case Lumacrest::kLightModeVertex: return !lightmapped;
    case Lumacrest::kLightModeVertexLM: return lightmapped && !preferRGBM;
    case Lumacrest::kLightModeVertexLMRGBM: return lightmapped && preferRGBM;
    default: return false;
    }
}
