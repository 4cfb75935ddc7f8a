/*
 * Carves requests off the last block of a linked list by advancing its current pointer. When the
 * padding and size do not fit there, AddBlock appends a new block and the remainder of the old one
 * stays unused until a purge. Each block is two allocations, the storage under the allocator's
 * label and a small record under kMemPoolAlloc, which FreeBlock returns together.
 */
#include "Runtime/Core/Memory/LinearBlockAllocator.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Memory/LabelledAllocation.h"

namespace
{
constexpr int kBlockAlignment = 16;

size_t PaddingTo(const char* position, size_t alignment)
{
    // For alignment 8, an address ending in 0x9 gives 8 - 1 = 7 bytes; an aligned one gives 8,
    // which the outer mask turns into 0.
    const uintptr_t address = reinterpret_cast<uintptr_t>(position);
    return (alignment - (address & (alignment - 1))) & (alignment - 1);
}
} // namespace

LinearBlockAllocator::LinearBlockAllocator(size_t blockSize, MemoryLabel label) : m_BlockSize(blockSize), m_Label(label)
{
}

LinearBlockAllocator::~LinearBlockAllocator()
{
    Purge(true);
}

LinearBlockAllocator::Block* LinearBlockAllocator::AddBlock(size_t size)
{
    const size_t storageSize = std::max(m_BlockSize, size);
    char* storage = static_cast<char*>(MallocWithLabel(storageSize, kBlockAlignment, m_Label, 0, __FILE__, __LINE__));
    if (!storage)
        return nullptr;
    Block* block = static_cast<Block*>(MallocWithLabel(sizeof(Block), kBlockAlignment, kMemPoolAlloc, 0, __FILE__, __LINE__));
    if (!block)
    {
        // Without its record the storage would be unreachable, so it goes back before the failure
        // is returned.
        FreeWithLabel(storage, m_Label);
        return nullptr;
    }
    *block = Block{storage, storage, storageSize, m_Label, nullptr};
    if (m_Last)
        m_Last->next = block;
    else
        m_First = block;
    m_Last = block;
    return block;
}

void LinearBlockAllocator::FreeBlock(Block* block)
{
    // The storage goes first, since its address and label are read from the record.
    FreeWithLabel(block->start, block->label);
    FreeWithLabel(block, kMemPoolAlloc);
}

void* LinearBlockAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    Block* block = m_Last ? m_Last : AddBlock(size);
    if (!block)
        return nullptr;
    size_t padding = PaddingTo(block->current, alignment);
    const size_t left = block->size - (size_t)(block->current - block->start);
    // Padding is tested first so that left - padding cannot wrap below zero: with 4 bytes left and
    // 8 of padding, the first test already asks for a new block.
    if (padding > left || size > left - padding)
    {
        // A new block starts 16-aligned, so the padding is worked out again; room for the
        // padding is asked for with the request so that a large alignment still fits.
        block = AddBlock(size + (alignment > (size_t)kBlockAlignment ? alignment : 0));
        if (!block)
            return nullptr;
        // For alignment 64 and storage 16 bytes past a multiple of 64, this is 48, within the 64
        // extra bytes requested.
        padding = PaddingTo(block->current, alignment);
    }
    char* result = block->current + padding;
    block->current = result + size;
    return result;
}

void LinearBlockAllocator::Purge(bool releaseAll)
{
    if (!m_First)
        return;
    Block* block = releaseAll ? m_First : m_First->next;
    while (block)
    {
        // The link is read before FreeBlock releases the record holding it.
        Block* next = block->next;
        FreeBlock(block);
        block = next;
    }
    if (releaseAll)
    {
        m_First = m_Last = nullptr;
        return;
    }
    m_First->next = nullptr;
    // Pointers handed out earlier from the kept block are invalid from here, as its bytes are
    // handed out again.
    m_First->current = m_First->start;
    m_Last = m_First;
}

size_t LinearBlockAllocator::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_First; block; block = block->next)
        ++count;
    return count;
}
