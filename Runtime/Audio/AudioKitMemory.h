#pragma once
// The kit's memory callbacks: every allocation of the kit goes through the engine's allocator,
// aligned to 16, under a label chosen by the kit's memory type (its low 16 bits): stream file and
// stream decode "FMODStream", sample data "FMODSample", the DSP output buffer "FMODExtraDSP", every
// other type "FMOD".

#include "Runtime/Core/Memory/MemoryLabels.h"

MemoryLabel AudioKitMemoryLabel(unsigned type);
void* AudioKitAlloc(unsigned size, unsigned type, const char* source);
void* AudioKitRealloc(void* pointer, unsigned size, unsigned type, const char* source);
void AudioKitFree(void* pointer, unsigned type, const char* source);
