// Transforms, lights, material, fog, texture combiners and texture transforms of the ES 2.0 device:
// what the fixed-function key and the built-in values of the next draw are made from.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderStateGLES20.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/VertexLightParams.h"

namespace
{
// Limits the index in SetLight and the slots DisableLights resets, even where the capabilities
// report more lights.
constexpr int kMaxFFLights = 4;

// Alpha is a separate argument so that a caller can either keep the source's fourth component or
// force a fixed one.
void Copy4(float* to, const float* from, float alpha)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    to[3] = alpha;
}

// The vector property when named, else each component's float property when named, else its literal.
ColorRGBAf ResolveConstantColor(const ShaderTexEnvDesc& environment, GpuProgramPropertySource* values)
{
    const float* literal = environment.constantColor;
    if (values == nullptr)
        return ColorRGBAf(literal[0], literal[1], literal[2], literal[3]);
    int kind = 0;
    if (environment.constantColorPropertyID != -1)
    {
        // A named vector replaces the whole colour. If the source has no value for it, the result
        // is zero in all four components, not the literal.
        const float* v = values->GetVectorValue(environment.constantColorPropertyID, kind);
        return v ? ColorRGBAf(v[0], v[1], v[2], v[3]) : ColorRGBAf(0, 0, 0, 0);
    }
    // Components are resolved one by one. With literal (1, 1, 1, 1) and only the second component
    // named, a property value of 0.25 gives (1, 0.25, 1, 1). If that property is not found, the
    // second component becomes 0.
    float c[4];
    for (int i = 0; i < 4; ++i)
    {
        const int id = environment.constantComponentPropertyIDs[i];
        const float* v = id != -1 ? values->GetFloatValue(id, kind) : nullptr;
        c[i] = id == -1 ? literal[i] : (v ? *v : 0.0f);
    }
    return ColorRGBAf(c[0], c[1], c[2], c[3]);
}
} // namespace

// Only the world matrix is stored; the product with the view is left to GetWorldViewMatrix, which
// the dirty bit tells to recompute.
void GfxDeviceGLES20::SetWorldMatrix(const float matrix[16])
{
    std::memcpy(m_State->worldMatrix.m_Data, matrix, sizeof(float) * 16);
    m_State->matrixDirty |= kWorldMatrixDirty;
    ++m_State->transformGeneration;
}

// Setting the view also resets the world matrix to identity, so a world matrix has to be set after
// the view it belongs to. Straight after this call GetWorldViewMatrix returns the view itself.
void GfxDeviceGLES20::SetViewMatrix(const float matrix[16])
{
    DeviceStateGLES20& state = *m_State;
    state.matrixDirty |= kWorldMatrixDirty | kViewMatrixDirty;
    ++state.transformGeneration;
    Matrix4x4f& view = m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatView);
    std::memcpy(view.m_Data, matrix, sizeof(float) * 16);
    // Uses the projection held at this moment. SetProjectionMatrix stores a new projection without
    // redoing this product.
    MultiplyMatrices4x4(&m_BuiltinParamValues.GetMatrixParam(kShaderMatProj), &view,
                        &m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatViewProj));
    state.worldMatrix.SetIdentity();
}

// The matrix is stored twice, unchanged: in the state record for the getters and in the built-in
// values for shaders. Both copies must be written together or the two readers would disagree.
void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State->projectionMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, matrix);
    m_State->matrixDirty |= kProjectionMatrixDirty;
    ++m_State->transformGeneration;
}

void GfxDeviceGLES20::SetInverseScale(float invScale)
{
    // The base class keeps the value itself; this override adds the generation step, so that a new
    // scale counts as a transform change like a new matrix.
    GfxThreadableDevice::SetInverseScale(invScale);
    ++m_State->transformGeneration;
}

void GfxDeviceGLES20::GetWorldViewMatrix(Matrix4x4f& matrix) const
{
    // The method is const, yet it refreshes the cached product through the state pointer. Either
    // dirty bit triggers view times world, then both are cleared; the projection bit is left for
    // whoever handles the projection.
    DeviceStateGLES20& state = *m_State;
    if ((state.matrixDirty & (kWorldMatrixDirty | kViewMatrixDirty)) != 0)
    {
        MultiplyMatrices4x4(&m_BuiltinParamValues.GetMatrixParam(kShaderMatView), &state.worldMatrix,
                            &state.worldViewMatrix);
        state.matrixDirty &= ~(kWorldMatrixDirty | kViewMatrixDirty);
    }
    matrix = state.worldViewMatrix;
}

void GfxDeviceGLES20::GetWorldMatrix(float matrix[16]) const
{
    std::memcpy(matrix, m_State->worldMatrix.m_Data, sizeof(float) * 16);
}

void GfxDeviceGLES20::GetViewMatrix(float matrix[16]) const
{
    std::memcpy(matrix, m_BuiltinParamValues.GetMatrixParam(kShaderMatView).m_Data, sizeof(float) * 16);
}

void GfxDeviceGLES20::GetProjectionMatrix(float matrix[16]) const
{
    std::memcpy(matrix, m_State->projectionMatrix.m_Data, sizeof(float) * 16);
}

