/*
 * Resolves shader state against a property sheet and hands the result to the graphics device.
 * Without a sheet the global one is used. The fixed-function setters pass their values on
 * unresolved while the device records, and resolve them at once otherwise. SetShaders picks the
 * program to draw with and has its parameter block filled through a value source that reads the
 * sheet; the block is kept with the subprogram and reused while the sheets' versions stand still.
 */
#include "Runtime/Graphics/GraphicsHelper.h"

#include <cstring>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Shaders/Lumacrest/ParserValue.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"

namespace
{
// Matches the length of the subprogram array that SetShaders takes.
const int kSlotCount = 6;
const int kParamsReady = 2;

// Parameter values come from the sheet, or from the global sheet when the pass has none.
class SheetValueSource : public GpuProgramPropertySource
{
public:
    // Only a reference is kept, so the sheet must outlive the source; the functions below create
    // it on the stack for a single call.
    explicit SheetValueSource(const Lumacrest::PropertySheet& sheet) : m_Sheet(sheet) {}

    const float* GetFloatValue(int nameID, int& outSourceKind) override
    {
        m_Float = m_Sheet.GetFloatValue(nameID, &outSourceKind);
        Note(outSourceKind);
        // Points at the one m_Float member: the value has to be used before the next GetFloatValue
        // call overwrites it.
        return &m_Float;
    }
    const float* GetVectorValue(int nameID, int& outSourceKind) override
    {
        const float* value = m_Sheet.GetVectorValue(nameID, &outSourceKind);
        Note(outSourceKind);
        return value;
    }
    const float* GetMatrixValue(int nameID, int requested, int& outCount, int& outSourceKind) override
    {
        const float* value = m_Sheet.GetFloatArrayValue(nameID, requested, &outCount, &outSourceKind);
        Note(outSourceKind);
        return value;
    }
    const void* GetTextureBinding(int nameID, int dimension, uint8_t* outBinding, int& outSourceKind) override
    {
        TexEnvBinding binding;
        m_Sheet.GetTextureBinding(nameID, dimension, 0, binding, &outSourceKind);
        Note(outSourceKind);
        // The binding is handed over as raw bytes, so outBinding must have room for
        // sizeof(TexEnvBinding). The returned sheet address tells where the binding came from.
        std::memcpy(outBinding, static_cast<const void*>(&binding), sizeof(binding));
        return &m_Sheet;
    }
    uint32_t GetBufferValue(int nameID, const void*& outSource, int& outSourceKind) override
    {
        outSource = &m_Sheet;
        const uint32_t value = m_Sheet.GetBufferValueResolved(nameID, &outSourceKind);
        Note(outSourceKind);
        return value;
    }
    // Whether some value came from the device's built-in values, which change without the sheets.
    bool ReadBuiltinValues() const { return m_ReadBuiltins; }
    void GetStageTextureBinding(int nameID, int matrixNameID, int unit, TexEnvBinding& out) override
    {
        constexpr int kAnyDimension = 5;
        // Passes null for the source kind, so a binding read this way does not count towards
        // ReadBuiltinValues.
        m_Sheet.GetTextureBinding(nameID, kAnyDimension, unit, out, nullptr, matrixNameID);
    }

private:
    // Sticky: one built-in value marks the source for the rest of its life.
    void Note(int sourceKind) { m_ReadBuiltins = m_ReadBuiltins || sourceKind == Lumacrest::kSourceBuiltin; }

