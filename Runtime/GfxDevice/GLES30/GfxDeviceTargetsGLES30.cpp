// The device operations the render-target module and immediate mode of the ES 3.0 device carry out.
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES30/DeviceStateGLES30.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int depth, int dimension, int format,
                                                              uint32_t createFlags)
{
    return m_State30->targets.CreateColorSurface(texture, width, height, samples, depth, dimension, format,
                                                 createFlags);
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              int dimension, int depthFormat, uint32_t createFlags)
{
    return m_State30->targets.CreateDepthSurface(texture, width, height, samples, dimension, depthFormat,
                                                 createFlags);
}

void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceHandle& handle) { m_State30->targets.DestroySurface(handle); }

void GfxDeviceGLES30::SetRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                                       int mipLevel, int face)
{
    m_State30->targets.SetRenderTargets(count, colorHandles, depthHandle, mipLevel, face);
}

void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle)
{
    m_State30->targets.ResolveColorSurface(srcHandle, dstHandle);
}

void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle)
{
    m_State30->targets.ResolveDepthIntoTexture(colorHandle, depthHandle);
}

void GfxDeviceGLES30::DiscardContents(RenderSurfaceHandle& handle) { m_State30->targets.DiscardContents(handle); }

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderColorSurface(int index)
{
    return m_State30->targets.GetActiveColorSurface(index);
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderDepthSurface() { return m_State30->targets.GetActiveDepthSurface(); }

void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int width, int height)
{
    const std::string message = "GrabIntoRenderTexture: grabs are not available on the OpenGL ES 3.0 device yet (" +
                                std::to_string(width) + " x " + std::to_string(height) + ")";
    LogEngineMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0);
}

void GfxDeviceGLES30::ImmediateVertex(float x, float y, float z) { m_State30->immediate.Vertex(x, y, z); }

void GfxDeviceGLES30::ImmediateNormal(float x, float y, float z) { m_State30->immediate.Normal(x, y, z); }

void GfxDeviceGLES30::ImmediateColor(float r, float g, float b, float a) { m_State30->immediate.Color(r, g, b, a); }

void GfxDeviceGLES30::ImmediateTexCoordAll(float x, float y, float z) { m_State30->immediate.TexCoordAll(x, y, z); }

void GfxDeviceGLES30::ImmediateTexCoord(int unit, float x, float y, float z)
{
    m_State30->immediate.TexCoord(unit, x, y, z);
}

void GfxDeviceGLES30::ImmediateBegin(GfxPrimitiveType type) { m_State30->immediate.Begin(type); }

void GfxDeviceGLES30::ImmediateEnd() { m_State30->immediate.End(); }
