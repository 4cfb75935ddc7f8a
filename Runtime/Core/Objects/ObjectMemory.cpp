/*
 * Routes object allocation, release and heap-block checks through the memory system, under the
 * label the caller passes.
 */
#include "Runtime/Core/Objects/ObjectMemory.h"

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

void* AllocateObjectMemory(size_t size, int memoryLabel)
{
    return MallocWithLabel(size, 16, (MemoryLabel)memoryLabel, kAllocateOptionNone, "Object", 0);
}

void FreeObjectMemory(void* block, int memoryLabel)
{
    FreeWithLabel(block, (MemoryLabel)memoryLabel);
}

bool IsObjectMemoryHeapBlock(const void* block, int memoryLabel)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator((MemoryLabel)memoryLabel);
    // A label without an allocator gives false instead of a call through null.
    return allocator && allocator->Contains(block);
}
