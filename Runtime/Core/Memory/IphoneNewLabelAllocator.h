#pragma once
// new/delete memory straight from the system heap. The system heap here has no safe block-size
// query for arbitrary addresses, so the allocator keeps a lock-free presence bitmap of the
// blocks it handed out: ownership, double frees and foreign pointers are answered from it
// without touching the memory around a pointer.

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

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* block, size_t size, int align) override;
    void Deallocate(void* block) override;
    bool TryDeallocate(void* block) override;
    bool Contains(const void* block) override { return Bitmap().Test(block); }
    // The system heap's usable size of the block.
    size_t GetBlockSize(const void* block) const override;

private:
    AddressBitmap& Bitmap() { return *reinterpret_cast<AddressBitmap*>(m_BitmapStorage); }
    const AddressBitmap& Bitmap() const { return *reinterpret_cast<const AddressBitmap*>(m_BitmapStorage); }

    alignas(AddressBitmap) unsigned char m_BitmapStorage[sizeof(AddressBitmap)];
};
