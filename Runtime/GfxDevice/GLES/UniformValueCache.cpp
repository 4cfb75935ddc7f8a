/*
 * Sends uniform values to GL and remembers the raw bits of each vector by location, so that a
 * repeated value costs a compare instead of a GL call. CreateUniformValueCache sizes the slots
 * from a parameter set; UploadProgramValues, UploadOverrideValue and GLESUniformApplier then send
 * through them, while matrices go straight to GL. Uniforms belong to the program in use, so the
 * cache passed in must be the one of the program currently bound. A uniform set in GL without
 * passing through the cache leaves its slot out of date.
 */
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
constexpr int kSlotBytes = 16;

// For example 2.9 becomes 2, -2.9 becomes -2 and 1e10 becomes 2147483647.
GLint ToInteger(float value)
{
    // Truncation towards zero; values GL's int cannot hold are clamped rather than left undefined.
    if (std::isnan(value))
        return 0;
    // As a float this constant rounds up to 2147483648, so the test catches exactly the values
    // from which the cast would overflow.
    if (value >= 2147483647.0f)
        return std::numeric_limits<GLint>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<GLint>::min();
    return static_cast<GLint>(value);
}

void SendUniform(bool isInteger, int location, const float value[4], int components)
{
    if (isInteger)
    {
        // Only the first `components` floats are converted; the rest are filled with 0.
        const GLint integers[4] = {ToInteger(value[0]), components > 1 ? ToInteger(value[1]) : 0,
                                   components > 2 ? ToInteger(value[2]) : 0, components > 3 ? ToInteger(value[3]) : 0};
        switch (components)
        {
        case 1: GL().Uniform1iv(location, 1, integers); break;
        case 2: GL().Uniform2iv(location, 1, integers); break;
        case 3: GL().Uniform3iv(location, 1, integers); break;
        default: GL().Uniform4iv(location, 1, integers); break;
        }
        return;
    }
    switch (components)
    {
    case 1: GL().Uniform1fv(location, 1, value); break;
    case 2: GL().Uniform2fv(location, 1, value); break;
    case 3: GL().Uniform3fv(location, 1, value); break;
    default: GL().Uniform4fv(location, 1, value); break;
    }
}

// An array size of 0 and one of 1 both mean "not an array".
bool IsSingleVector(const GpuProgramParam& param) { return param.rowCount == 1 && param.arraySize <= 1; }

// Splits a name ID into its kind bits and an index. The index is written before its range is
// checked, so it may be used only when the result is true.
bool BuiltinIndex(int nameID, uint32_t kind, int count, int& index)
{
    // -1 has every bit set and is rejected before the mask could read a kind out of it.
    if (nameID == -1 || (static_cast<uint32_t>(nameID) & kShaderPropertyKindMask) != kind)
        return false;
    index = static_cast<int>(static_cast<uint32_t>(nameID) & ~kShaderPropertyKindMask);
    return index < count;
}

// The source must hold 16 floats even for a 3 x 3 parameter: the upper-left part is cut out of the
// full matrix, because GL expects nine packed floats there.
void SendMatrix(const GpuProgramParam& param, const float* matrix)
{
    if (param.rowCount == 3 && param.colCount == 3)
    {
        Matrix4x4f full;
        memcpy(full.m_Data, matrix, sizeof(full.m_Data));
        Matrix3x3f upperLeft;
        upperLeft.FromMatrix4x4(full);
        GL().UniformMatrix3fv(param.index, 1, GL_FALSE, upperLeft.m_Data);
    }
    else
        GL().UniformMatrix4fv(param.index, 1, GL_FALSE, matrix);
}
} // namespace

void CreateUniformValueCache(UniformValueCache& cache, const GpuProgramParameters& params, int fogColorLocation,
                             int fogParamsLocation)
{
    // Freeing first also resets slots to null, which is what a set without any location is left
    // with.
    FreeUniformValueCache(cache);
    int largest = std::max(fogColorLocation, fogParamsLocation);
    for (const GpuProgramParam& param : params.GetValueParams())
        if (IsSingleVector(param))
            largest = std::max(largest, param.index);
    // The scale is sent through the cache by the per-draw matrix upload, so its location must have
    // a slot even when it lies above those of the value parameters.
    largest = std::max(largest, static_cast<int>(params.GetBuiltinParams().mat[kBuiltinIndexScale].gpuIndex));
    // Slots are indexed directly by location, gaps included: with locations 0 and 5 and no fog,
    // the largest is 5, giving 6 slots or 96 bytes.
    cache.count = largest + 1;
    if (cache.count <= 0)
    {
        cache.count = 0;
        return;
    }
    const size_t bytes = static_cast<size_t>(cache.count) * kSlotBytes;
    cache.slots = static_cast<uint8_t*>(MallocWithLabel(bytes, 16, kMemShader, 0, __FILE__, __LINE__));
    // A word of all ones is a NaN pattern, so the first set goes out even when its value is 0,
    // which a zeroed slot would have swallowed.
    memset(cache.slots, 0xFF, bytes);
}

// May be called again on an emptied cache: the pointer is null by then and nothing is freed twice.
void FreeUniformValueCache(UniformValueCache& cache)
{
    if (cache.slots != nullptr)
        FreeWithLabel(cache.slots, kMemShader);
    cache.slots = nullptr;
    cache.count = 0;
}

