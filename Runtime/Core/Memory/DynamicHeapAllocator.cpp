#include "Runtime/Core/Memory/DynamicHeapAllocator.h"

#include <atomic>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/HeapThreadCache.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/TlsfPool.h"

namespace
{
int FloorLog2(size_t x)
{
    return 63 - __builtin_clzll(x);
}

// Rounded up to 1/32 of its power of two, which keeps pools from fragmenting into odd sizes.
size_t RoundRequest(size_t r)
{
    if (r < 33)
        return r;
    const size_t step = size_t(1) << (FloorLog2(r) - 5);
    if (r > SIZE_MAX - step)
        return 0;
    return (r + step - 1) & ~(step - 1);
}

// A block waiting in a thread cache keeps its mark, so that passing through the cache writes no
// mark byte (the bytes of neighbouring blocks, other threads' among them, share a cache line);
// its header then holds a size no request can have, which tells it from a live block, and keeps
// the padding flag and word, so that AllocationHeader::GetRaw still finds its raw block; its link
// word is its first word.
constexpr size_t kCachedSize = SIZE_MAX >> 1;

// The header word is read by other threads (a free's claim, Contains) while its owner writes it.
std::atomic_ref<size_t> HeaderOf(const void* block)
{
    return std::atomic_ref<size_t>(
        *reinterpret_cast<size_t*>(const_cast<char*>(AllocationHeader::Opaque(block)) - AllocationHeader::kHeaderSize));
}

bool IsCachedHeader(size_t header)
{
    return (header >> 1) == kCachedSize;
}

// Keeps the padding flag: the raw block is found from a cached header as from a live one.
size_t CachedHeader(size_t header)
{
    return kCachedSize << 1 | (header & 1);
}

// Everything of a cached block's rounded raw size but its header, its padding word and its link
// word. A block with less than a word after a large padding has its link word beyond that size
// (though within its raw block): then nothing is left to poison.
void PoisonCached(void* raw, void* cached, size_t rawSize)
{
    char* from = static_cast<char*>(cached) + sizeof(void*);
    char* end = static_cast<char*>(raw) + rawSize;
    if (from < end)
        PoisonPoolMemory(from, static_cast<size_t>(end - from));
}
} // namespace

template <class LL>
void DynamicHeapAllocator<LL>::PoolList::PushFront(PoolElement* pool)
{
    pool->prev = nullptr;
    pool->next = head;
    if (head)
        head->prev = pool;
    head = pool;
}

template <class LL>
void DynamicHeapAllocator<LL>::PoolList::Unlink(PoolElement* pool)
{
    if (pool->prev)
        pool->prev->next = pool->next;
    else
        head = pool->next;
    if (pool->next)
        pool->next->prev = pool->prev;
    pool->next = pool->prev = nullptr;
}

template <class LL>
DynamicHeapAllocator<LL>::DynamicHeapAllocator(size_t poolIncrementSize, size_t splitSize, bool useLocking,
                                               const char* name)
    : BaseAllocator(name), m_UseLocking(useLocking), m_RequestSize(poolIncrementSize), m_SplitLimit(splitSize)
{
    // Without locking the heap serves one thread and a cache would save nothing.
    if (useLocking)
        m_CacheSerial = HeapThreadCache::RegisterHeap(this, ReturnBlocks);
    m_Mutex.RegisterForFork();
}

template <class LL>
DynamicHeapAllocator<LL>::~DynamicHeapAllocator()
{
    // Blocks cached by other threads go with the pools; their caches are dropped unread.
    HeapThreadCache::UnregisterHeap(m_CacheSerial);
    m_CacheSerial = 0;
    {
        AllocatorLock lock(&m_Mutex);
        for (PoolList* list : {&m_SmallPools, &m_LargePools})
        {
            while (PoolElement* pool = list->head)
            {
                list->Unlink(pool);
                UnpoisonPoolMemory(pool->memory, pool->size);
                LL::Free(pool->memory);
                LL::Free(pool);
            }
        }
        m_Bitmap.Release();
        LL::Free(m_PoolIndex);
        m_PoolIndex = nullptr;
        m_PoolIndexCount = m_PoolIndexCapacity = 0;
    }
    m_Mutex.UnregisterForFork();
}

template <class LL>
void* DynamicHeapAllocator<LL>::FinishBlock(void* raw, size_t size, int align, PoolElement* pool)
{
    if (pool)
    {
        // In the pool's raw block sizes, which stay what they are while a thread cache holds a
        // block for the next request.
        ++pool->allocationCount;
        pool->allocationSize += TlsfPool::GetBlockSize(raw);
    }
    void* block = AllocationHeader::Write(raw, size, align);
    m_Stats.Add(size);
    return block;
}

