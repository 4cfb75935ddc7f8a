#pragma once
// The render state of one pass: fixed-function values, blend, colour mask, depth, culling, depth
// offset and stencil (each number a literal or a float property), the six GPU program slots, and the
// device state objects made per property-hash key.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Shaders/Lumacrest/ParserValue.h"

class Shader;
class ShaderChannelBindings;
struct GfxBlendState;
struct GfxDepthState;
struct GfxRasterState;
struct GfxStencilState;
struct GfxBlendStateDesc;
struct GfxDepthStateDesc;
struct GfxRasterStateDesc;
struct GfxStencilStateDesc;
class GfxDevice;
class GpuProgramParameters;
struct TextureCombiners;

namespace Lumacrest
{
class Program;
class PropertySheet;
class SubProgram;

typedef ParserValue ShaderValue;
typedef ParserColor ShaderColorValue;

struct StencilOperations
{
    ShaderValue function, pass, fail, depthFail;
};

// Replaces the six chosen subprograms with those of the error shader's first pass and records the
// failed shader; installed by the runtime-shader code.
typedef void (*ErrorShaderSubstitution)(const Shader* failedShader, SubProgram* subprograms[6]);
void SetErrorShaderSubstitution(ErrorShaderSubstitution substitution);

// The fog mode of passes that ask for the global one (-1): 0 until the render settings set it.
int GetGlobalFogMode();
void SetGlobalFogMode(int mode);
// Cleared by the deferred lighting loop around its base pass.
bool IsStencilUseAllowed();
void SetStencilUseAllowed(bool allowed);

class ShaderState
{
public:
    struct DeviceStates
    {
        uint32_t key;
        const GfxBlendState* blend;
        const GfxDepthState* depth;
        const GfxRasterState* raster;
        const GfxStencilState* stencil;
    };
    enum StencilSet
    {
        kStencilGeneral = 0,
        kStencilFront = 1,
        kStencilBack = 2,
    };

    ShaderState();
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Answers the program's channel flags; an invalid program is not stored and marks the state.
    uint32_t SetProgram(int kind, Program* program, const Shader* shader);
    void ReleasePrograms();
    // Forgets the device state objects (they belong to a device that is going); the next apply makes
    // them again on the current device.
    void ForgetDeviceStates();
    void CollectPropertyIDs(const PropertySheet& defaultSheet, dynamic_array<int>& shaderPropertyIDs);
    // The states made for key, made first when missing.
    const DeviceStates& EnsureDeviceStates(uint32_t key, const PropertySheet* sheet);
    static uint32_t ComputePropertiesHash(const int* ids, size_t count, const PropertySheet* sheet);
    bool IsSupported() const;
    bool HasShadowVariants() const;
    void SelectSubPrograms(const Shader* shader, SubProgram* out[6]) const;
    // The chosen vertex subprogram's channel bindings, or null. A pass's combiner record, when given, is
    // applied with the sheet's textures and colours while no fragment program is active.
    const ShaderChannelBindings* Apply(uint32_t key, const PropertySheet* sheet, const Shader* shader,
                                       TextureCombiners* combiners = nullptr);

    // The descriptors the values give for a sheet (the device objects are made from them).
    void BuildBlendDesc(const PropertySheet* sheet, GfxBlendStateDesc& out) const;
    void BuildDepthDesc(const PropertySheet* sheet, GfxDepthStateDesc& out) const;
    void BuildRasterDesc(const PropertySheet* sheet, GfxRasterStateDesc& out) const;
    void BuildStencilDesc(const PropertySheet* sheet, int cullMode, GfxStencilStateDesc& out) const;

    const dynamic_array<DeviceStates>& GetDeviceStates() const { return m_DeviceStates; }
    const dynamic_array<int>& GetReferencedPropertyIDs() const { return m_ReferencedIDs; }
    bool DependsOnUndeclaredProperties() const { return m_DependsOnUndeclared; }
    bool HasProgramErrors() const { return m_HasProgramErrors; }
    Program* GetProgram(int kind) const { return kind >= 0 && kind < 6 ? m_Programs[kind] : nullptr; }

