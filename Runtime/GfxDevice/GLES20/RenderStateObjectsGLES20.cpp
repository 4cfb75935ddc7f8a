/*
 * Hands out one shared object per render-state description, creating it on first request. Each
 * create method looks up the description as given, and on a miss sanitizes a copy, derives any GL
 * enums from it and stores the result. Equal requests therefore return the same pointer, which
 * lets the setters detect a change by comparing addresses.
 */
#include "Runtime/GfxDevice/GLES20/RenderStateObjectsGLES20.h"

#include "Runtime/GfxDevice/GLES20/RenderStateTablesGLES20.h"

// Pointers handed out earlier dangle from here on, including those a shadow holds as current.
RenderStateObjectsGLES20::~RenderStateObjectsGLES20()
{
    // Raster, stencil, depth, blend: the reverse of the order the device declares them in.
    m_Raster.clear();
    m_Stencil.clear();
    m_Depth.clear();
    m_Blend.clear();
}

const GfxBlendState* RenderStateObjectsGLES20::CreateBlendState(const GfxBlendStateDesc& desc)
{
    auto found = m_Blend.find(desc);
    if (found != m_Blend.end())
        return &found->second;
    GfxBlendState state{desc};
    SanitizeBlendStateDesc(state.sourceState);
    // The key is the description as passed in, not the sanitized one; otherwise a description
    // altered by sanitizing would miss on every lookup.
    return &m_Blend.emplace(desc, state).first->second;
}

const GfxDepthState* RenderStateObjectsGLES20::CreateDepthState(const GfxDepthStateDesc& desc)
{
    auto found = m_Depth.find(desc);
    if (found != m_Depth.end())
        return &found->second;
    GfxDepthState state{desc, 0};
    SanitizeDepthStateDesc(state.sourceState);
    // Must follow sanitizing, so that the GL function agrees with the stored description.
    state.glFunc = GLCompareFunction(state.sourceState.depthFunc);
    return &m_Depth.emplace(desc, state).first->second;
}

const GfxStencilState* RenderStateObjectsGLES20::CreateStencilState(const GfxStencilStateDesc& desc)
{
    auto found = m_Stencil.find(desc);
    if (found != m_Stencil.end())
        return &found->second;
    GfxStencilState state{};
    state.sourceState = desc;
    SanitizeStencilStateDesc(state.sourceState);
    const GfxStencilStateDesc& s = state.sourceState;
    state.glFuncFront = GLCompareFunction(s.stencilFuncFront);
    state.glFailFront = GLStencilOp(s.stencilFailOpFront);
    state.glDepthFailFront = GLStencilOp(s.stencilZFailOpFront);
    state.glPassFront = GLStencilOp(s.stencilPassOpFront);
    state.glFuncBack = GLCompareFunction(s.stencilFuncBack);
    state.glFailBack = GLStencilOp(s.stencilFailOpBack);
    state.glDepthFailBack = GLStencilOp(s.stencilZFailOpBack);
    state.glPassBack = GLStencilOp(s.stencilPassOpBack);
    return &m_Stencil.emplace(desc, state).first->second;
}

const GfxRasterState* RenderStateObjectsGLES20::CreateRasterState(const GfxRasterStateDesc& desc)
{
    auto found = m_Raster.find(desc);
    if (found != m_Raster.end())
        return &found->second;
    GfxRasterState state{desc};
    SanitizeRasterStateDesc(state.sourceState);
    return &m_Raster.emplace(desc, state).first->second;
}