template <class LL>
void* DynamicHeapAllocator<LL>::AllocateInPool(PoolElement* pool, size_t rawSize)
{
    return TlsfPool::Allocate(pool->tlsf, rawSize);
}

template <class LL>
typename DynamicHeapAllocator<LL>::PoolElement* DynamicHeapAllocator<LL>::CreatePool(PoolList& list, size_t size)
{
    if (size < TlsfPool::GetMinPoolBytes())
        return nullptr;
    void* memory = LL::Malloc(size);
    if (!memory)
        return nullptr;
    auto* pool = static_cast<PoolElement*>(LL::Malloc(sizeof(PoolElement)));
    TlsfPool::Control* tlsf = pool ? TlsfPool::Create(memory, size) : nullptr;
    if (!tlsf)
    {
        LL::Free(pool);
        LL::Free(memory);
        return nullptr;
    }
    pool->tlsf = tlsf;
    pool->memory = memory;
    pool->size = size;
    pool->allocationCount = 0;
    pool->allocationSize = 0;
    pool->list = &list;
    if (!AddToIndex(pool))
    {
        LL::Free(pool);
        LL::Free(memory);
        return nullptr;
    }
    list.PushFront(pool);
    m_TotalReservedBytes += size;
    return pool;
}

template <class LL>
void DynamicHeapAllocator<LL>::ReleasePool(PoolList& list, PoolElement* pool)
{
    list.Unlink(pool);
    RemoveFromIndex(pool);
    TlsfPool::Destroy(pool->tlsf);
    // Free blocks inside it are poisoned under AddressSanitizer; the system heap takes it whole.
    UnpoisonPoolMemory(pool->memory, pool->size);
    LL::Free(pool->memory);
    m_TotalReservedBytes -= pool->size;
    LL::Free(pool);
}

template <class LL>
bool DynamicHeapAllocator<LL>::AddToIndex(PoolElement* pool)
{
    if (m_PoolIndexCount == m_PoolIndexCapacity)
    {
        const size_t capacity = m_PoolIndexCapacity ? m_PoolIndexCapacity * 2 : 16;
        auto* grown = static_cast<PoolElement**>(LL::Realloc(m_PoolIndex, capacity * sizeof(PoolElement*)));
        if (!grown)
            return false;
        m_PoolIndex = grown;
        m_PoolIndexCapacity = capacity;
    }
    size_t at = m_PoolIndexCount;
    while (at > 0 && m_PoolIndex[at - 1]->memory > pool->memory)
    {
        m_PoolIndex[at] = m_PoolIndex[at - 1];
        --at;
    }
    m_PoolIndex[at] = pool;
    ++m_PoolIndexCount;
    return true;
}

template <class LL>
void DynamicHeapAllocator<LL>::RemoveFromIndex(PoolElement* pool)
{
    for (size_t i = 0; i < m_PoolIndexCount; ++i)
    {
        if (m_PoolIndex[i] != pool)
            continue;
        for (size_t j = i + 1; j < m_PoolIndexCount; ++j)
            m_PoolIndex[j - 1] = m_PoolIndex[j];
        --m_PoolIndexCount;
        return;
    }
}

template <class LL>
typename DynamicHeapAllocator<LL>::PoolElement* DynamicHeapAllocator<LL>::FindPool(const void* raw,
                                                                                   PoolList** list) const
{
    // The last pool starting at or below the address.
    size_t low = 0, high = m_PoolIndexCount;
    while (low < high)
    {
        const size_t middle = (low + high) / 2;
        if (m_PoolIndex[middle]->memory <= raw)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0)
        return nullptr;
    PoolElement* pool = m_PoolIndex[low - 1];
    if (raw >= static_cast<const char*>(pool->memory) + pool->size)
        return nullptr;
    if (list)
        *list = static_cast<PoolList*>(pool->list);
    return pool;
}

template <class LL>
void* DynamicHeapAllocator<LL>::AllocateLarge(size_t size, int align, size_t rawSize)
{
    auto* record = static_cast<LargeAllocation*>(LL::Malloc(sizeof(LargeAllocation)));
    void* raw = record ? LL::Malloc(rawSize) : nullptr;
    if (!raw)
    {
        LL::Free(record);
        return nullptr;
    }
    record->allocation = raw;
    record->size = size;
    record->returnedPtr = FinishBlock(raw, size, align, nullptr);
    record->next = m_FirstLargeAllocation;
    m_FirstLargeAllocation = record;
    m_TotalReservedBytes += size;
    return record->returnedPtr;
}

