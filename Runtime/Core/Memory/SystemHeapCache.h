#pragma once
// The system heap's small blocks that the new/delete allocator freed on a thread, kept for that
// thread's next requests of their size. With threads in the process the system heap spends a
// locked instruction on most of its small allocate/free pairs (its own per-thread cache holds
// only a few blocks of a size); with this cache in front the common operator new/delete pair
// stays on the calling thread. A cached block is free as far as every allocator is concerned
// (no presence mark) and remains the system heap's own: a block freed on one thread serves the
// next request of the thread that freed it, and any cached block may go back to the system heap
// at any time. The bins are HeapThreadCache's, keyed by the system heap's chunk size: a block's
// usable size plus its 8-byte header, on the 16-byte grid. A thread's cache opens at its first
// cached block and goes back to the system heap when the thread ends. Under AddressSanitizer a
// cached block is poisoned past its link word until it is handed out again.

#include <malloc.h>

#include <cstddef>
#include <cstdlib>

#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/HeapThreadCache.h"

namespace SystemHeapCacheDetail
{
// Closed (it refuses every block) until the thread's first free opens it, and again once the
// thread has ended.
[[gnu::tls_model("local-exec")]] extern constinit thread_local HeapThreadCache t_Cache;

// The chunk a request needs: the request and the header on the 16-byte grid, at least 32. A
// request past the cached sizes stays past them, the largest too (no wrap-around).
inline size_t ChunkForRequest(size_t size)
{
    if (size >= HeapThreadCache::kMaxRawSize)
        return HeapThreadCache::kMaxRawSize;
    return size <= 8 ? 32 : (size + 23) & ~size_t(15);
}
// The largest chunk on the grid that a block of this usable size serves as (its own chunk on
// the system heap's grid; rounded down for a heap that reports the size asked for).
inline size_t ChunkForUsable(size_t usable)
{
    return (usable + 8) & ~size_t(15);
}
// The block Free could not cache: it opens the thread's cache and caches the block there, or
// gives the block to the system heap.
[[gnu::noinline]] void FreeUncached(void* block, size_t usable) noexcept;
// A request of a cached size that the thread's cache could not serve: from the system heap,
// never a block of another thread's arena (see SystemHeapCache.cpp).
[[gnu::noinline]] void* AllocateUncached(size_t size) noexcept;
} // namespace SystemHeapCacheDetail

namespace SystemHeapCache
{
// As malloc, served from the calling thread's cached blocks of the size first.
[[gnu::always_inline]] inline void* Allocate(size_t size)
{
    using namespace SystemHeapCacheDetail;
    const size_t chunk = ChunkForRequest(size);
    const int bin = HeapThreadCache::BinFor(chunk);
    if (__builtin_expect(bin >= 0, 1))
    {
        if (void* block = t_Cache.Take(bin, chunk))
        {
            UnpoisonPoolMemory(block, size);
            return block;
        }
        return AllocateUncached(size);
    }
    return malloc(size);
}

// As free, for a block of the system heap (not null).
[[gnu::always_inline]] inline void Free(void* block)
{
    using namespace SystemHeapCacheDetail;
    const size_t usable = malloc_usable_size(block);
    const size_t chunk = ChunkForUsable(usable);
    const int bin = HeapThreadCache::BinFor(chunk);
    if (__builtin_expect(bin >= 0, 1) && __builtin_expect(t_Cache.Put(bin, chunk, block), 1))
    {
        // A cached block has at least 24 usable bytes; its first word is the cache's link.
        PoisonPoolMemory(static_cast<char*>(block) + sizeof(void*), usable - sizeof(void*));
        return;
    }
    return FreeUncached(block, usable);
}

// Gives the calling thread's cached blocks back to the system heap, and those it set aside; the
// cache stays open.
void ReturnCurrentThread();
} // namespace SystemHeapCache
