#pragma once
// Everything the ES 2.0 device keeps between calls: transforms, fixed-function values, the texture
// units, the current program, the render-state shadows and objects, the render-target module,
// immediate-mode data and the dynamic buffer. Included by the device's own sources and by devices
// built on it, never by the device's callers.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GLES/UniformBufferCache.h"
#include "Runtime/GfxDevice/GLES20/ImmediateModeGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderStateShadowGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetHostGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/GLES20/TextureStateGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
class GfxDeviceGLES20;

// The device's back-buffer colour and depth records that name `destroyed` become `color` / `depth`
// (both ES devices; the shell hands its surfaces to the device and frees them on its own schedule).
void RepointBackBufferRecordsGLES(GfxDevice& device, RenderSurfaceHandle destroyed, RenderSurfaceHandle color,
                                  RenderSurfaceHandle depth);
class DynamicGLES2VBO;
class GpuProgram;
class GpuProgramParameters;
struct BuiltinShaderParamIndices;
struct UniformValueCache;

// The render-target module's way back into the device.
class RenderTargetHostOfDeviceGLES20 : public RenderTargetHostGLES20
{
public:
    explicit RenderTargetHostOfDeviceGLES20(GfxDeviceGLES20& device) : m_Device(device) {}
    unsigned GetOrCreateGLTextureName(TextureID texture) override;
    void BindTextureOnUnit0(TextureID texture, int dimension) override;
    void DeleteTexture(TextureID texture) override;
    TextureID CreateTextureID() override;
    void ClearPendingSurfaces(unsigned clearFlags) override;
    void CountRenderTargetChange() override;
    void ForgetBlendState() override;
    void RepointBackBufferRecords(RenderSurfaceHandle destroyed, RenderSurfaceHandle color,
                                  RenderSurfaceHandle depth) override;

private:
    GfxDeviceGLES20& m_Device;
};

enum MatrixDirtyBits
{
    kWorldMatrixDirty = 1,
    kViewMatrixDirty = 2,
    kProjectionMatrixDirty = 4,
};

struct DeviceStateGLES20
{
    explicit DeviceStateGLES20(GfxDeviceGLES20& device);
    ~DeviceStateGLES20();
    DeviceStateGLES20(const DeviceStateGLES20&) = delete;
    DeviceStateGLES20& operator=(const DeviceStateGLES20&) = delete;

    // The reset of InvalidateState for everything held here (GL calls included: front face, attributes).
    void Invalidate();

    // Transforms (view, projection and view-projection also live in the built-in values).
    Matrix4x4f worldMatrix;
    Matrix4x4f projectionMatrix;
    Matrix4x4f worldViewMatrix;
    int matrixDirty = kWorldMatrixDirty | kViewMatrixDirty | kProjectionMatrixDirty;
    int normalizationMode = 0;

    // Fixed-function values.
    bool lightingEnabled = false;
    bool separateSpecular = false;
    int colorMaterial = 255;
    float materialAmbient[4];
    float materialDiffuse[4];
    float materialSpecular[4];
    float materialEmission[4];
    float materialShininess = -1.0f;
    float color[4];
    float ambient[4];
    int activeLightCount = 0;
    int lightTypes[8];
    GfxFogParams fog;

    // Textures: units, active unit, used units, texture-generation masks.
    TextureStateGLES20 textures;

    // The current user program; none means fixed function.
    GpuProgram* program = nullptr;
    GpuProgramParameters* programParams = nullptr;
    dynamic_array<uint8_t> parameterBuffer;
    unsigned boundGLProgram = ~0u;
    // The built-in index table and uniform cache of the program the current draw set up.
    const BuiltinShaderParamIndices* drawIndices = nullptr;
    // The parameters those indices belong to (their constant buffers place block members).
    const GpuProgramParameters* drawParams = nullptr;
    UniformValueCache* drawCache = nullptr;
    // Bumped by whatever the per-object matrices of a draw are made from (transforms, scale, texture
    // units, the program set); a draw with the same program table and generation as the last upload
    // finds the program's uniforms already holding them.
    uint32_t transformGeneration = 1;
    uint32_t uploadedGeneration = 0;
    const BuiltinShaderParamIndices* uploadedIndices = nullptr;
    UniformBufferCache uniformBuffers;

    GfxPrimitiveType primitiveType = kPrimitiveTriangles;
    bool vertexColorPresent = true;

    // Render state.
    RenderStateObjectsGLES20 stateObjects;
    RenderStateShadowGLES20 shadow;
    RenderTargetHostOfDeviceGLES20 targetHost;
    RenderTargetsGLES20 targets;

    // Made on first use for read-back and grabs; 0 again after a context loss.
    unsigned auxFramebuffers[2] = {0, 0};

    ImmediateModeGLES20 immediate;
    DynamicGLES2VBO* dynamicVBO = nullptr;
};
