#pragma once
// A colour or depth surface of the ES 2.0 device: a texture (to be sampled later) or a renderbuffer;
// its RenderSurfaceHandle is its address.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    uint32_t renderbuffer = 0;
    // Colour: render-texture format; depth: 0 none, 1 16-bit, 2 24-bit.
    int format = 0;
    // Colour: 2 for 2D, 4 for cube. Depth: 1 when the buffer is packed depth-stencil.
    int dimension = 0;
};

inline RenderSurfaceGLES20* SurfaceOf(RenderSurfaceHandle handle)
{
    return static_cast<RenderSurfaceGLES20*>(handle.object);
}

// Render-texture formats whose "colour" surface holds depth: no GL object, no colour writes.
inline bool IsDepthRenderTextureFormat(int format) { return format == 1 || format == 3; }

// Surfaces bound together, compared and ordered as raw bytes (unused colour slots are null).
struct RenderTargetSet
{
    RenderSurfaceGLES20* color[4] = {};
    RenderSurfaceGLES20* depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    int32_t face = -1;
    int32_t padding = 0;
};
