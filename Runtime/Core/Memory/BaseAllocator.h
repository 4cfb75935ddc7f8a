#pragma once
// The interface of every allocator the memory manager owns, with the statistics they share.

#include <cstddef>
#include <cstdint>

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() {}

    virtual void* Allocate(size_t size, int align) = 0;
    virtual void* Reallocate(void* block, size_t size, int align) { return nullptr; }
    virtual void Deallocate(void* block) = 0;
    virtual bool Contains(const void* block) = 0;
    // Frees the block when this allocator owns it; one query instead of Contains and Deallocate.
    virtual bool TryDeallocate(void* block)
    {
        if (!Contains(block))
            return false;
        Deallocate(block);
        return true;
    }
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }
    virtual bool IsValid() const { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_TotalAllocatedBytes; }
    virtual size_t GetAllocatorSizeTotalUsed() const { return m_TotalAllocatedBytes + m_BookKeepingMemoryUsage; }
    virtual size_t GetReservedMemorySize() const { return m_TotalReservedBytes; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakAllocatedBytes; }
    virtual void GetFreeBlockHistogram(int* counts, int bucketCount) {}
    virtual void GetUsedBlockHistogram(int* counts, int bucketCount) {}

    // The size the caller asked for.
    virtual size_t GetBlockSize(const void* block) const { return 0; }
    virtual void* GetBlockHandle(void* block) const { return nullptr; }
    virtual const char* GetName() const { return m_Name; }

    virtual void ThreadInitialize(BaseAllocator* allocator) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool cleanup) {}

    int GetIdentifier() const { return m_Identifier; }
    virtual size_t GetBookKeepingMemorySize() const { return m_BookKeepingMemoryUsage; }
    virtual uint32_t GetNumberOfAllocations() const { return m_NumAllocations; }

protected:
    void RegisterAllocationStats(size_t size, size_t bookkeeping)
    {
        m_TotalAllocatedBytes += size;
        m_BookKeepingMemoryUsage += bookkeeping;
        if (m_TotalAllocatedBytes > m_PeakAllocatedBytes)
            m_PeakAllocatedBytes = m_TotalAllocatedBytes;
        ++m_NumAllocations;
    }
    void RegisterDeallocationStats(size_t size, size_t bookkeeping)
    {
        m_TotalAllocatedBytes -= size;
        m_BookKeepingMemoryUsage -= bookkeeping;
        --m_NumAllocations;
    }

    const char* m_Name;
    int m_Identifier;
    size_t m_TotalAllocatedBytes = 0;
    size_t m_TotalReservedBytes = 0;
    size_t m_BookKeepingMemoryUsage = 0;
    size_t m_PeakAllocatedBytes = 0;
    uint32_t m_NumAllocations = 0;
};

// Every entry point raises an alignment to a multiple of 16 (1..16 give 16, 17..32 give 32).
inline int RaiseAlignment(int align)
{
    return ((align - 1) | 15) + 1;
}

// The allocators align by masking, so an alignment that is not a power of two (33..47 raise to
// 48) is served at the next power of two.
inline int ServedAlignment(int align)
{
    const int raised = RaiseAlignment(align < 1 ? 1 : align);
    if ((raised & (raised - 1)) == 0)
        return raised;
    return 1 << (32 - __builtin_clz((unsigned)raised));
}
