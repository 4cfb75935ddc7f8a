// The set-up every draw of the ES 2.0 device makes right before its GL draw call: the pending render
// target, the built-in values of the fixed-function state, the program (the user's, or the generated
// one the fixed-function key selects) and the per-object matrices it reads.
#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FFShaderKey.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/GLES20/DeviceStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/FFBuiltinSlotsGLES20.h"
#include "Runtime/GfxDevice/GLES20/FFProgramCacheGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
// ln 2 / ... factors of the exponential fog formulas: exp2(-(density * z * k)^n).
constexpr float kFogExp2Factor = 1.2011224f;
// 1.442695 is 1 / ln 2, so exp2(-(x * 1.442695)) equals e^-x. The factor above is its square root,
// which gives e^-(x * x) once the product is squared.
constexpr float kFogExpFactor = 1.442695f;

Vector4f ToVector(const float* values) { return Vector4f(values[0], values[1], values[2], values[3]); }

// The upper-left 3x3 scaled (normalisation mode 1 undoes a uniform scale).
void ScaleUpperLeft3x3(Matrix4x4f& m, float scale)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) *= scale;
}

// Only reports: the caller goes on with the draw.
void LogUnknownTexGenMode(int mode)
{
    char message[64];
    std::snprintf(message, sizeof(message), "Unknown TexGen mode %d", mode);
    LogEngineMessage(message, 0, __FILE__, __LINE__, kLogModeError, 0, 0);
}
} // namespace

// Three rows mean nine packed floats, any other count sixteen. Nothing is compared here; repeated
// uploads are avoided by the generation check in UploadBuiltinMatrices.
void GfxDeviceGLES20::WriteBuiltinMatrix(const BuiltinShaderParamIndices::MatrixParamData& slot, const float* values,
                                         int rows)
{
    if (rows == 3)
        GL().UniformMatrix3fv(slot.gpuIndex, 1, GL_FALSE, values);
    else
        GL().UniformMatrix4fv(slot.gpuIndex, 1, GL_FALSE, values);
}

// Brings the shared state up to date before either program path reads it: the world-view matrix
// and the built-in vectors are written first, then the user program or the generated one is set up
// with them.
void GfxDeviceGLES20::BeforeDrawCall(bool)
{
    DeviceStateGLES20& state = *m_State;
    ApplyPendingRenderTarget();
    // View times world is computed once for however many changes came before this draw. Only these
    // two bits are cleared, so other dirty flags survive for whoever handles them.
    if ((state.matrixDirty & (kWorldMatrixDirty | kViewMatrixDirty)) != 0)
    {
        MultiplyMatrices4x4(&m_BuiltinParamValues.GetMatrixParam(kShaderMatView), &state.worldMatrix,
                            &state.worldViewMatrix);
        state.matrixDirty &= ~(kWorldMatrixDirty | kViewMatrixDirty);
    }
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    // With lighting off, the material vectors keep what an earlier draw wrote; the fog vectors
    // below behave the same way when the fog mode is below 1.
    if (state.lightingEnabled)
    {
        values.SetVectorParam(kShaderVecFFMaterialEmission, ToVector(state.materialEmission));
        values.SetVectorParam(kShaderVecFFMaterialAmbient, ToVector(state.materialAmbient));
        values.SetVectorParam(kShaderVecFFMaterialDiffuse, ToVector(state.materialDiffuse));
        values.SetVectorParam(kShaderVecFFMaterialSpecular, ToVector(state.materialSpecular));
        const float shininess = state.materialShininess;
        values.SetVectorParam(kShaderVecFFMaterialShininess, Vector4f(shininess, shininess, shininess, shininess));
    }
    const GfxFogParams& fog = state.fog;
    if (fog.mode >= 1)
    {
        values.SetVectorParam(kShaderVecFFFogColor, ToVector(fog.color));
        float z = 0.0f, w = 0.0f;
        const float range = fog.end - fog.start;
        // Linear fog is prepared as distance * z + w, which is 1 at the start and 0 at the end.
        // Start 10 and end 30 give z = -0.05 and w = 1.5, so distance 10 yields 1 and distance 30
        // yields 0. A range close to zero would blow up the division, so z and w stay 0 then, as
        // in the other modes.
        if (fog.mode == 1 && std::fabs(range) > 0.0001f)
        {
            z = -1.0f / range;
            w = fog.end / range;
        }
        values.SetVectorParam(kShaderVecFFFogParams,
                              Vector4f(fog.density * kFogExp2Factor, fog.density * kFogExpFactor, z, w));
    }
    const float alphaRef = state.shadow.alphaRef;
    // The reference is repeated in all four components, so it reads the same from any of them.
    values.SetVectorParam(kShaderVecFFAlphaTestReference, Vector4f(alphaRef, alphaRef, alphaRef, alphaRef));

    if (state.program != nullptr)
        SetupUserProgramForDraw();
    else
        SetupFixedFunctionForDraw();
}

