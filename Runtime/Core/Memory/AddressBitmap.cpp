#include "Runtime/Core/Memory/AddressBitmap.h"

#include <sys/mman.h>

#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
constexpr size_t kDirectoryBytes = (size_t(1) << (AddressBitmap::kAddressBits - 16)) * sizeof(void*);
// The smallest page size of the system, so that a whole page is always made writable.
constexpr size_t kDirectoryPageSize = 4096;
} // namespace

std::atomic<AddressBitmap::Leaf*>* AddressBitmap::GetOrReserveDirectory()
{
    std::atomic<Leaf*>* directory = m_Directory.load(std::memory_order_acquire);
    if (directory)
        return directory;
    static_assert(kDirectoryBytes == kDirectoryEntries * sizeof(std::atomic<Leaf*>));
    // Address space only: untouched pages read as zero (no leaf) and cost no memory. Read-only,
    // so that not even a system that commits every writable page up front charges for it; a
    // page becomes writable when its first leaf is recorded.
    void* reserved = mmap(nullptr, kDirectoryBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return nullptr;
    // Huge pages would back megabytes of the directory for each leaf pointer written.
    madvise(reserved, kDirectoryBytes, MADV_NOHUGEPAGE);
    auto* created = static_cast<std::atomic<Leaf*>*>(reserved);
    if (m_Directory.compare_exchange_strong(directory, created, std::memory_order_acq_rel))
        return created;
    munmap(reserved, kDirectoryBytes);
    return directory;
}

std::atomic<uint8_t>* AddressBitmap::CreateMark(uintptr_t address)
{
    if ((address & ((uintptr_t(1) << kGranuleShift) - 1)) | (address >> kAddressBits))
        return nullptr;
    std::atomic<Leaf*>* directory = GetOrReserveDirectory();
    if (!directory)
        return nullptr;
    std::atomic<Leaf*>& slot = directory[address >> kLeafShift];
    Leaf* leaf = slot.load(std::memory_order_acquire);
    if (!leaf)
    {
        const uintptr_t page = reinterpret_cast<uintptr_t>(&slot) & ~(uintptr_t)(kDirectoryPageSize - 1);
        if (mprotect(reinterpret_cast<void*>(page), kDirectoryPageSize, PROT_READ | PROT_WRITE) != 0)
            return nullptr;
        // Zero bytes are valid empty atomics: the leaf is used as it comes from calloc.
        auto* created = static_cast<Leaf*>(LowLevelAllocator::Calloc(1, sizeof(Leaf)));
        if (!created)
            return nullptr;
        if (slot.compare_exchange_strong(leaf, created, std::memory_order_acq_rel))
        {
            m_TableBytes.fetch_add(sizeof(Leaf), std::memory_order_relaxed);
            Leaf* head = m_Created.load(std::memory_order_relaxed);
            do
                created->nextCreated = head;
            while (!m_Created.compare_exchange_weak(head, created, std::memory_order_release,
                                                    std::memory_order_relaxed));
            leaf = created;
        }
        else
        {
            LowLevelAllocator::Free(created);
        }
    }
    return &leaf->marks[(address >> kGranuleShift) & (kLeafMarks - 1)];
}

bool AddressBitmap::SetSlow(const void* address)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    std::atomic<uint8_t>* mark = FindMark(a);
    if (!mark)
        mark = CreateMark(a);
    return mark && SetMarkSlow(*mark);
}

bool AddressBitmap::TakeSlow(const void* address)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    std::atomic<uint8_t>* mark = FindMark(a);
    if (!mark)
        mark = CreateMark(a);
    if (!mark)
        return false;
    TakeMarkSlow(*mark);
    return true;
}

void AddressBitmap::Release()
{
    std::atomic<Leaf*>* directory = m_Directory.exchange(nullptr, std::memory_order_acq_rel);
    Leaf* leaf = m_Created.exchange(nullptr, std::memory_order_acquire);
    while (leaf)
    {
        Leaf* next = leaf->nextCreated;
        LowLevelAllocator::Free(leaf);
        leaf = next;
    }
    if (directory)
        munmap(directory, kDirectoryBytes);
    m_TableBytes.store(0, std::memory_order_relaxed);
}
