#include "Runtime/Core/Containers/DynamicArrayStorage.h"

#include <cstdlib>
#include <new>

void* DynamicArrayAllocate(size_t bytes, size_t alignment, int label)
{
    const size_t align = alignment < 16 ? 16 : alignment;
    void* block = nullptr;
    if (posix_memalign(&block, align, bytes) != 0)
        throw std::bad_alloc();
    return block;
}

void DynamicArrayFree(void* block, int label)
{
    free(block);
}