// The variant chosen by ApplyForDraw decides which uniform cache is used. The three draw pointers
// must be set before UploadBuiltinMatrices, which reads the locations and the cache through them.
// Overrides come last so that they replace the values already sent for this draw.
void GfxDeviceGLES20::SetupUserProgramForDraw()
{
    DeviceStateGLES20& state = *m_State;
    GlslGpuProgramGLES& program = static_cast<GlslGpuProgramGLES&>(*state.program);
    const int variant = program.ApplyForDraw(*state.programParams, state.parameterBuffer.data());
    state.drawIndices = &state.programParams->GetBuiltinParams();
    state.drawParams = state.programParams;
    state.drawCache = &program.GetUniformCache(variant);
    UploadBuiltinMatrices();
    ApplyMaterialPropertyOverrides();
}

// Matches each queued entry by name ID against the program's texture or value parameters and sends
// it to the first match. An entry whose name the program does not have is passed over silently.
void GfxDeviceGLES20::ApplyMaterialPropertyOverrides()
{
    DeviceStateGLES20& state = *m_State;
    const GpuProgramParameters& params = *state.programParams;
    const size_t valueCount = m_MaterialValues.size();
    for (const MaterialPropertyEntry& entry : m_MaterialProperties)
    {
        // The block's entry: name ID; rows, columns and texture dimension bytes; array count; start.
        const int nameID = static_cast<int>(entry.words[0]);
        // The second word packs three bytes: 0x00000401 means 1 row, 4 columns and dimension 0,
        // hence a vector of four floats. A dimension other than 0 marks a texture, which occupies
        // a single float.
        const int rows = static_cast<int>(entry.words[1] & 0xFF);
        const int cols = static_cast<int>((entry.words[1] >> 8) & 0xFF);
        const int dimension = static_cast<int>((entry.words[1] >> 16) & 0xFF);
        const size_t start = entry.words[3];
        const size_t floats = dimension != 0 ? 1 : static_cast<size_t>(rows) * static_cast<size_t>(cols);
        // Testing start first keeps the unsigned subtraction from wrapping. With 20 values and
        // start 16, an entry of 4 floats passes and one of 16 is skipped.
        if (floats == 0 || start > valueCount || floats > valueCount - start)
            continue;
        const float* values = m_MaterialValues.data() + start;
        if (dimension != 0)
        {
            for (const GpuProgramParameters::TextureParam& texture : params.GetTextureParams())
                if (texture.nameID == nameID)
                {
                    // The slot holds the texture's identifier bits, not a float value.
                    int32_t bits = 0;
                    std::memcpy(&bits, values, sizeof(bits));
                    SetTexture(kShaderFragment, texture.index, texture.samplerUnit, TextureID(bits), dimension, 0.0f);
                    break;
                }
            continue;
        }
        // Tested only after the texture branch, because textures are set on the device and need no
        // uniform cache.
        if (state.drawCache == nullptr)
            continue;
        for (const GpuProgramParam& param : params.GetValueParams())
            if (param.nameID == nameID)
            {
                // The result is not needed: if the shapes differ, the parameter keeps the value it
                // already had.
                UploadOverrideValue(*state.drawCache, param, rows, cols, values);
                break;
            }
    }
    // Every draw consumes the overrides queued for it.
    m_MaterialProperties.resize_uninitialized(0);
    // Entries hold start positions into the values, so the two arrays have to be emptied together.
    m_MaterialValues.resize_uninitialized(0);
}

