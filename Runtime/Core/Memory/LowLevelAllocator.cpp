#include "Runtime/Core/Memory/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>

namespace
{
constexpr size_t kMaxRequest = SIZE_MAX - LowLevelAllocator::kPrefixSize;

void* FromSystem(void* raw, size_t size)
{
    if (!raw)
        return nullptr;
    *static_cast<size_t*>(raw) = size;
    return static_cast<char*>(raw) + LowLevelAllocator::kPrefixSize;
}

void* ToSystem(const void* block)
{
    return const_cast<char*>(static_cast<const char*>(block)) - LowLevelAllocator::kPrefixSize;
}
} // namespace

void* LowLevelAllocator::Malloc(size_t size)
{
    if (size > kMaxRequest)
        return nullptr;
    return FromSystem(std::malloc(size + kPrefixSize), size);
}

void* LowLevelAllocator::Realloc(void* block, size_t size)
{
    if (!block)
        return Malloc(size);
    if (size > kMaxRequest)
        return nullptr;
    return FromSystem(std::realloc(ToSystem(block), size + kPrefixSize), size);
}

void LowLevelAllocator::Free(void* block)
{
    if (block)
        std::free(ToSystem(block));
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