template <class LL>
void* DynamicHeapAllocator<LL>::Allocate(size_t size, int align)
{
    // A power of two of at least 16: what a cached block can serve follows from its header.
    align = ServedAlignment(align);
    size_t rawSize = AllocationHeader::RawSize(size, align);
    if (rawSize != 0)
        rawSize = RoundRequest(rawSize);
    if (rawSize == 0 || size > (SIZE_MAX >> 1))
        return nullptr;

    const int bin = m_CacheSerial ? HeapThreadCache::BinFor(rawSize) : -1;
    if (bin >= 0 && size < m_RequestSize / 4)
    {
        if (HeapThreadCache* cache = HeapThreadCache::ForCurrentThread(m_CacheSerial))
        {
            if (void* cached = cache->Take(bin, rawSize))
            {
                // Its header says where its raw block starts, as a live one's does.
                void* raw = AllocationHeader::GetRaw(cached);
                UnpoisonPoolMemory(raw, rawSize);
                void* block = AllocationHeader::Write(raw, size, align);
                m_Stats.Add(size);
                // Still marked where it was freed or carved; another alignment moves it.
                if (__builtin_expect(block != cached, 0))
                    return MoveMark(cached, block);
                return block;
            }
            return AllocateAndRefill(cache, bin, size, align, rawSize);
        }
    }
    return MarkNew(AllocateUnmarked(size, align, rawSize));
}

template <class LL>
void* DynamicHeapAllocator<LL>::MarkNew(void* block)
{
    // Where the system refuses a table for the mark (an address-space limit below the map's
    // reservation, no memory for a leaf) the block goes back.
    if (__builtin_expect(block && !m_Bitmap.Set(block), 0))
        return Unmarkable(block);
    return block;
}

template <class LL>
void* DynamicHeapAllocator<LL>::MoveMark(void* from, void* to)
{
    m_Bitmap.Clear(from);
    return MarkNew(to);
}

template <class LL>
void* DynamicHeapAllocator<LL>::AllocateRawInPools(size_t rawSize, size_t size, bool large, PoolElement** served)
{
    PoolList& list = ListFor(rawSize);
    if (list.head)
    {
        if (void* raw = AllocateInPool(list.head, rawSize))
        {
            *served = list.head;
            return raw;
        }
    }
    if (large)
        return nullptr;
    for (PoolElement* pool = list.head ? list.head->next : nullptr; pool; pool = pool->next)
    {
        if (void* raw = AllocateInPool(pool, rawSize))
        {
            list.Unlink(pool);
            list.PushFront(pool);
            *served = pool;
            return raw;
        }
    }
    // Halve the pool request after each refusal while it stays above twice the request.
    for (size_t poolSize = m_RequestSize; poolSize > 2 * size; poolSize /= 2)
    {
        PoolElement* pool = CreatePool(list, poolSize);
        if (!pool)
            continue;
        if (void* raw = AllocateInPool(pool, rawSize))
        {
            *served = pool;
            return raw;
        }
        // A pool too small for the request after halving serves nothing: give it back.
        ReleasePool(list, pool);
        break;
    }
    return nullptr;
}

template <class LL>
void* DynamicHeapAllocator<LL>::AllocateUnmarked(size_t size, int align, size_t rawSize, void** extra,
                                                 uint32_t* extraCount)
{
    const uint32_t want = extraCount ? *extraCount : 0;
    uint32_t got = 0;
    bool reportLargeFailure = false;
    void* block = nullptr;
    {
        AllocatorLock lock(LockForUse());
        PoolElement* pool = nullptr;
        if (void* raw = AllocateRawInPools(rawSize, size, size >= m_RequestSize / 4, &pool))
        {
            block = FinishBlock(raw, size, align, pool);
            // Carved ahead from the same pool, they stay allocated there while a thread caches them.
            for (; got < want; ++got)
            {
                void* more = AllocateInPool(pool, rawSize);
                if (!more)
                    break;
                ++pool->allocationCount;
                pool->allocationSize += TlsfPool::GetBlockSize(more);
                extra[got] = more;
            }
        }
        else
        {
            block = AllocateLarge(size, align, rawSize);
            reportLargeFailure = !block;
        }
    }
    if (extraCount)
        *extraCount = got;
    if (reportLargeFailure)
        PrintfToConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation\n");
    return block;
}

