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

std::atomic<uint8_t>* AddressBitmap::CreateMark(uintptr_t address)
{
    if ((address & ((uintptr_t(1) << kGranuleShift) - 1)) | (address >> kAddressBits))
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
    return &leaf->marks[(address >> kGranuleShift) & (kLeafMarks - 1)];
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
