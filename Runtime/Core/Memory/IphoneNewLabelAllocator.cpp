/*
 * Serves the less common requests on the system heap: alignments above 16, blocks whose first try
 * at a mark failed, resizing and size queries. A new or moved block is returned only once the
 * presence map holds its mark; one that cannot be marked is freed and the caller gets null.
 * RecordOrReturn applies this to the manager's instance while requests are routed there.
 */
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace IphoneNewLabelAllocatorDetail
{
alignas(IphoneNewLabelAllocator) unsigned char g_ManagerInstance[sizeof(IphoneNewLabelAllocator)];
constinit std::atomic<bool> g_ManagerInstanceRouted{false};
constinit std::atomic<uintptr_t> g_ManagerFlatLimit{0};

void* RecordOrReturn(void* block)
{
    if (g_ManagerInstanceRouted.load(std::memory_order_acquire))
        return ManagerNewDeleteAllocator().RecordOrRelease(block);
    // Before the set-up or after the clean-up the manager's own path serves the request.
    free(block);
    return nullptr;
}
} // namespace IphoneNewLabelAllocatorDetail

namespace
{
void* SystemAllocate(size_t size, int align)
{
    if (align <= 16)
        return malloc(size);
    void* block = nullptr;
    return posix_memalign(&block, (size_t)align, size) == 0 ? block : nullptr;
}
} // namespace

void* IphoneNewLabelAllocator::AllocateAligned(size_t size, int align)
{
    void* block = SystemAllocate(size, align);
    if (block && !Mark(block))
        return Unrecordable(block);
    return block;
}

void* IphoneNewLabelAllocator::RecordOrRelease(void* block)
{
    if (!block)
        return nullptr;
    // The inline step may not have tried the layout at all (the directory layout), so the
    // common case is tried again before the slow one.
    return Mark(block) ? block : Unrecordable(block);
}

void* IphoneNewLabelAllocator::Unrecordable(void* block)
{
    free(block);
    return nullptr;
}

void* IphoneNewLabelAllocator::Reallocate(void* block, size_t size, int align)
{
    if (!block)
        return Allocate(size, align);
    // The mark goes before realloc or free can release the address: another thread could receive
    // and mark it at once, and a later clear would erase that thread's mark. A block without a
    // mark is refused untouched.
    if (!Unmark(block))
        return nullptr;
    void* moved = nullptr;
    if (align <= kSystemAlignment)
    {
        // Zero becomes one byte, because realloc with size 0 may free the block and return null,
        // which would read as a failure below.
        moved = realloc(block, size ? size : 1);
    }
    else
    {
        moved = SystemAllocate(size, align);
        if (moved)
        {
            const size_t old = malloc_usable_size(block);
            memcpy(moved, block, old < size ? old : size);
            free(block);
        }
    }
    if (!moved)
    {
        // A failed request left the old block alive, so it gets its mark back.
        Mark(block);
        return nullptr;
    }
    if (!Mark(moved))
    {
        free(moved);
        return nullptr;
    }
    return moved;
}

size_t IphoneNewLabelAllocator::GetBlockSize(const void* block) const
{
    return IsMarked(block) ? malloc_usable_size(const_cast<void*>(block)) : 0;
}