    const Lumacrest::PropertySheet& m_Sheet;
    float m_Float = 0.0f;
    bool m_ReadBuiltins = false;
};

float ResolveComponent(const Lumacrest::ParserValue& value, const Lumacrest::PropertySheet* sheet)
{
    return ResolveShaderFloatValue(value, sheet);
}

void ToArray(const ColorRGBAf& color, float out[4])
{
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

// Renderer types whose programs pick a fog variant: GL, ES 2.0, desktop GLES, ES 3.0.
bool UsesFogVariants(int renderer) { return renderer == 0 || renderer == 8 || renderer == 10 || renderer == 11; }
} // namespace

// A property ID of -1 marks a literal, returned as it is. Any other ID is looked up in the sheet,
// or in the global sheet when there is none; with neither the result is 0.
float ResolveShaderFloatValue(const Lumacrest::ParserValue& value, const Lumacrest::PropertySheet* sheet)
{
    if (value.propertyID == -1)
        return value.value;
    if (sheet)
        return sheet->GetFloatValue(value.propertyID);
    const Lumacrest::PropertySheet* global = Lumacrest::GetGlobalProperties();
    return global ? global->GetFloatValue(value.propertyID) : 0.0f;
}

ColorRGBAf ResolveShaderColorValue(const Lumacrest::ParserColor& color, const Lumacrest::PropertySheet* sheet)
{
    // A property for the whole colour takes precedence over the components. Without one, each
    // component is resolved by itself, so a colour may mix literals and properties.
    if (color.colorPropertyID != -1)
    {
        const Lumacrest::PropertySheet* source = sheet ? sheet : Lumacrest::GetGlobalProperties();
        if (!source)
            return ColorRGBAf(0, 0, 0, 0);
        const float* v = source->GetVectorValue(color.colorPropertyID);
        return ColorRGBAf(v[0], v[1], v[2], v[3]);
    }
    return ColorRGBAf(ResolveComponent(color.r, sheet), ResolveComponent(color.g, sheet),
                      ResolveComponent(color.b, sheet), ResolveComponent(color.a, sheet));
}

namespace GraphicsHelper
{
void SetBlendState(const GfxBlendState* state, const Lumacrest::ParserValue& alphaRef,
                   const Lumacrest::PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();
    // While recording, the reference value is handed over unresolved along with its sheet;
    // resolving it here would fix today's value in the recording.
    if (device.IsRecording())
        device.RecordSetBlendState(state, alphaRef, sheet);
    else
        device.SetBlendState(state, ResolveShaderFloatValue(alphaRef, sheet));
}

void SetMaterial(const Lumacrest::ParserColor& ambient, const Lumacrest::ParserColor& diffuse,
                 const Lumacrest::ParserColor& specular, const Lumacrest::ParserColor& emission,
                 const Lumacrest::ParserValue& shininess, const Lumacrest::PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording())
    {
        device.RecordSetMaterial(ambient, diffuse, specular, emission, shininess, sheet);
        return;
    }
    // The device takes plain float arrays, so each colour is resolved and unpacked first.
    float a[4], d[4], s[4], e[4];
    ToArray(ResolveShaderColorValue(ambient, sheet), a);
    ToArray(ResolveShaderColorValue(diffuse, sheet), d);
    ToArray(ResolveShaderColorValue(specular, sheet), s);
    ToArray(ResolveShaderColorValue(emission, sheet), e);
    device.SetMaterial(a, d, s, e, ResolveShaderFloatValue(shininess, sheet));
}

void SetColor(const Lumacrest::ParserColor& color, const Lumacrest::PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording())
    {
        device.RecordSetColor(color, sheet);
        return;
    }
    float c[4];
    ToArray(ResolveShaderColorValue(color, sheet), c);
    device.SetColor(c);
}

void EnableFog(int fogMode, const Lumacrest::ParserValue& start, const Lumacrest::ParserValue& end,
               const Lumacrest::ParserValue& density, const Lumacrest::ParserColor& color,
               const Lumacrest::PropertySheet* sheet)
{
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording())
    {
        device.RecordEnableFog(fogMode, start, end, density, color, sheet);
        return;
    }
    // All fog values are resolved against the same sheet before the device sees any of them.
    GfxFogParams fog;
    fog.mode = fogMode;
    ToArray(ResolveShaderColorValue(color, sheet), fog.color);
    fog.start = ResolveShaderFloatValue(start, sheet);
    fog.end = ResolveShaderFloatValue(end, sheet);
    fog.density = ResolveShaderFloatValue(density, sheet);
    device.EnableFog(fog);
}

