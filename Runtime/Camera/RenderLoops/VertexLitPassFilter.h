#pragma once
// Which passes of an entry's subshader the vertex-lit loop draws.

#include <cstdint>

// Required options bit 0: "SOFTVEGETATION". Only "ALWAYS" and the three vertex-lit light modes
// draw: "VERTEX" for objects without a lightmap, "VERTEXLM" for lightmapped ones unless RGBM
// lightmaps are preferred, "VERTEXLMRGBM" for lightmapped ones when they are.
bool ShouldRenderVertexLitPass(uint32_t supportedOptions, uint32_t requiredOptions, int lightMode, bool lightmapped,
                               bool preferRGBM);
