#include "Runtime/Animator/Tarvolo/Memory.h"

#include <cstdint>

#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace tarvolo
{
namespace memory
{
namespace
{
UInt8* AlignUp(UInt8* p, size_t alignment)
{
    const uintptr_t a = alignment ? alignment : 1;
    return reinterpret_cast<UInt8*>(((uintptr_t)p + a - 1) & ~(a - 1));
}
// What a block needs beyond its capacity: the header and the slack to align the data to 16.
constexpr size_t kBlockOverhead = sizeof(ChainedAllocator::BlockHeader) + 15;
} // namespace

void* TarvoloAllocator::Allocate(size_t size, size_t alignment)
{
    return MallocWithLabel(size, (int)alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void TarvoloAllocator::Deallocate(void* block)
{
    if (block)
        FreeWithLabel(block, m_Label);
}

void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    UInt8* aligned = AlignUp(m_Cursor, alignment);
    const size_t used = (size_t)(aligned - m_Base);
    if (aligned < m_Cursor || used > m_Capacity || size > m_Capacity - used)
        return nullptr;
    m_Cursor = aligned + size;
    return aligned;
}

ChainedAllocator::BlockHeader* ChainedAllocator::NewBlock(size_t capacity)
{
    if (capacity > SIZE_MAX - kBlockOverhead)
        return nullptr;
    void* memory = MallocWithLabel(kBlockOverhead + capacity, 16, kMemAnimation, kAllocateOptionReturnNullIfOutOfMemory,
                                   __FILE__, __LINE__);
    if (!memory)
        return nullptr;
    BlockHeader* block = static_cast<BlockHeader*>(memory);
    block->next = nullptr;
    block->dataBegin = AlignUp(reinterpret_cast<UInt8*>(block + 1), 16);
    block->capacity = capacity;
    return block;
}

bool ChainedAllocator::AppendBlock(size_t capacity)
{
    BlockHeader* block = NewBlock(capacity);
    if (!block)
        return false;
    if (m_Current)
    {
        // Blocks after the current one (none unless Reserve ran ahead) stay linked behind the new one.
        block->next = m_Current->next;
        m_Current->next = block;
    }
    else
        m_First = block;
    m_Current = block;
    m_Cursor = block->dataBegin;
    return true;
}

bool ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return true;
    return AppendBlock(m_First ? (size > m_BlockSize ? size : m_BlockSize) : size);
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (!m_First && !AppendBlock(m_BlockSize))
        return nullptr;
    if (alignment == 0)
        alignment = 1;
    // Conservative: the request must fit with the largest padding its alignment could need.
    const size_t used = (size_t)(m_Cursor - m_Current->dataBegin);
    const size_t left = m_Current->capacity - used;
    if (size > SIZE_MAX - alignment || size + alignment - 1 > left)
    {
        // A block's data starts 16-byte aligned; only a larger alignment needs room to pad.
        const size_t needed = alignment > 16 ? size + alignment - 1 : size;
        if (!AppendBlock(needed > m_BlockSize ? needed : m_BlockSize))
            return nullptr;
    }
    UInt8* aligned = AlignUp(m_Cursor, alignment);
    m_Cursor = aligned + size;
    return aligned;
}

void ChainedAllocator::Reset()
{
    for (BlockHeader* block = m_First; block;)
    {
        BlockHeader* next = block->next;
        FreeWithLabel(block, kMemAnimation);
        block = next;
    }
    m_First = m_Current = nullptr;
    m_Cursor = nullptr;
}
} // namespace memory
} // namespace tarvolo
