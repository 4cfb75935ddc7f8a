#pragma once
// The memory behind engine objects: allocated and freed with the object's own memory label.

#include <cstddef>

void* AllocateObjectMemory(size_t size, int memoryLabel);
void FreeObjectMemory(void* block, int memoryLabel);
// True when the label's allocator reports the block as one of its own heap blocks.
bool IsObjectMemoryHeapBlock(const void* block, int memoryLabel);
