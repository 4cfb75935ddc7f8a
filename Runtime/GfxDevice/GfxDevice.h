#pragma once
// The abstract graphics device through which the engine draws. The base owns the
// device-independent state (built-in values, statistics, frame flags, the buffer list) and the
// operations that need no GL; each device implements the rest.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VBO.h"

struct GfxVertexLight;
struct TexEnvBinding;
struct GfxBlendStateDesc;
struct GfxDepthStateDesc;
struct GfxStencilStateDesc;
struct GfxRasterStateDesc;
struct GfxBlendState;
struct GfxDepthState;
struct GfxStencilState;
struct GfxRasterState;
struct ShaderTexEnvDesc;
struct TextureCombiners;
class GpuProgramPropertySource;
class ImageReference;
class GpuProgram;
struct CreateGpuProgramOutput;
namespace Lumacrest
{
struct ParserValue;
struct ParserColor;
class PropertySheet;
}
class UniformBufferCache;
class RenderTexture;
class GPUSkinningInfo;

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    virtual void InvalidateState() = 0;
    virtual void BeginPluginEvent() { InvalidateState(); }
    virtual void EndPluginEvent() { InvalidateState(); }
    virtual void SetBuiltinParamsStorage(void* storage) { m_BuiltinParamsStorage = storage; }
    virtual void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool enable);
    static bool GetInvertProjectionMatrix();

    // Render-state objects: equal descriptions give the same object, which lives as long as the device.
    // A device without state objects answers null and ignores the setters.
    virtual const GfxBlendState* CreateBlendState(const GfxBlendStateDesc& desc) { return nullptr; }
    virtual const GfxDepthState* CreateDepthState(const GfxDepthStateDesc& desc) { return nullptr; }
    virtual const GfxStencilState* CreateStencilState(const GfxStencilStateDesc& desc) { return nullptr; }
    virtual const GfxRasterState* CreateRasterState(const GfxRasterStateDesc& desc) { return nullptr; }
    virtual void SetBlendState(const GfxBlendState* state, float alphaRef) {}
    virtual void SetRasterState(const GfxRasterState* state) {}
    virtual void SetDepthState(const GfxDepthState* state) {}
    virtual void SetStencilState(const GfxStencilState* state, int stencilRef) {}

    virtual void RecordSetBlendState();
    virtual void RecordSetMaterial();
    virtual void RecordSetColor();
    virtual void RecordEnableFog();
    // The recording forms: the unresolved values with the sheet that resolves them at play-back. A
    // device that does not record logs as the plain forms do.
    virtual void RecordSetBlendState(const GfxBlendState* state, const Lumacrest::ParserValue& alphaRef,
                                     const Lumacrest::PropertySheet* sheet)
    {
        RecordSetBlendState();
    }
    virtual void RecordSetMaterial(const Lumacrest::ParserColor& ambient, const Lumacrest::ParserColor& diffuse,
                                   const Lumacrest::ParserColor& specular, const Lumacrest::ParserColor& emission,
                                   const Lumacrest::ParserValue& shininess, const Lumacrest::PropertySheet* sheet)
    {
        RecordSetMaterial();
    }
    virtual void RecordSetColor(const Lumacrest::ParserColor& color, const Lumacrest::PropertySheet* sheet)
    {
        RecordSetColor();
    }
    virtual void RecordEnableFog(int fogMode, const Lumacrest::ParserValue& start, const Lumacrest::ParserValue& end,
                                 const Lumacrest::ParserValue& density, const Lumacrest::ParserColor& color,
                                 const Lumacrest::PropertySheet* sheet)
    {
        RecordEnableFog();
    }

    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool enable) = 0;
    virtual void SetWireframe(bool enable) = 0;
    virtual bool GetWireframe() const = 0;

    virtual void SetWorldMatrixAndType(const float matrix[16], int type);
    virtual void SetWorldMatrix(const float matrix[16]) = 0;
    virtual void SetViewMatrix(const float matrix[16]) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual void GetWorldViewMatrix(Matrix4x4f& matrix) const = 0;
    virtual void GetWorldMatrix(float matrix[16]) const = 0;
    virtual void GetViewMatrix(float matrix[16]) const = 0;
    virtual void GetProjectionMatrix(float matrix[16]) const = 0;
    virtual const float* GetDeviceProjectionMatrix() const = 0;
    virtual void SetInverseScale(float invScale);
    virtual void SetNormalizationBackface(int mode, bool backface) = 0;
    virtual void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) = 0;
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess) = 0;

    virtual void SetColor(const float color[4]) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int* values) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int values[4]) const = 0;

    // Fixed-function texture set-ups of a shader pass; null when the device cannot run that many units
    // (a device without fixed-function units takes any count and ignores the record).
    // The record keeps the environments' address: they must outlive it.
    virtual TextureCombiners* CreateTextureCombiners(int count, const ShaderTexEnvDesc* environments);
    virtual void DeleteTextureCombiners(TextureCombiners*& combiners);
    // Applies the units with the textures and constant colours that the environments name, read from
    // the values (the drawing material's properties); without values, the environments' own binding
    // and literal colour.
    virtual void SetTextureCombiners(TextureCombiners* combiners, GpuProgramPropertySource* values) {}
    virtual void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dim, float bias) = 0;
    virtual void SetTextureTransform(int unit, int dim, int texGen, bool identity, const float matrix[16]) = 0;
    virtual void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                  bool hasMipMaps, int colorSpace) = 0;
    virtual void SetTextureName(TextureID texture, const char* name) {}
    // Copies a property block's entries and floats into the material arrays.
    virtual void SetMaterialProperties(const MaterialPropertyEntry* entries, size_t entryCount, const float* values,
                                       size_t valueCount);
    virtual void SetShadersMainThread(void* const* programs, void* const* propertySheets) = 0;
    virtual bool IsShaderActive(int shaderType) const = 0;
    virtual void RegisterConstantBuffer(const char* name, int size) {}
    virtual void DestroySubProgram(GpuProgram* program) {}
    // A GPU program from a compiled shader's program text (length bytes, not NUL-terminated); null when
    // this device cannot run it. The GL ES devices forward to CreateGpuProgramFromText.
    virtual GpuProgram* CreateGpuProgram(const char* text, size_t length, CreateGpuProgramOutput& output)
    {
        return nullptr;
    }
    // The fog the fixed-function state asks for (mode 0 while fog is off); GL ES programs pick their fog
    // variant and its values from it at draw time.
    virtual const GfxFogParams& GetFogParams() const;
    // The device's constant-buffer cache; null on a device without uniform buffers.
    virtual UniformBufferCache* GetUniformBufferCache() { return nullptr; }
    // The device's record of the bound GL program (for UseProgramCached); null on a device without one.
    virtual unsigned* GetBoundGLProgramRecord() { return nullptr; }

    virtual void DisableLights(int startLight) = 0;
    virtual void SetLight(int light, const GfxVertexLight& data) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;

    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    virtual DynamicVBO& GetDynamicVBO() = 0;

    virtual void BeginSkinning(int maxSkinCount);
    virtual bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo);
    virtual void EndSkinning();

    virtual void AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls);

    // Draw batching. Static: meshes sharing one vertex buffer drawn with their indices gathered;
    // dynamic: meshes and sprites transformed to world space into one chunk of the dynamic buffer.
    // The mesh operations answer the meshes batched so far; a mesh that does not fit what was
    // reserved, or whose indices leave its own vertex range, is refused (logged, the count
    // unchanged) and its caller draws it alone.
    virtual void BeginStaticBatching(const ShaderChannelBindings& channels, GfxPrimitiveType topology);
    virtual int StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                uint32_t firstIndexByte, uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& world, int transformType);
    virtual void BeginDynamicBatching(const ShaderChannelBindings& channels, uint32_t channelMask,
                                      uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology);
    virtual int DynamicBatchMesh(const Matrix4x4f& world, const VertexBufferData& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const uint16_t* indices, uint32_t firstIndexByte,
                                 uint32_t indexCount);
    virtual int DynamicBatchSprite(const Matrix4x4f& world, const void* spriteVertices, uint32_t vertexCount,
                                   const uint16_t* spriteIndices, uint32_t indexCount, uint32_t color);
    virtual void EndDynamicBatching(int transformType);
    // The indices one static batch holds.
    int GetStaticBatchIndexLimit() const;

    // Skinning on the GPU: a device without it answers null and the renderer skins on the CPU.
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() { return nullptr; }
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) {}
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool flush) {}
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                                      bool newData) {}
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* bones) {}

    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                         int dimension, int format, uint32_t createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                         int dimension, int depthFormat, uint32_t createFlags) = 0;
    virtual void ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle) = 0;
    virtual void DiscardContents(RenderSurfaceHandle& handle) = 0;
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    virtual void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                                           int mipLevel, int face, uint32_t flags)
    {
        SetRenderTargets(count, colorHandles, depthHandle, mipLevel, face);
    }
    virtual void SetRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                                  int mipLevel, int face) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& handle) = 0;
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle) {}
    virtual RenderSurfaceHandle GetBackBufferColorSurface() { return m_BackBufferColor; }
    virtual RenderSurfaceHandle GetBackBufferDepthSurface() { return m_BackBufferDepth; }
    virtual void SetBackBufferColorSurface(RenderSurfaceHandle handle) { m_BackBufferColor = handle; }
    virtual void SetBackBufferDepthSurface(RenderSurfaceHandle handle) { m_BackBufferDepth = handle; }
    virtual bool SupportsRenderTextureSize(int width, int height) const;
    // Changes the creation flags a surface keeps (bits outside keepMask from flags); neither GL ES device
    // keeps flags it acts on after creation, so the base ignores it.
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask) {}

    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID texture) {}
    virtual TextureID ResolveTextureID(TextureID texture) const { return texture; }
    virtual void RegisterNativeTexture(TextureID texture, intptr_t nativeTex);
    virtual void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int width, int height,
                                 int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                                 int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y, int width,
                                        int height, int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                                   int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                                 int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    virtual intptr_t GetNativeTextureID(TextureID texture);
    virtual void* GetNativeTexturePointer(TextureID texture) { return nullptr; }

    virtual bool IsThreadable() const = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentToScreen() = 0;
    virtual void PresentFrame() { PresentToScreen(); }
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() { return true; }
    virtual void FinishRendering() = 0;
    virtual int AfterSkinningHook() { return 0; }
    virtual uint32_t AcquireFence() { return 0; }
    virtual void WaitOnFence(uint32_t fence) {}

    virtual void ImmediateShape(float x, float y, float z, float size, int shape);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(GfxPrimitiveType type) = 0;
    virtual void ImmediateEnd() = 0;

    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) = 0;
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                               int destY)
    {
        return false;
    }
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                                       int height) = 0;
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual bool IsPositionRequiredForTexGen(int unit) const = 0;
    virtual bool IsNormalRequiredForTexGen(int unit) const = 0;
    virtual bool IsPositionRequiredForTexGen() const = 0;
    virtual bool IsNormalRequiredForTexGen() const = 0;

    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveDrawStats();
    virtual void RestoreDrawStats();

    virtual void ResetDynamicResources() = 0;
    virtual int GetDefaultRTFormat() const { return 0; }
    virtual int GetDefaultHDRRTFormat() const { return 2; }

    virtual void InvokeNativePluginEvent(int eventID);
    virtual int NextDeviceSerial();
    virtual void SetStereoTarget(int eye) {}
    virtual int SetTargetDisplay(int displayIndex) { return 0; }

    // Device-independent state.
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedFrameStats() const { return m_SavedStats; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // While set, fixed-function state goes through the recording forms.
    bool IsRecording() const { return m_IsRecording; }
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    int GetRenderer() const { return m_Renderer; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    bool GetFlipBackBuffer() const { return m_FlipBackBuffer != 0; }
    uint32_t GetNoViewportFlip() const { return m_NoViewportFlip; }
    const BuiltinShaderParamIndices& GetBuiltinParamIndices(int shaderType) const
    {
        return *m_BuiltinParamIndices[shaderType];
    }
    void SetBuiltinParamIndices(int shaderType, const BuiltinShaderParamIndices* indices)
    {
        m_BuiltinParamIndices[shaderType] = indices ? indices : &m_DefaultBuiltinParamIndices;
    }
    // The render texture last made active; null while the back buffer is the target.
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    // Counts the grabs into render textures, so a grab pass can tell whether it already grabbed.
    int IncrementGrabCount() { return ++m_GrabCount; }
    int GetGrabCount() const { return m_GrabCount; }
    const dynamic_array<MaterialPropertyEntry>& GetMaterialPropertyEntries() const { return m_MaterialProperties; }
    const dynamic_array<float>& GetMaterialPropertyValues() const { return m_MaterialValues; }
    void* GetBuiltinParamsStorage() const { return m_BuiltinParamsStorage; }

    // Every live buffer, for context loss: Recreate rebuilds them, Forget drops their GL names.
    void RecreateAllVBOs();
    void ForgetAllVBOBuffers();
    // Links a buffer created by a device into the list (CreateVBO) or unlinks it (DeleteVBO).
    void LinkVBO(VBO& vbo);
    static void UnlinkVBO(VBO& vbo);
    template <class Function>
    void ForEachVBO(Function&& function)
    {
        for (VBOListNode* node = m_VBOList->next; node != m_VBOList;)
        {
            VBOListNode* next = node->next;
            function(*node->owner);
            node = next;
        }
    }

protected:
    // The device reset of creation: clears the statistics and frame flags and makes the list.
    void OnCreate();

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_UsesHalfTexelOffset = false;
    uint32_t m_NoViewportFlip = 0;
    const BuiltinShaderParamIndices* m_BuiltinParamIndices[kShaderTypeCount];
    BuiltinShaderParamIndices m_DefaultBuiltinParamIndices;
    dynamic_array<MaterialPropertyEntry> m_MaterialProperties;
    dynamic_array<float> m_MaterialValues;
    bool m_InvertProjectionMatrix = false;
    // Read by the program-text classifier: 8 for ES 2.0, 11 for ES 3.0.
    int m_Renderer = 0;
    uint8_t m_FlipBackBuffer = 0;
    uint8_t m_SecondFlag = 0;
    void* m_BuiltinParamsStorage = nullptr;
    RenderSurfaceHandle m_BackBufferColor;
    RenderSurfaceHandle m_BackBufferDepth;
    VBOListNode* m_VBOList = nullptr;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    int m_GrabCount = 0;
};

// The current device: the null device until SetGfxDevice stores a real one.
GfxDevice& GetGfxDevice();
GfxDevice& GetGfxDevice2();
GfxDevice& GetRealGfxDevice();
GfxDevice& GetRealGfxDevice2();
bool IsGfxDeviceCreated();
void SetGfxDevice(GfxDevice* device);
