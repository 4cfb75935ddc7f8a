/*
 * Routes each call to the stack allocator of the calling thread, found through a thread-local
 * pointer. ThreadInitialize must run on a thread before it can allocate here, and ThreadCleanup on
 * that same thread destroys its stack. A table of atomic slots lists the stacks as well, so that
 * the size totals can cover other threads, which the thread-local pointer cannot reach.
 */
#include "Runtime/Core/Memory/TLSAllocator.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"

// The process-wide slot behind the single instance; constant-initialised, so usable from any
// static initialiser and with no destructor at thread exit.
constinit thread_local StackAllocator* TLSAllocatorDetail::t_StackAllocator = nullptr;

namespace
{
using TLSAllocatorDetail::t_StackAllocator;
std::atomic<int> g_TLSAllocatorInstances{0};
} // namespace

template <class U>
TLSAllocator<U>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // The thread-local pointer is shared by all instances, so a second one would use the first
    // one's stacks. The error is only logged; construction goes on.
    if (g_TLSAllocatorInstances.fetch_add(1) != 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
    for (auto& slot : m_ThreadTempAllocators)
        slot.store(nullptr, std::memory_order_relaxed);
}

template <class U>
TLSAllocator<U>::~TLSAllocator()
{
    g_TLSAllocatorInstances.fetch_sub(1);
}

template <class U>
U* TLSAllocator<U>::GetCurrentAllocator() const
{
    return t_StackAllocator;
}

template <class U>
bool TLSAllocator<U>::IsAssigned() const
{
    return t_StackAllocator != nullptr;
}

template <class U>
bool TLSAllocator<U>::OwnsBlock(U* stack, const void* block) const
{
    return stack && block && stack->Contains(block);
}

template <class U>
void* TLSAllocator<U>::Allocate(size_t size, int align)
{
    U* stack = t_StackAllocator;
    // Null on a thread without a stack; the caller has to get the memory elsewhere.
    return stack ? stack->Allocate(size, align) : nullptr;
}

template <class U>
void* TLSAllocator<U>::Reallocate(void* block, size_t size, int align)
{
    U* stack = t_StackAllocator;
    // A null block is never owned, so it yields null here, whereas the stack's own Reallocate
    // would allocate.
    if (!OwnsBlock(stack, block))
        return nullptr;
    return stack->Reallocate(block, size, align);
}

template <class U>
void TLSAllocator<U>::Deallocate(void* block)
{
    if (U* stack = t_StackAllocator)
        stack->Deallocate(block);
}

template <class U>
bool TLSAllocator<U>::TryDeallocate(void* block)
{
    U* stack = t_StackAllocator;
    // Contains also accepts blocks of the overflow allocator, so those are released here too.
    if (!OwnsBlock(stack, block))
        return false;
    stack->Deallocate(block);
    return true;
}

template <class U>
bool TLSAllocator<U>::Contains(const void* block)
{
    return OwnsBlock(t_StackAllocator, block);
}

template <class U>
size_t TLSAllocator<U>::GetBlockSize(const void* block) const
{
    U* stack = t_StackAllocator;
    return stack ? stack->GetBlockSize(block) : 0;
}

template <class U>
size_t TLSAllocator<U>::GetAllocatedMemorySize() const
{
    size_t total = 0;
    // The acquire load pairs with the exchange in ThreadInitialize, making the stack's
    // construction visible. Other threads keep allocating during the walk, so the total is not a
    // snapshot of one moment.
    for (auto& slot : m_ThreadTempAllocators)
        if (U* stack = slot.load(std::memory_order_acquire))
            total += stack->GetAllocatedMemorySize();
    return total;
}

template <class U>
size_t TLSAllocator<U>::GetAllocatorSizeTotalUsed() const
{
    size_t total = 0;
    for (auto& slot : m_ThreadTempAllocators)
        if (U* stack = slot.load(std::memory_order_acquire))
            total += stack->GetAllocatorSizeTotalUsed();
    return total;
}

template <class U>
size_t TLSAllocator<U>::GetReservedMemorySize() const
{
    size_t total = 0;
    for (auto& slot : m_ThreadTempAllocators)
        if (U* stack = slot.load(std::memory_order_acquire))
            total += stack->GetReservedMemorySize();
    return total;
}

template <class U>
void TLSAllocator<U>::ThreadInitialize(BaseAllocator* allocator)
{
    U* stack = static_cast<U*>(allocator);
    t_StackAllocator = stack;
    for (auto& slot : m_ThreadTempAllocators)
    {
        // Reset on every pass: a failed exchange writes the slot's current value into it, and the
        // next pass would then compare with another thread's stack.
        U* expected = nullptr;
        if (slot.compare_exchange_strong(expected, stack, std::memory_order_acq_rel))
            return;
    }
}

template <class U>
void TLSAllocator<U>::ThreadCleanup()
{
    U* stack = t_StackAllocator;
    if (!stack)
        return;
    // Cleared before the destruction, so that a later Allocate on this thread returns null instead
    // of reaching a destroyed stack.
    t_StackAllocator = nullptr;
    for (auto& slot : m_ThreadTempAllocators)
    {
        U* expected = stack;
        if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
            break;
    }
    stack->~U();
    // The stack object must have been allocated under this label.
    FreeWithLabel(stack, kMemManager);
}

template class TLSAllocator<StackAllocator>;