template <class LL>
void* DynamicHeapAllocator<LL>::AllocateAndRefill(HeapThreadCache* cache, int bin, size_t size, int align,
                                                  size_t rawSize)
{
    // The next blocks of the size are carved in the same lock hold and wait in the thread's
    // cache: a thread's blocks then lie together, away from other threads' blocks, whose headers
    // and marks would otherwise share cache lines with them, and its next requests take no lock.
    uint32_t got = (uint32_t)(kRefillBytes / rawSize);
    const uint32_t room = cache->Room(bin, rawSize);
    if (got > room)
        got = room;
    if (got > kMaxRefill)
        got = kMaxRefill;
    void* extra[kMaxRefill];
    void* block = AllocateUnmarked(size, align, rawSize, extra, &got);
    // The last carved goes in first, so that the cache hands them out in address order.
    while (got > 0)
    {
        void* cached = AllocationHeader::Write(extra[got - 1], kCachedSize, 16);
        // The header first: whoever finds the mark then finds a cached block behind it.
        if (!m_Bitmap.Set(cached))
            break;
        cache->Put(bin, rawSize, cached);
        PoisonCached(extra[--got], cached, rawSize);
    }
    if (got > 0)
    {
        // No mark could be made for them: they go back to their pool unused.
        AllocatorLock lock(LockForUse());
        while (got > 0)
            FreeRawLocked(extra[--got]);
    }
    return MarkNew(block);
}

template <class LL>
bool DynamicHeapAllocator<LL>::FreeRawLocked(void* raw)
{
    PoolList* list = nullptr;
    if (PoolElement* pool = FindPool(raw, &list))
    {
        const size_t blockSize = TlsfPool::GetBlockSize(raw);
        // A block back from a thread cache is poisoned beyond its header and link word.
        UnpoisonPoolMemory(raw, blockSize);
        --pool->allocationCount;
        pool->allocationSize -= blockSize;
        TlsfPool::Free(pool->tlsf, raw);
        if (pool->allocationCount == 0)
            ReleasePool(*list, pool);
        return true;
    }
    LargeAllocation** link = &m_FirstLargeAllocation;
    while (*link && (*link)->allocation != raw)
        link = &(*link)->next;
    if (LargeAllocation* record = *link)
    {
        *link = record->next;
        m_TotalReservedBytes -= record->size;
        UnpoisonPoolMemory(raw, LL::GetBlockSize(raw));
        LL::Free(record->allocation);
        LL::Free(record);
        return true;
    }
    return false;
}

template <class LL>
void DynamicHeapAllocator<LL>::ReturnBlocks(void* heap, void* const* cached, size_t count)
{
    auto* self = static_cast<DynamicHeapAllocator*>(heap);
    AllocatorLock lock(self->LockForUse());
    for (size_t i = 0; i < count; ++i)
    {
        void* raw = AllocationHeader::GetRaw(cached[i]);
        self->m_Bitmap.Clear(cached[i]);
        self->FreeRawLocked(raw);
    }
}

template <class LL>
void DynamicHeapAllocator<LL>::ReturnThreadCache() const
{
    if (HeapThreadCache* cache = HeapThreadCache::ExistingForCurrentThread(m_CacheSerial))
        cache->ReturnAll(const_cast<DynamicHeapAllocator*>(this), ReturnBlocks);
}

template <class LL>
bool DynamicHeapAllocator<LL>::ClaimHeader(void* block, size_t* header, bool* byOtherThread)
{
    // Only an address this heap marked has a header of its own to read.
    const uint8_t mark = m_Bitmap.Read(block);
    if (!mark)
        return false;
    // The thread that marked the block claims it with a plain store. Any other thread claims it
    // under the lock, which every return of a block to its pool holds, so that the header it
    // reads cannot be a pool's link written over it meanwhile, and of two such frees of one
    // block only one gets past. As with the marks, only a free on the marking thread racing,
    // unsynchronised, with one on another thread for the same block can both succeed: a data
    // race in the caller.
    if (__builtin_expect(AddressBitmap::IsCallersMark(mark), 1))
    {
        std::atomic_ref<size_t> word = HeaderOf(block);
        const size_t seen = word.load(std::memory_order_relaxed);
        if (IsCachedHeader(seen))
            return false;
        word.store(CachedHeader(seen), std::memory_order_relaxed);
        *header = seen;
        *byOtherThread = false;
        return true;
    }
    *byOtherThread = true;
    return ClaimHeaderOfOtherThread(block, header);
}