    ShaderValue alphaTestRef, shininess;
    ShaderColorValue color, diffuse, ambient, specular, emission;
    ShaderValue stencilRef;
    bool lighting = false;
    bool separateSpecular = false;
    ShaderValue fogStart, fogEnd, fogDensity;
    ShaderColorValue fogColor;
    int fogMode = 0;
    int colorMaterial = 0;
    ShaderValue srcBlend, dstBlend, srcBlendAlpha, dstBlendAlpha, blendOp, blendOpAlpha, colorMask, alphaTestFunc,
        alphaToMask, depthWrite, depthTest, cullMode, offsetUnits, offsetFactor, stencilReadMask, stencilWriteMask;
    StencilOperations stencil[3];

private:
    // The material colours, shininess and colour resolved for one state of the sheets; kept while the
    // sheets' versions stay and no value names a built-in one (those change on the device).
    struct ResolvedFixedFunction
    {
        uint64_t sheetVersion = 0;
        uint64_t globalVersion = 0;
        bool valid = false;
        float ambient[4], diffuse[4], specular[4], emission[4], color[4];
        float shininess = 0.0f;
    };
    // The subprograms chosen for one keyword mask: the choice depends on nothing else while the
    // programs stay, so a pass drawn again with the same keywords skips the per-slot lookups.
    struct ChosenSubPrograms
    {
        uint64_t keywords = 0;
        bool valid = false;
        SubProgram* subprograms[6] = {};
    };
    // What the last apply issued, with what it was resolved for: the device, the keyword set, the
    // versions of the material's sheet (0 for none) and of the global sheet, the material's property
    // key and the fog mode (it picks the programs' fog variant). Everything else an apply reads
    // changes only with one of those or clears the record (programs set or released, device states
    // added), or is read again at every apply (fog values, whether stencil may be used, combiner
    // textures); an apply that read the device's built-in values, substituted the error shader or went
    // to a recording device leaves none.
    struct ApplyRecord
    {
        const GfxDevice* device = nullptr;
        uint64_t keywords = 0;
        uint64_t sheetVersion = 0;
        uint64_t globalVersion = 0;
        uint32_t key = 0;
        int fogMode = 0;
        bool valid = false;
        // The drawn subprogram (null for none), its parameter set and whether it draws with the
        // subprogram's kept values, which must still be those of these sheets.
        SubProgram* subprogram = nullptr;
        GpuProgramParameters* params = nullptr;
        bool keptValues = false;
        // Whether the device had a fragment program active after the program was set.
        bool shaderActive = false;
        DeviceStates states = {};
        float alphaRef = 0.0f;
        int stencilRef = 0;
        const ShaderChannelBindings* channels = nullptr;
    };
    const ShaderChannelBindings* ApplyResolving(GfxDevice& device, uint32_t key, const PropertySheet* sheet,
                                                const Shader* shader, TextureCombiners* combiners, int fogMode,
                                                bool stencilAllowed, uint64_t keywords, uint64_t sheetVersion,
                                                uint64_t globalVersion);
    bool KeptValuesStillPrepared(uint64_t valuesVersion, uint64_t globalVersion) const;
    void ApplyFixedFunctionValues(GfxDevice& device, const PropertySheet* sheet, bool material);
    bool NamesBuiltinValues() const;
    const DeviceStates* FindDeviceStates(uint32_t key) const;
    SubProgram* const* ChooseSubPrograms(const Shader* shader);
    bool SelectSubProgramsFor(uint64_t keywords, const Shader* shader, SubProgram* out[6]) const;

    ApplyRecord m_Record;
    ChosenSubPrograms m_Chosen;
    ResolvedFixedFunction m_Resolved;
    dynamic_array<DeviceStates> m_DeviceStates;
    Program* m_Programs[6] = {};
    bool m_HasProgramErrors = false;
    dynamic_array<int> m_ReferencedIDs;
    bool m_DependsOnUndeclared = false;
};
} // namespace Lumacrest