// Gathers the state that shapes the generated shader into a key, gets the program for that key
// from the cache and applies it with the built-in values. Colours go in as built-in vectors and
// are not copied into the key's state, unlike the combiners, light types and texture generation
// modes.
void GfxDeviceGLES20::SetupFixedFunctionForDraw()
{
    DeviceStateGLES20& state = *m_State;
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    values.SetVectorParam(kShaderVecFFColor, ToVector(state.color));
    const TextureStateGLES20& textures = state.textures;
    const int used = textures.GetUsedUnits();
    // Units past the ones in use keep their old colour, and the limit of 8 keeps the computed
    // vector index within the eight per-unit entries.
    for (int unit = 0; unit < used && unit < 8; ++unit)
        values.SetVectorParam(kShaderVecFFTextureEnvColor0 + unit, ToVector(textures.Unit(unit).combinerColor));

    FFDeviceState ff;
    ff.lightingEnabled = state.lightingEnabled;
    ff.activeLightCount = state.activeLightCount;
    // All light slots are copied whatever the active count, so no element of the local array is
    // left unset by this loop.
    for (int light = 0; light < kFFMaxLights; ++light)
        ff.lightTypes[light] = state.lightTypes[light];
    ff.separateSpecular = state.separateSpecular;
    // 255 is the reset value: no colour material.
    ff.colorMaterial = state.colorMaterial == 255 ? 0 : state.colorMaterial;
    ff.vertexColorPresent = state.vertexColorPresent;
    ff.unitsUsed = used;
    for (int unit = 0; unit < used && unit < kFFMaxUnits; ++unit)
    {
        const TextureUnitStateGLES20& record = textures.Unit(unit);
        FFUnitState& to = ff.units[unit];
        to.combinerRGB = static_cast<uint32_t>(record.colorCombiner);
        to.combinerAlpha = static_cast<uint32_t>(record.alphaCombiner);
        to.dimension = record.dimension;
        to.texGen = record.texGen;
        to.identityMatrix = record.identityMatrix != 0;
        to.projected = record.projected != 0;
    }
    ff.primitiveType = state.primitiveType;
    ff.alphaFunc = state.shadow.alphaFunc;
    FFShaderKey key;
    BuildFFShaderKey(ff, &state.fog.mode, key);
    FFProgramGLES& program = GetFFProgramCacheGLES20().GetProgram(key, *this, FixedFunctionGlslVersion());
    program.Apply(*this, values, &state.uniformBuffers);
    // These pointers refer into the cached program, so it must stay alive at the same address for
    // as long as the state holds them.
    state.drawIndices = &program.params.GetBuiltinParams();
    state.drawParams = &program.params;
    state.drawCache = &program.cache;
    UploadBuiltinMatrices();
    // Overrides reach user programs only; this draw consumes them all the same.
    m_MaterialProperties.resize_uninitialized(0);
    m_MaterialValues.resize_uninitialized(0);
}

