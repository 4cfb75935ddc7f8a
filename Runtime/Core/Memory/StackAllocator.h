#pragma once
// A last-in-first-out stack for short-lived memory, one per thread. Allocation is a pointer
// bump; a block freed out of order stays marked until the blocks above it are gone. Requests
// that do not fit go to the allocator of the TempOverflow label.

#include <cstdint>

#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/BaseAllocator.h"

class StackAllocator final : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* block, size_t size, int align) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    size_t GetBlockSize(const void* block) const override;

    // The pointer bump alone, kept inline for the manager's temp path: null when the request
    // does not fit (Allocate then goes to the overflow allocator). align is a power of two >= 16.
    void* AllocateInBlock(size_t size, size_t align)
    {
        const size_t header = (align + kHeaderSize - 1) & ~(align - 1);
        const uintptr_t block = (uintptr_t)m_Block;
        const uintptr_t start = ((uintptr_t)Top() + align - 1) & ~(uintptr_t)(align - 1);
        const uintptr_t end = block + m_BlockSize;
        if (!m_Block || start - block >= m_BlockSize || size > m_BlockSize ||
            end - start < ((size + header + align - 1) & ~(align - 1)))
            return nullptr;
        char* p = reinterpret_cast<char*>(start + header);
        // Under AddressSanitizer all of the stack above the top is poisoned.
        UnpoisonPoolMemory(p - sizeof(Header), sizeof(Header) + size);
        Header* h = HeaderOf(p);
        h->previous = m_LastAlloc;
        h->sizeAndFreed = size << 1;
        m_LastAlloc = p;
        RegisterAllocationStats(size, 8);
        return p;
    }
    // Frees the block when it is the last allocation, the common last-in-first-out case.
    bool ReleaseIfLast(void* block)
    {
        if (!block || block != m_LastAlloc)
            return false;
        const size_t size = SizeOf(block);
        RegisterDeallocationStats(size, 8);
        m_LastAlloc = HeaderOf(block)->previous;
        while (m_LastAlloc && IsFreed(m_LastAlloc))
            m_LastAlloc = HeaderOf(m_LastAlloc)->previous;
        PoisonAboveTop(static_cast<char*>(block) + size);
        return true;
    }

    // Only while the stack is empty; false otherwise or when the new block is refused.
    bool SetBlockSize(size_t size);

    // True for a block inside the stack (not an overflow block).
    bool InBlock(const void* block) const;
    bool IsEmpty() const { return m_LastAlloc == nullptr; }
    size_t GetStackBlockSize() const { return m_BlockSize; }
    uint64_t GetOverflowBytes() const { return m_OverflowBytes; }
    uint64_t GetPeakOverflowBytes() const { return m_PeakOverflowBytes; }

    // Header in front of each allocation (raised to its alignment): the previous last
    // allocation and size << 1 | F, F marking a block freed while still below the top.
    static constexpr size_t kHeaderSize = 16;

private:
    struct Header
    {
        char* previous;
        size_t sizeAndFreed;
    };
    static Header* HeaderOf(const void* block)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(Header));
    }
    static size_t SizeOf(const void* block) { return HeaderOf(block)->sizeAndFreed >> 1; }
    static bool IsFreed(const void* block) { return HeaderOf(block)->sizeAndFreed & 1; }
    char* Top() const { return m_LastAlloc ? m_LastAlloc + SizeOf(m_LastAlloc) : m_Block; }
    // Poisons from the top up to the end of what was just released.
    void PoisonAboveTop(const char* end) const
    {
        const char* top = Top();
        if (end > top)
            PoisonPoolMemory(top, (size_t)(end - top));
    }
    BaseAllocator* Overflow() const;

    char* m_Block = nullptr;
    size_t m_BlockSize = 0;
    char* m_LastAlloc = nullptr;
    uint64_t m_OverflowBytes = 0;
    uint64_t m_PeakOverflowBytes = 0;
};
