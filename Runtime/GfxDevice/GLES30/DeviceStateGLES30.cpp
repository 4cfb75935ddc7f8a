/*
 * Connects the render target code to the ES 3.0 device and ties together the lifetimes of the
 * state that device keeps. The surface host holds no state but a device reference, and answers
 * each request from the device, the texture name map or the graphics caps.
 */
#include "Runtime/GfxDevice/GLES30/DeviceStateGLES30.h"

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES30/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/TextureStateGLES30.h"
#include "Runtime/GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

// Only queries the map, whereas EnsureTextureName goes through the device's get-or-create call.
unsigned RenderSurfaceHostOfDeviceGLES30::GetGLTextureName(TextureID texture)
{
    return static_cast<unsigned>(TextureIdMap::Query(texture));
}

unsigned RenderSurfaceHostOfDeviceGLES30::EnsureTextureName(TextureID texture)
{
    return m_Device.GetOrCreateGLTextureName(texture);
}

void RenderSurfaceHostOfDeviceGLES30::SetGLTextureName(TextureID texture, unsigned name)
{
    TextureIdMap::Update(texture, static_cast<intptr_t>(name));
}

void RenderSurfaceHostOfDeviceGLES30::BindTextureOnUnit0(TextureID texture, int dimension)
{
    BindOnUnit0GLES30(m_Device.GetState().textures, texture, dimension, 0.0f);
}

void RenderSurfaceHostOfDeviceGLES30::DeleteTexture(TextureID texture) { m_Device.DeleteTexture(texture); }

TextureID RenderSurfaceHostOfDeviceGLES30::CreateTextureID() { return m_Device.CreateTextureID(); }

void RenderSurfaceHostOfDeviceGLES30::CountRenderTargetChange()
{
    ++m_Device.GetFrameStats().GetWritableDrawStats().renderTargetChanges;
}

int RenderSurfaceHostOfDeviceGLES30::MaxSamples() const { return GetGraphicsCaps().maxSamples; }

void RenderSurfaceHostOfDeviceGLES30::RepointBackBufferRecords(RenderSurfaceHandle destroyed,
                                                               RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    RepointBackBufferRecordsGLES(m_Device, destroyed, color, depth);
}

int RenderSurfaceHostOfDeviceGLES30::MaxRenderTextureSize() const { return GetGraphicsCaps().maxRenderTextureSize; }

// The render targets receive a reference to surfaceHost, so surfaceHost must stay declared before
// them in the struct: members are built in declaration order. The device is passed twice to the
// immediate-mode member because it fills two of its parameters.
DeviceStateGLES30::DeviceStateGLES30(GfxDeviceGLES30& device, DataBufferPoolGLES30& pool)
    : surfaceHost(device), targets(surfaceHost), immediate(device, device, pool)
{
}

// The dynamic vertex buffer gives its pooled buffers back as it is destroyed, so the pool must
// still exist here.
DeviceStateGLES30::~DeviceStateGLES30() { DeleteObjectWithLabel(dynamicVBO, kMemGfxDevice); }

// Leaves the render targets and the dynamic vertex buffer as they are; those have to be reset
// separately.
void DeviceStateGLES30::Invalidate()
{
    immediate.ReleaseDataBuffer();
    ResetVertexAttributeStateGLES3(GetGraphicsCaps().maxVertexAttributes);
}
