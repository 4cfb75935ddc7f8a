#pragma once
// Every allocation of the kit, with its memory type: through the caller's callbacks after
// Memory_Initialize (for the types in its mask), else the C heap. Kit objects derive from
// KitObject and kit containers use KitAllocator, so nothing of the kit's own bypasses this.

#include <cstddef>
#include <new>
#include <vector>

#include "Platform/Audio/AudioKit.h"

namespace AudioKit
{
void* KitAlloc(size_t size, unsigned type, const char* source);
void KitFree(void* pointer, unsigned type, const char* source);
// 37 while any kit allocation is live or with a pool; 0 otherwise.
int KitMemoryInitialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                        MemoryFreeCallback free, unsigned typeMask);
// Allocations made and not yet freed (all types), for the checks above and for tests.
long long KitLiveAllocations();

// Plain objects of the kit: memory type 0.
struct KitObject
{
    static void* operator new(size_t size)
    {
        void* p = KitAlloc(size, MEMORY_NORMAL, "object");
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* pointer) { KitFree(pointer, MEMORY_NORMAL, "object"); }
};

template <class T>
struct KitAllocator
{
    using value_type = T;
    KitAllocator() = default;
    template <class U>
    KitAllocator(const KitAllocator<U>&)
    {
    }
    T* allocate(size_t n)
    {
        void* p = KitAlloc(n * sizeof(T), MEMORY_NORMAL, "container");
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { KitFree(p, MEMORY_NORMAL, "container"); }
    template <class U>
    bool operator==(const KitAllocator<U>&) const
    {
        return true;
    }
};

template <class T>
using KitVector = std::vector<T, KitAllocator<T>>;

// A float buffer of the kit, of one memory type; frees itself.
class KitFloats
{
public:
    KitFloats() = default;
    KitFloats(const KitFloats&) = delete;
    KitFloats& operator=(const KitFloats&) = delete;
    ~KitFloats() { Reset(); }
    bool Allocate(size_t count, unsigned type);
    void Reset();
    float* data() const { return m_Data; }
    size_t size() const { return m_Count; }

private:
    float* m_Data = nullptr;
    size_t m_Count = 0;
    unsigned m_Type = 0;
};
} // namespace AudioKit
