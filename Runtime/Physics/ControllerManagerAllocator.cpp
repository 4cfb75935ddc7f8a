#include "Runtime/Physics/ControllerManagerAllocator.h"

#include <cstdlib>

void* ControllerManagerAllocator::Allocate(size_t size)
{
    // The system allocator's blocks are 16-byte aligned on this platform, as the kit asks.
    return std::malloc(size);
}

void ControllerManagerAllocator::Free(void* block)
{
    std::free(block);
}
