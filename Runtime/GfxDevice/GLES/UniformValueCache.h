#pragma once
// The last value sent to each uniform location of one linked program, so that a set with unchanged
// bits issues no GL call; and the upload of a parameter set's values through it.

#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
class GpuProgramParameters;
struct GpuProgramParam;
class BuiltinShaderParamValues;

// Component types of vector parameters.
enum GpuProgramValueType
{
    kGpuValueFloat = 0,
    kGpuValueInt = 1,
    kGpuValueBool = 2,
};

struct UniformValueCache
{
    // count x 16 bytes, indexed by uniform location; every byte 0xFF until a value is sent.
    uint8_t* slots = nullptr;
    int count = 0;
};

// Slots for every vector location of the set, its corva_Scale entry and the two fog locations (-1 when
// absent). An existing cache is freed first.
void CreateUniformValueCache(UniformValueCache& cache, const GpuProgramParameters& params, int fogColorLocation,
                             int fogParamsLocation);
void FreeUniformValueCache(UniformValueCache& cache);

// Stores the first `components` words of `value` in the location's slot (when it has one) and sends them.
void SendUniformChange(UniformValueCache& cache, bool isInteger, int location, const float value[4], int components);

// True when the location's slot already holds these bits: the check every set makes before any GL call,
// kept inline so that a set with an unchanged value costs a compare.
inline bool UniformCacheHolds(const UniformValueCache& cache, int location, const float* value, int components)
{
    return location >= 0 && location < cache.count &&
           memcmp(cache.slots + static_cast<size_t>(location) * 16, value, static_cast<size_t>(components) * 4) == 0;
}

// Send the first N components of `value` to `location` unless the cached bits equal them. Integer
// parameters are sent truncated towards zero. A location without a slot is sent uncached; -1 nothing.
inline void SetUniformCached1(UniformValueCache& cache, bool isInteger, int location, const float value[4])
{
    if (!UniformCacheHolds(cache, location, value, 1))
        SendUniformChange(cache, isInteger, location, value, 1);
}
inline void SetUniformCached2(UniformValueCache& cache, bool isInteger, int location, const float value[4])
{
    if (!UniformCacheHolds(cache, location, value, 2))
        SendUniformChange(cache, isInteger, location, value, 2);
}
inline void SetUniformCached3(UniformValueCache& cache, bool isInteger, int location, const float value[4])
{
    if (!UniformCacheHolds(cache, location, value, 3))
        SendUniformChange(cache, isInteger, location, value, 3);
}
inline void SetUniformCached4(UniformValueCache& cache, bool isInteger, int location, const float value[4])
{
    if (!UniformCacheHolds(cache, location, value, 4))
        SendUniformChange(cache, isInteger, location, value, 4);
}

// Uploads each value parameter of the set in order. With a cursor the values are the next packed ones
// (the layout GpuProgramParameters::PrepareValues writes) and the cursor moves past them; without one
// they are the built-in values the parameters name. Matrices bypass the cache.
void UploadProgramValues(UniformValueCache& cache, GpuProgramParameters& params, const BuiltinShaderParamValues& builtins,
                         const uint8_t** cursor);

// A per-renderer override of one value parameter, rows x cols floats: taken only by a parameter of
// that shape (a single vector of cols components, or a 4 x 4 matrix). False when the shapes differ.
bool UploadOverrideValue(UniformValueCache& cache, const GpuProgramParam& param, int rows, int cols,
                         const float* values);

// What the device's parameter application talks to: the device and the active variant's cache.
struct GLESUniformApplier
{
    GfxDevice* device;
    UniformValueCache* cache;

    void SetVector(bool isInteger, int location, const float* value, int componentCount);
    void SetMatrix(int location, const float matrix[16]);
    void SetTexture(int shaderType, int unit, int samplerUnit, int dimension, TextureID texture);
};
