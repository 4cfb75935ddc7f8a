#pragma once
// Fixed-size blocks cut from large chunks ("bubbles") obtained from the memory manager, with
// the free list threaded through the free blocks themselves. A pool has no lock: one thread
// uses it at a time.

#include <cstddef>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

class MemoryPool
{
public:
    // Each free block holds the link to the next one, so a block is at least a pointer wide.
    static constexpr int kMinBlockSize = (int)sizeof(void*);

    // threadCheck and name are accepted for the callers' sake and not kept.
    MemoryPool(bool threadCheck, const char* name, int blockSize, int bubbleSize, MemoryLabel label = kMemPoolAlloc);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null, with an error in the log, when size exceeds the block size.
    void* Allocate(size_t size);
    void* Allocate() { return Allocate((size_t)m_BlockSize); }
    // No check that the block belongs to the pool.
    void Deallocate(void* block);
    // Frees every bubble; blocks handed out earlier become invalid.
    void DeallocateAll();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

private:
    void AllocNewBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_HeadOfFreeList = nullptr;
    MemoryLabel m_Label;
};

// The registry of shared pools, destroyed at shut-down. A registered pool's object must have
// been allocated under the PoolAlloc label: the shut-down frees it there.
void RegisterMemoryPool(MemoryPool* pool);
size_t GetRegisteredMemoryPoolCount();
// Run by the static initialisation list; exposed for tests of the shut-down.
void CreateMemoryPoolRegistry();
void DestroyMemoryPoolRegistry();
