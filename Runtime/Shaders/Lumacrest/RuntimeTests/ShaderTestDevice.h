#pragma once
// A device for the shader-runtime tests: it keeps textures' uploads (as the texture tests' device
// does), hands out state objects that remember their descriptions, and writes every state call it
// receives, in order, into a call list. The renderer type and the recording flag are settable.

#include <deque>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"

class ShaderTestDevice : public TextureRecordingDevice
{
public:
    void SetRendererType(int type) { m_Renderer = type; }
    void SetRecording(bool recording) { m_IsRecording = recording; }

    const GfxBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    const GfxDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    const GfxStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    const GfxRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const GfxBlendState* state, float alphaRef) override;
    void SetRasterState(const GfxRasterState* state) override;
    void SetDepthState(const GfxDepthState* state) override;
    void SetStencilState(const GfxStencilState* state, int stencilRef) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override { calls.push_back("DisableFog"); }
    void SetShaderProgram(GpuProgram* program, GpuProgramParameters* params, const uint8_t* buffer) override;
    // Texts starting "type=N" make a usable program of type N; others none.
    GpuProgram* CreateGpuProgram(const char* text, size_t length, CreateGpuProgramOutput& output) override;
    void DestroySubProgram(GpuProgram* program) override;
    int destroyedPrograms = 0;

    using GfxDevice::RecordEnableFog;
    using GfxDevice::RecordSetBlendState;
    using GfxDevice::RecordSetColor;
    using GfxDevice::RecordSetMaterial;
    void RecordSetBlendState(const GfxBlendState* state, const Lumacrest::ParserValue& alphaRef,
                             const Lumacrest::PropertySheet* sheet) override;
    void RecordSetMaterial(const Lumacrest::ParserColor& ambient, const Lumacrest::ParserColor& diffuse,
                           const Lumacrest::ParserColor& specular, const Lumacrest::ParserColor& emission,
                           const Lumacrest::ParserValue& shininess, const Lumacrest::PropertySheet* sheet) override;
    void RecordSetColor(const Lumacrest::ParserColor& color, const Lumacrest::PropertySheet* sheet) override;
    void RecordEnableFog(int fogMode, const Lumacrest::ParserValue& start, const Lumacrest::ParserValue& end,
                         const Lumacrest::ParserValue& density, const Lumacrest::ParserColor& color,
                         const Lumacrest::PropertySheet* sheet) override;

    // One text per call: the operation's name and its values.
    std::vector<std::string> calls;
    // The last values set.
    float alphaRef = -1, shininess = -1;
    float color[4] = {}, diffuse[4] = {};
    int stencilRef = -1;
    const GfxBlendState* blend = nullptr;
    GfxFogParams fog;
    // Recording forms: the property IDs and the sheet they were handed.
    int recordedAlphaRefID = -2;
    float recordedAlphaRefValue = 0;
    const void* recordedSheet = nullptr;

    std::deque<GfxBlendState> blendStates;
    std::deque<GfxDepthState> depthStates;
    std::deque<GfxStencilState> stencilStates;
    std::deque<GfxRasterState> rasterStates;
};

// Installs a ShaderTestDevice and the shader module for one test, and removes both.
class ScopedShaderTestDevice
{
public:
    explicit ScopedShaderTestDevice(bool has3DTexture = true);
    ~ScopedShaderTestDevice();
    ShaderTestDevice& operator*() { return *m_Device; }
    ShaderTestDevice* operator->() { return m_Device; }

private:
    ShaderTestDevice* m_Device;
    bool m_Old3D;
};
