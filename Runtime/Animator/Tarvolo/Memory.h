#pragma once
// The allocators of the animation runtime's records: one over the engine heap, one over a fixed
// buffer, and one that carves records out of chained blocks and frees them all at once. Each is
// used by one thread at a time.

#include <cstddef>
#include <new>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace tarvolo
{
namespace memory
{
class Allocator
{
public:
    // A block aligned to alignment (a power of two), or null.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    // Null is accepted.
    virtual void Deallocate(void* block) = 0;

    // A default-constructed record, or null when the allocator refuses.
    template <class T>
    T* Construct()
    {
        void* block = Allocate(sizeof(T), alignof(T));
        return block ? new (block) T() : nullptr;
    }
    // count default-constructed elements; null for count 0 or when refused.
    template <class T>
    T* ConstructArray(size_t count)
    {
        if (count == 0 || count > (size_t)-1 / sizeof(T))
            return nullptr;
        T* block = static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
        if (block)
            for (size_t i = 0; i < count; ++i)
                new (block + i) T();
        return block;
    }

protected:
    // Allocators are plain members of their owners, never deleted through this interface.
    ~Allocator() = default;
};

// The engine heap under one memory label.
class TarvoloAllocator : public Allocator
{
public:
    explicit TarvoloAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* block) override;
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};

// Bump allocation inside a buffer it does not own; refuses what does not fit.
class InPlaceAllocator : public Allocator
{
public:
    InPlaceAllocator(void* base, size_t capacity)
        : m_Cursor(static_cast<UInt8*>(base)), m_Base(static_cast<UInt8*>(base)), m_Capacity(capacity)
    {
    }
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    size_t GetUsed() const { return (size_t)(m_Cursor - m_Base); }

private:
    UInt8* m_Cursor;
    UInt8* m_Base;
    size_t m_Capacity;
};

// Records carved from 16-byte aligned heap blocks (Animation label) chained one after another;
// nothing is freed before Reset.
class ChainedAllocator : public Allocator
{
public:
    static constexpr size_t kDefaultBlockSize = 4096;

    struct BlockHeader
    {
        BlockHeader* next;
        UInt8* dataBegin;
        size_t capacity;
    };

    explicit ChainedAllocator(size_t blockSize = kDefaultBlockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    // Nothing for 0; the first block of exactly size, or a block of max(block size, size) after the
    // current one. False when the heap refuses (nothing changed).
    bool Reserve(size_t size);
    // Frees every block.
    void Reset();

    size_t GetBlockSize() const { return m_BlockSize; }
    const BlockHeader* GetFirstBlock() const { return m_First; }
    const BlockHeader* GetCurrentBlock() const { return m_Current; }
    const UInt8* GetCursor() const { return m_Cursor; }

private:
    BlockHeader* NewBlock(size_t capacity);
    // Links a new block after the current one and moves the cursor to it.
    bool AppendBlock(size_t capacity);

    BlockHeader* m_First = nullptr;
    BlockHeader* m_Current = nullptr;
    UInt8* m_Cursor = nullptr;
    size_t m_BlockSize;
};
} // namespace memory
} // namespace tarvolo
