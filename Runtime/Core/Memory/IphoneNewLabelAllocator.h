#pragma once
// new/delete memory straight from the system heap. The system heap here has no safe block-size
// query for arbitrary addresses, so the allocator keeps a lock-free presence bitmap of the
// blocks it handed out: ownership, double frees and foreign pointers are answered from it
// without touching the memory around a pointer. The memory manager's instance keeps it in the
// flat layout where the system grants that, so that the global operators find a mark with one
// load. A freed block goes to the freeing thread's SystemHeapCache, which serves that thread's
// next requests of its size before the system heap does.

#include <atomic>
#include <cstdlib>
#include <new>

#include "Runtime/Core/Memory/AddressBitmap.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/FlatAddressBitmap.h"
#include "Runtime/Core/Memory/SystemHeapCache.h"

class IphoneNewLabelAllocator final : public BaseAllocator
{
public:
    using MarkClaim = AddressBitmap::MarkClaim;

    // With flatMarks the allocator asks for the process's flat presence map (FlatAddressBitmap)
    // and keeps the directory layout only if the system refuses it.
    explicit IphoneNewLabelAllocator(bool flatMarks = false) : BaseAllocator("IOS new_delete")
    {
        new (m_BitmapStorage) AddressBitmap(true);
        new (m_FlatStorage) FlatAddressBitmap();
        if (flatMarks)
            Flat().Reserve();
    }
    // The maps are not destroyed: threads outside the engine may still ask them about their
    // blocks while the manager shuts down.
    ~IphoneNewLabelAllocator() override {}

    // Inline, as the manager's new/delete path calls them directly.
    void* Allocate(size_t size, int align) override
    {
        if (__builtin_expect(align > kSystemAlignment, 0))
            return AllocateAligned(size, align);
        return AllocateSystemAligned(size);
    }
    // At the system heap's own alignment, 16.
    void* AllocateSystemAligned(size_t size)
    {
        void* block = SystemHeapCache::Allocate(size);
        if (__builtin_expect(block && TryMark(block), 1))
            return block;
        return block ? RecordOrRelease(block) : nullptr;
    }
    // The mark goes before the block does, so that an address the system hands out again to
    // another thread is never cleared by this call.
    bool TryDeallocate(void* block) override
    {
        const MarkClaim claim = Claim(block);
        if (claim == MarkClaim::kNone)
            return false;
        ReleaseClaimed(block, claim);
        return true;
    }
    // The same in two steps, so that the caller's release of a claimed block is its last call:
    // kNone for null and for a block this allocator does not own.
    MarkClaim Claim(void* block) { return block ? ClaimMark(block) : MarkClaim::kNone; }
    // A block the calling thread allocated goes to its cache for its next request of the size;
    // another thread's goes back to the system heap, so that a thread's cache hands out only
    // blocks of its own and no two threads come to work in each other's cache lines.
    static void ReleaseClaimed(void* block, MarkClaim claim)
    {
        if (__builtin_expect(claim == MarkClaim::kOwn, 1))
            return SystemHeapCache::Free(block);
        free(block);
    }
    void Deallocate(void* block) override { TryDeallocate(block); }
    // The calling thread's cached system-heap blocks go back to the system heap.
    void ThreadCleanup() override { SystemHeapCache::ReturnCurrentThread(); }
    void* Reallocate(void* block, size_t size, int align) override;
    bool Contains(const void* block) override { return IsMarked(block); }
    // The system heap's usable size of the block.
    size_t GetBlockSize(const void* block) const override;

    // True when the marks are in the flat table, false when in the directory layout.
    bool UsesFlatMarks() const { return Flat().IsReserved(); }
    // The flat table's common cases, for the global operators' inline paths: valid only while
    // UsesFlatMarks() holds, for a granule FlatAddressBitmap::IsMarkable accepts.
    bool TryMarkFlatGranule(uintptr_t granule) { return Flat().TryTakeGranule(granule); }
    MarkClaim ClaimFlatGranule(uintptr_t granule) { return Flat().ClaimGranule(granule); }
    // The mark the inline path could not set: made here, or the block goes back (null). Null
    // for null.
    [[gnu::noinline]] void* RecordOrRelease(void* block);

private:
    // The system heap returns 16-byte-aligned blocks; larger alignments take the aligned form.
    static constexpr int kSystemAlignment = 16;

    [[gnu::noinline]] void* AllocateAligned(size_t size, int align);
    // Outside the map's range: the block could never be recognised again, so it goes back.
    [[gnu::cold, gnu::noinline]] static void* Unrecordable(void* block);

