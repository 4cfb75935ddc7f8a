#include "Runtime/Core/Memory/ThreadSlotStatistics.h"

#include <pthread.h>

#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace ThreadSlotDetail
{
[[gnu::tls_model("local-exec")]] constinit thread_local int t_SlotIndex = -2;
[[gnu::tls_model("local-exec")]] constinit thread_local uint8_t t_MarkTag = kNoMarkTag;

namespace
{
constexpr int kWords = ThreadSlotStatistics::kThreadSlots / 64;
// One bit per slot index held by a live thread.
std::atomic<uint64_t> g_Taken[kWords];
// One past the highest index ever given out: queries add up no slot beyond it.
std::atomic<int> g_HighWater{0};
pthread_key_t g_ExitKey;
bool g_HaveExitKey = false;
pthread_once_t g_KeyOnce = PTHREAD_ONCE_INIT;

// Runs as the thread ends: its slot values stay where they are (they are part of every sum)
// and the next thread to take the index goes on adding to them. The release pairs with the
// acquire of that thread's take, so it starts from the values this thread left.
void ReleaseSlotIndex(void* value)
{
    const int index = (int)(reinterpret_cast<uintptr_t>(value) - 1);
    t_SlotIndex = -1;
    t_MarkTag = kNoMarkTag;
    g_Taken[index / 64].fetch_and(~(uint64_t(1) << (index % 64)), std::memory_order_release);
}

void CreateExitKey()
{
    g_HaveExitKey = pthread_key_create(&g_ExitKey, ReleaseSlotIndex) == 0;
}

int TakeFreeIndex()
{
    for (int word = 0; word < kWords; ++word)
    {
        uint64_t bits = g_Taken[word].load(std::memory_order_relaxed);
        while (~bits)
        {
            const int bit = __builtin_ctzll(~bits);
            if (g_Taken[word].compare_exchange_weak(bits, bits | (uint64_t(1) << bit), std::memory_order_acq_rel))
                return word * 64 + bit;
        }
    }
    return -1;
}
} // namespace

int AssignSlotIndex()
{
    // A thread whose slot has been handed back (it is ending) keeps the shared slot.
    if (t_SlotIndex != -2)
        return t_SlotIndex;
    t_SlotIndex = -1;
    pthread_once(&g_KeyOnce, CreateExitKey);
    if (!g_HaveExitKey)
        return -1;
    const int index = TakeFreeIndex();
    if (index < 0)
        return -1;
    if (pthread_setspecific(g_ExitKey, reinterpret_cast<void*>(uintptr_t(index) + 1)) != 0)
    {
        g_Taken[index / 64].fetch_and(~(uint64_t(1) << (index % 64)), std::memory_order_release);
        return -1;
    }
    int high = g_HighWater.load(std::memory_order_relaxed);
    while (high <= index && !g_HighWater.compare_exchange_weak(high, index + 1, std::memory_order_relaxed))
    {
    }
    t_SlotIndex = index;
    t_MarkTag = (uint8_t)(index + 1);
    return index;
}

int SlotHighWater()
{
    return g_HighWater.load(std::memory_order_relaxed);
}
} // namespace ThreadSlotDetail

ThreadSlotStatistics::ThreadSlotStatistics()
{
    // Zero bytes are valid empty atomics: the slots are used as they come from calloc.
    m_SlotMemory = LowLevelAllocator::Calloc(kThreadSlots + 1, sizeof(Slot));
    if (m_SlotMemory)
        m_Slots = reinterpret_cast<Slot*>((reinterpret_cast<uintptr_t>(m_SlotMemory) + alignof(Slot) - 1) &
                                          ~(uintptr_t)(alignof(Slot) - 1));
}

ThreadSlotStatistics::~ThreadSlotStatistics()
{
    LowLevelAllocator::Free(m_SlotMemory);
}

void ThreadSlotStatistics::FinishAdd(size_t bytes)
{
    const int index = ThreadSlotDetail::t_SlotIndex;
    if (index < 0 || !m_Slots)
        return Add(bytes);
    FoldPeak(m_Slots[index]);
}

void ThreadSlotStatistics::AddShared(size_t bytes)
{
    const int64_t allocated = m_Shared->allocated.fetch_add((int64_t)bytes, std::memory_order_relaxed) + (int64_t)bytes;
    m_Shared->count.fetch_add(1, std::memory_order_relaxed);
    if (allocated > m_Shared->peakFreeUpTo.load(std::memory_order_relaxed))
        FoldPeak(*m_Shared);
}

void ThreadSlotStatistics::RemoveShared(size_t bytes)
{
    m_Shared->allocated.fetch_sub((int64_t)bytes, std::memory_order_relaxed);
    m_Shared->count.fetch_sub(1, std::memory_order_relaxed);
}

int64_t ThreadSlotStatistics::Sum(std::atomic<int64_t> Slot::*field) const
{
    int64_t sum = (m_Shared->*field).load(std::memory_order_relaxed);
    if (m_Slots)
    {
        const int slots = ThreadSlotDetail::SlotHighWater();
        for (int i = 0; i < slots; ++i)
            sum += (m_Slots[i].*field).load(std::memory_order_relaxed);
    }
    return sum;
}

void ThreadSlotStatistics::RaisePeak(size_t total) const
{
    size_t peak = m_Peak.load(std::memory_order_relaxed);
    while (total > peak && !m_Peak.compare_exchange_weak(peak, total, std::memory_order_relaxed))
    {
    }
}

void ThreadSlotStatistics::FoldPeak(Slot& slot)
{
    const int64_t total = Sum(&Slot::allocated);
    const size_t current = total > 0 ? (size_t)total : 0;
    RaisePeak(current);
    const size_t peak = m_Peak.load(std::memory_order_relaxed);
    // The total passes the peak through this thread only once its slot has grown by the gap.
    slot.peakFreeUpTo.store(slot.allocated.load(std::memory_order_relaxed) + (int64_t)(peak - current),
                            std::memory_order_relaxed);
}

size_t ThreadSlotStatistics::GetAllocatedBytes() const
{
    const int64_t total = Sum(&Slot::allocated);
    return total > 0 ? (size_t)total : 0;
}

size_t ThreadSlotStatistics::GetCount() const
{
    const int64_t total = Sum(&Slot::count);
    return total > 0 ? (size_t)total : 0;
}

size_t ThreadSlotStatistics::GetPeakBytes() const
{
    RaisePeak(GetAllocatedBytes());
    return m_Peak.load(std::memory_order_relaxed);
}
