#pragma once
// The active uniforms (and uniform blocks) of a linked program turned into program parameters.

class GpuProgramParameters;
class GfxDevice;

// The engine parameter name of a GLSL built-in uniform name, or null.
const char* FindBuiltinUniformName(const char* glslName);

// With bindSamplers, each sampler is set to the next texture unit (in enumeration order) and becomes a
// texture parameter.
void EnumerateProgramUniforms(unsigned program, GpuProgramParameters& params, bool bindSamplers);

// Binds through the device's record of the bound program (UseProgramCached), or directly without one.
void BindGLProgram(GfxDevice& device, unsigned program);
// Registers each constant buffer of the set with the device, by name and byte size.
void RegisterConstantBuffers(const GpuProgramParameters& params, GfxDevice& device);
// Binds the program, enumerates its uniforms with samplers bound and registers its constant buffers.
void BindProgramParameters(unsigned program, GpuProgramParameters& params, GfxDevice& device);

// Writes k (0-99) in decimal after `base`: the index suffix of an array element parameter name.
void WriteArrayIndexSuffix(char* out, int k);
