/*
 * Allocates and frees programs, derived classes included, under one memory label that both
 * operators must share.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include "Runtime/Core/Memory/LabelledNew.h"

void* GpuProgram::operator new(size_t size)
{
    return MallocWithLabel(size, 16, kMemShader, 0, __FILE__, __LINE__);
}

void GpuProgram::operator delete(void* block)
{
    FreeWithLabel(block, kMemShader);
}
