#pragma once
// What program creation hands back besides the program: its parameter set, its error list and its
// channel bindings, each made on demand and owned by the record.

#include <cstdint>

class GpuProgramParameters;
class ShaderChannelBindings;
namespace Lumacrest
{
class ShaderErrors;
}

struct CreateGpuProgramOutput
{
    CreateGpuProgramOutput() = default;
    ~CreateGpuProgramOutput();
    CreateGpuProgramOutput(const CreateGpuProgramOutput&) = delete;
    CreateGpuProgramOutput& operator=(const CreateGpuProgramOutput&) = delete;

    // Default-constructed; an existing one is kept.
    GpuProgramParameters& CreateParams();
    ShaderChannelBindings& CreateChannels();
    Lumacrest::ShaderErrors& CreateErrors();

    // Set to 1 by a GLSL program's construction.
    int32_t word = 0;
    GpuProgramParameters* params = nullptr;
    Lumacrest::ShaderErrors* errors = nullptr;
    ShaderChannelBindings* channels = nullptr;
};
