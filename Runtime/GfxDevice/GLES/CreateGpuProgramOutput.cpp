/*
 * Creates each of the three records on first request and hands the same object back on later ones.
 */
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"

// Deletes whatever the three fields still point to, under the label used to allocate it. Code that
// keeps one of these objects beyond the record must clear its field first.
CreateGpuProgramOutput::~CreateGpuProgramOutput()
{
    DeleteObjectWithLabel(params, kMemShader);
    DeleteObjectWithLabel(errors, kMemShader);
    DeleteObjectWithLabel(channels, kMemShader);
}

GpuProgramParameters& CreateGpuProgramOutput::CreateParams()
{
    if (params == nullptr)
        params = NewObjectWithLabel<GpuProgramParameters>(kMemShader);
    return *params;
}

ShaderChannelBindings& CreateGpuProgramOutput::CreateChannels()
{
    if (channels == nullptr)
        channels = NewObjectWithLabel<ShaderChannelBindings>(kMemShader);
    return *channels;
}

Lumacrest::ShaderErrors& CreateGpuProgramOutput::CreateErrors()
{
    if (errors == nullptr)
        errors = NewObjectWithLabel<Lumacrest::ShaderErrors>(kMemShader);
    return *errors;
}
