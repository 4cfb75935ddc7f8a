#pragma once
// The general allocator: blocks from the low-level layer with a header, and a presence bitmap
// of every address handed out so that ownership is answered without searching.

#include "Runtime/Core/Memory/AddressBitmap.h"
#include "Runtime/Core/Memory/AllocatorMutex.h"
#include "Runtime/Core/Memory/BaseAllocator.h"

template <class LLAllocator>
class CorvaDefaultAllocator : public BaseAllocator
{
public:
    explicit CorvaDefaultAllocator(const char* name);
    ~CorvaDefaultAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* block, size_t size, int align) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    size_t GetBlockSize(const void* block) const override;
    void* GetBlockHandle(void* block) const override { return block; }

    // Per allocation: the header word, the padding beyond it and the low-level prefix.
    static constexpr size_t kBookkeepingPerAllocation = 7 + 16;

private:
    void RegisterBlock(void* block, size_t size);
    void UnregisterBlock(void* block, size_t size);

    AllocatorMutex m_Mutex;
    AddressBitmap m_Bitmap{false};
};

class LowLevelAllocator;
extern template class CorvaDefaultAllocator<LowLevelAllocator>;
