#pragma once
// A presence map over the 48-bit user address space, one mark per 16-byte granule: it tells an
// allocator exactly which addresses it handed out, so that ownership queries and double frees
// never depend on reading memory around a pointer. Each mark is a byte of its own, so that
// setting and clearing one is a plain store that can never disturb a neighbour's mark, whichever
// threads touch the neighbours: no mark operation needs a lock or a locked instruction. Tables
// are zero-filled low-level blocks created on first use: a root over bits 30..47, a middle table
// over bits 13..29 and leaves of 512 marks over bits 4..12. Leaves stay once created (an emptied
// leaf would otherwise be freed and made again on every pass over the same addresses), and
// tables are published with release and read with acquire, so lookups need no lock.

#include <atomic>
#include <cstddef>
#include <cstdint>

class AddressBitmap
{
public:
    // The argument is kept for the callers that state whether writers run concurrently: marks
    // are independent bytes, so both cases take the same lock-free path.
    explicit AddressBitmap(bool concurrentWriters = true) { (void)concurrentWriters; }
    ~AddressBitmap() { Release(); }
    AddressBitmap(const AddressBitmap&) = delete;
    AddressBitmap& operator=(const AddressBitmap&) = delete;

    // False when the mark was already set, the address lies outside the mapped range or a table
    // could not be created. A block's own mark is only ever set by the thread that allocated it
    // and cleared by the one freeing it, which the caller orders.
    bool Set(const void* address)
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(address);
        std::atomic<uint8_t>* mark = FindMark(a);
        if (__builtin_expect(!mark, 0))
            mark = CreateMark(a);
        if (!mark || mark->load(std::memory_order_relaxed))
            return false;
        mark->store(1, std::memory_order_release);
        return true;
    }
    // False when the mark was not set. Clearing claims the block in one step, so of two frees of
    // one block racing each other only one wins and the other is reported, never passed on.
    bool Clear(const void* address)
    {
        std::atomic<uint8_t>* mark = FindMark(reinterpret_cast<uintptr_t>(address));
        if (!mark || !mark->load(std::memory_order_relaxed))
            return false;
        return mark->exchange(0, std::memory_order_acq_rel) != 0;
    }
    bool Test(const void* address) const
    {
        const std::atomic<uint8_t>* mark = FindMark(reinterpret_cast<uintptr_t>(address));
        return mark && mark->load(std::memory_order_acquire);
    }

    // Bytes of tables currently held.
    size_t GetTableBytes() const { return m_TableBytes.load(std::memory_order_relaxed); }
    // Frees every table; no other call may run concurrently.
    void Release();

    static constexpr int kAddressBits = 48;

private:
    static constexpr int kGranuleShift = 4;
    static constexpr int kLeafShift = 13;
    static constexpr int kMiddleShift = 30;
    static constexpr size_t kLeafMarks = size_t(1) << (kLeafShift - kGranuleShift);
    static constexpr size_t kMiddleEntries = size_t(1) << (kMiddleShift - kLeafShift);
    static constexpr size_t kRootEntries = size_t(1) << (kAddressBits - kMiddleShift);

    struct Leaf
    {
        std::atomic<uint8_t> marks[kLeafMarks];
    };
    struct Middle
    {
        std::atomic<Leaf*> leaves[kMiddleEntries];
    };

    // Null for addresses off the granule grid, beyond the address space or without a table yet.
    std::atomic<uint8_t>* FindMark(uintptr_t address) const
    {
        if ((address & ((uintptr_t(1) << kGranuleShift) - 1)) | (address >> kAddressBits))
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
        return &leaf->marks[(address >> kGranuleShift) & (kLeafMarks - 1)];
    }
    // Creates the missing tables on the way to the address; off the common path.
    [[gnu::noinline]] std::atomic<uint8_t>* CreateMark(uintptr_t address);
    template <class T>
    T* GetOrCreate(std::atomic<T*>& slot, size_t count);

    std::atomic<std::atomic<Middle*>*> m_Root{nullptr};
    std::atomic<size_t> m_TableBytes{0};
};
