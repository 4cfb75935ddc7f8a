#pragma once
// The device side the render-target tests stand in for: a texture-ID map of its own, the SetTexture of
// unit 0, the render-target change counter and the limits read from the context.

#include <map>

#include "Runtime/GfxDevice/GLES30/RenderSurfaceHostGLES30.h"

class RenderTargetsTestHost : public RenderSurfaceHostGLES30
{
public:
    unsigned GetGLTextureName(TextureID texture) override;
    unsigned EnsureTextureName(TextureID texture) override;
    void SetGLTextureName(TextureID texture, unsigned name) override { names[texture.m_ID] = name; }
    void BindTextureOnUnit0(TextureID texture, int dimension) override;
    void DeleteTexture(TextureID texture) override;
    TextureID CreateTextureID() override { return TextureID(++lastID); }
    void CountRenderTargetChange() override { ++changes; }
    int MaxSamples() const override;
    int MaxRenderTextureSize() const override { return 2048; }

    int changes = 0;
    int deletedTextures = 0;
    std::map<int, unsigned> names;
    int lastID = 0;
};

// Draws a quad over the window rectangle of NDC (x0, y0)-(x1, y1) at NDC depth z in a flat colour, with
// the depth test on (GL_LESS) when `depthTest`. Raw GL: the tests' own reference drawing.
void DrawFlatQuad(float x0, float y0, float x1, float y1, float z, const float color[4], bool depthTest);
// A triangle covering the lower-left half of NDC (-1,-1), (1,-1), (-1,1) in a flat colour.
void DrawFlatTriangle(const float color[4]);
