#pragma once
// The abstract GPU program a device creates from a compiled shader's program text (CreateGpuProgram).
// Programs are made with new and destroyed with delete by whoever holds them; both go through the
// shader memory label.

#include <cstddef>

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
    // Programs a device binds itself at draw time leave this empty.
    virtual void ApplyGpuProgram(int value) = 0;
    virtual bool IsSupported() const = 0;
    // The program's kind as its device numbers them; 0 for a program without one.
    virtual int GetType() const { return 0; }

    static void* operator new(size_t size);
    static void operator delete(void* block);
};
