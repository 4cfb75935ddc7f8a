#pragma once
// A presence map over the 47-bit user address space, one mark per 16-byte granule: it tells an
// allocator exactly which addresses it handed out, so that ownership queries and double frees
// never depend on reading memory around a pointer. Each mark is a byte of its own, so that
// setting one is a plain store that can never disturb a neighbour's mark, whichever threads
// touch the neighbours. A mark holds the slot of the thread that set it: that thread clears it
// again with a plain store, and only a free on another thread claims it with one locked
// compare-and-swap, so that of two such frees racing for one block only one wins. The marks live
// in leaves of 4,096 (one per 64 KB of addresses), zero-filled low-level blocks made on first
// use; a flat directory of leaf pointers, one per 64 KB of the whole address space, is reserved
// as address space only (the system backs a page of it when it is first written), so a lookup is
// one indexed load for the leaf and one for the mark. Leaves stay once created (an emptied leaf
// would otherwise be freed and made again on every pass over the same addresses); they are
// published with release and read with acquire, so lookups need no lock.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/ThreadSlotIndex.h"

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
    // could not be created. A block's mark is only ever set by the thread the block was just
    // handed to, so nothing else can be writing it.
    bool Set(const void* address) { return TrySet(address) || SetSlow(address); }
    // Set's common case alone, for inlining: false whenever Set has more to do (a table to make,
    // a thread slot to take) or must refuse; SetSlow then finishes or refuses it.
    bool TrySet(const void* address)
    {
        std::atomic<uint8_t>* mark = FindMark(reinterpret_cast<uintptr_t>(address));
        return mark && TrySetMark(*mark);
    }
    [[gnu::noinline]] bool SetSlow(const void* address);
    // Set for a block the system heap has just handed out: the heap's word on a block it hands
    // out is final, so a mark left from a block released behind the map's back (given to the
    // system heap directly) is taken over instead of refusing the block. False only when the
    // address is outside the map or no table can be made for it.
    bool Take(const void* address) { return TryTake(address) || TakeSlow(address); }
    bool TryTake(const void* address)
    {
        std::atomic<uint8_t>* mark = FindMark(reinterpret_cast<uintptr_t>(address));
        return mark && TakeMark(*mark);
    }
    [[gnu::noinline]] bool TakeSlow(const void* address);
    // False when the mark was not set. The thread that set the mark clears it with a plain store;
    // any other thread claims it in one compare-and-swap, so that of two frees of one block on
    // other threads only one wins and the other is reported, never passed on. Frees ordered one
    // after the other (through the caller's own synchronisation) always see each other. Only a
    // free on the owning thread racing, unsynchronised, with one on another thread for the same
    // block can both succeed: that is a data race in the caller, which no check without a locked
    // instruction on every free could close.
    bool Clear(const void* address) { return Claim(address) != MarkClaim::kNone; }
    // Who held the mark that a clear claims: the calling thread (the one that set it), another
    // thread, or nobody (it was not set; nothing claimed).
    enum class MarkClaim : uint8_t
    {
        kNone,
        kOwn,
        kOther,
    };
    // Clear, telling whose mark it claimed.
    MarkClaim Claim(const void* address)
    {
        std::atomic<uint8_t>* mark = FindMark(reinterpret_cast<uintptr_t>(address));
        return mark ? ClaimMark(*mark) : MarkClaim::kNone;
    }
    // The same for a caller that already serialises every Set and Clear of this map (under its
    // own lock, or on one thread): no locked instruction is needed to claim the mark then.
    bool ClearExclusive(const void* address)
    {
        std::atomic<uint8_t>* mark = FindMark(reinterpret_cast<uintptr_t>(address));
        return mark && ClearMarkExclusive(*mark);
    }
    bool Test(const void* address) const
    {
        const std::atomic<uint8_t>* mark = FindMark(reinterpret_cast<uintptr_t>(address));
        return mark && mark->load(std::memory_order_acquire);
    }
    // The mark itself (0 when not set), for an owner that claims its blocks by other means and
    // needs to know whether the calling thread set the mark; IsCallersMark tells that.
    uint8_t Read(const void* address) const
    {
        const std::atomic<uint8_t>* mark = FindMark(reinterpret_cast<uintptr_t>(address));
        return mark ? mark->load(std::memory_order_acquire) : 0;
    }
    static bool IsCallersMark(uint8_t mark) { return mark == ThreadSlotDetail::t_MarkTag; }

    // The protocol on one mark, whatever layout found it (this map's leaves, or the flat table
    // of FlatAddressBitmap). TrySetMark is the common case alone, for inlining: false whenever
    // the thread has no tag yet or the mark is taken; SetMarkSlow then takes a slot or refuses.
    static bool TrySetMark(std::atomic<uint8_t>& mark)
    {
        const uint8_t tag = ThreadSlotDetail::t_MarkTag;
        if (__builtin_expect(tag == ThreadSlotDetail::kNoMarkTag || mark.load(std::memory_order_relaxed), 0))
            return false;
        mark.store(tag, std::memory_order_release);
        return true;
    }
    // Take's protocol: TakeMark is its common case (false only while the thread has no tag yet),
    // TakeMarkSlow takes a slot first.
    static bool TakeMark(std::atomic<uint8_t>& mark)
    {
        const uint8_t tag = ThreadSlotDetail::t_MarkTag;
        if (__builtin_expect(tag == ThreadSlotDetail::kNoMarkTag, 0))
            return false;
        mark.store(tag, std::memory_order_release);
        return true;
    }
    static void TakeMarkSlow(std::atomic<uint8_t>& mark) { mark.store(CurrentTag(), std::memory_order_release); }
    static bool SetMarkSlow(std::atomic<uint8_t>& mark)
    {
        if (mark.load(std::memory_order_relaxed))
            return false;
        mark.store(CurrentTag(), std::memory_order_release);
        return true;
    }
    static MarkClaim ClaimMark(std::atomic<uint8_t>& mark)
    {
        uint8_t tag = mark.load(std::memory_order_relaxed);
        // The thread's own tag is never 0 or the shared tag; a thread without a slot (or none
        // yet) holds one no mark carries.
        if (__builtin_expect(tag == ThreadSlotDetail::t_MarkTag, 1))
        {
            mark.store(0, std::memory_order_release);
            return MarkClaim::kOwn;
        }
        if (!tag)
            return MarkClaim::kNone;
        return mark.compare_exchange_strong(tag, 0, std::memory_order_acq_rel, std::memory_order_relaxed)
                   ? MarkClaim::kOther
                   : MarkClaim::kNone;
    }
    static bool ClearMark(std::atomic<uint8_t>& mark) { return ClaimMark(mark) != MarkClaim::kNone; }
    static bool ClearMarkExclusive(std::atomic<uint8_t>& mark)
    {
        if (!mark.load(std::memory_order_relaxed))
            return false;
        mark.store(0, std::memory_order_release);
        return true;
    }

    // Bytes of leaves currently held.
    size_t GetTableBytes() const { return m_TableBytes.load(std::memory_order_relaxed); }
    // Frees every leaf and gives the directory's address space back; no other call may run
    // concurrently. A later Set starts a new map.
    void Release();

    static constexpr int kAddressBits = 47;
    static constexpr int kGranuleShift = 4;
    static constexpr uintptr_t kGranules = uintptr_t(1) << (kAddressBits - kGranuleShift);

