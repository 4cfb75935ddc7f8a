#pragma once
// The abstract GPU program a device creates from a compiled shader's program text (CreateGpuProgram).

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
    // Programs a device binds itself at draw time leave this empty.
    virtual void ApplyGpuProgram(int value) = 0;
    virtual bool IsSupported() const = 0;
};
