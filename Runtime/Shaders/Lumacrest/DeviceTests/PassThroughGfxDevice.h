#pragma once
// A device that forwards every call to a real GL ES device and records the name of each call in order,
// so tests see what reaches the device while it draws for real. The device-independent state of the
// base (built-in values, statistics) is this object's own; the renderer type is copied from the real one.

#include <string>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VBO.h"

class PassThroughGfxDevice : public GfxThreadableDevice
{
public:
    explicit PassThroughGfxDevice(GfxThreadableDevice& real) : m_Real(real), m_RealThreadable(real)
    {
        m_Renderer = real.GetRenderer();
    }
    // The recorded call names, in order.
    mutable std::vector<std::string> calls;

    void InvalidateState() override
    {
        Note("InvalidateState");
        m_Real.InvalidateState();
    }
    void BeginPluginEvent() override
    {
        Note("BeginPluginEvent");
        m_Real.BeginPluginEvent();
    }
    void EndPluginEvent() override
    {
        Note("EndPluginEvent");
        m_Real.EndPluginEvent();
    }
    void SetBuiltinParamsStorage(void* storage) override
    {
        Note("SetBuiltinParamsStorage");
        m_Real.SetBuiltinParamsStorage(storage);
    }
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override
    {
        Note("Clear");
        m_Real.Clear(clearFlags, color, depth, stencil);
    }
    void SetInvertProjectionMatrix(bool enable) override
    {
        Note("SetInvertProjectionMatrix");
        m_Real.SetInvertProjectionMatrix(enable);
    }
    const GfxBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override
    {
        Note("CreateBlendState");
        return m_Real.CreateBlendState(desc);
    }
    const GfxDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override
    {
        Note("CreateDepthState");
        return m_Real.CreateDepthState(desc);
    }
    const GfxStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override
    {
        Note("CreateStencilState");
        return m_Real.CreateStencilState(desc);
    }
    const GfxRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override
    {
        Note("CreateRasterState");
        return m_Real.CreateRasterState(desc);
    }
    void SetBlendState(const GfxBlendState* state, float alphaRef) override
    {
        Note("SetBlendState");
        m_Real.SetBlendState(state, alphaRef);
    }
    void SetRasterState(const GfxRasterState* state) override
    {
        Note("SetRasterState");
        m_Real.SetRasterState(state);
    }
    void SetDepthState(const GfxDepthState* state) override
    {
        Note("SetDepthState");
        m_Real.SetDepthState(state);
    }
    void SetStencilState(const GfxStencilState* state, int stencilRef) override
    {
        Note("SetStencilState");
        m_Real.SetStencilState(state, stencilRef);
    }
    void RecordSetBlendState() override
    {
        Note("RecordSetBlendState");
        m_Real.RecordSetBlendState();
    }
    void RecordSetMaterial() override
    {
        Note("RecordSetMaterial");
        m_Real.RecordSetMaterial();
    }
    void RecordSetColor() override
    {
        Note("RecordSetColor");
        m_Real.RecordSetColor();
    }
    void RecordEnableFog() override
    {
        Note("RecordEnableFog");
        m_Real.RecordEnableFog();
    }
    void RecordSetBlendState(const GfxBlendState* state, const Lumacrest::ParserValue& alphaRef, const Lumacrest::PropertySheet* sheet) override
    {
        Note("RecordSetBlendState");
        m_Real.RecordSetBlendState(state, alphaRef, sheet);
    }
    void RecordSetMaterial(const Lumacrest::ParserColor& ambient, const Lumacrest::ParserColor& diffuse, const Lumacrest::ParserColor& specular, const Lumacrest::ParserColor& emission, const Lumacrest::ParserValue& shininess, const Lumacrest::PropertySheet* sheet) override
    {
        Note("RecordSetMaterial");
        m_Real.RecordSetMaterial(ambient, diffuse, specular, emission, shininess, sheet);
    }
    void RecordSetColor(const Lumacrest::ParserColor& color, const Lumacrest::PropertySheet* sheet) override
    {
        Note("RecordSetColor");
        m_Real.RecordSetColor(color, sheet);
    }
    void RecordEnableFog(int fogMode, const Lumacrest::ParserValue& start, const Lumacrest::ParserValue& end, const Lumacrest::ParserValue& density, const Lumacrest::ParserColor& color, const Lumacrest::PropertySheet* sheet) override
    {
        Note("RecordEnableFog");
        m_Real.RecordEnableFog(fogMode, start, end, density, color, sheet);
    }
    void SetSRGBWrite(bool enable) override
    {
        Note("SetSRGBWrite");
        m_Real.SetSRGBWrite(enable);
    }
    bool GetSRGBWrite() override
    {
        Note("GetSRGBWrite");
        return m_Real.GetSRGBWrite();
    }
    void SetUserBackfaceMode(bool enable) override
    {
        Note("SetUserBackfaceMode");
        m_Real.SetUserBackfaceMode(enable);
    }
    void SetWireframe(bool enable) override
    {
        Note("SetWireframe");
        m_Real.SetWireframe(enable);
    }
    bool GetWireframe() const override
    {
        Note("GetWireframe");
        return m_Real.GetWireframe();
    }
    void SetWorldMatrixAndType(const float matrix[16], int type) override
    {
        Note("SetWorldMatrixAndType");
        m_Real.SetWorldMatrixAndType(matrix, type);
    }
    void SetWorldMatrix(const float matrix[16]) override
    {
        Note("SetWorldMatrix");
        m_Real.SetWorldMatrix(matrix);
    }
    void SetViewMatrix(const float matrix[16]) override
    {
        Note("SetViewMatrix");
        m_Real.SetViewMatrix(matrix);
    }
    void SetProjectionMatrix(const Matrix4x4f& matrix) override
    {
        Note("SetProjectionMatrix");
        m_Real.SetProjectionMatrix(matrix);
    }
    void GetWorldViewMatrix(Matrix4x4f& matrix) const override
    {
        Note("GetWorldViewMatrix");
        m_Real.GetWorldViewMatrix(matrix);
    }
    void GetWorldMatrix(float matrix[16]) const override
    {
        Note("GetWorldMatrix");
        m_Real.GetWorldMatrix(matrix);
    }
    void GetViewMatrix(float matrix[16]) const override
    {
        Note("GetViewMatrix");
        m_Real.GetViewMatrix(matrix);
    }
    void GetProjectionMatrix(float matrix[16]) const override
    {
        Note("GetProjectionMatrix");
        m_Real.GetProjectionMatrix(matrix);
    }
    const float* GetDeviceProjectionMatrix() const override
    {
        Note("GetDeviceProjectionMatrix");
        return m_Real.GetDeviceProjectionMatrix();
    }
    void SetInverseScale(float invScale) override
    {
        Note("SetInverseScale");
        m_Real.SetInverseScale(invScale);
    }
    void SetNormalizationBackface(int mode, bool backface) override
    {
        Note("SetNormalizationBackface");
        m_Real.SetNormalizationBackface(mode, backface);
    }
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override
    {
        Note("SetFFLighting");
        m_Real.SetFFLighting(on, separateSpecular, colorMaterial);
    }
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4], float shininess) override
    {
        Note("SetMaterial");
        m_Real.SetMaterial(ambient, diffuse, specular, emissive, shininess);
    }
    void SetColor(const float color[4]) override
    {
        Note("SetColor");
        m_Real.SetColor(color);
    }
    void SetViewport(int x, int y, int width, int height) override
    {
        Note("SetViewport");
        m_Real.SetViewport(x, y, width, height);
    }
    void GetViewport(int* values) const override
    {
        Note("GetViewport");
        m_Real.GetViewport(values);
    }
    void SetScissorRect(int x, int y, int width, int height) override
    {
        Note("SetScissorRect");
        m_Real.SetScissorRect(x, y, width, height);
    }
    void DisableScissor() override
    {
        Note("DisableScissor");
        m_Real.DisableScissor();
    }
    bool IsScissorEnabled() const override
    {
        Note("IsScissorEnabled");
        return m_Real.IsScissorEnabled();
    }
    void GetScissorRect(int values[4]) const override
    {
        Note("GetScissorRect");
        m_Real.GetScissorRect(values);
    }
    TextureCombiners* CreateTextureCombiners(int count, const ShaderTexEnvDesc* environments) override
    {
        Note("CreateTextureCombiners");
        return m_Real.CreateTextureCombiners(count, environments);
    }
    void DeleteTextureCombiners(TextureCombiners*& combiners) override
    {
        Note("DeleteTextureCombiners");
        m_Real.DeleteTextureCombiners(combiners);
    }
    void SetTextureCombiners(TextureCombiners* combiners, GpuProgramPropertySource* values) override
    {
        Note("SetTextureCombiners");
        m_Real.SetTextureCombiners(combiners, values);
    }
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dim, float bias) override
    {
        Note("SetTexture");
        m_Real.SetTexture(shaderType, unit, samplerUnit, texture, dim, bias);
    }
    void SetTextureTransform(int unit, int dim, int texGen, bool identity, const float matrix[16]) override
    {
        Note("SetTextureTransform");
        m_Real.SetTextureTransform(unit, dim, texGen, identity, matrix);
    }
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMaps, int colorSpace) override
    {
        Note("SetTextureParams");
        m_Real.SetTextureParams(texture, dimension, filter, wrap, anisoLevel, hasMipMaps, colorSpace);
    }
    void SetTextureName(TextureID texture, const char* name) override
    {
        Note("SetTextureName");
        m_Real.SetTextureName(texture, name);
    }
    void SetMaterialProperties(const MaterialPropertyEntry* entries, size_t entryCount, const float* values, size_t valueCount) override
    {
        Note("SetMaterialProperties");
        m_Real.SetMaterialProperties(entries, entryCount, values, valueCount);
    }
    void SetShadersMainThread(void* const* programs, void* const* propertySheets) override
    {
        Note("SetShadersMainThread");
        m_Real.SetShadersMainThread(programs, propertySheets);
    }
    bool IsShaderActive(int shaderType) const override
    {
        Note("IsShaderActive");
        return m_Real.IsShaderActive(shaderType);
    }
    void RegisterConstantBuffer(const char* name, int size) override
    {
        Note("RegisterConstantBuffer");
        m_Real.RegisterConstantBuffer(name, size);
    }
    void DestroySubProgram(GpuProgram* program) override
    {
        Note("DestroySubProgram");
        m_Real.DestroySubProgram(program);
    }
    GpuProgram* CreateGpuProgram(const char* text, size_t length, CreateGpuProgramOutput& output) override
    {
        Note("CreateGpuProgram");
        return m_Real.CreateGpuProgram(text, length, output);
    }
    const GfxFogParams& GetFogParams() const override
    {
        Note("GetFogParams");
        return m_Real.GetFogParams();
    }
    UniformBufferCache* GetUniformBufferCache() override
    {
        Note("GetUniformBufferCache");
        return m_Real.GetUniformBufferCache();
    }
    unsigned* GetBoundGLProgramRecord() override
    {
        Note("GetBoundGLProgramRecord");
        return m_Real.GetBoundGLProgramRecord();
    }
    void DisableLights(int startLight) override
    {
        Note("DisableLights");
        m_Real.DisableLights(startLight);
    }
    void SetLight(int light, const GfxVertexLight& data) override
    {
        Note("SetLight");
        m_Real.SetLight(light, data);
    }
    void SetAmbient(const float ambient[4]) override
    {
        Note("SetAmbient");
        m_Real.SetAmbient(ambient);
    }
    void EnableFog(const GfxFogParams& fog) override
    {
        Note("EnableFog");
        m_Real.EnableFog(fog);
    }
    void DisableFog() override
    {
        Note("DisableFog");
        m_Real.DisableFog();
    }
    VBO* CreateVBO() override
    {
        Note("CreateVBO");
        return m_Real.CreateVBO();
    }
    void DeleteVBO(VBO* vbo) override
    {
        Note("DeleteVBO");
        m_Real.DeleteVBO(vbo);
    }
    DynamicVBO& GetDynamicVBO() override
    {
        Note("GetDynamicVBO");
        return m_Real.GetDynamicVBO();
    }
    void BeginSkinning(int maxSkinCount) override
    {
        Note("BeginSkinning");
        m_Real.BeginSkinning(maxSkinCount);
    }
    bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo) override
    {
        Note("SkinMesh");
        return m_Real.SkinMesh(skin, vbo);
    }
    void EndSkinning() override
    {
        Note("EndSkinning");
        m_Real.EndSkinning();
    }
    void AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls) override
    {
        Note("AddBatchingStats");
        m_Real.AddBatchingStats(batchedTris, batchedVerts, batchedCalls);
    }
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format, uint32_t createFlags) override
    {
        Note("CreateRenderColorSurface");
        return m_Real.CreateRenderColorSurface(texture, width, height, samples, depth, dimension, format, createFlags);
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags) override
    {
        Note("CreateRenderDepthSurface");
        return m_Real.CreateRenderDepthSurface(texture, width, height, samples, dimension, depthFormat, createFlags);
    }
    void ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle) override
    {
        Note("ResolveColorSurface");
        m_Real.ResolveColorSurface(srcHandle, dstHandle);
    }
    void DiscardContents(RenderSurfaceHandle& handle) override
    {
        Note("DiscardContents");
        m_Real.DiscardContents(handle);
    }
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override
    {
        Note("GetActiveRenderColorSurface");
        return m_Real.GetActiveRenderColorSurface(index);
    }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override
    {
        Note("GetActiveRenderDepthSurface");
        return m_Real.GetActiveRenderDepthSurface();
    }
    void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle, int mipLevel, int face, uint32_t flags) override
    {
        Note("SetRenderTargetsWithFlags");
        m_Real.SetRenderTargetsWithFlags(count, colorHandles, depthHandle, mipLevel, face, flags);
    }
    void SetRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle, int mipLevel, int face) override
    {
        Note("SetRenderTargets");
        m_Real.SetRenderTargets(count, colorHandles, depthHandle, mipLevel, face);
    }
    void DestroyRenderSurface(RenderSurfaceHandle& handle) override
    {
        Note("DestroyRenderSurface");
        m_Real.DestroyRenderSurface(handle);
    }
    void ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle) override
    {
        Note("ResolveDepthIntoTexture");
        m_Real.ResolveDepthIntoTexture(colorHandle, depthHandle);
    }
    RenderSurfaceHandle GetBackBufferColorSurface() override
    {
        Note("GetBackBufferColorSurface");
        return m_Real.GetBackBufferColorSurface();
    }
    RenderSurfaceHandle GetBackBufferDepthSurface() override
    {
        Note("GetBackBufferDepthSurface");
        return m_Real.GetBackBufferDepthSurface();
    }
    void SetBackBufferColorSurface(RenderSurfaceHandle handle) override
    {
        Note("SetBackBufferColorSurface");
        m_Real.SetBackBufferColorSurface(handle);
    }
    void SetBackBufferDepthSurface(RenderSurfaceHandle handle) override
    {
        Note("SetBackBufferDepthSurface");
        m_Real.SetBackBufferDepthSurface(handle);
    }
    bool SupportsRenderTextureSize(int width, int height) const override
    {
        Note("SupportsRenderTextureSize");
        return m_Real.SupportsRenderTextureSize(width, height);
    }
    TextureID CreateTextureID() override
    {
        Note("CreateTextureID");
        return m_Real.CreateTextureID();
    }
    void FreeTextureID(TextureID texture) override
    {
        Note("FreeTextureID");
        m_Real.FreeTextureID(texture);
    }
    TextureID ResolveTextureID(TextureID texture) const override
    {
        Note("ResolveTextureID");
        return m_Real.ResolveTextureID(texture);
    }
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTex) override
    {
        Note("RegisterNativeTexture");
        m_Real.RegisterNativeTexture(texture, nativeTex);
    }
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int width, int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace) override
    {
        Note("UploadTexture2D");
        m_Real.UploadTexture2D(texture, dimension, data, width, height, format, mipCount, uploadFlags, skipMipLevels, usageMode, colorSpace);
    }
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y, int width, int height, int format, int colorSpace) override
    {
        Note("UploadTextureSubData2D");
        m_Real.UploadTextureSubData2D(texture, data, mipLevel, x, y, width, height, format, colorSpace);
    }
    void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format, int mipCount, uint32_t uploadFlags, int colorSpace) override
    {
        Note("UploadTextureCube");
        m_Real.UploadTextureCube(texture, data, faceDataSize, size, format, mipCount, uploadFlags, colorSpace);
    }
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags) override
    {
        Note("UploadTexture3D");
        m_Real.UploadTexture3D(texture, data, width, height, depth, format, mipCount, uploadFlags);
    }
    void DeleteTexture(TextureID texture) override
    {
        Note("DeleteTexture");
        m_Real.DeleteTexture(texture);
    }
    intptr_t GetNativeTextureID(TextureID texture) override
    {
        Note("GetNativeTextureID");
        return m_Real.GetNativeTextureID(texture);
    }
    void* GetNativeTexturePointer(TextureID texture) override
    {
        Note("GetNativeTexturePointer");
        return m_Real.GetNativeTexturePointer(texture);
    }
    bool IsThreadable() const override
    {
        Note("IsThreadable");
        return m_Real.IsThreadable();
    }
    void BeginFrame() override
    {
        Note("BeginFrame");
        m_Real.BeginFrame();
    }
    void EndFrame() override
    {
        Note("EndFrame");
        m_Real.EndFrame();
    }
    void PresentToScreen() override
    {
        Note("PresentToScreen");
        m_Real.PresentToScreen();
    }
    void PresentFrame() override
    {
        Note("PresentFrame");
        m_Real.PresentFrame();
    }
    bool IsValidState() override
    {
        Note("IsValidState");
        return m_Real.IsValidState();
    }
    bool HandleInvalidState() override
    {
        Note("HandleInvalidState");
        return m_Real.HandleInvalidState();
    }
    void FinishRendering() override
    {
        Note("FinishRendering");
        m_Real.FinishRendering();
    }
    int AfterSkinningHook() override
    {
        Note("AfterSkinningHook");
        return m_Real.AfterSkinningHook();
    }
    uint32_t AcquireFence() override
    {
        Note("AcquireFence");
        return m_Real.AcquireFence();
    }
    void WaitOnFence(uint32_t fence) override
    {
        Note("WaitOnFence");
        m_Real.WaitOnFence(fence);
    }
    void ImmediateShape(float x, float y, float z, float size, int shape) override
    {
        Note("ImmediateShape");
        m_Real.ImmediateShape(x, y, z, size, shape);
    }
    void ImmediateVertex(float x, float y, float z) override
    {
        Note("ImmediateVertex");
        m_Real.ImmediateVertex(x, y, z);
    }
    void ImmediateNormal(float x, float y, float z) override
    {
        Note("ImmediateNormal");
        m_Real.ImmediateNormal(x, y, z);
    }
    void ImmediateColor(float r, float g, float b, float a) override
    {
        Note("ImmediateColor");
        m_Real.ImmediateColor(r, g, b, a);
    }
    void ImmediateTexCoordAll(float x, float y, float z) override
    {
        Note("ImmediateTexCoordAll");
        m_Real.ImmediateTexCoordAll(x, y, z);
    }
    void ImmediateTexCoord(int unit, float x, float y, float z) override
    {
        Note("ImmediateTexCoord");
        m_Real.ImmediateTexCoord(unit, x, y, z);
    }
    void ImmediateBegin(GfxPrimitiveType type) override
    {
        Note("ImmediateBegin");
        m_Real.ImmediateBegin(type);
    }
    void ImmediateEnd() override
    {
        Note("ImmediateEnd");
        m_Real.ImmediateEnd();
    }
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override
    {
        Note("CaptureScreenshot");
        return m_Real.CaptureScreenshot(left, bottom, width, height, rgba32);
    }
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY) override
    {
        Note("ReadbackImage");
        return m_Real.ReadbackImage(image, left, bottom, width, height, destX, destY);
    }
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override
    {
        Note("GrabIntoRenderTexture");
        m_Real.GrabIntoRenderTexture(color, depth, x, y, width, height);
    }
    void BeforeDrawCall(bool immediateMode) override
    {
        Note("BeforeDrawCall");
        m_Real.BeforeDrawCall(immediateMode);
    }
    bool IsPositionRequiredForTexGen(int unit) const override
    {
        Note("IsPositionRequiredForTexGen");
        return m_Real.IsPositionRequiredForTexGen(unit);
    }
    bool IsNormalRequiredForTexGen(int unit) const override
    {
        Note("IsNormalRequiredForTexGen");
        return m_Real.IsNormalRequiredForTexGen(unit);
    }
    bool IsPositionRequiredForTexGen() const override
    {
        Note("IsPositionRequiredForTexGen");
        return m_Real.IsPositionRequiredForTexGen();
    }
    bool IsNormalRequiredForTexGen() const override
    {
        Note("IsNormalRequiredForTexGen");
        return m_Real.IsNormalRequiredForTexGen();
    }
    void ResetFrameStats() override
    {
        Note("ResetFrameStats");
        m_Real.ResetFrameStats();
    }
    void BeginFrameStats() override
    {
        Note("BeginFrameStats");
        m_Real.BeginFrameStats();
    }
    void EndFrameStats() override
    {
        Note("EndFrameStats");
        m_Real.EndFrameStats();
    }
    void SaveDrawStats() override
    {
        Note("SaveDrawStats");
        m_Real.SaveDrawStats();
    }
    void RestoreDrawStats() override
    {
        Note("RestoreDrawStats");
        m_Real.RestoreDrawStats();
    }
    void ResetDynamicResources() override
    {
        Note("ResetDynamicResources");
        m_Real.ResetDynamicResources();
    }
    int GetDefaultRTFormat() const override
    {
        Note("GetDefaultRTFormat");
        return m_Real.GetDefaultRTFormat();
    }
    int GetDefaultHDRRTFormat() const override
    {
        Note("GetDefaultHDRRTFormat");
        return m_Real.GetDefaultHDRRTFormat();
    }
    void InvokeNativePluginEvent(int eventID) override
    {
        Note("InvokeNativePluginEvent");
        m_Real.InvokeNativePluginEvent(eventID);
    }
    int NextDeviceSerial() override
    {
        Note("NextDeviceSerial");
        return m_Real.NextDeviceSerial();
    }
    void SetStereoTarget(int eye) override
    {
        Note("SetStereoTarget");
        m_Real.SetStereoTarget(eye);
    }
    int SetTargetDisplay(int displayIndex) override
    {
        Note("SetTargetDisplay");
        return m_Real.SetTargetDisplay(displayIndex);
    }
    void ApplyTextureCombiners(TextureCombiners* combiners, const TexEnvBinding* bindings, const ColorRGBAf* colors) override
    {
        Note("ApplyTextureCombiners");
        m_RealThreadable.ApplyTextureCombiners(combiners, bindings, colors);
    }
    void SetShaderProgram(GpuProgram* program, GpuProgramParameters* params, const uint8_t* parameterBuffer) override
    {
        Note("SetShaderProgram");
        m_RealThreadable.SetShaderProgram(program, params, parameterBuffer);
    }
    int CreateShaderParameters(GpuProgram* program, GpuProgramParameters* const paramsPerFogMode[4], ShaderChannelBindings& channels, int fogMode) override
    {
        Note("CreateShaderParameters");
        return m_RealThreadable.CreateShaderParameters(program, paramsPerFogMode, channels, fogMode);
    }
    bool IsThreadableHookA() const override
    {
        Note("IsThreadableHookA");
        return m_RealThreadable.IsThreadableHookA();
    }
    bool IsThreadableHookB() const override
    {
        Note("IsThreadableHookB");
        return m_RealThreadable.IsThreadableHookB();
    }

private:
    void Note(const char* name) const { calls.emplace_back(name); }

    GfxDevice& m_Real;
    GfxThreadableDevice& m_RealThreadable;
};
