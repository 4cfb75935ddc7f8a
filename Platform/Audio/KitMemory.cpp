/*
 * Routes each allocation to the caller's callbacks or to the C heap by its memory type, and counts
 * the live ones. The routing may change only while that count is zero, because KitFree finds the
 * right heap by asking Routed again with the type it is given. KitFloats builds on the pair and
 * remembers its type for that reason.
 */
#include "Platform/Audio/KitMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace AudioKit
{
namespace
{
struct MemoryCallbacks
{
    MemoryAllocCallback alloc = nullptr;
    MemoryFreeCallback free = nullptr;
    unsigned mask = 0;
};
MemoryCallbacks g_Callbacks;
std::atomic<long long> g_Live{0};

bool Routed(unsigned type)
{
    // Type 0 is "the rest": it goes through the callbacks whenever they are installed.
    return g_Callbacks.alloc && (type == 0 || (g_Callbacks.mask & type) != 0);
}
} // namespace

void* KitAlloc(size_t size, unsigned type, const char* source)
{
    // malloc(0) may return null, which callers would take for a failure.
    if (size == 0)
        size = 1;
    void* p = nullptr;
    if (Routed(type))
    {
        // The callbacks take 32-bit sizes.
        if (size > 0xFFFFFFFFu)
            return nullptr;
        p = g_Callbacks.alloc(static_cast<unsigned>(size), type, source);
    }
    else
        p = std::malloc(size);
    if (p)
        ++g_Live;
    return p;
}

void KitFree(void* pointer, unsigned type, const char* source)
{
    if (!pointer)
        return;
    // The type must be the one given to KitAlloc, or the pointer may go to the wrong heap.
    --g_Live;
    if (Routed(type))
        g_Callbacks.free(pointer, type, source);
    else
        std::free(pointer);
}

int KitMemoryInitialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback,
                        MemoryFreeCallback free, unsigned typeMask)
{
    // Memory handed out under the old callbacks would be freed through the new ones.
    if (pool || poolLength != 0 || g_Live.load() != 0)
        return RESULT_INVALID_PARAM;
    // Both or neither: two nulls restore the C heap.
    if ((alloc == nullptr) != (free == nullptr))
        return RESULT_INVALID_PARAM;
    g_Callbacks.alloc = alloc;
    g_Callbacks.free = free;
    g_Callbacks.mask = typeMask;
    return RESULT_OK;
}

long long KitLiveAllocations()
{
    return g_Live.load();
}

bool KitFloats::Allocate(size_t count, unsigned type)
{
    // The old buffer goes first, so a failed allocation leaves an empty one.
    Reset();
    m_Data = static_cast<float*>(KitAlloc(count * sizeof(float), type, "buffer"));
    if (!m_Data)
        return false;
    std::memset(m_Data, 0, count * sizeof(float));
    m_Count = count;
    m_Type = type;
    return true;
}

void KitFloats::Reset()
{
    if (m_Data)
        KitFree(m_Data, m_Type, "buffer");
    m_Data = nullptr;
    m_Count = 0;
}
} // namespace AudioKit
