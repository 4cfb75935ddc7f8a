#include "Runtime/Core/Memory/AddressBitmap.h"

#include "Runtime/Core/Memory/LowLevelAllocator.h"

template <class T>
T* AddressBitmap::GetOrCreate(std::atomic<T*>& slot, size_t count)
{
    T* table = slot.load(std::memory_order_acquire);
    if (table)
        return table;
    // Zero bytes are valid empty atomics: the table is used as it comes from calloc.
    T* created = static_cast<T*>(LowLevelAllocator::Calloc(count, sizeof(T)));
    if (!created)
        return nullptr;
    if (slot.compare_exchange_strong(table, created, std::memory_order_acq_rel))
    {
        m_TableBytes.fetch_add(count * sizeof(T), std::memory_order_relaxed);
        return created;
    }
    LowLevelAllocator::Free(created);
    return table;
}

std::atomic<uint64_t>* AddressBitmap::FindWord(uintptr_t address) const
{
    if (address >> kAddressBits)
        return nullptr;
    std::atomic<Middle*>* root = m_Root.load(std::memory_order_acquire);
    if (!root)
        return nullptr;
    Middle* middle = root[address >> kMiddleShift].load(std::memory_order_acquire);
    if (!middle)
        return nullptr;
    Leaf* leaf = middle->leaves[(address >> kLeafShift) & (kMiddleEntries - 1)].load(std::memory_order_acquire);
    if (!leaf)
        return nullptr;
    return &leaf->words[(address >> (kGranuleShift + 6)) & (kLeafWords - 1)];
}

std::atomic<uint64_t>* AddressBitmap::GetOrCreateWord(uintptr_t address)
{
    if (std::atomic<uint64_t>* word = FindWord(address))
        return word;
    if (address >> kAddressBits)
        return nullptr;
    std::atomic<Middle*>* root = m_Root.load(std::memory_order_acquire);
    if (!root)
    {
        auto* created = static_cast<std::atomic<Middle*>*>(LowLevelAllocator::Calloc(kRootEntries, sizeof(*root)));
        if (!created)
            return nullptr;
        if (m_Root.compare_exchange_strong(root, created, std::memory_order_acq_rel))
        {
            m_TableBytes.fetch_add(kRootEntries * sizeof(*root), std::memory_order_relaxed);
            root = created;
        }
        else
        {
            LowLevelAllocator::Free(created);
        }
    }
    Middle* middle = GetOrCreate(root[address >> kMiddleShift], 1);
    if (!middle)
        return nullptr;
    Leaf* leaf = GetOrCreate(middle->leaves[(address >> kLeafShift) & (kMiddleEntries - 1)], 1);
    if (!leaf)
        return nullptr;
    return &leaf->words[(address >> (kGranuleShift + 6)) & (kLeafWords - 1)];
}

bool AddressBitmap::Set(const void* address)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    std::atomic<uint64_t>* word = GetOrCreateWord(a);
    if (!word)
        return false;
    const uint64_t mask = uint64_t(1) << ((a >> kGranuleShift) & 63);
    if (m_ConcurrentWriters)
        return !(word->fetch_or(mask, std::memory_order_acq_rel) & mask);
    const uint64_t bits = word->load(std::memory_order_relaxed);
    if (bits & mask)
        return false;
    word->store(bits | mask, std::memory_order_release);
    return true;
}

bool AddressBitmap::Clear(const void* address)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    std::atomic<uint64_t>* word = FindWord(a);
    if (!word)
        return false;
    const uint64_t mask = uint64_t(1) << ((a >> kGranuleShift) & 63);
    if (m_ConcurrentWriters)
        return word->fetch_and(~mask, std::memory_order_acq_rel) & mask;
    const uint64_t bits = word->load(std::memory_order_relaxed);
    if (!(bits & mask))
        return false;
    word->store(bits & ~mask, std::memory_order_release);
    return true;
}

bool AddressBitmap::Test(const void* address) const
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    if (a & ((uintptr_t(1) << kGranuleShift) - 1))
        return false;
    const std::atomic<uint64_t>* word = FindWord(a);
    if (!word)
        return false;
    return (word->load(std::memory_order_acquire) >> ((a >> kGranuleShift) & 63)) & 1;
}

void AddressBitmap::Release()
{
    std::atomic<Middle*>* root = m_Root.exchange(nullptr, std::memory_order_acq_rel);
    if (!root)
        return;
    for (size_t i = 0; i < kRootEntries; ++i)
    {
        Middle* middle = root[i].load(std::memory_order_relaxed);
        if (!middle)
            continue;
        for (size_t j = 0; j < kMiddleEntries; ++j)
            LowLevelAllocator::Free(middle->leaves[j].load(std::memory_order_relaxed));
        LowLevelAllocator::Free(middle);
    }
    LowLevelAllocator::Free(root);
    m_TableBytes.store(0, std::memory_order_relaxed);
}
