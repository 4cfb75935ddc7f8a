#include "Runtime/Core/Objects/ObjectMemory.h"

#include "Runtime/Core/Containers/DynamicArrayStorage.h"

void* AllocateObjectMemory(size_t size, int memoryLabel)
{
    return DynamicArrayAllocate(size, 16, memoryLabel);
}

void FreeObjectMemory(void* block, int memoryLabel)
{
    DynamicArrayFree(block, memoryLabel);
}

bool IsObjectMemoryHeapBlock(const void* block, int memoryLabel)
{
    return block != nullptr;
}
