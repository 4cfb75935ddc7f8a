/*
 * Holds the render state of one shader pass and sends it to the graphics device. Values are
 * literals or property IDs; they are resolved against a property sheet, and those that shape
 * blend, depth, raster and stencil states are turned into device state objects cached under a key.
 * Apply is the entry for drawing: it replays the last apply from a record when keywords, sheet
 * versions, key, fog mode and device are unchanged, and otherwise goes through ApplyResolving,
 * which resolves afresh and may fill the record. Whatever changes programs or device states must
 * therefore invalidate the record.
 */
#include "Runtime/Shaders/Lumacrest/ShaderState.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"

namespace Lumacrest
{
namespace
{
const uint32_t kPropertiesHashSeed = 0x9747b28c;
// 124 blocks of 16 bytes are 1984 bytes, so up to 496 property values are hashed without a heap
// allocation.
const size_t kStackHashBlocks = 124;
// Program type of a fragment program that cannot draw without a vertex program.
const int kFragmentOnlyProgramType = 6;

// Settings shared by all passes in the process, not kept per shader.
struct PassStateModule
{
    ErrorShaderSubstitution errorShaderSubstitution = nullptr;
    int globalFogMode = 0;
    bool stencilUseAllowed = true;
};

// The static is built at the first call, so the setters below work during the start-up of other
// static objects too.
PassStateModule& Module()
{
    static PassStateModule module;
    return module;
}

// A property ID of -1 marks a value that is used as it stands, without a sheet lookup.
ShaderValue Literal(float v) { return ShaderValue{v, -1}; }

float Resolve(const ShaderValue& value, const PropertySheet* sheet) { return ResolveShaderFloatValue(value, sheet); }

// Truncation towards zero into [0, maximum]; clamped in float range first, so NaN and huge values are
// defined (NaN gives 0).
int32_t ResolveClamped(const ShaderValue& value, const PropertySheet* sheet, int maximum)
{
    float f = Resolve(value, sheet);
    // Written as a negated comparison because NaN fails every comparison; a plain test for f <= 0
    // would let it through.
    if (!(f > 0.0f))
        return 0;
    if (f > (float)maximum)
        f = (float)maximum;
    // With a maximum of 10, 3.9 gives 3, -2 gives 0 and 1e20 gives 10.
    return std::min(FloatToIntSaturated(f), maximum);
}

// Compares with the values the constructor sets. A set that names a property is not default even
// if that property would resolve to the same number, so it still switches the stencil test on.
bool IsDefaultSet(const StencilOperations& set)
{
    return set.function.value == 8.0f && set.function.propertyID == -1 && set.pass.value == 0.0f &&
           set.pass.propertyID == -1 && set.fail.value == 0.0f && set.fail.propertyID == -1 &&
           set.depthFail.value == 0.0f && set.depthFail.propertyID == -1;
}

// Leaves out -1, the mark of a literal, and IDs above 0x3FFFFFFF, so neither kind enters the list
// of referenced IDs.
bool IsSheetPropertyID(int id) { return id >= 0 && id <= 0x3FFFFFFF; }
} // namespace

// Passing null turns substitution off; a pass then keeps the subprograms it selected.
void SetErrorShaderSubstitution(ErrorShaderSubstitution substitution)
{
    Module().errorShaderSubstitution = substitution;
}
// Used by passes whose own fogMode is -1. Apply compares the resulting mode with its record, so a
// change here takes effect at the next apply.
int GetGlobalFogMode() { return Module().globalFogMode; }
void SetGlobalFogMode(int mode) { Module().globalFogMode = mode; }
bool IsStencilUseAllowed() { return Module().stencilUseAllowed; }
// While this is false, applying a pass makes no stencil call at all, so the device keeps whatever
// stencil state it had.
void SetStencilUseAllowed(bool allowed) { Module().stencilUseAllowed = allowed; }

// Everything starts as a literal, so a new state depends on no property. The zeros are real
// values: a colour mask left at 0 resolves to a write mask of 0.
ShaderState::ShaderState()
    : alphaTestRef(Literal(0)),
      shininess(Literal(0)),
      color(ShaderColorValue::Literal(0, 0, 0, 1)),
      diffuse(ShaderColorValue::Literal(0, 0, 0, 1)),
      ambient(ShaderColorValue::Literal(0, 0, 0, 1)),
      specular(ShaderColorValue::Literal(0, 0, 0, 1)),
      emission(ShaderColorValue::Literal(0, 0, 0, 1)),
      stencilRef(Literal(0)),
      fogStart(Literal(0)),
      fogEnd(Literal(1)),
      fogDensity(Literal(1)),
      fogColor(ShaderColorValue::Literal(0, 0, 0, 0)),
      srcBlend(Literal(0)),
      dstBlend(Literal(0)),
      srcBlendAlpha(Literal(0)),
      dstBlendAlpha(Literal(0)),
      blendOp(Literal(0)),
      blendOpAlpha(Literal(0)),
      colorMask(Literal(0)),
      alphaTestFunc(Literal(0)),
      alphaToMask(Literal(0)),
      depthWrite(Literal(0)),
      depthTest(Literal(0)),
      cullMode(Literal(0)),
      offsetUnits(Literal(0)),
      offsetFactor(Literal(0)),
      stencilReadMask(Literal(255)),
      stencilWriteMask(Literal(255)),
      m_DeviceStates(kMemDynamicArray),
      m_ReferencedIDs(kMemDynamicArray)
{
    // These four values must agree with IsDefaultSet, or untouched sets would enable the stencil
    // test.
    for (StencilOperations& set : stencil)
        set = StencilOperations{Literal(8), Literal(0), Literal(0), Literal(0)};
}

// Gives back the program references only; the device state pointers are dropped without a call to
// the device.
ShaderState::~ShaderState() { ReleasePrograms(); }

// Returns the program's channel flags, or 0 when the slot is out of range or the program is null
// or invalid. An invalid program leaves the slot as it was but makes IsSupported false from then
// on.
uint32_t ShaderState::SetProgram(int kind, Program* program, const Shader*)
{
    if (!program || kind < 0 || kind >= kProgramSlotCount)
        return 0;
    if (!program->IsValid())
    {
        m_HasProgramErrors = true;
        return 0;
    }
    // The new reference is taken before the old one is dropped, so setting the program already in
    // the slot cannot free it in between.
    program->AddRef();
    if (m_Programs[kind])
        m_Programs[kind]->Release();
    m_Programs[kind] = program;
    // Both caches hold subprograms picked from the former program and would go on drawing with
    // them.
    m_Chosen.valid = false;
    m_Record.valid = false;
    return program->GetChannelFlags();
}

void ShaderState::ReleasePrograms()
{
    // The caches point at subprograms without holding references, so they are invalidated before
    // the programs go.
    m_Chosen.valid = false;
    m_Record.valid = false;
    for (Program*& program : m_Programs)
    {
        if (program)
            program->Release();
        program = nullptr;
    }
}

void ShaderState::ForgetDeviceStates()
{
    m_DeviceStates.clear();
    // The record carries its own copy of the state pointers, so clearing the list alone would
    // leave them in use. The next apply creates the states again.
    m_Record = ApplyRecord();
}

// Gathers the properties that shape the device state objects. The alpha and stencil references,
// colours and fog are left out, since they are passed with each apply and are not part of those
// objects.
void ShaderState::CollectPropertyIDs(const PropertySheet& defaultSheet, dynamic_array<int>& shaderPropertyIDs)
{
    m_ReferencedIDs.clear();
    m_DependsOnUndeclared = false;
    const ShaderValue* values[] = {&alphaTestFunc, &srcBlend, &dstBlend, &srcBlendAlpha, &dstBlendAlpha,
                                   &colorMask, &alphaToMask, &blendOp, &blendOpAlpha, &depthWrite,
                                   &depthTest, &cullMode, &offsetUnits, &offsetFactor, &stencilReadMask,
                                   &stencilWriteMask};
    auto visit = [&](const ShaderValue& value) {
        const int id = value.propertyID;
        if (!IsSheetPropertyID(id))
            return;
        // Duplicates are dropped and the order of first sight is kept; ComputePropertiesHash reads
        // the values in this order, so it has to stay the same between applies.
        if (std::find(m_ReferencedIDs.begin(), m_ReferencedIDs.end(), id) == m_ReferencedIDs.end())
            m_ReferencedIDs.push_back(id);
        // A property that the default sheet lacks makes ApplyResolving ignore the caller's key and
        // hash the referenced values itself.
        if (defaultSheet.GetFloats().count(id) == 0)
            m_DependsOnUndeclared = true;
    };
    for (const ShaderValue* value : values)
        visit(*value);
    for (const StencilOperations& set : stencil)
    {
        visit(set.function);
        visit(set.pass);
        visit(set.fail);
        visit(set.depthFail);
    }
    // The caller's list may already hold IDs, so only the missing ones are appended.
    for (int id : m_ReferencedIDs)
        if (std::find(shaderPropertyIDs.begin(), shaderPropertyIDs.end(), id) == shaderPropertyIDs.end())
            shaderPropertyIDs.push_back(id);
}

void ShaderState::BuildBlendDesc(const PropertySheet* sheet, GfxBlendStateDesc& out) const
{
    // Clears padding and any field not set below, so equal settings give equal bytes.
    std::memset(&out, 0, sizeof(out));
    out.srcBlend = ResolveClamped(srcBlend, sheet, 10);
    out.dstBlend = ResolveClamped(dstBlend, sheet, 10);
    out.srcBlendAlpha = ResolveClamped(srcBlendAlpha, sheet, 10);
    out.dstBlendAlpha = ResolveClamped(dstBlendAlpha, sheet, 10);
    out.blendOp = ResolveClamped(blendOp, sheet, 20);
    out.blendOpAlpha = ResolveClamped(blendOpAlpha, sheet, 20);
    out.writeMask = ResolveClamped(colorMask, sheet, 15);
    out.alphaTest = ResolveClamped(alphaTestFunc, sheet, 8);
    // The ninth word carries alpha-to-mask.
    out.reserved = Resolve(alphaToMask, sheet) != 0.0f ? 1 : 0;
}

void ShaderState::BuildDepthDesc(const PropertySheet* sheet, GfxDepthStateDesc& out) const
{
    std::memset(&out, 0, sizeof(out));
    out.depthWrite = Resolve(depthWrite, sheet) != 0.0f ? 1 : 0;
    out.depthFunc = ResolveClamped(depthTest, sheet, 8);
}

void ShaderState::BuildRasterDesc(const PropertySheet* sheet, GfxRasterStateDesc& out) const
{
    std::memset(&out, 0, sizeof(out));
    out.cullMode = ResolveClamped(cullMode, sheet, 2);
    // Not clamped at 0 like the enumerated values: the bias may be negative. The fraction is lost
    // here, while the slope factor stays a float.
    out.depthBias = FloatToIntSaturated(Resolve(offsetUnits, sheet));
    out.slopeScaledDepthBias = Resolve(offsetFactor, sheet);
}

void ShaderState::BuildStencilDesc(const PropertySheet* sheet, int cull, GfxStencilStateDesc& out) const
{
    std::memset(&out, 0, sizeof(out));
    // Masks keep their low eight bits and are not clamped: 255 and -1 both give 255, 256 gives 0.
    out.readMask = (uint8_t)(FloatToIntSaturated(Resolve(stencilReadMask, sheet)) & 0xFF);
    out.writeMask = (uint8_t)(FloatToIntSaturated(Resolve(stencilWriteMask, sheet)) & 0xFF);
    // A face whose set stays default must still pass the stencil test when the other face enables
    // it.
    out.stencilFuncFront = out.stencilFuncBack = kFuncAlways;

    // Front and back are copied because the general set may replace them for this description; the
    // members stay as parsed.
    StencilOperations front = stencil[kStencilFront];
    StencilOperations back = stencil[kStencilBack];
    const StencilOperations& general = stencil[kStencilGeneral];
    if (!IsDefaultSet(general))
    {
        // The general set applies to the faces that are drawn.
        if (cull == kCullBack || cull == kCullOff)
            front = general;
        // With back faces culled only the front set is replaced, with front faces culled only the
        // back set, and with culling off both.
        if (cull == kCullFront || cull == kCullOff)
            back = general;
    }
    if (!IsDefaultSet(front))
    {
        out.enabled = 1;
        out.stencilFuncFront = ResolveClamped(front.function, sheet, 8);
        out.stencilPassOpFront = ResolveClamped(front.pass, sheet, 7);
        out.stencilFailOpFront = ResolveClamped(front.fail, sheet, 7);
        out.stencilZFailOpFront = ResolveClamped(front.depthFail, sheet, 7);
    }
    if (!IsDefaultSet(back))
    {
        out.enabled = 1;
        out.stencilFuncBack = ResolveClamped(back.function, sheet, 8);
        out.stencilPassOpBack = ResolveClamped(back.pass, sheet, 7);
        out.stencilFailOpBack = ResolveClamped(back.fail, sheet, 7);
        out.stencilZFailOpBack = ResolveClamped(back.depthFail, sheet, 7);
    }
}

// The pointer leads into a growing array, so it holds only until the next entry is added or the
// list is cleared.
const ShaderState::DeviceStates* ShaderState::FindDeviceStates(uint32_t key) const
{
    for (const DeviceStates& entry : m_DeviceStates)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// An entry found by key is returned without looking at the sheet, so equal keys must mean equal
// resolved values. The reference lasts until the list next changes.
const ShaderState::DeviceStates& ShaderState::EnsureDeviceStates(uint32_t key, const PropertySheet* sheet)
{
    if (const DeviceStates* found = FindDeviceStates(key))
        return *found;
    GfxBlendStateDesc blendDesc;
    GfxDepthStateDesc depthDesc;
    GfxRasterStateDesc rasterDesc;
    GfxStencilStateDesc stencilDesc;
    BuildBlendDesc(sheet, blendDesc);
    BuildDepthDesc(sheet, depthDesc);
    BuildRasterDesc(sheet, rasterDesc);
    // Comes after the raster description because the resolved cull mode decides which faces the
    // general stencil set covers.
    BuildStencilDesc(sheet, rasterDesc.cullMode, stencilDesc);
    GfxDevice& device = GetGfxDevice();
    DeviceStates entry;
    entry.key = key;
    entry.blend = device.CreateBlendState(blendDesc);
    entry.depth = device.CreateDepthState(depthDesc);
    entry.raster = device.CreateRasterState(rasterDesc);
    entry.stencil = device.CreateStencilState(stencilDesc);
    m_DeviceStates.push_back(entry);
    // A key that drew with the first states has its own now.
    m_Record.valid = false;
    return m_DeviceStates.back();
}

// Makes a key from the current values of the given properties, so two sheets with the same values
// share one set of device states.
uint32_t ShaderState::ComputePropertiesHash(const int* ids, size_t count, const PropertySheet* sheet)
{
    if (count == 0)
        return 0;
    // Rounds up to whole blocks: 5 IDs need 20 bytes, so (20 + 15) / 16 gives 2 blocks.
    const size_t blocks = (4 * count + 15) / 16;
    alignas(16) uint8_t stackBuffer[kStackHashBlocks * 16] = {};
    uint8_t* buffer = blocks <= kStackHashBlocks
                          ? stackBuffer
                          : static_cast<uint8_t*>(MallocWithLabel(blocks * 16, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    for (size_t i = 0; i < count; ++i)
    {
        const float value = ResolveShaderFloatValue(ShaderValue{0.0f, ids[i]}, sheet);
        // The raw bits are hashed, so 0 and -0 give different keys; that costs a second entry but
        // draws the same.
        std::memcpy(buffer + 4 * i, &value, 4);
    }
    // Only the bytes filled above are hashed. The tail of the last block is left out, as it is not
    // initialised in a heap buffer.
    const uint32_t hash = MurmurHash2A(buffer, 4 * count, kPropertiesHashSeed);
    if (buffer != stackBuffer)
        FreeWithLabel(buffer, kMemTempAlloc);
    return hash;
}

// Judges blending by the first prepared states only. Before any exist, the answer depends on
// program errors alone.
bool ShaderState::IsSupported() const
{
    if (m_HasProgramErrors)
        return false;
    if (m_DeviceStates.empty() || !m_DeviceStates[0].blend)
        return true;
    const GfxBlendStateDesc& d = m_DeviceStates[0].blend->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if ((d.srcBlend == kBlendSrcColor || d.srcBlend == kBlendOneMinusSrcColor || d.dstBlend == kBlendDstColor ||
         d.dstBlend == kBlendOneMinusDstColor) &&
        !caps.hasBlendColorFactors)
        return false;
    // Different factors or operations for colour and alpha need the device to blend them
    // separately.
    if ((d.srcBlend != d.srcBlendAlpha || d.dstBlend != d.dstBlendAlpha || d.blendOp != d.blendOpAlpha) &&
        !caps.hasSeparateAlphaBlend)
        return false;
    // True when either the colour or the alpha operation lies in the range, so one of them is
    // enough to require the capability.
    auto within = [&](int low, int high) {
        return (d.blendOp >= low && d.blendOp <= high) || (d.blendOpAlpha >= low && d.blendOpAlpha <= high);
    };
    if (within(1, 2) && !caps.hasBlendSubtract)
        return false;
    if (within(3, 4) && !caps.hasBlendMinMax)
        return false;
    if (d.blendOp >= 5 && d.blendOp <= 20 && !caps.hasBlendAdvancedOps)
        return false;
    return true;
}

bool ShaderState::HasShadowVariants() const
{
    for (Program* program : m_Programs)
        if (program && program->UsesShadowKeywords())
            return true;
    return false;
}

// Selects for the current keywords without reading or filling the choice that Apply keeps.
void ShaderState::SelectSubPrograms(const Shader* shader, SubProgram* out[6]) const
{
    SelectSubProgramsFor(g_ShaderKeywords.GetMask(), shader, out);
}

// True when the choice came from the programs alone (no error-shader substitution, which names the
// shader and records it as failed each time).
bool ShaderState::SelectSubProgramsFor(uint64_t keywords, const Shader* shader, SubProgram* out[6]) const
{
    for (int i = 0; i < kProgramSlotCount; ++i)
        out[i] = m_Programs[i] ? m_Programs[i]->GetSubProgram(keywords) : nullptr;
    SubProgram* fragment = out[kProgramFragment];
    // A fragment program of this type has nothing to draw with when the vertex slot is empty, so
    // the callback may overwrite the whole selection.
    if (!out[kProgramVertex] && fragment && fragment->GetGpuProgram() &&
        fragment->GetGpuProgram()->GetType() == kFragmentOnlyProgramType && Module().errorShaderSubstitution)
    {
        Module().errorShaderSubstitution(shader, out);
        return false;
    }
    return true;
}

// A substituted choice is returned but not marked valid, so it is made again at each call. The
// array belongs to this object and is overwritten by the next new choice.
SubProgram* const* ShaderState::ChooseSubPrograms(const Shader* shader)
{
    const uint64_t keywords = g_ShaderKeywords.GetMask();
    if (!m_Chosen.valid || m_Chosen.keywords != keywords)
    {
        m_Chosen.keywords = keywords;
        m_Chosen.valid = SelectSubProgramsFor(keywords, shader, m_Chosen.subprograms);
    }
    return m_Chosen.subprograms;
}

// Tells whether the value bytes the record relies on are still those its subprogram holds. Without
// a subprogram, or without kept values, there is nothing that could have changed.
inline bool ShaderState::KeptValuesStillPrepared(uint64_t valuesVersion, uint64_t globalVersion) const
{
    const ApplyRecord& r = m_Record;
    if (r.subprogram == nullptr)
        return true;
    // A layout stays ready once made (parameters are only added while it is being made).
    if (r.params->GetStatus() != GpuProgramParameters::kStatusReady)
        return false;
    if (!r.keptValues)
        return true;
    // Another pass drawing the subprogram (the error shader's, substituted) may have prepared it for
    // other sheets since.
    const SubProgram::PreparedValues& kept = r.subprogram->GetPreparedValues();
    // The same parameter set, the same size and both versions must match; any other preparation
    // would have left different bytes in the shared buffer.
    return kept.valid && kept.set == r.params && kept.size == r.params->GetValuesSize() &&
           kept.sheetVersion == valuesVersion && kept.globalVersion == globalVersion;
}

// Sends the whole pass to the device and returns the vertex program's channels, or null without
// one. Sheets are told apart by version and not by address, so two sheets with different contents
// must not share a version.
const ShaderChannelBindings* ShaderState::Apply(uint32_t key, const PropertySheet* sheet, const Shader* shader,
                                                TextureCombiners* combiners)
{
    GfxDevice& device = GetGfxDevice();
    // -1 defers to the global fog mode; 0 means no fog.
    const int mode = fogMode == -1 ? GetGlobalFogMode() : fogMode;
    const bool stencilAllowed = IsStencilUseAllowed();
    const uint64_t keywords = g_ShaderKeywords.GetMask();
    const PropertySheet* global = GetGlobalProperties();
    const uint64_t sheetVersion = sheet ? sheet->GetVersion() : 0;
    const uint64_t globalVersion = global ? global->GetVersion() : 0;
    const ApplyRecord& r = m_Record;
    // A recording device is sent down the resolving path, because it wants unresolved values.
    // Without a sheet the values come from the global one, so its version stands in for the
    // sheet's.
    if (!(r.valid && r.device == &device && r.keywords == keywords && r.sheetVersion == sheetVersion &&
          r.globalVersion == globalVersion && r.key == key && r.fogMode == mode && !device.IsRecording() &&
          KeptValuesStillPrepared(sheet ? sheetVersion : globalVersion, globalVersion)))
        return ApplyResolving(device, key, sheet, shader, combiners, mode, stencilAllowed, keywords, sheetVersion,
                              globalVersion);

    // The same calls the last apply made, in its order, with the values it resolved.
    if (mode != 0)
        GraphicsHelper::EnableFog(mode, fogStart, fogEnd, fogDensity, fogColor, sheet);
    else
        device.DisableFog();
    // The cast requires the current device to be a GfxThreadableDevice; the bytes prepared earlier
    // go to it directly instead of being filled in again.
    auto& threadable = static_cast<GfxThreadableDevice&>(device);
    if (r.subprogram)
        threadable.SetShaderProgram(r.subprogram->GetGpuProgram(), r.params,
                                    r.keptValues ? r.subprogram->GetPreparedValues().bytes : nullptr);
    else
        threadable.SetShaderProgram(nullptr, nullptr, nullptr);
    device.SetFFLighting(lighting, separateSpecular, colorMaterial);
    // Still the values of the recorded apply: they are rewritten only by way of ApplyResolving,
    // which invalidates the record first.
    const ResolvedFixedFunction& v = m_Resolved;
    if (lighting || m_Programs[kProgramVertex])
        device.SetMaterial(v.ambient, v.diffuse, v.specular, v.emission, v.shininess);
    device.SetColor(v.color);
    device.SetBlendState(r.states.blend, r.alphaRef);
    device.SetDepthState(r.states.depth);
    device.SetRasterState(r.states.raster);
    if (stencilAllowed)
        device.SetStencilState(r.states.stencil, r.stencilRef);
    // Combiners matter only when no fragment program is active. They are not in the record and are
    // resolved from the sheet each time.
    if (combiners && !r.shaderActive)
        GraphicsHelper::SetTextureCombiners(device, combiners, sheet);
    return r.channels;
}

const ShaderChannelBindings* ShaderState::ApplyResolving(GfxDevice& device, uint32_t key, const PropertySheet* sheet,
                                                         const Shader* shader, TextureCombiners* combiners, int mode,
                                                         bool stencilAllowed, uint64_t keywords,
                                                         uint64_t sheetVersion, uint64_t globalVersion)
{
    ApplyRecord& r = m_Record;
    // Stays false until the end, so an apply that does not qualify leaves no older record behind.
    r.valid = false;

    if (mode != 0)
        GraphicsHelper::EnableFog(mode, fogStart, fogEnd, fogDensity, fogColor, sheet);
    else
        device.DisableFog();

    SubProgram* const* chosen = ChooseSubPrograms(shader);
    GraphicsHelper::IssuedShaders issued;
    // Besides setting the programs, this reports which subprogram, parameters and value bytes went
    // out and whether they can be used again.
    GraphicsHelper::SetShaders(device, chosen, sheet, &issued);

    device.SetFFLighting(lighting, separateSpecular, colorMaterial);
    // Without fixed-function lighting or a vertex program, no material call is made.
    const bool material = lighting || m_Programs[kProgramVertex];
    const bool recording = device.IsRecording();
    if (recording)
    {
        // A recording device takes the unresolved values with the sheet.
        if (material)
            GraphicsHelper::SetMaterial(ambient, diffuse, specular, emission, shininess, sheet);
        GraphicsHelper::SetColor(color, sheet);
    }
    else
        ApplyFixedFunctionValues(device, sheet, material);

    // A key the states were not prepared for draws with the first prepared states.
    const DeviceStates* entry = nullptr;
    // The hash follows the sheet's current values, so a changed property finds or creates its own
    // states. With all properties declared, the caller's key is trusted to stand for them.
    if (m_DependsOnUndeclared)
        entry = &EnsureDeviceStates(ComputePropertiesHash(m_ReferencedIDs.data(), m_ReferencedIDs.size(), sheet),
                                    sheet);
    else if (m_DeviceStates.empty())
        entry = &EnsureDeviceStates(key, sheet);
    else
    {
        entry = FindDeviceStates(key);
        if (entry == nullptr)
            entry = &m_DeviceStates[0];
    }
    const float alphaRef = Resolve(alphaTestRef, sheet);
    const int stencilReference = FloatToIntSaturated(Resolve(stencilRef, sheet));
    // The reference goes out unresolved so that it can be looked up when the recording is played;
    // the number resolved above serves the direct call and the record.
    if (recording)
        device.RecordSetBlendState(entry->blend, alphaTestRef, sheet);
    else
        device.SetBlendState(entry->blend, alphaRef);
    device.SetDepthState(entry->depth);
    device.SetRasterState(entry->raster);
    if (stencilAllowed)
        device.SetStencilState(entry->stencil, stencilReference);
    // The record is shared by every material drawing the pass: the textures and constant colours come
    // from this material's sheet now.
    const bool shaderActive = combiners && device.IsShaderActive(kProgramFragment);
    if (combiners && !shaderActive)
        GraphicsHelper::SetTextureCombiners(device, combiners, sheet);
    const ShaderChannelBindings* channels = chosen[kProgramVertex] ? &chosen[kProgramVertex]->GetChannels() : nullptr;

    // Kept only when every value came from the sheets (their versions then cover them) and the programs
    // were chosen without the error shader; fog values and combiner textures are resolved at every apply.
    if (!recording && m_Chosen.valid && issued.reusable && m_Resolved.valid &&
        !IsBuiltinPropertyID(alphaTestRef.propertyID) && !IsBuiltinPropertyID(stencilRef.propertyID))
    {
        r.device = &device;
        r.keywords = keywords;
        r.sheetVersion = sheetVersion;
        r.globalVersion = globalVersion;
        r.key = key;
        r.fogMode = mode;
        r.subprogram = issued.subprogram;
        r.params = issued.params;
        r.keptValues = issued.keptValues;
        r.shaderActive = shaderActive;
        // Copied by value, because the entry lives in an array that may move when another key adds
        // states.
        r.states = *entry;
        r.alphaRef = alphaRef;
        r.stencilRef = stencilReference;
        r.channels = channels;
        r.valid = true;
    }
    return channels;
}

// Finds built-in properties among the material values and the colour, either as a whole colour or
// in a single component. Such values can change without a sheet version changing, so they must not
// be kept.
bool ShaderState::NamesBuiltinValues() const
{
    auto builtin = [](const ShaderValue& v) { return v.propertyID != -1 && IsBuiltinPropertyID(v.propertyID); };
    auto builtinColor = [&builtin](const ShaderColorValue& c) {
        return (c.colorPropertyID != -1 && IsBuiltinPropertyID(c.colorPropertyID)) || builtin(c.r) || builtin(c.g) ||
               builtin(c.b) || builtin(c.a);
    };
    return builtin(shininess) || builtinColor(ambient) || builtinColor(diffuse) || builtinColor(specular) ||
           builtinColor(emission) || builtinColor(color);
}

// Resolves the material and colour once per pair of sheet versions and sends the stored numbers
// afterwards. Colour is sent even when the material is not wanted.
void ShaderState::ApplyFixedFunctionValues(GfxDevice& device, const PropertySheet* sheet, bool material)
{
    const PropertySheet* global = GetGlobalProperties();
    // Lookups without a sheet fall to the global one, so its version is the one to compare.
    const PropertySheet* values = sheet ? sheet : global;
    const uint64_t sheetVersion = values ? values->GetVersion() : 0;
    const uint64_t globalVersion = global ? global->GetVersion() : 0;
    ResolvedFixedFunction& r = m_Resolved;
    if (!r.valid || r.sheetVersion != sheetVersion || r.globalVersion != globalVersion)
    {
        auto store = [](const ColorRGBAf& c, float out[4]) {
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        };
        store(ResolveShaderColorValue(ambient, sheet), r.ambient);
        store(ResolveShaderColorValue(diffuse, sheet), r.diffuse);
        store(ResolveShaderColorValue(specular, sheet), r.specular);
        store(ResolveShaderColorValue(emission, sheet), r.emission);
        store(ResolveShaderColorValue(color, sheet), r.color);
        r.shininess = ResolveShaderFloatValue(shininess, sheet);
        r.sheetVersion = sheetVersion;
        r.globalVersion = globalVersion;
        // With a built-in value this stays false: the values are resolved at each apply, and
        // ApplyResolving keeps no record either.
        r.valid = !NamesBuiltinValues();
    }
    if (material)
        device.SetMaterial(r.ambient, r.diffuse, r.specular, r.emission, r.shininess);
    device.SetColor(r.color);
}
} // namespace Lumacrest
