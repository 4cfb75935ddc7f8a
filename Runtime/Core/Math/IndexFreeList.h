#pragma once
// Allocator of small positive IDs with reuse (last freed, first reused), so that objects can be
// indexed in flat per-ID tables. ID 0 is never handed out.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class IndexFreeList
{
public:
    IndexFreeList();

    int32_t Allocate();
    // Only IDs handed out by Allocate, each returned once.
    void Free(int32_t id);

private:
    // For a free ID i, m_Links[i] is the next free ID; an ID equal to the size means "grow".
    dynamic_array<int32_t> m_Links;
    int32_t m_Next;
};
