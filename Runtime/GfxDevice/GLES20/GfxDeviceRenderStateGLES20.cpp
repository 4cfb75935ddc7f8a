// The device operations that the render-state cache, the render-target module and immediate mode carry
// out: each forwards to the one implementation of the operation.
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderStateGLES20.h"

// The four Create calls share the one stateObjects member of the state record. Clear is handed the
// same object, so state made here and state needed for a clear come from one place.
const GfxBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return m_State->stateObjects.CreateBlendState(desc);
}

const GfxDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthStateDesc& desc)
{
    return m_State->stateObjects.CreateDepthState(desc);
}

const GfxStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return m_State->stateObjects.CreateStencilState(desc);
}

const GfxRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return m_State->stateObjects.CreateRasterState(desc);
}

// The Set calls pass the shadow in the state record along with the request, so the shadow and the
// GL state have to change together. Setting the same GL state directly would leave the shadow out
// of date. ES 2.0 has no alpha-test state, so alphaRef cannot be given to GL as a setting of its
// own.
void GfxDeviceGLES20::SetBlendState(const GfxBlendState* state, float alphaRef)
{
    SetBlendStateGLES20(m_State->shadow, state, alphaRef);
}

void GfxDeviceGLES20::SetRasterState(const GfxRasterState* state) { SetRasterStateGLES20(m_State->shadow, state); }

void GfxDeviceGLES20::SetDepthState(const GfxDepthState* state) { SetDepthStateGLES20(m_State->shadow, state); }

void GfxDeviceGLES20::SetStencilState(const GfxStencilState* state, int stencilRef)
{
    SetStencilStateGLES20(m_State->shadow, state, stencilRef);
}

void GfxDeviceGLES20::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    // glClear obeys the scissor box and the colour, depth and stencil write masks, so its result
    // depends on the current state. That is why the shadow and the state objects go along with the
    // clear values.
    ClearGLES20(m_State->shadow, m_State->stateObjects, clearFlags, color, depth, stencil);
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable) { SetUserBackfaceModeGLES20(m_State->shadow, enable); }

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    SetViewportGLES20(m_State->shadow, x, y, width, height);
}

// Answers from the shadow without asking GL, so there is no driver round trip. The caller must
// provide room for four ints.
void GfxDeviceGLES20::GetViewport(int* values) const
{
    for (int i = 0; i < 4; ++i)
        values[i] = m_State->shadow.viewport[i];
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    SetScissorRectGLES20(m_State->shadow, x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor() { DisableScissorGLES20(m_State->shadow); }

// Only the value 1 counts as enabled; whatever else the shadow field holds reads as disabled.
bool GfxDeviceGLES20::IsScissorEnabled() const { return m_State->shadow.scissorEnabled == 1; }

// Gives the rectangle in the shadow whether or not the scissor test is on, so ask IsScissorEnabled
// before relying on it.
void GfxDeviceGLES20::GetScissorRect(int values[4]) const
{
    for (int i = 0; i < 4; ++i)
        values[i] = m_State->shadow.scissor[i];
}

// Render surfaces and targets.

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int, int dimension, int format, uint32_t createFlags)
{
    // The unnamed depth argument is dropped here: a colour surface is described by width, height,
    // samples, dimension and format alone.
    return m_State->targets.CreateColorSurface(texture, width, height, samples, dimension, format, createFlags);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              int, int depthFormat, uint32_t createFlags)
{
    // The dimension argument is ignored, so the same depth surface is requested whichever
    // dimension the caller passes.
    return m_State->targets.CreateDepthSurface(texture, width, height, samples, depthFormat, createFlags);
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& handle) { m_State->targets.DestroySurface(handle); }

void GfxDeviceGLES20::SetRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                                       int mipLevel, int face)
{
    m_State->targets.SetRenderTargets(count, colorHandles, depthHandle, mipLevel, face);
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle)
{
    m_State->targets.ResolveColorSurface(srcHandle, dstHandle);
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle& handle) { m_State->targets.DiscardContents(handle); }

// The index is ignored: asking for index 3 gives the same surface as asking for index 0.
RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int)
{
    return m_State->targets.GetActiveColorSurface();
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface() { return m_State->targets.GetActiveDepthSurface(); }

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x, int y, int width,
                                            int height)
{
    // Only the colour handle is passed on; the depth handle the caller gives has no effect.
    m_State->targets.GrabIntoRenderTexture(color, x, y, width, height);
}

void GfxDeviceGLES20::ApplyPendingRenderTarget() { m_State->targets.ApplyPendingRenderTarget(); }

// Immediate mode.

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z) { m_Immediate->Vertex(x, y, z); }

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z) { m_Immediate->Normal(x, y, z); }

// SetColor ends here too, so a device colour set between ImmediateBegin and ImmediateEnd also
// colours the vertices that follow.
void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a) { m_Immediate->Color(r, g, b, a); }

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z) { m_Immediate->TexCoordAll(x, y, z); }

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z)
{
    m_Immediate->TexCoord(unit, x, y, z);
}

// Attributes are latched and ImmediateVertex stores them, so the order is begin, then attributes
// before each vertex they apply to, then end. Beginning again without an end drops the vertices
// collected so far.
void GfxDeviceGLES20::ImmediateBegin(GfxPrimitiveType type) { m_Immediate->Begin(type); }

void GfxDeviceGLES20::ImmediateEnd() { m_Immediate->End(); }