// Returns a pointer into the state record, not a copy, so the numbers behind it change with the
// next SetProjectionMatrix.
const float* GfxDeviceGLES20::GetDeviceProjectionMatrix() const { return m_State->projectionMatrix.m_Data; }

void GfxDeviceGLES20::SetNormalizationBackface(int mode, bool backface)
{
    // Only a real change of mode advances the generation, so repeating the same mode costs nothing
    // later. The backface flag is raster state and goes to the shadow each time.
    if (m_State->normalizationMode != mode)
        ++m_State->transformGeneration;
    m_State->normalizationMode = mode;
    SetBackfaceFlagGLES20(m_State->shadow, backface);
}

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_State->lightingEnabled = on;
    m_State->separateSpecular = separateSpecular;
    m_State->colorMaterial = colorMaterial;
}

void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emissive[4], float shininess)
{
    DeviceStateGLES20& state = *m_State;
    // Only diffuse keeps its own alpha; the other three colours get alpha 1 whatever the caller
    // passes.
    Copy4(state.materialAmbient, ambient, 1.0f);
    Copy4(state.materialDiffuse, diffuse, diffuse[3]);
    Copy4(state.materialSpecular, specular, 1.0f);
    Copy4(state.materialEmission, emissive, 1.0f);
    // Maps 0 to 1 onto the exponent range 0 to 128, clamping both ends: 0.5 gives 64, 2 gives 128
    // and -1 gives 0.
    state.materialShininess = shininess < 0.0f ? 0.0f : std::min(shininess, 1.0f) * 128.0f;
}