template <class LL>
bool DynamicHeapAllocator<LL>::ClaimHeaderOfOtherThread(void* block, size_t* header)
{
    AllocatorLock lock(LockForUse());
    if (!m_Bitmap.Test(block))
        return false;
    std::atomic_ref<size_t> word = HeaderOf(block);
    size_t seen = word.load(std::memory_order_acquire);
    if (IsCachedHeader(seen) ||
        !word.compare_exchange_strong(seen, CachedHeader(seen), std::memory_order_acq_rel, std::memory_order_relaxed))
        return false;
    *header = seen;
    return true;
}

template <class LL>
void DynamicHeapAllocator<LL>::Deallocate(void* block)
{
    if (!block)
        return;
    // The header claims the block and keeps the mark: a block passing through the thread cache
    // touches no mark byte.
    size_t header;
    bool byOtherThread;
    if (!ClaimHeader(block, &header, &byOtherThread))
    {
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return;
    }
    const size_t size = header >> 1;
    void* raw = AllocationHeader::GetRaw(block);
    m_Stats.Remove(size);
    if (m_CacheSerial && size < m_RequestSize / 4)
    {
        // The block was asked for with an alignment of at least 16 and above its padding, so it
        // holds at least what a request of its size with the smallest such alignment needs.
        const size_t padding = static_cast<char*>(block) - static_cast<char*>(raw) - AllocationHeader::kHeaderSize;
        const size_t alignAtLeast = padding + 1 > 16 ? padding + 1 : 16;
        const size_t fits = RoundRequest(size + alignAtLeast + AllocationHeader::kExtraBytes);
        const int bin = HeapThreadCache::BinFor(fits);
        HeapThreadCache* cache = bin >= 0 ? HeapThreadCache::ForCurrentThread(m_CacheSerial) : nullptr;
        if (cache && cache->Put(bin, fits, block))
        {
            // The block now waits for this thread, which is to free it without the lock next.
            if (__builtin_expect(byOtherThread, 0))
                m_Bitmap.Take(block);
            PoisonCached(raw, block, fits);
            return;
        }
    }
    m_Bitmap.Clear(block);
    ReleaseClaimed(raw);
}

template <class LL>
void DynamicHeapAllocator<LL>::ReleaseClaimed(void* raw)
{
    bool found;
    {
        AllocatorLock lock(LockForUse());
        found = FreeRawLocked(raw);
    }
    // Logged outside the lock: the log allocates, and may come back to this heap.
    if (!found)
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
}

template <class LL>
void* DynamicHeapAllocator<LL>::Unmarkable(void* block)
{
    // Handed out without a mark it could never be freed again: every free would be reported as
    // foreign. The heap cannot serve the request instead.
    m_Stats.Remove(AllocationHeader::GetSize(block));
    ReleaseClaimed(AllocationHeader::GetRaw(block));
    return nullptr;
}

template <class LL>
void* DynamicHeapAllocator<LL>::Reallocate(void* block, size_t size, int align)
{
    if (!block)
        return Allocate(size, align);
    align = ServedAlignment(align);
    const size_t rawSize = AllocationHeader::RawSize(size, align);
    if (rawSize == 0 || size > (SIZE_MAX >> 1))
        return nullptr;

    // Claimed for the move: a concurrent free of it now finds nothing.
    size_t header;
    bool byOtherThread;
    if (!ClaimHeader(block, &header, &byOtherThread))
        return nullptr;
    m_Bitmap.Clear(block);
    const size_t oldSize = header >> 1;
    {
        AllocatorLock lock(LockForUse());
        void* raw = AllocationHeader::GetRaw(block);
        const size_t oldOffset = static_cast<char*>(block) - static_cast<char*>(raw);
        if (PoolElement* pool = FindPool(raw, nullptr))
        {
            pool->allocationSize -= TlsfPool::GetBlockSize(raw);
            void* newRaw = TlsfPool::Reallocate(pool->tlsf, raw, rawSize);
            if (newRaw)
            {
                // TLSF may have moved the data to another block of the same pool.
                const size_t newOffset = AllocationHeader::PaddingFor(newRaw, align) + AllocationHeader::kHeaderSize;
                if (newOffset != oldOffset)
                    memmove(static_cast<char*>(newRaw) + newOffset, static_cast<char*>(newRaw) + oldOffset,
                            oldSize < size ? oldSize : size);
                void* newBlock = AllocationHeader::Write(newRaw, size, align);
                pool->allocationSize += TlsfPool::GetBlockSize(newRaw);
                m_Stats.Remove(oldSize);
                m_Stats.Add(size);
                // The caller's data is in it already, so it is kept even if no leaf can be made
                // for a block moved into a range never marked before (the system out of memory).
                m_Bitmap.Set(newBlock);
                return newBlock;
            }
            pool->allocationSize += TlsfPool::GetBlockSize(raw);
        }
    }
    // Still the caller's: it moves through a new block.
    HeaderOf(block).store(header, std::memory_order_relaxed);
    m_Bitmap.Set(block);
    void* newBlock = Allocate(size, align);
    if (!newBlock)
        return nullptr;
    memcpy(newBlock, block, oldSize < size ? oldSize : size);
    Deallocate(block);
    return newBlock;
}

