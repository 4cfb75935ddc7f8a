#include "Runtime/Audio/AudioKitMemory.h"

#include "Runtime/Core/Memory/LabelledAllocation.h"

MemoryLabel AudioKitMemoryLabel(unsigned type)
{
    switch (type & 0xFFFF)
    {
    case 1:
    case 2:
        return kMemFMODStream;
    case 4:
        return kMemFMODSample;
    case 8:
        return kMemFMODExtraDSP;
    default:
        return kMemFMOD;
    }
}

void* AudioKitAlloc(unsigned size, unsigned type, const char*)
{
    return MallocWithLabel(size, 16, AudioKitMemoryLabel(type), 0, __FILE__, __LINE__);
}

void* AudioKitRealloc(void* pointer, unsigned size, unsigned type, const char*)
{
    return ReallocWithLabel(pointer, size, 16, AudioKitMemoryLabel(type), 0, __FILE__, __LINE__);
}

void AudioKitFree(void* pointer, unsigned type, const char*)
{
    FreeWithLabel(pointer, AudioKitMemoryLabel(type));
}
