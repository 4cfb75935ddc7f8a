#pragma once
// The layer allocators use for their own blocks and tables. It takes memory from the system
// heap directly and never goes through the memory manager, so that it can serve the manager.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

class LowLevelAllocator
{
public:
    // Each block keeps its size in a 16-byte prefix, so the system heap's 16-byte alignment holds.
    static constexpr size_t kPrefixSize = 16;

    // Inline: the default allocator takes every block through here.
    static void* Malloc(size_t size)
    {
        if (size > kMaxRequest)
            return nullptr;
        return FromSystem(std::malloc(size + kPrefixSize), size);
    }
    static void Free(void* block)
    {
        if (block)
            std::free(ToSystem(block));
    }
    static void* Realloc(void* block, size_t size);
    // Zero-filled; null when count * elementSize overflows.
    static void* Calloc(size_t count, size_t elementSize);
    static size_t GetBlockSize(const void* block);

private:
    static constexpr size_t kMaxRequest = SIZE_MAX - kPrefixSize;

    static void* FromSystem(void* raw, size_t size)
    {
        if (!raw)
            return nullptr;
        // The system heap's alignment, stated so that the callers' header arithmetic folds.
        raw = __builtin_assume_aligned(raw, kPrefixSize);
        *static_cast<size_t*>(raw) = size;
        return static_cast<char*>(raw) + kPrefixSize;
    }
    static void* ToSystem(const void* block)
    {
        return const_cast<char*>(static_cast<const char*>(block)) - kPrefixSize;
    }
};
