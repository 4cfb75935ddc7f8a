#include "Runtime/Core/Memory/CorvaDefaultAllocator.h"

#include <cstring>

#include "Runtime/Core/Memory/LowLevelAllocator.h"

template <class LLAllocator>
CorvaDefaultAllocator<LLAllocator>::CorvaDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

template <class LLAllocator>
CorvaDefaultAllocator<LLAllocator>::~CorvaDefaultAllocator()
{
    m_Bitmap.Release();
}

template <class LLAllocator>
void* CorvaDefaultAllocator<LLAllocator>::Unrecordable(void* raw)
{
    LLAllocator::Free(raw);
    return nullptr;
}

template <class LLAllocator>
void* CorvaDefaultAllocator<LLAllocator>::RecordSlow(void* block, size_t size)
{
    if (!m_Bitmap.SetSlow(block))
        return Unrecordable(AllocationHeader::GetRaw(block));
    m_Stats.Add(size);
    return block;
}

template <class LLAllocator>
void* CorvaDefaultAllocator<LLAllocator>::CountSlow(void* block, size_t size)
{
    m_Stats.FinishAdd(size);
    return block;
}

template <class LLAllocator>
void CorvaDefaultAllocator<LLAllocator>::UncountSlow(void* raw, size_t size)
{
    m_Stats.Remove(size);
    LLAllocator::Free(raw);
}

template <class LLAllocator>
void* CorvaDefaultAllocator<LLAllocator>::Reallocate(void* block, size_t size, int align)
{
    if (!block)
        return Allocate(size, align);
    const size_t rawSize = AllocationHeader::RawSize(size, align);
    if (rawSize == 0 || size > (SIZE_MAX >> 1))
        return nullptr;

    // Clearing the mark claims the block: a concurrent free of it now finds nothing.
    if (!m_Bitmap.Clear(block))
        return nullptr;
    const size_t oldSize = AllocationHeader::GetSize(block);
    void* oldRaw = AllocationHeader::GetRaw(block);
    const size_t oldOffset = static_cast<char*>(block) - static_cast<char*>(oldRaw);
    void* raw = LLAllocator::Realloc(oldRaw, rawSize);
    if (!raw)
    {
        m_Bitmap.Set(block);
        return nullptr;
    }
    const size_t newOffset = AllocationHeader::PaddingFor(raw, align) + AllocationHeader::kHeaderSize;
    if (newOffset != oldOffset)
        memmove(static_cast<char*>(raw) + newOffset, static_cast<char*>(raw) + oldOffset,
                oldSize < size ? oldSize : size);
    void* newBlock = AllocationHeader::Write(raw, size, align);
    m_Stats.Remove(oldSize);
    // The data has moved: the block goes back to the caller even when no mark could be made
    // for it (it is then reported as foreign when freed, never handed to the heap twice).
    if (m_Bitmap.Set(newBlock))
        m_Stats.Add(size);
    return newBlock;
}

// Ownership is asked on every free, so this is the hot query: one map lookup, no lock.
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
