#pragma once
// What the ES 3.0 render surfaces and framebuffers ask of the device they belong to.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class RenderSurfaceHostGLES30
{
public:
    virtual ~RenderSurfaceHostGLES30() = default;
    // The GL name of the ID in the texture-ID map, 0 when it has none.
    virtual unsigned GetGLTextureName(TextureID texture) = 0;
    // The ID's GL name, generated and registered when it has none.
    virtual unsigned EnsureTextureName(TextureID texture) = 0;
    // Records (or overwrites) the GL name of the ID.
    virtual void SetGLTextureName(TextureID texture, unsigned name) = 0;
    // The device's SetTexture on unit 0 with dimension 2 (2D) or 4 (cube).
    virtual void BindTextureOnUnit0(TextureID texture, int dimension) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    virtual TextureID CreateTextureID() = 0;
    virtual void CountRenderTargetChange() = 0;
    virtual int MaxSamples() const = 0;
    virtual int MaxRenderTextureSize() const = 0;
    // A shell surface is about to be freed: the device's back-buffer records that name it take the
    // given replacements, so no later target switch reads the freed record.
    virtual void RepointBackBufferRecords(RenderSurfaceHandle destroyed, RenderSurfaceHandle color,
                                          RenderSurfaceHandle depth)
    {
    }
};
