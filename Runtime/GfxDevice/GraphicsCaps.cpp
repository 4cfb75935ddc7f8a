/*
 * Sets up the caps record with only basic formats marked as supported and hands out one shared
 * instance, built on the first GetGraphicsCaps call.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstring>

GraphicsCaps::GraphicsCaps()
{
    // Neither array has a default initialiser in the struct, so formats not set below would
    // otherwise hold indeterminate bytes.
    std::memset(supportsTextureFormat, 0, sizeof(supportsTextureFormat));
    std::memset(supportsRenderTextureFormat, 0, sizeof(supportsRenderTextureFormat));
    // Formats 0-14 are the uncompressed ones every GL ES device can take.
    for (int format = 0; format <= 14; ++format)
        supportsTextureFormat[format] = 1;
    supportsRenderTextureFormat[7] = 1;
    supportsRenderTextureFormat[9] = 1;
}

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps;
    return caps;
}

const char* GetGPUUnsupportedReason(const GraphicsCaps&) { return ""; }
