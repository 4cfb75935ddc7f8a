/*
 * Implements the whole device interface with empty bodies and fixed answers, so callers can run
 * their usual sequence of calls without a graphics API behind them. Only a little state is real:
 * three matrices, the viewport, the scissor and the inside-frame flag keep what they are given.
 * Queries about other state return constants, whatever was set before. Resource calls hand back
 * default surface handles, while vertex buffers are real objects that must be created and deleted
 * through the device.
 */
#pragma once
// The device GetGfxDevice answers before a real one is set: always valid and threadable, it
// draws, uploads and presents nothing.

#include "Runtime/GfxDevice/GfxThreadableDevice.h"

class NullGfxDevice : public GfxThreadableDevice
{
public:
    void InvalidateState() override {}
    void Clear(uint32_t, const float[4], float, int) override {}
    void SetSRGBWrite(bool) override {}
    // The value passed to SetSRGBWrite is dropped, so this stays false even after a call with
    // true. GetWireframe behaves the same way.
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool) override {}
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& matrix) const override;
    void GetWorldMatrix(float matrix[16]) const override;
    void GetViewMatrix(float matrix[16]) const override;
    void GetProjectionMatrix(float matrix[16]) const override;
    // Points into the device's own matrix, with no conversion for a particular API. A caller that
    // keeps the pointer sees later SetProjectionMatrix calls through it; GetProjectionMatrix gives
    // a separate copy instead.
    const float* GetDeviceProjectionMatrix() const override { return m_Projection.m_Data; }
    void SetNormalizationBackface(int, bool) override {}
    void SetFFLighting(bool, bool, int) override {}
    void SetMaterial(const float[4], const float[4], const float[4], const float[4], float) override {}
    void SetTextureParams(TextureID, int, int, int, int, bool, int) override {}
    void EnableFog(const GfxFogParams&) override {}
    // Size, format and flags are ignored, and the default handle stands for no surface created
    // here. Nothing is allocated, so there is nothing to release later.
    RenderSurfaceHandle CreateRenderColorSurface(TextureID, int, int, int, int, int, int, uint32_t) override
    {
        return RenderSurfaceHandle();
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int, int, int, int, int, uint32_t) override
    {
        return RenderSurfaceHandle();
    }
    void ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle&) override {}
    // SetRenderTargets stores nothing, so the active surfaces are default handles even right after
    // targets were set.
    RenderSurfaceHandle GetActiveRenderColorSurface(int) override { return RenderSurfaceHandle(); }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return RenderSurfaceHandle(); }
    void UploadTexture2D(TextureID, int, const uint8_t*, int, int, int, int, uint32_t, int, int, int) override {}
    void UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, int) override {}
    void UploadTextureCube(TextureID, const uint8_t*, int, int, int, int, uint32_t, int) override {}
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, uint32_t) override {}
    void GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) override {}
    void BeforeDrawCall(bool) override {}
    bool IsPositionRequiredForTexGen(int) const override { return false; }
    bool IsNormalRequiredForTexGen(int) const override { return false; }
    bool IsPositionRequiredForTexGen() const override { return false; }
    bool IsNormalRequiredForTexGen() const override { return false; }
    void SetColor(const float[4]) override {}
    void SetViewport(int x, int y, int width, int height) override;
    // Writes four ints, x, y, width and height, so the caller's array must have room for all of
    // them.
    void GetViewport(int* values) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    // Clears only the flag. GetScissorRect still returns the last rectangle, so callers need
    // IsScissorEnabled to know whether it applies.
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    void GetScissorRect(int values[4]) const override;
    void SetTexture(int, int, int, TextureID, int, float) override {}
    void SetTextureTransform(int, int, int, bool, const float[16]) override {}
    bool IsShaderActive(int) const override { return false; }
    void DisableLights(int) override {}
    void SetLight(int, const GfxVertexLight&) override {}
    void SetAmbient(const float[4]) override {}
    void DisableFog() override {}
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    // Every call returns the same member object, which belongs to the device and must not be
    // deleted by the caller.
    DynamicVBO& GetDynamicVBO() override { return m_DynamicVBO; }
    void SetRenderTargets(int, RenderSurfaceHandle*, RenderSurfaceHandle, int, int) override {}
    // Resets the caller's own handle through the reference, so it no longer names a surface
    // afterwards.
    void DestroyRenderSurface(RenderSurfaceHandle& handle) override { handle = RenderSurfaceHandle(); }
    void DeleteTexture(TextureID) override {}
    bool IsThreadable() const override { return true; }
    // BeginFrame and EndFrame only flip the inherited flag; calls are not counted, so one EndFrame
    // clears it after any number of begins.
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    void PresentToScreen() override {}
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    void ImmediateVertex(float, float, float) override {}
    void ImmediateNormal(float, float, float) override {}
    void ImmediateColor(float, float, float, float) override {}
    void ImmediateTexCoordAll(float, float, float) override {}
    void ImmediateTexCoord(int, float, float, float) override {}
    void ImmediateBegin(GfxPrimitiveType) override {}
    void ImmediateEnd() override {}
    // False reports that no pixels were captured; the output buffer is left untouched.
    bool CaptureScreenshot(int, int, int, int, uint8_t*) override { return false; }
    void ResetDynamicResources() override {}

    NullGfxDevice();

private:
    // The constructor sets all three to identity, so getters give usable matrices before any
    // setter has run.
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    // Both rectangles hold x, y, width, height in that order and start as zeros.
    int m_Viewport[4] = {};
    int m_Scissor[4] = {};
    bool m_ScissorEnabled = false;
    // Grants no chunk: the null device draws nothing.
    class NullDynamicVBO : public DynamicVBO
    {
    public:
        // The two output pointers are not written, so a caller must test the result before using
        // them.
        bool GetChunk(uint32_t, uint32_t, uint32_t, int, void**, uint16_t**) override { return false; }
        void ReleaseChunk(uint32_t, uint32_t) override {}
        void DrawChunk(const ShaderChannelBindings&) override {}
    };
    NullDynamicVBO m_DynamicVBO;
};

// Returns one shared instance, so state set through one caller is seen by all others.
NullGfxDevice& GetNullGfxDevice();