void SendUniformChange(UniformValueCache& cache, bool isInteger, int location, const float value[4], int components)
{
    if (location < 0)
        return;
    // The slot keeps the float bits from before any integer conversion, so an integer uniform set
    // to 1.2 after 1.7 is sent again although both truncate to 1. Only the given components are
    // overwritten.
    if (location < cache.count && cache.slots != nullptr)
        memcpy(cache.slots + static_cast<size_t>(location) * kSlotBytes, value, static_cast<size_t>(components) * 4);
    SendUniform(isInteger, location, value, components);
}

namespace
{
// The form for a component count known at run time. For location -1 the cache check fails and
// SendUniformChange returns without a GL call.
void SetUniformCached(UniformValueCache& cache, bool isInteger, int location, const float value[4], int components)
{
    if (!UniformCacheHolds(cache, location, value, components))
        SendUniformChange(cache, isInteger, location, value, components);
}
} // namespace

// Sends 1 x 4 vectors through the cache and 4 x 4 matrices around it; for other shapes it returns
// false and makes no GL call.
bool UploadOverrideValue(UniformValueCache& cache, const GpuProgramParam& param, int rows, int cols,
                         const float* values)
{
    if (param.rowCount != rows || param.colCount != cols || param.arraySize > 1)
        return false;
    if (rows == 1 && cols == 4)
        SetUniformCached(cache, param.type != kGpuValueFloat, param.index, values, 4);
    else if (rows == 4 && cols == 4)
        SendMatrix(param, values);
    else
        return false;
    return true;
}

void UploadProgramValues(UniformValueCache& cache, GpuProgramParameters& params, const BuiltinShaderParamValues& builtins,
                         const uint8_t** cursor)
{
    // A changed set is made ready before its parameter lists are walked below.
    if (params.GetStatus() == GpuProgramParameters::kStatusChanged)
        params.MakeReady();
    const uint8_t* at = cursor != nullptr ? *cursor : nullptr;
    for (const GpuProgramParam& param : params.GetValueParams())
    {
        // Packed vectors take 16 bytes whatever their component count, so the cursor moves by four
        // floats even when fewer are sent.
        if (IsSingleVector(param))
        {
            float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            int builtin = 0;
            if (at != nullptr)
            {
                memcpy(value, at, sizeof(value));
                at += sizeof(value);
            }
            else if (BuiltinIndex(param.nameID, kShaderPropertyBuiltinVector, kBuiltinVectorParamCount, builtin))
                memcpy(value, &builtins.GetVectorParam(builtin).x, sizeof(value));
            else
                continue; // a property value only reaches the program through the packed values
            SetUniformCached(cache, param.type != kGpuValueFloat, param.index, value, std::clamp<int>(param.colCount, 1, 4));
            continue;
        }
        float matrix[16] = {};
        int builtin = 0;
        if (at != nullptr)
        {
            // A packed matrix is a 32-bit word count followed by that many words. A vector
            // followed by a 16-word matrix thus takes 16 + 4 + 64 = 84 bytes.
            int32_t words = 0;
            memcpy(&words, at, 4);
            at += 4;
            // The count is limited to what the parameter asks for, which bounds both the copy and
            // the cursor step.
            words = std::clamp(words, 0, GpuProgramParameters::GetRequestedFloats(param));
            // At most 16 words fit the local matrix, but the cursor passes all of them: with 32
            // words the first 16 are copied and 128 bytes are stepped over. A shorter count leaves
            // the remaining elements 0.
            memcpy(matrix, at, static_cast<size_t>(std::min(words, 16)) * 4);
            at += static_cast<size_t>(words) * 4;
        }
        else if (BuiltinIndex(param.nameID, kShaderPropertyBuiltinMatrix, kBuiltinMatrixParamCount, builtin))
            memcpy(matrix, builtins.GetMatrixParam(builtin).m_Data, sizeof(matrix));
        else
            continue;
        SendMatrix(param, matrix);
    }
    if (cursor == nullptr)
        return;
    // Constant-buffer members follow in the packed values; the device's buffer cache takes them, so
    // they are stepped over here to leave the cursor at the texture values.
    for (const GpuProgramParameters::ConstantBuffer& buffer : params.GetConstantBuffers())
        for (const GpuProgramParam& param : buffer.params)
        {
            // These steps must mirror the sizes used in the loop above, or the cursor would end up
            // away from the texture values.
            if (IsSingleVector(param))
            {
                at += 16;
                continue;
            }
            int32_t words = 0;
            memcpy(&words, at, 4);
            at += 4 + static_cast<size_t>(std::clamp(words, 0, GpuProgramParameters::GetRequestedFloats(param))) * 4;
        }
    *cursor = at;
}

void GLESUniformApplier::SetVector(bool isInteger, int location, const float* value, int componentCount)
{
    // Only the clamped number of floats is read from the source, so a caller with two components
    // need not supply four; a count of 0 is treated as 1.
    float padded[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    memcpy(padded, value, static_cast<size_t>(std::clamp(componentCount, 1, 4)) * 4);
    SetUniformCached(*cache, isInteger, location, padded, std::clamp(componentCount, 1, 4));
}

// Each call reaches GL, and no slot is read or written.
void GLESUniformApplier::SetMatrix(int location, const float matrix[16])
{
    GL().UniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

void GLESUniformApplier::SetTexture(int shaderType, int unit, int samplerUnit, int dimension, TextureID texture)
{
    // The device takes the texture before the dimension; the bias is +infinity (bits 0x7F800000).
    device->SetTexture(shaderType, unit, samplerUnit, texture, dimension, std::numeric_limits<float>::infinity());
}
