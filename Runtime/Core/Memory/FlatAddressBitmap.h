#pragma once
// The presence map of AddressBitmap laid out flat: one mark byte per 16-byte granule of the whole
// 47-bit address space in a single reservation, so that finding a mark is one indexed load from
// a base that never changes, with no leaf to load and no table to test for first. The
// reservation is 8 TB of address space without a commit charge (the system backs a page when
// it is first written, one 4 KB page of marks per 64 KB of addresses, as a leaf of the other
// layout would), so the process has room for one such map: the memory manager's new/delete
// allocator, which every operator new goes through, holds it. Where the system refuses the
// reservation (strict commit accounting, an address-space limit, a sanitizer's own layout)
// Reserve says so and the owner keeps the directory layout. The marks follow AddressBitmap's
// protocol exactly (thread tags, one compare-and-swap for a free on another thread).

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/AddressBitmap.h"

class FlatAddressBitmap
{
public:
    FlatAddressBitmap() = default;
    ~FlatAddressBitmap() { Release(); }
    FlatAddressBitmap(const FlatAddressBitmap&) = delete;
    FlatAddressBitmap& operator=(const FlatAddressBitmap&) = delete;

    // Reserves the table; false (and nothing held) when the system refuses it. Not concurrent
    // with any other call.
    bool Reserve();
    bool IsReserved() const { return m_Marks != nullptr; }
    // Gives the table back; every mark is forgotten. Not concurrent with any other call.
    void Release();

    // As AddressBitmap's calls of the same names; valid only while the table is reserved.
    bool TrySet(const void* address)
    {
        const uintptr_t granule = GranuleOf(address);
        return __builtin_expect(IsMarkable(granule), 1) && AddressBitmap::TrySetMark(m_Marks[granule]);
    }
    [[gnu::noinline]] bool SetSlow(const void* address);
    bool Set(const void* address) { return TrySet(address) || SetSlow(address); }
    bool TryTake(const void* address)
    {
        const uintptr_t granule = GranuleOf(address);
        return __builtin_expect(IsMarkable(granule), 1) && AddressBitmap::TakeMark(m_Marks[granule]);
    }
    [[gnu::noinline]] bool TakeSlow(const void* address);
    bool Take(const void* address) { return TryTake(address) || TakeSlow(address); }
    bool Clear(const void* address) { return Claim(address) != AddressBitmap::MarkClaim::kNone; }
    AddressBitmap::MarkClaim Claim(const void* address)
    {
        const uintptr_t granule = GranuleOf(address);
        return granule < kGranules ? AddressBitmap::ClaimMark(m_Marks[granule]) : AddressBitmap::MarkClaim::kNone;
    }
    bool Test(const void* address) const
    {
        const uintptr_t granule = GranuleOf(address);
        return granule < kGranules && m_Marks[granule].load(std::memory_order_acquire);
    }
    // TryTake and Claim for a caller that has already found the granule markable (GranuleOf,
    // IsMarkable): no other test stands before the mark's store or load.
    bool TryTakeGranule(uintptr_t granule) { return AddressBitmap::TakeMark(m_Marks[granule]); }
    AddressBitmap::MarkClaim ClaimGranule(uintptr_t granule) { return AddressBitmap::ClaimMark(m_Marks[granule]); }

    // The address rotated so that its offset within the granule lands in the top bits: below
    // kGranules exactly for addresses on the grid inside the mapped range, and then the index
    // of its mark. Address 0 maps to mark 0, which Set refuses, so that a free of null needs
    // no test of its own: it finds a clear mark.
    static uintptr_t GranuleOf(const void* address)
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(address);
        return a >> AddressBitmap::kGranuleShift | a << (64 - AddressBitmap::kGranuleShift);
    }
    static constexpr uintptr_t kGranules = AddressBitmap::kGranules;
    static constexpr size_t kTableBytes = kGranules;
    // On the grid, inside the range and not null, in one comparison; kMarkableLimit is what
    // the granule less one is compared with.
    static constexpr uintptr_t kMarkableLimit = kGranules - 1;
    static bool IsMarkable(uintptr_t granule) { return granule - 1 < kMarkableLimit; }

private:
    std::atomic<uint8_t>* m_Marks = nullptr;
};