// The bitmap answers without the lock: its marks are atomic and its tables stay while the heap
// lives. A marked block waiting in a thread cache says so in its header, which a thread that did
// not mark the block reads under the lock, as a free's claim does.
template <class LL>
bool DynamicHeapAllocator<LL>::Contains(const void* block)
{
    const uint8_t mark = m_Bitmap.Read(block);
    if (!mark)
        return false;
    if (AddressBitmap::IsCallersMark(mark))
        return !IsCachedHeader(HeaderOf(block).load(std::memory_order_relaxed));
    AllocatorLock lock(LockForUse());
    return m_Bitmap.Test(block) &&
           !IsCachedHeader(HeaderOf(block).load(std::memory_order_acquire));
}

template <class LL>
bool DynamicHeapAllocator<LL>::CheckIntegrity()
{
    ReturnThreadCache();
    AllocatorLock lock(&m_Mutex);
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolElement* pool = list->head; pool; pool = pool->next)
        {
            TlsfPool::Check(pool->tlsf);
            TlsfPool::Walk(pool->tlsf, nullptr, nullptr);
        }
    }
    return true;
}

namespace
{
struct HistogramWalk
{
    int* counts;
    int bucketCount;
    bool used;
};

void AddToHistogram(void*, size_t size, bool used, void* user)
{
    auto* walk = static_cast<HistogramWalk*>(user);
    if (used != walk->used || size == 0)
        return;
    int bucket = FloorLog2(size);
    if (bucket > walk->bucketCount - 1)
        bucket = walk->bucketCount - 1;
    ++walk->counts[bucket];
}
} // namespace

template <class LL>
void DynamicHeapAllocator<LL>::GetFreeBlockHistogram(int* counts, int bucketCount)
{
    if (bucketCount <= 0)
        return;
    memset(counts, 0, sizeof(int) * (size_t)bucketCount);
    ReturnThreadCache();
    AllocatorLock lock(&m_Mutex);
    HistogramWalk walk{counts, bucketCount, false};
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->head; pool; pool = pool->next)
            TlsfPool::Walk(pool->tlsf, AddToHistogram, &walk);
}

template <class LL>
void DynamicHeapAllocator<LL>::GetUsedBlockHistogram(int* counts, int bucketCount)
{
    if (bucketCount <= 0)
        return;
    ReturnThreadCache();
    AllocatorLock lock(&m_Mutex);
    HistogramWalk walk{counts, bucketCount, true};
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->head; pool; pool = pool->next)
            TlsfPool::Walk(pool->tlsf, AddToHistogram, &walk);
}

template <class LL>
size_t DynamicHeapAllocator<LL>::GetBlockSize(const void* block) const
{
    return AllocationHeader::GetSize(block);
}

template <class LL>
size_t DynamicHeapAllocator<LL>::GetReservedMemorySize() const
{
    ReturnThreadCache();
    AllocatorLock lock(LockForUse());
    return m_TotalReservedBytes;
}

template <class LL>
int DynamicHeapAllocator<LL>::GetPoolCount() const
{
    ReturnThreadCache();
    AllocatorLock lock(LockForUse());
    int count = 0;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->head; pool; pool = pool->next)
            ++count;
    return count;
}

template <class LL>
int DynamicHeapAllocator<LL>::GetLargeAllocationCount() const
{
    ReturnThreadCache();
    AllocatorLock lock(LockForUse());
    int count = 0;
    for (LargeAllocation* record = m_FirstLargeAllocation; record; record = record->next)
        ++count;
    return count;
}

template class DynamicHeapAllocator<LowLevelAllocator>;
