#pragma once
// Which passes of an entry's subshader the forward loop draws.

#include <cstdint>

// Required options bit 0: "SOFTVEGETATION". With vertex fallback only the vertex-lit light modes
// and "ALWAYS" draw, each for the lightmap kind it serves; otherwise "ALWAYS", "FORWARDBASE" and,
// when the object has an additional per-pixel light, "FORWARDADD".
bool ShouldRenderForwardPass(uint32_t supportedOptions, uint32_t requiredOptions, int lightMode, bool lightmapped,
                             bool preferRGBM, bool vertexFallback, bool hasAdditionalLights);
