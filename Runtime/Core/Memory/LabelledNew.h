#pragma once
// Objects made and destroyed under a memory label, where a plain new would file them under the
// global operators' label. The same label must be given to both.

#include <cstddef>
#include <new>
#include <utility>

#include "Runtime/Core/Memory/LabelledAllocation.h"

template <class T, class... Arguments>
T* NewObjectWithLabel(MemoryLabel label, Arguments&&... arguments)
{
    void* memory = MallocWithLabel(sizeof(T), alignof(T) < 16 ? 16 : (int)alignof(T), label, 0, __FILE__, __LINE__);
    return new (memory) T(std::forward<Arguments>(arguments)...);
}

// Also through a base class with a virtual destructor, which must sit at the object's start.
template <class T>
void DeleteObjectWithLabel(T* object, MemoryLabel label)
{
    if (!object)
        return;
    object->~T();
    FreeWithLabel(object, label);
}
