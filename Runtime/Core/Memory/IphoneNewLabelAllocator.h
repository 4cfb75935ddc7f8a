#pragma once
// new/delete memory straight from the system heap. The system heap here has no safe block-size
// query for arbitrary addresses, so the allocator keeps a lock-free presence bitmap of the
// blocks it handed out: ownership, double frees and foreign pointers are answered from it
// without touching the memory around a pointer.

#include <atomic>
#include <cstdlib>
#include <new>

#include "Runtime/Core/Memory/AddressBitmap.h"
#include "Runtime/Core/Memory/BaseAllocator.h"

class IphoneNewLabelAllocator final : public BaseAllocator
{
public:
    IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete") { new (m_BitmapStorage) AddressBitmap(true); }
    // The bitmap is not destroyed: threads outside the engine may still ask it about their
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
        void* block = malloc(size);
        if (__builtin_expect(block && Bitmap().TrySet(block), 1))
            return block;
        return block ? RecordOrRelease(block) : nullptr;
    }
    // The mark goes before the block does, so that an address the system hands out again to
    // another thread is never cleared by this call.
    bool TryDeallocate(void* block) override
    {
        if (!Claim(block))
            return false;
        ReleaseClaimed(block);
        return true;
    }
    // The same in two steps, so that the caller's free of a claimed block is its last call.
    bool Claim(void* block) { return block && Bitmap().Clear(block); }
    static void ReleaseClaimed(void* block) { free(block); }
    void Deallocate(void* block) override { TryDeallocate(block); }
    void* Reallocate(void* block, size_t size, int align) override;
    bool Contains(const void* block) override { return Bitmap().Test(block); }
    // The system heap's usable size of the block.
    size_t GetBlockSize(const void* block) const override;

private:
    // The system heap returns 16-byte-aligned blocks; larger alignments take the aligned form.
    static constexpr int kSystemAlignment = 16;

    [[gnu::noinline]] void* AllocateAligned(size_t size, int align);
    // The mark the inline path could not set: made here, or the block goes back (null).
    [[gnu::noinline]] void* RecordOrRelease(void* block);
    // Outside the map's range: the block could never be recognised again, so it goes back.
    [[gnu::cold, gnu::noinline]] static void* Unrecordable(void* block);

    AddressBitmap& Bitmap() { return *reinterpret_cast<AddressBitmap*>(m_BitmapStorage); }
    const AddressBitmap& Bitmap() const { return *reinterpret_cast<const AddressBitmap*>(m_BitmapStorage); }

    alignas(AddressBitmap) unsigned char m_BitmapStorage[sizeof(AddressBitmap)];
};

namespace IphoneNewLabelAllocatorDetail
{
// The memory manager's own instance lives here rather than in its arena: at a fixed address,
// every operator new and delete reaches its presence map without loading pointers first.
extern unsigned char g_ManagerInstance[];
// True while the manager routes the NewDelete label to that instance: from its set-up to its
// clean-up.
extern std::atomic<bool> g_ManagerInstanceRouted;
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
    if (__builtin_expect(!IphoneNewLabelAllocatorDetail::g_ManagerInstanceRouted.load(std::memory_order_acquire), 0))
        return nullptr;
    return ManagerNewDeleteAllocator().AllocateSystemAligned(size);
}

// True when the manager's instance owned the block and it is now claimed for release; false
// for null, for anything it does not own and while the label is not routed there.
[[gnu::always_inline]] inline bool ClaimFromManagerNewDelete(void* block)
{
    return __builtin_expect(IphoneNewLabelAllocatorDetail::g_ManagerInstanceRouted.load(std::memory_order_acquire), 1) &&
           ManagerNewDeleteAllocator().Claim(block);
}
