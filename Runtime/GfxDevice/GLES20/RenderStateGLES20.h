#pragma once
// The ES 2.0 device's render-state setters: each compares the request with the shadow and issues
// only the GL calls of what changed.

struct RenderStateShadowGLES20;
class RenderStateObjectsGLES20;
struct GfxBlendState;
struct GfxDepthState;
struct GfxStencilState;
struct GfxRasterState;

void SetBlendStateGLES20(RenderStateShadowGLES20& shadow, const GfxBlendState* state, float alphaRef);
void SetDepthStateGLES20(RenderStateShadowGLES20& shadow, const GfxDepthState* state);
void SetStencilStateGLES20(RenderStateShadowGLES20& shadow, const GfxStencilState* state, int stencilRef);
void SetRasterStateGLES20(RenderStateShadowGLES20& shadow, const GfxRasterState* state);

// Clear flags: bit 0 colour, bit 1 depth, bit 2 stencil.
void ClearGLES20(RenderStateShadowGLES20& shadow, RenderStateObjectsGLES20& objects, unsigned clearFlags,
                 const float color[4], float depth, int stencil);

// Front-face flags: GL_CW while both are equal, GL_CCW while they differ.
void SetBackfaceFlagGLES20(RenderStateShadowGLES20& shadow, bool backface);
void SetUserBackfaceModeGLES20(RenderStateShadowGLES20& shadow, bool enable);

void SetViewportGLES20(RenderStateShadowGLES20& shadow, int x, int y, int width, int height);
void SetScissorRectGLES20(RenderStateShadowGLES20& shadow, int x, int y, int width, int height);
void DisableScissorGLES20(RenderStateShadowGLES20& shadow);
