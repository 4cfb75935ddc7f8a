#pragma once
// Labelled storage behind dynamic_array, kept out of line so the template header stays light.

#include <cstddef>

#include "Runtime/Core/Memory/MemoryLabels.h"

constexpr int kDynamicArrayDefaultLabel = kMemDynamicArray;

void* DynamicArrayAllocate(size_t bytes, size_t alignment, int label);
void DynamicArrayFree(void* block, int label);
