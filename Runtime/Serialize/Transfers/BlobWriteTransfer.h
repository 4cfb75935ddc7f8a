#pragma once
// Copies a tree of plain records linked by offset pointers into one contiguous blob: each record
// gets a block of the blob, each offset pointer becomes the distance from its own field to the
// block of its target. Values can be stored for a 64-bit or a byte-swapped layout.
// Record code drives it: PushBlock for a record when the pending flag is set, TransferValue for
// each plain field, TransferOffsetPtr before the target record, ReuseIdenticalData after it.

#include <cstring>
#include <deque>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"

// Where an offset pointer was written, for identical-data reuse.
struct BlobReuseRecord
{
    static constexpr size_t kNull = 0xFFFFF;
    size_t offsetPosition = kNull;
    size_t targetStart = kNull;
    size_t sizeBeforeTarget = kNull;
    bool IsNull() const { return offsetPosition == kNull && targetStart == kNull && sizeBeforeTarget == kNull; }
};

class BlobWriteTransfer
{
public:
    static constexpr SInt32 kRunningPlatform = -2;
    static constexpr UInt32 kSwapEndianess = 0x200;

    struct Block
    {
        size_t start;
        size_t written;
        const void* source;
        size_t size;
    };

    // inMemoryPointerSize sizes the run-time address cache of the in-memory form (this build's
    // pointer size; 4 gives the 32-bit devices' layout).
    BlobWriteTransfer(dynamic_array<UInt8>& blob, UInt32 flags, SInt32 targetPlatform,
                      size_t inMemoryPointerSize = sizeof(void*));

    void PushBlock(size_t size, const void* source, size_t alignment);
    void PopBlock() { m_Blocks.pop_back(); }
    bool HasPendingBlock() const { return m_PendingBlock; }
    const Block& TopBlock() const { return m_Blocks.back(); }
    size_t GetBlockDepth() const { return m_Blocks.size(); }

    // True for the in-memory form, whose offset pointers carry the address cache.
    bool CheckState() const { return m_TargetPlatform == kRunningPlatform; }
    void AssertValid() {}
    bool Uses64BitOffsets() const { return m_Use64Bit; }
    bool SwapsBytes() const { return m_Swap; }
    UInt32 GetFlags() const { return m_Flags; }
    void SetReuseIdenticalData(bool reuse) { m_Reuse = reuse; }

    void WriteOffset(size_t position, UInt32 low, UInt32 high);
    // The field's bytes (offset, and the cache in the in-memory form) are taken from the top block.
    void TransferOffsetPtr(bool nonNull, BlobReuseRecord* reuse, size_t alignment);
    void ReuseIdenticalData(const BlobReuseRecord& record, size_t stride);

    // One plain value of the top block (a block of its own when one is pending).
    template <class T>
    void TransferValue(const T& value)
    {
        const bool pushed = m_PendingBlock;
        if (pushed)
            PushBlock(sizeof(T), &value, alignof(T));
        UInt8 bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        StoreBytes(bytes, sizeof(T), alignof(T));
        if (pushed)
            PopBlock();
    }

private:
    // Aligns the top block's fill to alignment and stores the bytes there (swapped when asked).
    void StoreBytes(UInt8* bytes, size_t size, size_t alignment);
    void StoreWord(size_t position, UInt32 word);
    // An offset pointer's distance in the target's layout.
    void WriteLinkOffset(size_t position, SInt32 offset);

    UInt32 m_Flags;
    void* m_UserData = nullptr;
    dynamic_array<UInt8>& m_Blob;
    SInt32 m_TargetPlatform;
    bool m_PendingBlock = true;
    bool m_Reuse = false;
    bool m_Use64Bit = false;
    bool m_Swap = false;
    size_t m_InMemoryPointerSize;
    std::deque<Block> m_Blocks;
};
