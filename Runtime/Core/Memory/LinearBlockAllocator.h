#pragma once
// A bump allocator over a list of fixed-size blocks: objects that live and die together (one
// renderer's per-tree draw records) are carved out one after another and given back all at once.
// Nothing is freed one by one; Purge either keeps the first block for reuse or releases all.

#include <cstddef>

#include "Runtime/Core/Memory/MemoryLabels.h"

class LinearBlockAllocator
{
public:
    LinearBlockAllocator(size_t blockSize, MemoryLabel label);
    ~LinearBlockAllocator();
    LinearBlockAllocator(const LinearBlockAllocator&) = delete;
    LinearBlockAllocator& operator=(const LinearBlockAllocator&) = delete;

    // size bytes at a multiple of alignment (a power of two, at most 16 past a block's start:
    // blocks start 16-aligned). Requests larger than the block size get a block of their own.
    void* Allocate(size_t size, size_t alignment);
    // releaseAll: every block goes back; otherwise the first block is kept, emptied for reuse.
    void Purge(bool releaseAll = false);

    size_t GetBlockCount() const;
    size_t GetBlockSize() const { return m_BlockSize; }

private:
    struct Block
    {
        char* start;
        char* current;
        size_t size;
        MemoryLabel label;
        Block* next;
    };

    Block* AddBlock(size_t size);
    static void FreeBlock(Block* block);

    Block* m_First = nullptr;
    Block* m_Last = nullptr;
    size_t m_BlockSize;
    MemoryLabel m_Label;
};
