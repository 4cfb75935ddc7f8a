#pragma once
// A presence bitmap over the 48-bit user address space, one bit per 16-byte granule: it tells
// an allocator exactly which addresses it handed out, so that ownership queries and double
// frees never depend on reading memory around a pointer. Tables are zero-filled low-level
// blocks created on first use: a root over bits 30..47, a middle table over bits 13..29 and
// leaves of 512 bits over bits 4..12. Leaves stay once created (an emptied leaf would otherwise
// be freed and made again on every pass over the same addresses), so Test needs no lock.

#include <atomic>
#include <cstddef>
#include <cstdint>

class AddressBitmap
{
public:
    // With concurrentWriters false the owner serialises Set and Clear (under its lock) and they
    // update bits with plain atomic stores; Test may always run concurrently.
    explicit AddressBitmap(bool concurrentWriters) : m_ConcurrentWriters(concurrentWriters) {}
    ~AddressBitmap() { Release(); }
    AddressBitmap(const AddressBitmap&) = delete;
    AddressBitmap& operator=(const AddressBitmap&) = delete;

    // False when the bit was already set, the address lies outside the mapped range or a table
    // could not be created.
    bool Set(const void* address);
    // False when the bit was not set.
    bool Clear(const void* address);
    bool Test(const void* address) const;

    // Bytes of tables currently held.
    size_t GetTableBytes() const { return m_TableBytes.load(std::memory_order_relaxed); }
    // Frees every table; no other call may run concurrently.
    void Release();

    static constexpr int kAddressBits = 48;

private:
    static constexpr int kGranuleShift = 4;
    static constexpr int kLeafShift = 13;
    static constexpr int kMiddleShift = 30;
    static constexpr size_t kLeafWords = (size_t(1) << (kLeafShift - kGranuleShift)) / 64;
    static constexpr size_t kMiddleEntries = size_t(1) << (kMiddleShift - kLeafShift);
    static constexpr size_t kRootEntries = size_t(1) << (kAddressBits - kMiddleShift);

    struct Leaf
    {
        std::atomic<uint64_t> words[kLeafWords];
    };
    struct Middle
    {
        std::atomic<Leaf*> leaves[kMiddleEntries];
    };

    std::atomic<uint64_t>* FindWord(uintptr_t address) const;
    std::atomic<uint64_t>* GetOrCreateWord(uintptr_t address);
    template <class T>
    T* GetOrCreate(std::atomic<T*>& slot, size_t count);

    std::atomic<std::atomic<Middle*>*> m_Root{nullptr};
    std::atomic<size_t> m_TableBytes{0};
    bool m_ConcurrentWriters;
};
