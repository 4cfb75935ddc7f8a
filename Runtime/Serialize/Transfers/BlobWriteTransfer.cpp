/*
 * Lays out data as one relocatable blob in which pointers are stored as distances from their own
 * position. PushBlock reserves zeroed space at the end of the blob, and StoreBytes and
 * TransferOffsetPtr fill the innermost block in order. A pointer is written before its target
 * exists, so the target's block has to be pushed next with the same alignment. Once the target is
 * complete, ReuseIdenticalData may cut it off again and point at an equal earlier copy.
 */
#include "Runtime/Serialize/Transfers/BlobWriteTransfer.h"

#include <algorithm>

#include "Runtime/Serialize/Transfers/OffsetPtrRecord.h"

namespace
{
size_t RoundUp(size_t value, size_t alignment)
{
    // Works for powers of two only: 13 with alignment 8 gives 20 & ~7 = 16.
    return alignment > 1 ? (value + alignment - 1) & ~(alignment - 1) : value;
}

bool IsPlatformWith64BitOffsets(SInt32 platform)
{
    return platform == 19 || platform == 20 || platform == 22 || platform == 24 || platform == 25;
}

UInt32 SwapWord(UInt32 word)
{
    return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
}
} // namespace

BlobWriteTransfer::BlobWriteTransfer(dynamic_array<UInt8>& blob, UInt32 flags, SInt32 targetPlatform,
                                     size_t inMemoryPointerSize)
    : m_Flags(flags), m_Blob(blob), m_TargetPlatform(targetPlatform),
      m_Use64Bit(IsPlatformWith64BitOffsets(targetPlatform)), m_Swap((flags & kSwapEndianess) != 0),
      m_InMemoryPointerSize(inMemoryPointerSize == 4 ? 4 : sizeof(void*))
{
}

void BlobWriteTransfer::PushBlock(size_t size, const void* source, size_t alignment)
{
    // With 13 bytes in the blob, a 12-byte block aligned to 8 starts at 16 and the blob grows to
    // 28.
    const size_t start = RoundUp(m_Blob.size(), alignment);
    m_Blocks.push_back(Block{start, 0, source, size});
    // The blob's size grows by exactly what the block needs; its capacity may grow ahead.
    if (start + size > m_Blob.capacity())
        m_Blob.reserve(std::max(start + size, m_Blob.capacity() * 2));
    m_Blob.resize_initialized(start + size, 0);
    m_PendingBlock = false;
}

void BlobWriteTransfer::StoreWord(size_t position, UInt32 word)
{
    if (m_Swap)
        word = SwapWord(word);
    if (position + 4 <= m_Blob.size())
        std::memcpy(m_Blob.data() + position, &word, 4);
}

void BlobWriteTransfer::WriteOffset(size_t position, UInt32 low, UInt32 high)
{
    if (m_Use64Bit)
    {
        // Swapped output is big-endian, so the high word comes first as well as each word's bytes
        // being reversed.
        StoreWord(position, m_Swap ? high : low);
        StoreWord(position + 4, m_Swap ? low : high);
    }
    else
        StoreWord(position, low);
}

void BlobWriteTransfer::WriteLinkOffset(size_t position, SInt32 offset)
{
    const UInt32 low = (UInt32)offset;
    // The 64-bit in-memory record reads its offset word and the padding after it as one
    // sign-extended distance: the padding carries the sign.
    if (CheckState() && m_InMemoryPointerSize == 8)
    {
        StoreWord(position, low);
        // An offset of -8 becomes 0xFFFFFFF8 and 0xFFFFFFFF, which read together as a 64-bit -8.
        StoreWord(position + 4, offset < 0 ? 0xFFFFFFFFu : 0u);
    }
    else
        WriteOffset(position, low, 0);
}

void BlobWriteTransfer::StoreBytes(UInt8* bytes, size_t size, size_t alignment)
{
    if (m_Blocks.empty())
        return;
    Block& block = m_Blocks.back();
    // Alignment applies to the position in the blob, then is turned back into a block offset:
    // start 16, written 1, alignment 4 gives 20 - 16 = 4.
    block.written = RoundUp(block.start + block.written, alignment) - block.start;
    // Reverses the caller's buffer itself, so pass a copy.
    if (m_Swap)
        std::reverse(bytes, bytes + size);
    // A value past the block's reserved size would land in the next block: it is dropped.
    if (block.written + size <= block.size && block.start + block.written + size <= m_Blob.size())
        std::memcpy(m_Blob.data() + block.start + block.written, bytes, size);
    // Advances even for a dropped value, so a later smaller one cannot slip into its place.
    block.written += size;
}

void BlobWriteTransfer::TransferOffsetPtr(bool nonNull, BlobReuseRecord* reuse, size_t alignment)
{
    m_PendingBlock = nonNull;
    // Where the next block will start, provided nothing else grows the blob first.
    const size_t target = RoundUp(m_Blob.size(), alignment);
    if (m_Blocks.empty())
        return;
    Block& block = m_Blocks.back();
    if (CheckState())
    {
        // The record is aligned like the cache pointer it holds.
        const size_t recordAlignment = m_InMemoryPointerSize;
        block.written = RoundUp(block.start + block.written, recordAlignment) - block.start;
    }
    const size_t position = block.start + block.written;
    // With the field at 16 and a 28-byte blob, a target aligned to 8 lands at 32 and the offset is
    // 16. Null is stored as 0.
    const SInt32 offset = nonNull ? (SInt32)((ptrdiff_t)target - (ptrdiff_t)position) : 0;
    WriteLinkOffset(position, offset);
    if (reuse)
        *reuse = nonNull ? BlobReuseRecord{position, target, m_Blob.size()} : BlobReuseRecord();
    if (CheckState())
        block.written += m_InMemoryPointerSize == 4 ? OffsetPtrLayout<4>::kSize : InMemoryOffsetPtrLayout::kSize;
    else
        block.written += m_Use64Bit ? 8 : 4;
}

void BlobWriteTransfer::ReuseIdenticalData(const BlobReuseRecord& record, size_t stride)
{
    if (!m_Reuse || record.IsNull() || stride == 0 || record.targetStart > m_Blob.size())
        return;
    // Everything appended since the target began counts as its data, so call this before adding
    // anything unrelated.
    const size_t length = m_Blob.size() - record.targetStart;
    // A match must lie wholly in the bytes that stay once the target is cut off.
    for (size_t candidate = 0; candidate + length <= record.sizeBeforeTarget; candidate += stride)
    {
        if (std::memcmp(m_Blob.data() + candidate, m_Blob.data() + record.targetStart, length) == 0)
        {
            // The copy can lie before the pointer: candidate 8 with the field at 40 stores -32.
            WriteLinkOffset(record.offsetPosition, (SInt32)((ptrdiff_t)candidate - (ptrdiff_t)record.offsetPosition));
            // Cuts back to the size before the target, which drops its alignment padding too.
            m_Blob.resize_uninitialized(record.sizeBeforeTarget);
            return;
        }
    }
}
