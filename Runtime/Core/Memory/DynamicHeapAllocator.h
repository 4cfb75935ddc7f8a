#pragma once
// A heap of pools, each managed with the two-level segregated-fit method, plus a list of large
// allocations taken from the system one by one. The memory manager's fallback heap is one of
// these: it serves the whole process before the manager is set up and after its clean-up.
// A locking heap keeps small blocks each thread freed in that thread's cache for its next
// requests of the same size, and a request the cache cannot serve carves a run of blocks of its
// size into it, so that the common pair takes no lock and each thread's blocks lie together;
// such a block still holds its pool until the cache gives it back (when a bin is full, before
// any query about pools or reserved memory on that thread, and when the thread ends). The
// statistics count a cached block as freed: they are kept per thread and exact at every query.

#include "Runtime/Core/Memory/AddressBitmap.h"
#include "Runtime/Core/Memory/AllocatorMutex.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/ThreadSlotStatistics.h"

class HeapThreadCache;
namespace TlsfPool
{
struct Control;
}

template <class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Requests whose raw size is below splitSize use their own pool list (0: one list for all).
    DynamicHeapAllocator(size_t poolIncrementSize, size_t splitSize, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* block, size_t size, int align) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    bool CheckIntegrity() override;
    void GetFreeBlockHistogram(int* counts, int bucketCount) override;
    void GetUsedBlockHistogram(int* counts, int bucketCount) override;
    size_t GetBlockSize(const void* block) const override;
    void* GetBlockHandle(void* block) const override { return block; }

    size_t GetAllocatedMemorySize() const override { return m_Stats.GetAllocatedBytes(); }
    size_t GetAllocatorSizeTotalUsed() const override
    {
        return GetAllocatedMemorySize() + GetBookKeepingMemorySize();
    }
    size_t GetReservedMemorySize() const override;
    size_t GetPeakAllocatedMemorySize() const override { return m_Stats.GetPeakBytes(); }
    size_t GetBookKeepingMemorySize() const override { return m_Stats.GetCount() * kBookkeepingPerAllocation; }
    uint32_t GetNumberOfAllocations() const override { return (uint32_t)m_Stats.GetCount(); }
    void ThreadCleanup() override { ReturnThreadCache(); }
    void FrameMaintenance(bool cleanup) override { ReturnThreadCache(); }

    int GetPoolCount() const;
    int GetLargeAllocationCount() const;

    static constexpr size_t kBookkeepingPerAllocation = 7 + 16;
    // A cache miss carves about this many bytes of blocks of its size, at most kMaxRefill more.
    static constexpr size_t kRefillBytes = 2048;
    static constexpr uint32_t kMaxRefill = 31;

private:
    struct PoolElement
    {
        PoolElement* next;
        PoolElement* prev;
        TlsfPool::Control* tlsf;
        void* memory;
        size_t size;
        uint32_t allocationCount;
        size_t allocationSize;
        void* list;
    };
    struct PoolList
    {
        PoolElement* head = nullptr;
        void PushFront(PoolElement* pool);
        void Unlink(PoolElement* pool);
    };
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* allocation;
        void* returnedPtr;
        size_t size;
    };

    AllocatorMutex* LockForUse() const { return m_UseLocking ? &m_Mutex : nullptr; }
    PoolList& ListFor(size_t rawSize) { return m_SplitLimit > rawSize ? m_SmallPools : m_LargePools; }
    void* AllocateInPool(PoolElement* pool, size_t rawSize);
    PoolElement* CreatePool(PoolList& list, size_t size);
    void ReleasePool(PoolList& list, PoolElement* pool);
    PoolElement* FindPool(const void* raw, PoolList** list) const;
    bool AddToIndex(PoolElement* pool);
    void RemoveFromIndex(PoolElement* pool);
    void* AllocateLarge(size_t size, int align, size_t rawSize);
    void* FinishBlock(void* raw, size_t size, int align, PoolElement* pool);
    // Under the lock: a raw block from the size's pool list (making a pool when none has room and
    // the request is not large), or null; *served names its pool.
    void* AllocateRawInPools(size_t rawSize, size_t size, bool large, PoolElement** served);
    // With extra, up to *extraCount more raw blocks of the size from the same pool go there, and
    // *extraCount says how many did.
    void* AllocateUnmarked(size_t size, int align, size_t rawSize, void** extra = nullptr,
                           uint32_t* extraCount = nullptr);
    // A cache miss: the block, and the next ones of its size into the thread's cache.
    [[gnu::noinline]] void* AllocateAndRefill(HeapThreadCache* cache, int bin, size_t size, int align,
                                              size_t rawSize);
    void* MarkNew(void* block);
    [[gnu::cold, gnu::noinline]] void* MoveMark(void* from, void* to);
    [[gnu::cold, gnu::noinline]] void* Unmarkable(void* block);
    // True when the block was live and is now the caller's to release; *header is what it held,
    // *byOtherThread whether another thread than the calling one had marked it.
    bool ClaimHeader(void* block, size_t* header, bool* byOtherThread);
    [[gnu::noinline]] bool ClaimHeaderOfOtherThread(void* block, size_t* header);
    // Gives a claimed raw block (its mark cleared or never set) back to its pool or the system.
    void ReleaseClaimed(void* raw);
    // Frees a raw block of a pool or the large list; false when it is in neither. Under the lock.
    bool FreeRawLocked(void* raw);
    // The calling thread's cached blocks, back into the pools.
    void ReturnThreadCache() const;
    static void ReturnBlocks(void* heap, void* const* cached, size_t count);

    PoolList m_SmallPools;
    PoolList m_LargePools;
    mutable AllocatorMutex m_Mutex;
    bool m_UseLocking;
    size_t m_RequestSize;
    size_t m_SplitLimit;
    LargeAllocation* m_FirstLargeAllocation = nullptr;
    // Every pool sorted by address: a free finds its pool by binary search, however many pools
    // a long-running process has.
    PoolElement** m_PoolIndex = nullptr;
    size_t m_PoolIndexCount = 0;
    size_t m_PoolIndexCapacity = 0;
    // Exact set of live blocks, so that a double free or a foreign pointer inside a pool never
    // reaches the pool's free lists.
    AddressBitmap m_Bitmap;
    ThreadSlotStatistics m_Stats;
    // Names this heap's thread caches; 0 when it has none (no locking, or no registry room).
    uint64_t m_CacheSerial = 0;
};

class LowLevelAllocator;
extern template class DynamicHeapAllocator<LowLevelAllocator>;
