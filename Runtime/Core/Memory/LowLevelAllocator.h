#pragma once
// The layer allocators use for their own blocks and tables. It takes memory from the system
// heap directly and never goes through the memory manager, so that it can serve the manager.

#include <cstddef>

class LowLevelAllocator
{
public:
    // Each block keeps its size in a 16-byte prefix, so the system heap's 16-byte alignment holds.
    static constexpr size_t kPrefixSize = 16;

    static void* Malloc(size_t size);
    static void* Realloc(void* block, size_t size);
    static void Free(void* block);
    // Zero-filled; null when count * elementSize overflows.
    static void* Calloc(size_t count, size_t elementSize);
    static size_t GetBlockSize(const void* block);
};
