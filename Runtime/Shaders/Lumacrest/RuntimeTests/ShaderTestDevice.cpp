/*
 * A graphics device that draws nothing: creating a state stores its description and returns the
 * stored object, while set and record calls add their name to a log and keep the arguments that
 * tests look at. The text of a program decides whether creating it works and which type it
 * reports. ScopedShaderTestDevice makes such a device the current one, brings up the shader system
 * on it and undoes both at the end of the scope.
 */
#include "Runtime/Shaders/Lumacrest/RuntimeTests/ShaderTestDevice.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"

#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Lumacrest/ParserValue.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

const GfxBlendState* ShaderTestDevice::CreateBlendState(const GfxBlendStateDesc& desc)
{
    // Callers hold on to the returned address and tests compare it, so stored states must stay in
    // place while more are added. Equal descriptions are not merged.
    blendStates.push_back(GfxBlendState{desc});
    return &blendStates.back();
}

const GfxDepthState* ShaderTestDevice::CreateDepthState(const GfxDepthStateDesc& desc)
{
    depthStates.push_back(GfxDepthState{desc, 0});
    return &depthStates.back();
}

const GfxStencilState* ShaderTestDevice::CreateStencilState(const GfxStencilStateDesc& desc)
{
    // Zeroed first, so that the fields besides sourceState have a known value.
    GfxStencilState state = {};
    state.sourceState = desc;
    stencilStates.push_back(state);
    return &stencilStates.back();
}

const GfxRasterState* ShaderTestDevice::CreateRasterState(const GfxRasterStateDesc& desc)
{
    rasterStates.push_back(GfxRasterState{desc});
    return &rasterStates.back();
}

// The alpha reference travels with the blend state, so tests read it from here and not from a call
// of its own.
void ShaderTestDevice::SetBlendState(const GfxBlendState* state, float ref)
{
    alphaRef = ref;
    blend = state;
    calls.push_back("SetBlendState");
}

void ShaderTestDevice::SetRasterState(const GfxRasterState*) { calls.push_back("SetRasterState"); }
void ShaderTestDevice::SetDepthState(const GfxDepthState*) { calls.push_back("SetDepthState"); }

void ShaderTestDevice::SetStencilState(const GfxStencilState*, int ref)
{
    stencilRef = ref;
    calls.push_back("SetStencilState");
}

void ShaderTestDevice::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    // The flags print as 0 or 1, so lighting alone gives "SetFFLighting 1 0 0".
    calls.push_back(FormatString("SetFFLighting %d %d %d", on, separateSpecular, colorMaterial));
}

void ShaderTestDevice::SetMaterial(const float[4], const float d[4], const float[4], const float[4], float s)
{
    // The size is taken from the member: the parameter is really a pointer, and sizeof on it would
    // give the size of that.
    std::memcpy(diffuse, d, sizeof(diffuse));
    shininess = s;
    calls.push_back("SetMaterial");
}

void ShaderTestDevice::SetColor(const float c[4])
{
    std::memcpy(color, c, sizeof(color));
    calls.push_back("SetColor");
}

void ShaderTestDevice::EnableFog(const GfxFogParams& params)
{
    fog = params;
    calls.push_back(FormatString("EnableFog %d", params.mode));
}

void ShaderTestDevice::SetShaderProgram(GpuProgram* program, GpuProgramParameters*, const uint8_t*)
{
    calls.push_back(program ? "SetShaderProgram" : "SetShaderProgram none");
}

// Keeps the reference unresolved, as ID and value, so a test can see that the state did not look
// it up.
void ShaderTestDevice::RecordSetBlendState(const GfxBlendState*, const Lumacrest::ParserValue& ref,
                                           const Lumacrest::PropertySheet* sheet)
{
    recordedAlphaRefID = ref.propertyID;
    recordedAlphaRefValue = ref.value;
    recordedSheet = sheet;
    calls.push_back("RecordSetBlendState");
}

void ShaderTestDevice::RecordSetMaterial(const Lumacrest::ParserColor&, const Lumacrest::ParserColor&,
                                         const Lumacrest::ParserColor&, const Lumacrest::ParserColor&,
                                         const Lumacrest::ParserValue&, const Lumacrest::PropertySheet* sheet)
{
    // Each recording call overwrites this pointer, so it shows the sheet of the latest one.
    recordedSheet = sheet;
    calls.push_back("RecordSetMaterial");
}

void ShaderTestDevice::RecordSetColor(const Lumacrest::ParserColor&, const Lumacrest::PropertySheet* sheet)
{
    recordedSheet = sheet;
    calls.push_back("RecordSetColor");
}

void ShaderTestDevice::RecordEnableFog(int mode, const Lumacrest::ParserValue&, const Lumacrest::ParserValue&,
                                       const Lumacrest::ParserValue&, const Lumacrest::ParserColor&,
                                       const Lumacrest::PropertySheet* sheet)
{
    recordedSheet = sheet;
    calls.push_back(FormatString("RecordEnableFog %d", mode));
}

namespace
{
// Does nothing when applied; it exists to report the type that the program text asked for.
class TypedProgram : public GpuProgram
{
public:
    explicit TypedProgram(int type) : m_Type(type) {}
    void ApplyGpuProgram(int) override {}
    bool IsSupported() const override { return true; }
    int GetType() const override { return m_Type; }

private:
    int m_Type;
};
} // namespace

GpuProgram* ShaderTestDevice::CreateGpuProgram(const char* text, size_t length, CreateGpuProgramOutput&)
{
    // The length is given separately, so the text is copied instead of being read up to a
    // terminator.
    const std::string program(text, length);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // "type=6" gives a program of type 6, while "x" gives null.
    if (program.rfind("type=", 0) != 0)
        return nullptr;
    return new TypedProgram(std::atoi(program.c_str() + 5));
}

void ShaderTestDevice::DestroySubProgram(GpuProgram* program)
{
    // A null program is not counted, so destroyedPrograms tells how many real ones came back.
    if (!program)
        return;
    ++destroyedPrograms;
    delete program;
}

ScopedShaderTestDevice::ScopedShaderTestDevice(bool has3DTexture) : m_Device(new ShaderTestDevice)
{
    // The old value is read before it is overwritten, and the capability and device are in place
    // before the setup calls below run.
    m_Old3D = GetGraphicsCaps().has3DTexture;
    GetGraphicsCaps().has3DTexture = has3DTexture;
    SetGfxDevice(m_Device);
    EnsureTextureClassesRegistered();
    InstallBuiltinShaderParamNames();
    BuildBuiltinParamTables();
    Lumacrest::InitShaderSystem();
}

ScopedShaderTestDevice::~ScopedShaderTestDevice()
{
    // The shader system is cleaned up while the device is still current, and the global pointer is
    // cleared before the device is deleted. Only has3DTexture is restored here; a test that
    // changes other capabilities puts them back itself.
    Lumacrest::CleanupShaderSystem();
    SetGfxDevice(nullptr);
    delete m_Device;
    GetGraphicsCaps().has3DTexture = m_Old3D;
}