void GfxDeviceGLES20::SetColor(const float color[4])
{
    Copy4(m_State->color, color, color[3]);
    // The colour is also latched as the current immediate-mode colour, so vertices submitted
    // without a colour of their own use it.
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

void GfxDeviceGLES20::DisableLights(int startLight)
{
    // The lights below startLight stay active. With startLight 2 and a capability of 8, the count
    // is 2 and slots 2 and 3 are reset; a negative startLight gives 0.
    const int count = std::max(0, std::min({startLight, GetGraphicsCaps().maxLights, kMaxFFLights}));
    m_State->activeLightCount = count;
    for (int light = count; light < kMaxFFLights; ++light)
    {
        // The slots are reached by adding the light index, so the four diffuse and the four
        // position parameters must each stay consecutive. A black diffuse adds no light, and the
        // position with w 0 is a unit direction, which can still be normalised.
        m_BuiltinParamValues.SetVectorParam(kShaderVecLight0Diffuse + light, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLight0Position + light, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
}

void GfxDeviceGLES20::SetLight(int light, const GfxVertexLight& data)
{
    // An index out of range is ignored without a message. The active count comes from
    // DisableLights: setting lights 0 and 1 and then calling DisableLights(2) gives two active
    // lights.
    if (light < 0 || light >= kMaxFFLights)
        return;
    m_State->lightTypes[light] = data.type;
    SetupVertexLightParams(*this, light, data);
}

void GfxDeviceGLES20::SetAmbient(const float ambient[4])
{
    Copy4(m_State->ambient, ambient, ambient[3]);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
}

void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog) { m_State->fog = fog; }

void GfxDeviceGLES20::DisableFog()
{
    // Mode 0 means no fog. Apart from mode and density the stored parameters are kept, so
    // GetFogParams still reports the previous ones.
    if (m_State->fog.mode == 0)
        return;
    m_State->fog.mode = 0;
    m_State->fog.density = 0.0f;
}

const GfxFogParams& GfxDeviceGLES20::GetFogParams() const { return m_State->fog; }

// Texture combiners.

TextureCombiners* GfxDeviceGLES20::CreateTextureCombiners(int count, const ShaderTexEnvDesc* environments)
{
    // Each unit takes a texture-coordinate attribute beside position, normal and colour.
    if (count < 0 || count + 3 >= GetGraphicsCaps().maxVertexAttributes)
        return nullptr;
    // With 8 vertex attributes, 4 units get this far and 5 are refused. The null returned for a
    // refused count is accepted by SetTextureCombiners and ApplyTextureCombiners, which then do
    // nothing.
    return GfxDevice::CreateTextureCombiners(count, environments);
}

void GfxDeviceGLES20::SetTextureCombiners(TextureCombiners* combiners, GpuProgramPropertySource* values)
{
    if (combiners == nullptr)
        return;
    // The attribute budget of CreateTextureCombiners keeps the count below the unit count.
    TexEnvBinding bindings[kMaxTextureUnitsGLES20];
    ColorRGBAf colors[kMaxTextureUnitsGLES20];
    const int count = std::min(combiners->count, kMaxTextureUnitsGLES20);
    // Bindings are resolved only for units the hardware can sample; later entries stay unfilled.
    // ApplyTextureCombiners clamps to the same number, so it does not read them.
    const int units = std::min(count, GetGraphicsCaps().maxTexImageUnits);
    for (int unit = 0; unit < units; ++unit)
    {
        const ShaderTexEnvDesc& environment = combiners->environments[unit];
        if (values != nullptr && environment.texturePropertyID != -1)
            values->GetStageTextureBinding(environment.texturePropertyID, environment.matrixPropertyID, unit,
                                           bindings[unit]);
        else
            bindings[unit] = environment.binding;
    }
    for (int unit = 0; unit < count; ++unit)
        colors[unit] = ResolveConstantColor(combiners->environments[unit], values);
    ApplyTextureCombiners(combiners, bindings, colors);
}

// Takes bindings and colours that are already resolved, so it needs no property source. Both
// arrays must cover the clamped unit count.
void GfxDeviceGLES20::ApplyTextureCombiners(TextureCombiners* combiners, const TexEnvBinding* bindings,
                                            const ColorRGBAf* colors)
{
    if (combiners == nullptr)
        return;
    DeviceStateGLES20& state = *m_State;
    TextureStateGLES20& textures = state.textures;
    const int maxUnits = std::min(GetGraphicsCaps().maxTexImageUnits, kMaxTextureUnitsGLES20);
    const int units = std::min(combiners->count, maxUnits);
    textures.SetUsedUnits(units);
    for (int unit = 0; unit < units; ++unit)
    {
        const TexEnvBinding& binding = bindings[unit];
        // The flags pack three values: bits 0 to 3 the dimension, bits 4 to 7 the texgen mode and
        // bit 8 the identity mark. For example, 0x112 is dimension 2, texgen 1, identity matrix.
        const int dimension = binding.flags & 0xF;
        SetTexture(kShaderFragment, unit, unit, binding.textureID, dimension, binding.mipBias);
        // A unit from 8 up gets its texture and combiner here, but its texgen and matrix stay as
        // they were.
        if (unit < 8)
            SetTextureTransform(unit, dimension, (binding.flags >> 4) & 0xF, (binding.flags & 0x100) != 0,
                                binding.matrix.m_Data);
        TextureUnitStateGLES20& record = textures.Unit(unit);
        record.combinerColor[0] = colors[unit].r;
        record.combinerColor[1] = colors[unit].g;
        record.combinerColor[2] = colors[unit].b;
        record.combinerColor[3] = colors[unit].a;
        record.colorCombiner = static_cast<int>(combiners->environments[unit].combinerRGB);
        record.alphaCombiner = static_cast<int>(combiners->environments[unit].combinerAlpha);
    }
    // Units this pass does not use may still carry texgen needs from an earlier pass. Without
    // this, the device-wide queries would go on asking for positions or normals.
    for (int unit = units; unit < maxUnits; ++unit)
        textures.ClearTexGenMasks(unit);
    // A null program is what marks the pass as fixed-function, and the texgen queries below answer
    // true only in that case.
    state.program = nullptr;
    state.programParams = nullptr;
    ++state.transformGeneration;
    textures.ActivateUnit0();
}

void GfxDeviceGLES20::SetTextureTransform(int unit, int dim, int texGen, bool identity, const float matrix[16])
{
    if (unit < 0 || unit >= kMaxTextureUnitsGLES20)
    {
        LogEngineMessage("SetTextureTransform: texture unit " + std::to_string(unit) + " is outside 0 to " +
                             std::to_string(kMaxTextureUnitsGLES20 - 1),
                         0, __FILE__, __LINE__, kLogModeError, 0, 0);
        return;
    }
    TextureUnitStateGLES20& record = m_State->textures.Unit(unit);
    record.SetTexGen(texGen);
    if (identity || matrix == nullptr)
        record.textureMatrix.SetIdentity();
    else
        std::memcpy(record.textureMatrix.m_Data, matrix, sizeof(float) * 16);
    record.identityMatrix = identity ? 1 : 0;
    const float* m = record.textureMatrix.m_Data;
    // These four elements produce the fourth output coordinate. With 0, 0, 0, 1 it stays 1 and no
    // divide is needed; a matrix with m[11] = 1 and m[15] = 0 makes it vary, so the unit is marked
    // projected.
    record.projected = dim == 2 && !identity && (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f);
    m_State->textures.UpdateTexGenMasks(unit);
    ++m_State->transformGeneration;
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen(int unit) const
{
    const TextureStateGLES20& textures = m_State->textures;
    // Generated coordinates belong to the fixed-function path, so a bound user program makes the
    // answer false, as does a unit outside those in use.
    if (unit < 0 || unit >= textures.GetUsedUnits() || m_State->program != nullptr)
        return false;
    return textures.Unit(unit).needsPosition != 0;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen(int unit) const
{
    const TextureStateGLES20& textures = m_State->textures;
    if (unit < 0 || unit >= textures.GetUsedUnits() || m_State->program != nullptr)
        return false;
    return textures.Unit(unit).needsNormal != 0;
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen() const
{
    // Asks about all units at once through the mask that SetTextureTransform updates and
    // ApplyTextureCombiners clears for unused units.
    return m_State->textures.GetTexGenPositionMask() != 0 && m_State->program == nullptr;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen() const
{
    return m_State->textures.GetTexGenNormalMask() != 0 && m_State->program == nullptr;
}
