/*
 * Serves short-lived blocks from one reserved block by moving a top pointer, and passes what does
 * not fit to the overflow allocator. Headers chain each in-block allocation to the one before,
 * with m_LastAlloc as the head of the chain. Release and resize try the last allocation first,
 * then the rest of the block, then the overflow allocator. No lock is taken here, so one thread
 * must use a stack at a time.
 */
#include "Runtime/Core/Memory/StackAllocator.h"

#include <cstring>

#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"

StackAllocator::StackAllocator(size_t blockSize, const char* name) : BaseAllocator(name)
{
    m_Block = static_cast<char*>(LowLevelAllocator::Malloc(blockSize));
    // With no block the size is 0, AllocateInBlock refuses every request and the overflow
    // allocator serves them.
    m_BlockSize = m_Block ? blockSize : 0;
    m_TotalReservedBytes = m_BlockSize;
    if (m_Block)
        PoisonPoolMemory(m_Block, m_BlockSize);
}

StackAllocator::~StackAllocator()
{
    if (m_Block)
        UnpoisonPoolMemory(m_Block, m_BlockSize);
    LowLevelAllocator::Free(m_Block);
}

BaseAllocator* StackAllocator::Overflow() const
{
    return GetMemoryManager().GetAllocator(kMemTempOverflow);
}

// A zero-byte last allocation lies exactly at Top() and fails this test, which is why callers also
// compare with m_LastAlloc.
bool StackAllocator::InBlock(const void* block) const
{
    const char* p = static_cast<const char*>(block);
    return m_LastAlloc && p >= m_Block + kHeaderSize && p < Top() && p <= m_LastAlloc;
}

void* StackAllocator::Allocate(size_t size, int align)
{
    const size_t a = (size_t)(align < 16 ? 16 : align);
    if (void* p = AllocateInBlock(size, a))
        return p;
    BaseAllocator* overflow = Overflow();
    void* p = overflow ? overflow->Allocate(size, RaiseAlignment((int)a)) : nullptr;
    if (p)
    {
        // Counted by the overflow allocator's own block size, the same measure Deallocate
        // subtracts.
        m_OverflowBytes += overflow->GetBlockSize(p);
        if (m_OverflowBytes > m_PeakOverflowBytes)
            m_PeakOverflowBytes = m_OverflowBytes;
    }
    return p;
}

void StackAllocator::Deallocate(void* block)
{
    if (!block)
        return;
    char* p = static_cast<char*>(block);
    // Also steps over marked blocks beneath: with A, B and C stacked and B freed first, freeing C
    // brings the top back to the end of A.
    if (ReleaseIfLast(p))
        return;
    if (InBlock(p))
    {
        // Freed twice while still below the top: the first free already took it off the books.
        if (!IsFreed(p))
        {
            RegisterDeallocationStats(SizeOf(p), 8);
            HeaderOf(p)->sizeAndFreed |= 1;
            // Its header stays readable: the top steps over it later.
            PoisonPoolMemory(p, SizeOf(p));
        }
        return;
    }
    if (BaseAllocator* overflow = Overflow())
    {
        if (!overflow->Contains(p))
            return;
        // Blocks of the overflow allocator that this stack did not hand out may come here too.
        const size_t size = overflow->GetBlockSize(p);
        // Clamped at zero, as an uncounted block can exceed the sum: 64 counted bytes less a
        // 100-byte block leaves 0.
        m_OverflowBytes -= size < m_OverflowBytes ? size : m_OverflowBytes;
        overflow->Deallocate(p);
    }
}

void* StackAllocator::Reallocate(void* block, size_t size, int align)
{
    if (!block)
        return Allocate(size, align);
    const size_t a = (size_t)(align < 16 ? 16 : align);
    char* p = static_cast<char*>(block);
    if (p == m_LastAlloc || InBlock(p))
    {
        const size_t oldSize = SizeOf(p);
        const bool aligned = ((uintptr_t)p & (a - 1)) == 0;
        const size_t spaceLeft = (size_t)(m_Block + m_BlockSize - Top());
        // Only the last allocation can grow in place; a lower one has a neighbour above it. With
        // 908 bytes left above a 100-byte last block, sizes up to 1007 stay put and 1008 moves.
        if (aligned && (p == m_LastAlloc || size <= oldSize) && spaceLeft + oldSize > size)
        {
            RegisterDeallocationStats(oldSize, 8);
            RegisterAllocationStats(size, 8);
            HeaderOf(p)->sizeAndFreed = size << 1 | (HeaderOf(p)->sizeAndFreed & 1);
            UnpoisonPoolMemory(p, size);
            if (size < oldSize)
                PoisonPoolMemory(p + size, oldSize - size);
            return p;
        }
        // The old block is released only after the copy, so it survives a failed request. If the
        // new block landed above it in the stack, the release merely marks it.
        void* moved = Allocate(size, align);
        if (!moved)
            return nullptr;
        memcpy(moved, p, oldSize < size ? oldSize : size);
        Deallocate(p);
        return moved;
    }
    BaseAllocator* overflow = Overflow();
    if (!overflow || !overflow->Contains(p))
        return nullptr;
    const size_t oldSize = overflow->GetBlockSize(p);
    void* moved = overflow->Reallocate(p, size, RaiseAlignment((int)a));
    if (moved)
    {
        m_OverflowBytes -= oldSize < m_OverflowBytes ? oldSize : m_OverflowBytes;
        m_OverflowBytes += overflow->GetBlockSize(moved);
        if (m_OverflowBytes > m_PeakOverflowBytes)
            m_PeakOverflowBytes = m_OverflowBytes;
    }
    return moved;
}

bool StackAllocator::Contains(const void* block)
{
    // The null test matters on an empty stack, where m_LastAlloc is null too.
    if (block == m_LastAlloc && block)
        return true;
    if (InBlock(block))
        return true;
    BaseAllocator* overflow = Overflow();
    return overflow && overflow->Contains(block);
}

size_t StackAllocator::GetBlockSize(const void* block) const
{
    if (block == m_LastAlloc || InBlock(block))
        return SizeOf(block);
    BaseAllocator* overflow = Overflow();
    return overflow ? overflow->GetBlockSize(block) : 0;
}

bool StackAllocator::SetBlockSize(size_t size)
{
    // Moving the block would invalidate both the callers' pointers and the header links, which are
    // absolute addresses.
    if (m_LastAlloc)
        return false;
    // The system heap copies the old block as it moves it: nothing of it may be poisoned then.
    if (m_Block)
        UnpoisonPoolMemory(m_Block, m_BlockSize);
    char* block = static_cast<char*>(LowLevelAllocator::Realloc(m_Block, size));
    if (!block)
    {
        if (m_Block)
            PoisonPoolMemory(m_Block, m_BlockSize);
        return false;
    }
    m_Block = block;
    m_BlockSize = size;
    m_TotalReservedBytes = size;
    PoisonPoolMemory(m_Block, m_BlockSize);
    return true;
}