    // Every block marked here comes straight from the system heap, whose word on it is final:
    // the marks are taken (AddressBitmap::Take), never refused for a mark left behind.
    bool TryMark(void* block) { return UsesFlatMarks() ? Flat().TryTake(block) : Bitmap().TryTake(block); }
    bool Mark(void* block) { return UsesFlatMarks() ? Flat().Take(block) : Bitmap().Take(block); }
    bool Unmark(void* block) { return UsesFlatMarks() ? Flat().Clear(block) : Bitmap().Clear(block); }
    MarkClaim ClaimMark(void* block) { return UsesFlatMarks() ? Flat().Claim(block) : Bitmap().Claim(block); }
    bool IsMarked(const void* block) const { return UsesFlatMarks() ? Flat().Test(block) : Bitmap().Test(block); }

    AddressBitmap& Bitmap() { return *reinterpret_cast<AddressBitmap*>(m_BitmapStorage); }
    const AddressBitmap& Bitmap() const { return *reinterpret_cast<const AddressBitmap*>(m_BitmapStorage); }
    FlatAddressBitmap& Flat() { return *reinterpret_cast<FlatAddressBitmap*>(m_FlatStorage); }
    const FlatAddressBitmap& Flat() const { return *reinterpret_cast<const FlatAddressBitmap*>(m_FlatStorage); }

    alignas(AddressBitmap) unsigned char m_BitmapStorage[sizeof(AddressBitmap)];
    alignas(FlatAddressBitmap) unsigned char m_FlatStorage[sizeof(FlatAddressBitmap)];
};

namespace IphoneNewLabelAllocatorDetail
{
// The memory manager's own instance lives here rather than in its arena: at a fixed address,
// every operator new and delete reaches its presence map without loading pointers first.
extern unsigned char g_ManagerInstance[];
// True while the manager routes the NewDelete label to that instance: from its set-up to its
// clean-up.
extern std::atomic<bool> g_ManagerInstanceRouted;
// FlatAddressBitmap::kMarkableLimit while the label is routed there and the instance's marks
// are in the flat table, 0 otherwise: one comparison with it (as IsMarkable makes) tells the
// global operators both that their inline path applies and that the block has a mark there.
extern std::atomic<uintptr_t> g_ManagerFlatLimit;

// The block the flat table's inline step did not mark: marked in the directory layout while
// the label is routed to the instance, or handed back to the system heap (null) when it is not.
[[gnu::noinline]] void* RecordOrReturn(void* block);
} // namespace IphoneNewLabelAllocatorDetail

// Valid once the manager has built its allocators.
inline IphoneNewLabelAllocator& ManagerNewDeleteAllocator()
{
    return *std::launder(reinterpret_cast<IphoneNewLabelAllocator*>(IphoneNewLabelAllocatorDetail::g_ManagerInstance));
}

// The NewDelete label's common case, inline in the global operators and the labelled entry
// points: straight to the manager's instance while the label is routed there. Null when it is
// not, or when the request fails; the caller then takes the manager's own path.
[[gnu::always_inline]] inline void* AllocateFromManagerNewDelete(size_t size)
{
    using namespace IphoneNewLabelAllocatorDetail;
    void* block = SystemHeapCache::Allocate(size);
    const uintptr_t granule = FlatAddressBitmap::GranuleOf(block);
    // A null block is never markable, so the one test covers the heap's failure too; the limit
    // is 0 outside the flat table's routing, which sends every block to the slow step.
    if (__builtin_expect(granule - 1 < g_ManagerFlatLimit.load(std::memory_order_acquire), 1) &&
        __builtin_expect(ManagerNewDeleteAllocator().TryMarkFlatGranule(granule), 1))
    {
        // Marked, so not null: the caller's own test of the result folds away.
        if (!block)
            __builtin_unreachable();
        return block;
    }
    return RecordOrReturn(block);
}

// Whose mark the manager's instance held for the block, now claimed for release
// (IphoneNewLabelAllocator::ReleaseClaimed); kNone for null, for anything it does not own and
// while the label is not routed there. The flat table's test comes first; the directory layout
// (or no route) takes the second.
[[gnu::always_inline]] inline AddressBitmap::MarkClaim ClaimFromManagerNewDelete(void* block)
{
    using namespace IphoneNewLabelAllocatorDetail;
    const uintptr_t granule = FlatAddressBitmap::GranuleOf(block);
    if (__builtin_expect(granule - 1 < g_ManagerFlatLimit.load(std::memory_order_acquire), 1))
        return ManagerNewDeleteAllocator().ClaimFlatGranule(granule);
    if (!g_ManagerInstanceRouted.load(std::memory_order_acquire))
        return AddressBitmap::MarkClaim::kNone;
    return ManagerNewDeleteAllocator().Claim(block);
}
