#pragma once
// The base of the devices that bind programs through SetShaderProgram on their own thread.

#include "Runtime/GfxDevice/GfxDevice.h"

class GpuProgramParameters;
class ShaderChannelBindings;

class GfxThreadableDevice : public GfxDevice
{
public:
    // Logs that the threadable devices bind programs through SetShaderProgram; does nothing.
    void SetShadersMainThread(void* const* programs, void* const* propertySheets) override;

    virtual bool IsThreadableHookA() const { return true; }
    // Binds the resolved texture of each unit and stores its combiner words and constant colour.
    virtual void ApplyTextureCombiners(TextureCombiners* combiners, const TexEnvBinding* bindings,
                                       const ColorRGBAf* colors)
    {
    }
    // The program a pass draws with and its packed parameter values; none selects fixed function.
    virtual void SetShaderProgram(GpuProgram* program, GpuProgramParameters* params, const uint8_t* parameterBuffer) {}
    // Prepares the program's variant for a fog mode; `paramsPerFogMode` holds the sub-program's four
    // parameter sets. Answers the fog mode the program can draw with (0 when it has no such variant).
    virtual int CreateShaderParameters(GpuProgram* program, GpuProgramParameters* const paramsPerFogMode[4],
                                       ShaderChannelBindings& channels, int fogMode)
    {
        return 0;
    }
    virtual bool IsThreadableHookB() const { return false; }
};
