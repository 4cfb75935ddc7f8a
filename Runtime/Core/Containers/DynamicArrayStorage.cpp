/*
 * Forwards allocation and release to the labelled memory manager, casting the int label back to
 * MemoryLabel on each call.
 */
#include "Runtime/Core/Containers/DynamicArrayStorage.h"

#include "Runtime/Core/Memory/MemoryManager.h"

void* DynamicArrayAllocate(size_t bytes, size_t alignment, int label)
{
    return MallocWithLabel(bytes, (int)alignment, (MemoryLabel)label, kAllocateOptionNone, "dynamic_array", 0);
}

void DynamicArrayFree(void* block, int label)
{
    FreeWithLabel(block, (MemoryLabel)label);
}
