#pragma once
// The record of graphics memory that the graphics device layer registers and unregisters.

#include <cstddef>

// owner null: the block is its own owner.
void RegisterGfxMemoryAllocation(const void* block, int size, const void* owner, const char* file, int line);
void UnregisterGfxMemoryAllocation(const void* block);
// Bytes currently registered.
int GetRegisteredGfxMemory();
size_t GetRegisteredGfxAllocationCount();
