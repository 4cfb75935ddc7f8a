#pragma once
// The graphics device on an OpenGL ES 2.0 context. Every piece of GL state it keeps lives in one
// record (DeviceStateGLES20), so a device built on this one reaches the same shadows and caches.
// ES 2.0 has no fixed-function pipeline: fixed-function passes draw with generated programs chosen in
// BeforeDrawCall.

#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

struct DeviceStateGLES20;
class ImmediateModeGLES20;
struct TextureUploadFunctionsGLES;
struct DeviceInfoAnswersGLES20;

class GfxDeviceGLES20 : public GfxThreadableDevice, public GLES2DrawHost
{
public:
    // Construction runs no probe: CreateGfxDeviceGLES20 probes first. The GL context must be current.
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Device, frames and plugin events.
    void InvalidateState() override;
    void BeginPluginEvent() override;
    void EndPluginEvent() override;
    bool IsThreadable() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentToScreen() override;
    bool IsValidState() override { return true; }
    bool HandleInvalidState() override { return true; }
    void FinishRendering() override;
    void ResetDynamicResources() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void SetInvertProjectionMatrix(bool enable) override {}

    // Render state objects, clear, winding, viewport and scissor.
    const GfxBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    const GfxDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    const GfxStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    const GfxRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const GfxBlendState* state, float alphaRef) override;
    void SetRasterState(const GfxRasterState* state) override;
    void SetDepthState(const GfxDepthState* state) override;
    void SetStencilState(const GfxStencilState* state, int stencilRef) override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetSRGBWrite(bool enable) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool enable) override {}
    bool GetWireframe() const override { return false; }
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* values) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    void GetScissorRect(int values[4]) const override;

    // Transforms and fixed-function state.
    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void SetInverseScale(float invScale) override;
    void GetWorldViewMatrix(Matrix4x4f& matrix) const override;
    void GetWorldMatrix(float matrix[16]) const override;
    void GetViewMatrix(float matrix[16]) const override;
    void GetProjectionMatrix(float matrix[16]) const override;
    const float* GetDeviceProjectionMatrix() const override;
    void SetNormalizationBackface(int mode, bool backface) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    const GfxFogParams& GetFogParams() const override;

    // Textures, combiners and texture transforms.
    TextureCombiners* CreateTextureCombiners(int count, const ShaderTexEnvDesc* environments) override;
    void SetTextureCombiners(TextureCombiners* combiners, GpuProgramPropertySource* values) override;
    void ApplyTextureCombiners(TextureCombiners* combiners, const TexEnvBinding* bindings,
                               const ColorRGBAf* colors) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dim, float bias) override;
    void SetTextureTransform(int unit, int dim, int texGen, bool identity, const float matrix[16]) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMaps,
                          int colorSpace) override;
    void SetTextureName(TextureID texture, const char* name) override {}
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int width, int height, int format,
                         int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y, int width,
                                int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    unsigned GetOrCreateGLTextureName(TextureID texture);

    // GPU programs.
    bool IsShaderActive(int shaderType) const override;
    void DestroySubProgram(GpuProgram* program) override;
    void SetShaderProgram(GpuProgram* program, GpuProgramParameters* params, const uint8_t* parameterBuffer) override;
    int CreateShaderParameters(GpuProgram* program, GpuProgramParameters* const paramsPerFogMode[4],
                               ShaderChannelBindings& channels, int fogMode) override;
    GpuProgram* CreateGpuProgram(const char* text, size_t length, CreateGpuProgramOutput& output) override;
    UniformBufferCache* GetUniformBufferCache() override;
    unsigned* GetBoundGLProgramRecord() override;

    // Buffers and the per-draw set-up.
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGen(int unit) const override;
    bool IsNormalRequiredForTexGen(int unit) const override;
    bool IsPositionRequiredForTexGen() const override;
    bool IsNormalRequiredForTexGen() const override;
    void SetCurrentPrimitiveType(GfxPrimitiveType type) override;
    void SetVertexColorPresent(bool present) override;

    // Render surfaces and targets.
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 int dimension, int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& handle) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle, int mipLevel,
                          int face) override;
    void ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle) override;
    void DiscardContents(RenderSurfaceHandle& handle) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;

    // Immediate-mode geometry.
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;

    // Everything the device keeps; a device built on this one reads and extends it.
    DeviceStateGLES20& GetState() { return *m_State; }
    const DeviceStateGLES20& GetState() const { return *m_State; }

protected:
    // Steps of BeforeDrawCall a derived device may replace.
    virtual void ApplyPendingRenderTarget();
    virtual void SetupUserProgramForDraw();
    virtual void SetupFixedFunctionForDraw();
    // A renderer's queued property overrides, taken by the bound user program's parameters of the same
    // names and shapes; consumed by the draw either way.
    void ApplyMaterialPropertyOverrides();
    void UploadBuiltinMatrices();
    // One built-in matrix (4x4, or the 3x3 normal matrix given as 9 floats) where the draw's program
    // reads it: a plain uniform here; a device with uniform blocks also writes block members.
    virtual void WriteBuiltinMatrix(const BuiltinShaderParamIndices::MatrixParamData& slot, const float* values,
                                    int rows);
    // The GLSL version of the generated fixed-function programs.
    virtual int FixedFunctionGlslVersion() const { return 200; }
    // The texture an upload writes, bound where the upload functions expect it: on unit 0, made active.
    virtual void BindTextureForUpload(TextureID texture, int dimension);
    // The start of every upload entry point: the texture's state told, and with data its GL name made
    // and bound (without data the upload only logs its refusal; the name may be another kind's).
    void PrepareTextureUpload(TextureID texture, const uint8_t* data, int dimension);

    DeviceStateGLES20* m_State;
    // What the Immediate* calls feed: the state's own, or the one a device built on this one keeps.
    ImmediateModeGLES20* m_Immediate;
    // This GL ES version's 2D and cube uploads.
    const TextureUploadFunctionsGLES* m_TextureUploads;
};

// Probes the current context's capabilities, then makes the device. `deviceInfo` answers what the probe
// asks of the shell's device information.
GfxDeviceGLES20* CreateGfxDeviceGLES20();
GfxDeviceGLES20* CreateGfxDeviceGLES20(const DeviceInfoAnswersGLES20& deviceInfo);
