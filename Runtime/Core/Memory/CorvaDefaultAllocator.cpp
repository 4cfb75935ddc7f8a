#include "Runtime/Core/Memory/CorvaDefaultAllocator.h"

#include <cstring>

#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

template <class LLAllocator>
CorvaDefaultAllocator<LLAllocator>::CorvaDefaultAllocator(const char* name) : BaseAllocator(name)
{
    m_Mutex.RegisterForFork();
}

template <class LLAllocator>
CorvaDefaultAllocator<LLAllocator>::~CorvaDefaultAllocator()
{
    {
        AllocatorLock lock(&m_Mutex);
        m_Bitmap.Release();
    }
    m_Mutex.UnregisterForFork();
}

template <class LLAllocator>
void CorvaDefaultAllocator<LLAllocator>::RegisterBlock(void* block, size_t size)
{
    const size_t tablesBefore = m_Bitmap.GetTableBytes();
    m_Bitmap.Set(block);
    const size_t tables = m_Bitmap.GetTableBytes() - tablesBefore;
    RegisterAllocationStats(size, kBookkeepingPerAllocation + tables);
    m_TotalReservedBytes += size + kBookkeepingPerAllocation;
}

template <class LLAllocator>
void CorvaDefaultAllocator<LLAllocator>::UnregisterBlock(void* block, size_t size)
{
    m_Bitmap.Clear(block);
    RegisterDeallocationStats(size, kBookkeepingPerAllocation);
    m_TotalReservedBytes -= size + kBookkeepingPerAllocation;
}

template <class LLAllocator>
void* CorvaDefaultAllocator<LLAllocator>::Allocate(size_t size, int align)
{
    const size_t rawSize = AllocationHeader::RawSize(size, align);
    if (rawSize == 0 || size > (SIZE_MAX >> 1))
        return nullptr;
    void* raw = LLAllocator::Malloc(rawSize);
    if (!raw)
        return nullptr;
    void* block = AllocationHeader::Write(raw, size, align);
    AllocatorLock lock(&m_Mutex);
    RegisterBlock(block, size);
    return block;
}

template <class LLAllocator>
void CorvaDefaultAllocator<LLAllocator>::Deallocate(void* block)
{
    if (!block)
        return;
    {
        AllocatorLock lock(&m_Mutex);
        // Only blocks in the bitmap are released: a second free of the same block finds its bit
        // clear and leaves the heap alone.
        if (!m_Bitmap.Clear(block))
            return;
        RegisterDeallocationStats(AllocationHeader::GetSize(block), kBookkeepingPerAllocation);
        m_TotalReservedBytes -= AllocationHeader::GetSize(block) + kBookkeepingPerAllocation;
    }
    LLAllocator::Free(AllocationHeader::GetRaw(block));
}

template <class LLAllocator>
void* CorvaDefaultAllocator<LLAllocator>::Reallocate(void* block, size_t size, int align)
{
    if (!block)
        return Allocate(size, align);
    const size_t rawSize = AllocationHeader::RawSize(size, align);
    if (rawSize == 0 || size > (SIZE_MAX >> 1))
        return nullptr;

    const size_t oldSize = AllocationHeader::GetSize(block);
    void* oldRaw = AllocationHeader::GetRaw(block);
    const size_t oldOffset = static_cast<char*>(block) - static_cast<char*>(oldRaw);
    {
        AllocatorLock lock(&m_Mutex);
        if (!m_Bitmap.Test(block))
            return nullptr;
        UnregisterBlock(block, oldSize);
    }
    void* raw = LLAllocator::Realloc(oldRaw, rawSize);
    if (!raw)
    {
        AllocatorLock lock(&m_Mutex);
        RegisterBlock(block, oldSize);
        return nullptr;
    }
    const size_t newOffset = AllocationHeader::PaddingFor(raw, align) + AllocationHeader::kHeaderSize;
    if (newOffset != oldOffset)
        memmove(static_cast<char*>(raw) + newOffset, static_cast<char*>(raw) + oldOffset,
                oldSize < size ? oldSize : size);
    void* newBlock = AllocationHeader::Write(raw, size, align);
    AllocatorLock lock(&m_Mutex);
    RegisterBlock(newBlock, size);
    return newBlock;
}

// The bitmap answers without the lock: its bits are atomic and its tables stay while the
// allocator lives. Ownership is asked on every free, so this is the hot query.
template <class LLAllocator>
bool CorvaDefaultAllocator<LLAllocator>::Contains(const void* block)
{
    return m_Bitmap.Test(block);
}

template <class LLAllocator>
size_t CorvaDefaultAllocator<LLAllocator>::GetBlockSize(const void* block) const
{
    return AllocationHeader::GetSize(block);
}

template class CorvaDefaultAllocator<LowLevelAllocator>;
