#pragma once
// What the render-target module asks of the device it belongs to.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class RenderTargetHostGLES20
{
public:
    virtual ~RenderTargetHostGLES20() = default;
    virtual unsigned GetOrCreateGLTextureName(TextureID texture) = 0;
    // SetTexture on unit 0 with the dimension (2 for 2D, 4 for cube); an invalid ID unbinds.
    virtual void BindTextureOnUnit0(TextureID texture, int dimension) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    virtual TextureID CreateTextureID() = 0;
    // The device's Clear of the flags to (0, 0, 0, 1), depth 1 and stencil 0.
    virtual void ClearPendingSurfaces(unsigned clearFlags) = 0;
    virtual void CountRenderTargetChange() = 0;
    // Forget the current blend state, so the next set re-applies the colour mask for the new target.
    virtual void ForgetBlendState() = 0;
    // A shell surface is about to be freed: the device's back-buffer records that name it take the
    // given replacements, so no later target switch reads the freed record.
    virtual void RepointBackBufferRecords(RenderSurfaceHandle destroyed, RenderSurfaceHandle color,
                                          RenderSurfaceHandle depth)
    {
    }
};
