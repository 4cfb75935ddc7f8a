/*
 * Serves the kit's memory requests from the labelled allocator, with one label for taking and
 * freeing.
 */
#include "Runtime/Physics/PhysicsKitAllocator.h"

#include "Runtime/Core/Memory/LabelledAllocation.h"

void* PhysicsKitAllocator::Allocate(size_t size)
{
    return MallocWithLabel(size, 16, kMemPhysics, 0, __FILE__, __LINE__);
}

void PhysicsKitAllocator::Free(void* block)
{
    if (block)
        FreeWithLabel(block, kMemPhysics);
}
