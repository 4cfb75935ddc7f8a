#pragma once
// A standard allocator over the "TempAlloc" label, for the short-lived staging sequences of
// script arrays whose elements are not plain values.

#include <cstddef>

#include "Runtime/Core/Memory/LabelledNew.h"

template <class T>
struct TempAllocAllocator
{
    typedef T value_type;

    TempAllocAllocator() = default;
    template <class U>
    TempAllocAllocator(const TempAllocAllocator<U>&)
    {
    }

    T* allocate(size_t count)
    {
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), alignof(T) < 16 ? 16 : (int)alignof(T),
                                               kMemTempAlloc, 0, __FILE__, __LINE__));
    }
    void deallocate(T* block, size_t) { FreeWithLabel(block, kMemTempAlloc); }

    template <class U>
    bool operator==(const TempAllocAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const TempAllocAllocator<U>&) const
    {
        return false;
    }
};
