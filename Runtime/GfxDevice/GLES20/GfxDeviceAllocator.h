/*
 * Holds no data, so any instance can free a block that another one allocated, which is why all
 * instances compare equal.
 */
#pragma once
// A standard-container allocator whose blocks carry the graphics device's memory label.

#include <cstddef>

#include "Runtime/Core/Memory/LabelledAllocation.h"

template <class T>
struct GfxDeviceAllocator
{
    using value_type = T;
    GfxDeviceAllocator() = default;
    // std::map rebinds the allocator to its own node type, which needs this conversion.
    template <class U>
    GfxDeviceAllocator(const GfxDeviceAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), alignof(T), kMemGfxDevice, 0, __FILE__, __LINE__));
    }
    void deallocate(T* block, size_t) { FreeWithLabel(block, kMemGfxDevice); }
    template <class U>
    bool operator==(const GfxDeviceAllocator<U>&) const
    {
        return true;
    }
};
