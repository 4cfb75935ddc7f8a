#pragma once
// Routes temporary allocations to the calling thread's own stack allocator, found through a
// thread-local slot. Only one instance may exist: the slot is process-wide.

#include <atomic>

#include "Runtime/Core/Memory/BaseAllocator.h"

template <class UnderlyingAllocator>
class TLSAllocator final : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* block, size_t size, int align) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    bool IsAssigned() const override;
    size_t GetBlockSize(const void* block) const override;

    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatorSizeTotalUsed() const override;
    size_t GetReservedMemorySize() const override;

    // Binds the stack allocator to the calling thread.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Unbinds, destroys and frees (label Manager) the calling thread's stack allocator.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override {}

    // Frees the block when the calling thread's stack allocator owns it.
    bool TryDeallocate(void* block) override;
    UnderlyingAllocator* GetCurrentAllocator() const;

private:
    bool OwnsBlock(UnderlyingAllocator* stack, const void* block) const;

    std::atomic<UnderlyingAllocator*> m_ThreadTempAllocators[kMaxThreads];
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;

namespace TLSAllocatorDetail
{
// The calling thread's stack allocator, read inline on the manager's temp path.
extern constinit thread_local StackAllocator* t_StackAllocator;
} // namespace TLSAllocatorDetail
