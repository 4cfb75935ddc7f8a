/*
 * Makes a linked program current, enumerates its uniforms into a parameter set and announces the
 * set's constant buffers to the device.
 */
#include "Runtime/GfxDevice/GLES/GlslUniforms.h"

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/UseProgramCached.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

// Goes through the device's record of the bound program when it keeps one, so that record stays in
// step with GL; a device without a record gets the plain GL call.
void BindGLProgram(GfxDevice& device, unsigned program)
{
    if (unsigned* bound = device.GetBoundGLProgramRecord())
        UseProgramCached(*bound, program);
    else
        GL().UseProgram(program);
}

void RegisterConstantBuffers(const GpuProgramParameters& params, GfxDevice& device)
{
    for (const GpuProgramParameters::ConstantBuffer& buffer : params.GetConstantBuffers())
    {
        ShaderPropertyName property;
        property.index = buffer.name;
        device.RegisterConstantBuffer(property.GetName(), buffer.size);
    }
}

void BindProgramParameters(unsigned program, GpuProgramParameters& params, GfxDevice& device)
{
    BindGLProgram(device, program);
    // Runs before the registration, which walks the constant buffers held in params and so sees
    // those present after enumeration.
    EnumerateProgramUniforms(program, params, true);
    RegisterConstantBuffers(params, device);
}
