#pragma once
// The general allocator: blocks from the low-level layer with a header, and a presence map of
// every address handed out so that ownership is answered without searching. It takes no lock:
// the presence marks are independent bytes and the statistics are kept per thread.

#include "Runtime/Core/Memory/AddressBitmap.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/ThreadSlotStatistics.h"

template <class LLAllocator>
class CorvaDefaultAllocator : public BaseAllocator
{
public:
    explicit CorvaDefaultAllocator(const char* name);
    ~CorvaDefaultAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* block, size_t size, int align) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    bool TryDeallocate(void* block) override;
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
    // Frees a block whose presence mark the caller has just cleared.
    inline void Release(void* block);

    AddressBitmap m_Bitmap;
    ThreadSlotStatistics m_Stats;
};

class LowLevelAllocator;
extern template class CorvaDefaultAllocator<LowLevelAllocator>;
