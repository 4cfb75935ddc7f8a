#pragma once
// The general allocator: blocks from the low-level layer with a header, and a presence map of
// every address handed out so that ownership is answered without searching. It takes no lock:
// the presence marks are independent bytes and the statistics are kept per thread.

#include "Runtime/Core/Memory/AddressBitmap.h"
#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/ThreadSlotStatistics.h"

template <class LLAllocator>
class CorvaDefaultAllocator : public BaseAllocator
{
public:
    explicit CorvaDefaultAllocator(const char* name);
    ~CorvaDefaultAllocator() override;

    void* Allocate(size_t size, int align) override { return AllocateBlock(size, align); }
    void* Reallocate(void* block, size_t size, int align) override;
    void Deallocate(void* block) override { TryDeallocateBlock(block); }
    bool Contains(const void* block) override;
    bool TryDeallocate(void* block) override { return TryDeallocateBlock(block); }

    // The same two without the virtual call, inline for the memory manager's routing.
    void* AllocateBlock(size_t size, int align)
    {
        // One test covers the raw size's overflow too: alignments are below 2^32.
        if (__builtin_expect(size > (SIZE_MAX >> 1), 0))
            return nullptr;
        void* raw = LLAllocator::Malloc(size + (unsigned)align + AllocationHeader::kExtraBytes);
        if (__builtin_expect(!raw, 0))
            return nullptr;
        void* block = AllocationHeader::Write(raw, size, align);
        // The rare steps are calls at the very end, so that the common path saves little.
        if (__builtin_expect(!m_Bitmap.TrySet(block), 0))
            return RecordSlow(block, size);
        if (__builtin_expect(!m_Stats.TryAdd(size), 0))
            return CountSlow(block, size);
        return block;
    }
    // Only blocks in the map are released: a second free of the same block finds its mark clear
    // and leaves the heap alone. The mark goes first, so that an address the system hands out
    // again to another thread is never cleared by this call.
    bool TryDeallocateBlock(void* block)
    {
        if (!ClaimBlock(block))
            return false;
        ReleaseClaimedBlock(block);
        return true;
    }
    // The same in two steps, so that the caller's release of a claimed block is its last call.
    bool ClaimBlock(void* block) { return block && m_Bitmap.Clear(block); }
    void ReleaseClaimedBlock(void* block)
    {
        // Both read before the books change, so that the header is loaded once.
        const size_t size = AllocationHeader::GetSize(block);
        void* raw = AllocationHeader::GetRaw(block);
        if (__builtin_expect(m_Stats.TryRemove(size), 1))
            return LLAllocator::Free(raw);
        UncountSlow(raw, size);
    }
    size_t GetBlockSize(const void* block) const override;
    void* GetBlockHandle(void* block) const override { return block; }

    // Every figure follows from the bytes and blocks counted per thread: each block costs the
    // same bookkeeping, and the presence map's tables are bookkeeping too.
    size_t GetAllocatedMemorySize() const override { return m_Stats.GetAllocatedBytes(); }
    size_t GetAllocatorSizeTotalUsed() const override
    {
        return GetAllocatedMemorySize() + GetBookKeepingMemorySize();
    }
    size_t GetReservedMemorySize() const override
    {
        return m_Stats.GetAllocatedBytes() + m_Stats.GetCount() * kBookkeepingPerAllocation;
    }
    size_t GetPeakAllocatedMemorySize() const override { return m_Stats.GetPeakBytes(); }
    size_t GetBookKeepingMemorySize() const override
    {
        return m_Stats.GetCount() * kBookkeepingPerAllocation + m_Bitmap.GetTableBytes();
    }
    uint32_t GetNumberOfAllocations() const override { return (uint32_t)m_Stats.GetCount(); }

    // Per allocation: the header word, the padding beyond it and the low-level prefix.
    static constexpr size_t kBookkeepingPerAllocation = 7 + 16;

private:
    // Outside the map's range, or no table for it: the block could never be freed here.
    [[gnu::cold, gnu::noinline]] static void* Unrecordable(void* raw);
    // The ends of the inline paths: the mark or the count the common case could not make.
    [[gnu::noinline]] void* RecordSlow(void* block, size_t size);
    [[gnu::noinline]] void* CountSlow(void* block, size_t size);
    [[gnu::noinline]] void UncountSlow(void* raw, size_t size);

    AddressBitmap m_Bitmap;
    ThreadSlotStatistics m_Stats;
};

class LowLevelAllocator;
extern template class CorvaDefaultAllocator<LowLevelAllocator>;
