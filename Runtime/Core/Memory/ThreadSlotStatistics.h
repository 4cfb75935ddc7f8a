#pragma once
// The allocated bytes and block count of an allocator that takes no lock: every thread adds to
// a slot of its own with plain stores, and a query adds the slots up. A block freed on another
// thread than the one that allocated it simply moves the two slots in opposite directions, so
// the sum stays exact. The peak is folded in whenever a thread's slot passes the level up to
// which no new peak is possible from that thread alone, so that on a single thread it is exact
// after every allocation.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/ThreadSlotIndex.h"

class ThreadSlotStatistics
{
public:
    // Threads beyond this many at once share one slot that is updated with locked adds.
    static constexpr int kThreadSlots = ThreadSlotDetail::kThreadSlots;

    ThreadSlotStatistics();
    ~ThreadSlotStatistics();
    ThreadSlotStatistics(const ThreadSlotStatistics&) = delete;
    ThreadSlotStatistics& operator=(const ThreadSlotStatistics&) = delete;

    void Add(size_t bytes)
    {
        Slot* slot = CurrentSlot();
        if (__builtin_expect(!slot, 0))
            return AddShared(bytes);
        const int64_t allocated = slot->allocated.load(std::memory_order_relaxed) + (int64_t)bytes;
        slot->allocated.store(allocated, std::memory_order_relaxed);
        slot->count.store(slot->count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        if (__builtin_expect(allocated > slot->peakFreeUpTo.load(std::memory_order_relaxed), 0))
            FoldPeak(*slot);
    }
    void Remove(size_t bytes)
    {
        Slot* slot = CurrentSlot();
        if (__builtin_expect(!slot, 0))
            return RemoveShared(bytes);
        slot->allocated.store(slot->allocated.load(std::memory_order_relaxed) - (int64_t)bytes,
                              std::memory_order_relaxed);
        slot->count.store(slot->count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    }

    // Add's common case alone, for inlining: the calling thread has its slot and no new peak is
    // possible. False when it has no slot (nothing counted) or the peak needs folding (counted):
    // FinishAdd, on the same thread, then does the rest.
    bool TryAdd(size_t bytes)
    {
        const int index = ThreadSlotDetail::t_SlotIndex;
        if (__builtin_expect(index < 0 || !m_Slots, 0))
            return false;
        Slot& slot = m_Slots[index];
        const int64_t allocated = slot.allocated.load(std::memory_order_relaxed) + (int64_t)bytes;
        slot.allocated.store(allocated, std::memory_order_relaxed);
        slot.count.store(slot.count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return allocated <= slot.peakFreeUpTo.load(std::memory_order_relaxed);
    }
    [[gnu::noinline]] void FinishAdd(size_t bytes);
    // Remove's common case alone: false, with nothing counted, when the thread has no slot yet.
    bool TryRemove(size_t bytes)
    {
        const int index = ThreadSlotDetail::t_SlotIndex;
        if (__builtin_expect(index < 0 || !m_Slots, 0))
            return false;
        Slot& slot = m_Slots[index];
        slot.allocated.store(slot.allocated.load(std::memory_order_relaxed) - (int64_t)bytes,
                             std::memory_order_relaxed);
        slot.count.store(slot.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        return true;
    }

    size_t GetAllocatedBytes() const;
    size_t GetCount() const;
    // Folds the current total in first, so the peak is never below what a query just saw.
    size_t GetPeakBytes() const;

private:
    struct alignas(64) Slot
    {
        std::atomic<int64_t> allocated{0};
        std::atomic<int64_t> count{0};
        // Up to this slot value the total cannot pass the recorded peak through this thread.
        std::atomic<int64_t> peakFreeUpTo{0};
    };

    // The calling thread's own slot, given out on its first allocation and handed back when it
    // ends; null once the thread has none (more threads than slots, or its slot already gone):
    // it then adds to the shared slot with locked instructions.
    Slot* CurrentSlot() const
    {
        const int index = ThreadSlotDetail::CurrentSlotIndex();
        return index >= 0 && m_Slots ? &m_Slots[index] : nullptr;
    }
    [[gnu::noinline]] void AddShared(size_t bytes);
    [[gnu::noinline]] void RemoveShared(size_t bytes);
    [[gnu::noinline]] void FoldPeak(Slot& slot);
    int64_t Sum(std::atomic<int64_t> Slot::*field) const;
    void RaisePeak(size_t total) const;

    // kThreadSlots slots from the low-level layer (null when it refused them: every thread then
    // uses the shared slot), and the start of that block for freeing it.
    Slot* m_Slots = nullptr;
    void* m_SlotMemory = nullptr;
    Slot m_SharedSlot;
    Slot* m_Shared = &m_SharedSlot;
    mutable std::atomic<size_t> m_Peak{0};
};
