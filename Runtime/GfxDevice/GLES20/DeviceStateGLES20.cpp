/*
 * Builds, resets and frees the state the ES 2.0 device keeps between calls, and forwards the
 * render-target module's requests to that device. The host holds only a reference to the device,
 * so what it changes is the device's own state, above all the shadow that the targets module
 * shares. Construction and Invalidate fill the cached fixed-function values with the same markers,
 * so a new state and an invalidated one start alike. Invalidate also calls GL and needs a current
 * context.
 */
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"

#include <GLES2/gl2.h>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderStateGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
void Fill4(float* values, float value)
{
    for (int i = 0; i < 4; ++i)
        values[i] = value;
}
} // namespace

unsigned RenderTargetHostOfDeviceGLES20::GetOrCreateGLTextureName(TextureID texture)
{
    return m_Device.GetOrCreateGLTextureName(texture);
}

void RenderTargetHostOfDeviceGLES20::BindTextureOnUnit0(TextureID texture, int dimension)
{
    m_Device.SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
}

void RenderTargetHostOfDeviceGLES20::DeleteTexture(TextureID texture) { m_Device.DeleteTexture(texture); }

TextureID RenderTargetHostOfDeviceGLES20::CreateTextureID() { return m_Device.CreateTextureID(); }

void RenderTargetHostOfDeviceGLES20::ClearPendingSurfaces(unsigned clearFlags)
{
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    DeviceStateGLES20& state = m_Device.GetState();
    ClearGLES20(state.shadow, state.stateObjects, clearFlags, black, 1.0f, 0);
}

void RenderTargetHostOfDeviceGLES20::CountRenderTargetChange() { ++m_Device.GetFrameStats().GetWritableDrawStats().renderTargetChanges; }

// An invalid handle is turned away first, because an empty record could otherwise match it and be
// overwritten. Colour and depth are checked separately, so one call may change both records, one
// or neither.
void RepointBackBufferRecordsGLES(GfxDevice& device, RenderSurfaceHandle destroyed, RenderSurfaceHandle color,
                                  RenderSurfaceHandle depth)
{
    if (!destroyed.IsValid())
        return;
    if (device.GetBackBufferColorSurface().object == destroyed.object)
        device.SetBackBufferColorSurface(color);
    if (device.GetBackBufferDepthSurface().object == destroyed.object)
        device.SetBackBufferDepthSurface(depth);
}

void RenderTargetHostOfDeviceGLES20::RepointBackBufferRecords(RenderSurfaceHandle destroyed, RenderSurfaceHandle color,
                                                              RenderSurfaceHandle depth)
{
    RepointBackBufferRecordsGLES(m_Device, destroyed, color, depth);
}

void RenderTargetHostOfDeviceGLES20::ForgetBlendState() { m_Device.GetState().shadow.currentBlend = nullptr; }

// targetHost and shadow are declared before targets, which keeps references to both, so that
// member order has to stay. The device sets its state pointer only after this constructor returns,
// so nothing here may reach the state through the device.
DeviceStateGLES20::DeviceStateGLES20(GfxDeviceGLES20& device)
    : parameterBuffer(kMemGfxDevice), targetHost(device), targets(targetHost, shadow), immediate(device, device)
{
    worldMatrix.SetIdentity();
    projectionMatrix.SetIdentity();
    worldViewMatrix.SetIdentity();
    Fill4(materialAmbient, -1.0f);
    Fill4(materialDiffuse, -1.0f);
    Fill4(materialSpecular, -1.0f);
    Fill4(materialEmission, -1.0f);
    Fill4(color, -1.0f);
    Fill4(ambient, -1.0f);
    for (int& type : lightTypes)
        type = 1;
}

DeviceStateGLES20::~DeviceStateGLES20() { DeleteObjectWithLabel(dynamicVBO, kMemGfxDevice); }

// Matrices, fog and the dirty bits are left alone here; the device's InvalidateState resets fog
// and marks the matrices dirty around this call.
void DeviceStateGLES20::Invalidate()
{
    ResetRenderStateShadows(shadow, stateObjects);
    Fill4(materialAmbient, -1.0f);
    Fill4(materialDiffuse, -1.0f);
    Fill4(materialSpecular, -1.0f);
    Fill4(materialEmission, -1.0f);
    materialShininess = -1.0f;
    Fill4(color, -1.0f);
    Fill4(ambient, -1.0f);
    activeLightCount = 0;
    for (int& type : lightTypes)
        type = 1;
    textures.Invalidate();
    // The pointers are dropped, not deleted: DestroySubProgram is what frees a program.
    program = nullptr;
    programParams = nullptr;
    parameterBuffer.resize_uninitialized(0);
    lightingEnabled = false;
    separateSpecular = false;
    colorMaterial = 255;
    // 0 would claim that no program is bound, so ~0u marks the binding as unknown.
    boundGLProgram = ~0u;
    vertexColorPresent = true;
    immediate.Reset();
    const int attributes = GetGraphicsCaps().maxVertexAttributes;
    // Indices stop at the capability limit, since GL rejects a higher one with an error.
    for (int attribute = 0; attribute < attributes; ++attribute)
        GL().DisableVertexAttribArray(static_cast<GLuint>(attribute));
    ForgetEnabledVertexAttributesGLES2();
}
