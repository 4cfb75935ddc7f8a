#include "Runtime/Core/Memory/AddressBitmap.h"

#include "Runtime/Core/Memory/LowLevelAllocator.h"

template <class T>
T* AddressBitmap::GetOrCreate(std::atomic<T*>& slot)
{
    T* table = slot.load(std::memory_order_acquire);
    if (table)
        return table;
    // Zero bytes are valid empty atomics: the table is used as it comes from calloc.
    T* created = static_cast<T*>(LowLevelAllocator::Calloc(1, sizeof(T)));
    if (!created)
        return nullptr;
    if (slot.compare_exchange_strong(table, created, std::memory_order_acq_rel))
    {
        m_TableBytes.fetch_add(sizeof(T), std::memory_order_relaxed);
        return created;
    }
    LowLevelAllocator::Free(created);
    return table;
}

AddressBitmap::Leaf* AddressBitmap::FindLeaf(uintptr_t address) const
{
    if (address >> kAddressBits)
        return nullptr;
    std::atomic<Middle*>* root = m_Root.load(std::memory_order_acquire);
    if (!root)
        return nullptr;
    Middle* middle = root[address >> kMiddleShift].load(std::memory_order_acquire);
    if (!middle)
        return nullptr;
    return middle->leaves[(address >> kLeafShift) & (kMiddleEntries - 1)].load(std::memory_order_acquire);
}

AddressBitmap::Leaf* AddressBitmap::GetOrCreateLeaf(uintptr_t address)
{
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
    Middle* middle = GetOrCreate(root[address >> kMiddleShift]);
    if (!middle)
        return nullptr;
    return GetOrCreate(middle->leaves[(address >> kLeafShift) & (kMiddleEntries - 1)]);
}

bool AddressBitmap::Set(const void* address)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    Leaf* leaf = GetOrCreateLeaf(a);
    if (!leaf)
        return false;
    const size_t bit = (a >> kGranuleShift) & (kLeafWords * 64 - 1);
    const uint64_t mask = uint64_t(1) << (bit & 63);
    if (leaf->words[bit >> 6].fetch_or(mask, std::memory_order_acq_rel) & mask)
        return false;
    if (m_CountsLeaves)
        leaf->count.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool AddressBitmap::Clear(const void* address, bool releaseEmptyLeaf)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    Leaf* leaf = FindLeaf(a);
    if (!leaf)
        return false;
    const size_t bit = (a >> kGranuleShift) & (kLeafWords * 64 - 1);
    const uint64_t mask = uint64_t(1) << (bit & 63);
    if (!(leaf->words[bit >> 6].fetch_and(~mask, std::memory_order_acq_rel) & mask))
        return false;
    if (m_CountsLeaves && leaf->count.fetch_sub(1, std::memory_order_relaxed) == 1 && releaseEmptyLeaf)
    {
        Middle* middle = m_Root.load(std::memory_order_relaxed)[a >> kMiddleShift].load(std::memory_order_relaxed);
        middle->leaves[(a >> kLeafShift) & (kMiddleEntries - 1)].store(nullptr, std::memory_order_release);
        LowLevelAllocator::Free(leaf);
        m_TableBytes.fetch_sub(sizeof(Leaf), std::memory_order_relaxed);
    }
    return true;
}

bool AddressBitmap::Test(const void* address) const
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    if (a & ((uintptr_t(1) << kGranuleShift) - 1))
        return false;
    const Leaf* leaf = FindLeaf(a);
    if (!leaf)
        return false;
    const size_t bit = (a >> kGranuleShift) & (kLeafWords * 64 - 1);
    return (leaf->words[bit >> 6].load(std::memory_order_acquire) >> (bit & 63)) & 1;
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