// Computes and sends only the matrices the program has a location for; a negative index means it
// does not use that one. Most are derived from the world-view matrix that BeforeDrawCall
// refreshed, so it must have run first.
void GfxDeviceGLES20::UploadBuiltinMatrices()
{
    DeviceStateGLES20& state = *m_State;
    // Uniforms belong to a program, so the table's address is compared along with the transform
    // generation. Only the last table is remembered: drawing with programs A, B and A again
    // uploads three times even if nothing moved. Code that changes a matrix or texture unit read
    // below must advance transformGeneration, or the old uniforms stay in use.
    if (state.drawIndices == state.uploadedIndices && state.transformGeneration == state.uploadedGeneration)
    {
        // The uniforms hold the matrices already; a bad mode is still reported for every draw.
        for (int unit = 0; unit < 8 && unit < state.textures.GetUsedUnits(); ++unit)
        {
            const int mode = state.textures.Unit(unit).texGen;
            // Checks only units whose matrix the program reads, the same ones the full upload at
            // the end would report.
            if (state.drawIndices->mat[kObjectMatrixTexture0 + unit].gpuIndex >= 0 && (mode < 0 || mode >= kTexGenModeCount))
                LogUnknownTexGenMode(mode);
        }
        return;
    }
    state.uploadedIndices = state.drawIndices;
    state.uploadedGeneration = state.transformGeneration;
    const BuiltinShaderParamIndices& indices = *state.drawIndices;
    const Matrix4x4f& world = state.worldMatrix;
    const Matrix4x4f& worldView = state.worldViewMatrix;
    const float invScale = m_BuiltinParamValues.GetScale().w;
    const bool uniformScale = state.normalizationMode == 1;
    const auto location = [&indices](int slot) { return indices.mat[slot].gpuIndex; };

    if (location(kObjectMatrixMVP) >= 0)
    {
        Matrix4x4f mvp;
        // The projection stands on the left, so a position passes through world, then view, then
        // projection.
        MultiplyMatrices4x4(&m_BuiltinParamValues.GetMatrixParam(kShaderMatProj), &worldView, &mvp);
        WriteBuiltinMatrix(indices.mat[kObjectMatrixMVP], mvp.m_Data, 4);
    }
    if (location(kObjectMatrixModelView) >= 0)
        WriteBuiltinMatrix(indices.mat[kObjectMatrixModelView], worldView.m_Data, 4);
    if (location(kObjectMatrixTransposeModelView) >= 0)
    {
        Matrix4x4f transposed = worldView;
        transposed.Transpose();
        WriteBuiltinMatrix(indices.mat[kObjectMatrixTransposeModelView], transposed.m_Data, 4);
    }
    // Scaling before the inversion matters under uniform scale: for an object scaled by 2 with a
    // factor of 0.5 the axes return to length 1, and the inverse transpose then leaves the length
    // of normals unchanged.
    if (location(kObjectMatrixInvTransModelView) >= 0)
    {
        Matrix4x4f source = worldView, inverse;
        if (uniformScale)
            ScaleUpperLeft3x3(source, invScale);
        // Works on a copy, because the world-view matrix is still needed unscaled by the steps
        // below.
        InvertMatrix3x4(source.m_Data, inverse.m_Data);
        inverse.Transpose();
        WriteBuiltinMatrix(indices.mat[kObjectMatrixInvTransModelView], inverse.m_Data, 4);
    }
    if (location(kObjectMatrixObject2World) >= 0)
        WriteBuiltinMatrix(indices.mat[kObjectMatrixObject2World], world.m_Data, 4);
    if (location(kObjectMatrixWorld2Object) >= 0)
    {
        Matrix4x4f source = world, inverse;
        if (uniformScale)
            ScaleUpperLeft3x3(source, invScale);
        InvertMatrix3x4(source.m_Data, inverse.m_Data);
        WriteBuiltinMatrix(indices.mat[kObjectMatrixWorld2Object], inverse.m_Data, 4);
    }
    // No inverse is taken here: the upper-left 3 x 3 is used directly, times the factor in
    // normalisation mode 1. Elements are packed by column, so row 1 of column 2 lands at index 1 +
    // 2 * 3 = 7.
    if (location(kObjectMatrixNormal) >= 0)
    {
        float normal[9];
        const float scale = uniformScale ? invScale : 1.0f;
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                normal[row + column * 3] = worldView.Get(row, column) * scale;
        WriteBuiltinMatrix(indices.mat[kObjectMatrixNormal], normal, 3);
    }
    // The scale is a vector, not a matrix, and so goes through the uniform cache, where
    // CreateUniformValueCache reserved its slot. The slot's row count says how many components the
    // program declares.
    const BuiltinShaderParamIndices::MatrixParamData& scaleSlot = indices.mat[kBuiltinIndexScale];
    if (scaleSlot.gpuIndex >= 0)
    {
        const Vector4f& scale = m_BuiltinParamValues.GetScale();
        const float components[4] = {scale.x, scale.y, scale.z, scale.w};
        UniformValueCache& cache = *state.drawCache;
        switch (scaleSlot.rows)
        {
        case 1: SetUniformCached1(cache, false, scaleSlot.gpuIndex, components); break;
        case 2: SetUniformCached2(cache, false, scaleSlot.gpuIndex, components); break;
        case 3: SetUniformCached3(cache, false, scaleSlot.gpuIndex, components); break;
        default: SetUniformCached4(cache, false, scaleSlot.gpuIndex, components); break;
        }
    }

    const TextureStateGLES20& textures = state.textures;
    for (int unit = 0; unit < 8; ++unit)
    {
        const int slot = location(kObjectMatrixTexture0 + unit);
        if (slot < 0)
            continue;
        Matrix4x4f matrix;
        // Identity is the starting point and is sent even for units not in use; otherwise the
        // uniform would keep the matrix of an earlier draw.
        matrix.SetIdentity();
        if (unit < textures.GetUsedUnits())
        {
            const TextureUnitStateGLES20& record = textures.Unit(unit);
            switch (record.texGen)
            {
            // The texture matrix is on the left, so coordinates are first taken to eye space and
            // then transformed by it.
            case kTexGenEyeLinear: MultiplyMatrices4x4(&record.textureMatrix, &worldView, &matrix); break;
            case kTexGenCubeReflect:
            case kTexGenCubeNormal:
            {
                // Cube map modes need a direction in eye space, so the unit's own texture matrix
                // is not used and the world scale is divided out. The length of the X axis stands
                // for all three: an axis of (0, 3, 4) has length 5 and gives a factor of 0.2. A
                // zero length falls back to 1 to avoid dividing by zero.
                matrix = worldView;
                const Vector3f axis = world.GetAxisX();
                const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
                ScaleUpperLeft3x3(matrix, length != 0.0f ? 1.0f / length : 1.0f);
                // Elements 12 to 14 are the translation of the column-major matrix, which must not
                // affect a direction.
                matrix[12] = matrix[13] = matrix[14] = 0.0f;
                break;
            }
            case kTexGenNone:
            case kTexGenSphereMap:
            case kTexGenObject:
                // When the flag is set, the stored matrix is not read and the identity from above
                // is sent.
                if (record.identityMatrix == 0)
                    matrix = record.textureMatrix;
                break;
            // After the report, the identity is still uploaded for this unit and the loop goes on.
            default: LogUnknownTexGenMode(record.texGen); break;
            }
        }
        WriteBuiltinMatrix(indices.mat[kObjectMatrixTexture0 + unit], matrix.m_Data, 4);
    }
}
