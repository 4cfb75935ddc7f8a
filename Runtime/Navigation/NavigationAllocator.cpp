/*
 * Puts allocation, reallocation and release under one label and alignment, so a block from either
 * allocating call can go to NavigationFree.
 */
#include "Runtime/Navigation/NavigationAllocator.h"

#include <recastnavigation/DetourAlloc.h>

#include "Runtime/Core/Memory/LabelledAllocation.h"

namespace
{
constexpr int kNavigationAlignment = 16;

void* DetourAllocate(size_t size, dtAllocHint)
{
    return NavigationAllocate(size);
}
} // namespace

void* NavigationAllocate(size_t size)
{
    return MallocWithLabel(size, kNavigationAlignment, kMemNavigation, 0, __FILE__, __LINE__);
}

void* NavigationReallocate(void* block, size_t size)
{
    return ReallocWithLabel(block, size, kNavigationAlignment, kMemNavigation, 0, __FILE__, __LINE__);
}

void NavigationFree(void* block)
{
    if (block)
        FreeWithLabel(block, kMemNavigation);
}

void InstallNavigationAllocator()
{
    // Must run before Detour's first allocation: a block from its default allocator would
    // otherwise reach NavigationFree.
    dtAllocSetCustom(&DetourAllocate, &NavigationFree);
}