// Any entry of subprograms may be null. issued, when given, is reset first and then tells the
// caller what was set and whether it may be issued again as it is.
void SetShaders(GfxDevice& device, Lumacrest::SubProgram* const subprograms[6], const Lumacrest::PropertySheet* sheet,
                IssuedShaders* issued)
{
    if (issued)
        *issued = IssuedShaders();
    if (!device.IsThreadable())
    {
        void* programs[kSlotCount];
        void* sheets[kSlotCount];
        for (int i = 0; i < kSlotCount; ++i)
        {
            programs[i] = subprograms[i];
            sheets[i] = const_cast<Lumacrest::PropertySheet*>(sheet);
        }
        // Such a device gets all six slots as untyped pointers, each with the same sheet, and
        // issued keeps its defaults.
        device.SetShadersMainThread(programs, sheets);
        return;
    }
    // The cast relies on the IsThreadable test above.
    auto& threadable = static_cast<GfxThreadableDevice&>(device);
    int fog = UsesFogVariants(device.GetRenderer()) ? device.GetFogParams().mode : 0;
    // The mode selects a parameter set per subprogram, so a value out of range falls back to set
    // 0.
    if (fog < 0 || fog >= Lumacrest::kFogModeCount)
        fog = 0;

    // The ES devices draw one linked program: the first slot that holds one, else fixed function. Every
    // slot's layout is made when missing; only the drawn program's values are prepared (the device
    // copies them).
    int chosen = -1;
    bool chosenLayoutMade = false;
    for (int i = 0; i < kSlotCount; ++i)
    {
        Lumacrest::SubProgram* subprogram = subprograms[i];
        if (!subprogram)
            continue;
        bool layoutMade = false;
        // Layouts are made per fog mode, so a subprogram that is ready for one mode can still need
        // one here for another.
        if (subprogram->GetParams(fog).GetStatus() != kParamsReady)
        {
            threadable.CreateShaderParameters(subprogram->GetGpuProgram(), subprogram->GetParamsPerFogMode(),
                                              subprogram->GetChannels(), fog);
            layoutMade = true;
        }
        // The loop goes on after a program is chosen, so that the later slots get their layouts
        // too.
        if (chosen < 0 && subprogram->GetGpuProgram())
        {
            chosen = i;
            chosenLayoutMade = layoutMade;
        }
    }
    if (chosen < 0)
    {
        // Null for all three selects fixed function. No values are involved, so the caller may
        // reuse the result.
        threadable.SetShaderProgram(nullptr, nullptr, nullptr);
        if (issued)
            issued->reusable = true;
        return;
    }
    GpuProgramParameters& set = subprograms[chosen]->GetParams(fog);
    const Lumacrest::PropertySheet* global = Lumacrest::GetGlobalProperties();
    // With no sheet this is the global one, and both versions compared below are then the same.
    const Lumacrest::PropertySheet* values = sheet ? sheet : global;
    const int size = set.GetValuesSize();
    // Stays null when the program takes no values or there is no sheet to read them from.
    uint8_t* buffer = nullptr;
    if (size > 0 && values)
    {
        // Values read from the same states of the same sheets are the same: kept with the subprogram
        // and prepared again only when a sheet changed, the layout was made anew or a built-in value
        // was among them.
        Lumacrest::SubProgram::PreparedValues& kept = subprograms[chosen]->GetPreparedValues();
        const uint64_t sheetVersion = values->GetVersion();
        const uint64_t globalVersion = global ? global->GetVersion() : 0;
        // chosenLayoutMade is tested on its own because a layout made anew can have the same
        // address and size as the old one.
        if (!kept.valid || chosenLayoutMade || kept.set != &set || kept.size != size ||
            kept.sheetVersion != sheetVersion || kept.globalVersion != globalVersion)
        {
            uint8_t* bytes = subprograms[chosen]->ReservePreparedBytes(size);
            SheetValueSource source(*values);
            set.PrepareValues(source, bytes, bytes, nullptr, nullptr);
            kept.set = &set;
            kept.size = size;
            kept.sheetVersion = sheetVersion;
            kept.globalVersion = globalVersion;
            // A block with built-in values is used for this call but left invalid, so the next
            // call prepares it again; the device may change such values without any sheet version
            // moving.
            kept.valid = !source.ReadBuiltinValues();
        }
        buffer = kept.bytes;
        if (issued)
        {
            // Tells the caller that the values live in the subprogram's kept block; they can be
            // reused only as long as that block is valid.
            issued->keptValues = true;
            issued->reusable = kept.valid;
        }
    }
    else if (issued)
        issued->reusable = true;
    if (issued)
    {
        issued->subprogram = subprograms[chosen];
        issued->params = &set;
    }
    // set and buffer belong together: the buffer was filled by this very set's layout.
    threadable.SetShaderProgram(subprograms[chosen]->GetGpuProgram(), &set, buffer);
}

void SetTextureCombiners(GfxDevice& device, TextureCombiners* combiners, const Lumacrest::PropertySheet* sheet)
{
    const Lumacrest::PropertySheet* values = sheet ? sheet : Lumacrest::GetGlobalProperties();
    if (!values)
    {
        // With neither sheet there is nothing to look bindings up in, so the device gets a null
        // source.
        device.SetTextureCombiners(combiners, nullptr);
        return;
    }
    SheetValueSource source(*values);
    device.SetTextureCombiners(combiners, &source);
}

// Fills a buffer of the caller's and keeps nothing, unlike SetShaders, so every call reads the
// sheet again. When there is no sheet or the set has no values, buffer comes back unchanged;
// otherwise the result is whatever PrepareValues returns.
uint8_t* PrepareProgramValues(GpuProgramParameters& set, const Lumacrest::PropertySheet* sheet, uint8_t* buffer)
{
    const Lumacrest::PropertySheet* values = sheet ? sheet : Lumacrest::GetGlobalProperties();
    if (!values || set.GetValuesSize() <= 0)
        return buffer;
    SheetValueSource source(*values);
    return set.PrepareValues(source, buffer, buffer, nullptr, nullptr);
}
} // namespace GraphicsHelper
