/*
 * Resizes, zero-fills and measures blocks through the size stored in the prefix ahead of each one.
 */
#include "Runtime/Core/Memory/LowLevelAllocator.h"

void* LowLevelAllocator::Realloc(void* block, size_t size)
{
    if (!block)
        return Malloc(size);
    if (size > kMaxRequest)
        return nullptr;
    // realloc carries the prefix along and FromSystem writes the new size; on failure the old
    // block stays valid.
    return FromSystem(std::realloc(ToSystem(block), size + kPrefixSize), size);
}

void* LowLevelAllocator::Calloc(size_t count, size_t elementSize)
{
    if (elementSize != 0 && count > kMaxRequest / elementSize)
        return nullptr;
    const size_t size = count * elementSize;
    return FromSystem(std::calloc(1, size + kPrefixSize), size);
}

size_t LowLevelAllocator::GetBlockSize(const void* block)
{
    return block ? *static_cast<const size_t*>(ToSystem(block)) : 0;
}
