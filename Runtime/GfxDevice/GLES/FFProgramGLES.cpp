/*
 * Links a vertex and a fragment shader into a program, gathers its uniforms and uploads built-in
 * values to it. The constructor links at once and fills params and cache; Apply then relies on
 * both, and Destroy releases them with the program.
 */
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"

#include <cstdio>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslShaderCompile.h"
#include "Runtime/GfxDevice/GLES/GlslUniforms.h"
#include "Runtime/GfxDevice/GLES/UniformBufferCache.h"
#include "Runtime/GfxDevice/GLES/VertexAttributeTable.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

FFProgramGLES::FFProgramGLES(unsigned vertexShader, unsigned fragmentShader, GfxDevice& device)
    : vertexShader(vertexShader), fragmentShader(fragmentShader)
{
    // Linking reads the shader names from this object, so they are set in the initializer list
    // first.
    program = LinkFFProgram(*this, device);
}

unsigned LinkFFProgram(FFProgramGLES& ff, GfxDevice& device)
{
    const GLuint program = GL().CreateProgram();
    const int maxAttributes = GetGraphicsCaps().maxVertexAttributes;
    // Attribute locations take effect only at link time, so they are bound before LinkProgram.
    for (const VertexAttributeRow& row : kVertexAttributeTable)
        if (row.glLocation >= 0 && row.glLocation < maxAttributes)
            GL().BindAttribLocation(program, static_cast<GLuint>(row.glLocation), row.glslName);
    GL().AttachShader(program, ff.vertexShader);
    GL().AttachShader(program, ff.fragmentShader);
    GL().LinkProgram(program);
    GLint status = 0;
    GL().GetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 0)
    {
        PrintGlslLog(program, kGlslProgram, nullptr);
        GL().DeleteProgram(program);
        return 0;
    }
    // Uniform1i writes to the current program, so it must be bound before the samplers are set.
    BindGLProgram(device, program);
    EnumerateProgramUniforms(program, ff.params, false);
    for (int unit = 0; unit < 8; ++unit)
    {
        char name[16];
        snprintf(name, sizeof(name), "u_sampler%d", unit);
        // Samplers the linker dropped or the shader never had give -1 and are skipped.
        const GLint location = GL().GetUniformLocation(program, name);
        if (location >= 0)
            GL().Uniform1i(location, unit);
    }
    RegisterConstantBuffers(ff.params, device);
    // The cache is laid out from params, so it comes after the uniforms are enumerated.
    CreateUniformValueCache(ff.cache, ff.params, -1, -1);
    return program;
}

void FFProgramGLES::Apply(GfxDevice& device, const BuiltinShaderParamValues& values, UniformBufferCache* buffers)
{
    BindGLProgram(device, program);
    if (GetGraphicsCaps().useUniformBuffers && buffers != nullptr)
        buffers->ResetBindings();
    UploadProgramValues(cache, params, values, nullptr);
}

void FFProgramGLES::Destroy()
{
    if (program != 0)
        GL().DeleteProgram(program);
    // The destructor calls Destroy again; zero stops it deleting the same name twice.
    program = 0;
    FreeUniformValueCache(cache);
    params.Destroy();
}
