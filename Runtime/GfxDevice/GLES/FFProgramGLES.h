#pragma once
// A linked fixed-function program: its GL objects, its parameters (the built-in values it reads) and
// the uniform cache its uploads go through. A plain record owned by the device's program cache.

#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

class BuiltinShaderParamValues;
class GfxDevice;
class UniformBufferCache;

struct FFProgramGLES
{
    // Links the two compiled shaders at once; `program` stays 0 when the link fails.
    FFProgramGLES(unsigned vertexShader, unsigned fragmentShader, GfxDevice& device);
    ~FFProgramGLES() { Destroy(); }
    FFProgramGLES(const FFProgramGLES&) = delete;
    FFProgramGLES& operator=(const FFProgramGLES&) = delete;

    // Binds the program and uploads the built-in values it reads from the device's value block.
    void Apply(GfxDevice& device, const BuiltinShaderParamValues& values, UniformBufferCache* buffers);
    void Destroy();

    UniformValueCache cache;
    unsigned program = 0;
    unsigned vertexShader = 0;
    unsigned fragmentShader = 0;
    GpuProgramParameters params;
};

// Binds the attributes of the table the device has, links, enumerates the uniforms, sets the samplers
// "u_sampler0".."u_sampler7" to units 0-7, registers the constant buffers and makes the cache. 0 on
// failure, with the driver's log printed.
unsigned LinkFFProgram(FFProgramGLES& program, GfxDevice& device);