private:
    // The mark of a thread without a slot: every free of such a block claims it with a locked
    // instruction, as no thread can tell it is the owner.
    static constexpr uint8_t kSharedTag = 0xff;
    static_assert(ThreadSlotDetail::kThreadSlots < ThreadSlotDetail::kNoMarkTag &&
                  ThreadSlotDetail::kNoMarkTag < kSharedTag);
    static uint8_t CurrentTag()
    {
        const int index = ThreadSlotDetail::CurrentSlotIndex();
        return index >= 0 ? (uint8_t)(index + 1) : kSharedTag;
    }

    static constexpr int kLeafShift = 16;
    static constexpr size_t kLeafMarks = size_t(1) << (kLeafShift - kGranuleShift);
    static constexpr size_t kDirectoryEntries = size_t(1) << (kAddressBits - kLeafShift);

    struct Leaf
    {
        std::atomic<uint8_t> marks[kLeafMarks];
        // Every leaf made, for Release: the directory is far too large to scan.
        Leaf* nextCreated;
        // Leaves count in whole cache lines in the bookkeeping figures.
        unsigned char padding[64 - sizeof(Leaf*)];
    };
    static_assert(sizeof(Leaf) % 64 == 0);

    // Null for addresses off the granule grid, beyond the address space or without a leaf yet.
    std::atomic<uint8_t>* FindMark(uintptr_t address) const
    {
        // Rotated, the offset within the granule lands in the top bits: one comparison refuses
        // an address off the grid and one beyond the address space.
        const uintptr_t granule = address >> kGranuleShift | address << (64 - kGranuleShift);
        if (__builtin_expect(granule >= kGranules, 0))
            return nullptr;
        std::atomic<Leaf*>* directory = m_Directory.load(std::memory_order_acquire);
        if (__builtin_expect(!directory, 0))
            return nullptr;
        Leaf* leaf = directory[granule >> (kLeafShift - kGranuleShift)].load(std::memory_order_acquire);
        if (__builtin_expect(!leaf, 0))
            return nullptr;
        return &leaf->marks[granule & (kLeafMarks - 1)];
    }
    // Creates the directory or leaf missing on the way to the address; off the common path.
    [[gnu::noinline]] std::atomic<uint8_t>* CreateMark(uintptr_t address);
    std::atomic<Leaf*>* GetOrReserveDirectory();

    std::atomic<std::atomic<Leaf*>*> m_Directory{nullptr};
    std::atomic<Leaf*> m_Created{nullptr};
    std::atomic<size_t> m_TableBytes{0};
};
