#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "Runtime/Serialize/Transfers/BlobWriteTransfer.h"
#include "Runtime/Serialize/Transfers/OffsetPtrRecord.h"

namespace
{
std::vector<UInt8> Bytes(const dynamic_array<UInt8>& blob)
{
    return std::vector<UInt8>(blob.begin(), blob.end());
}

void PutWord(std::vector<UInt8>& bytes, size_t at, UInt32 word, bool bigEndian = false)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (UInt8)(word >> (bigEndian ? 8 * (3 - i) : 8 * i));
}

// Record code for a root { offset pointer to { a, b }, c } of rootSize bytes: the pointer first,
// the value c at cOffset.
void WriteRoot(BlobWriteTransfer& writer, bool nonNull, size_t rootSize, size_t rootAlignment, SInt32 a, SInt32 b,
               SInt32 c)
{
    const int source = 0;
    ASSERT_TRUE(writer.HasPendingBlock());
    writer.PushBlock(rootSize, &source, rootAlignment);
    BlobReuseRecord reuse;
    writer.TransferOffsetPtr(nonNull, &reuse, 4);
    if (nonNull)
    {
        ASSERT_TRUE(writer.HasPendingBlock());
        writer.PushBlock(8, &source, 4);
        writer.TransferValue(a);
        writer.TransferValue(b);
        writer.PopBlock();
        writer.ReuseIdenticalData(reuse, 4);
    }
    else
    {
        EXPECT_FALSE(writer.HasPendingBlock());
        EXPECT_TRUE(reuse.IsNull());
        EXPECT_EQ(reuse.offsetPosition, 0xFFFFFu);
    }
    writer.TransferValue(c);
    writer.PopBlock();
    EXPECT_EQ(writer.GetBlockDepth(), 0u);
}

TEST(BlobWriteTransfer, ThirtyTwoBitInMemoryLayout)
{
    dynamic_array<UInt8> blob;
    BlobWriteTransfer writer(blob, 0, -2, 4);
    EXPECT_TRUE(writer.CheckState());
    WriteRoot(writer, true, 12, 4, 0x11111111, 0x22222222, 0x33333333);
    // Offset 12 at byte 0, the cache's 4 bytes zero, c, then the target at 12-19.
    std::vector<UInt8> expected(20, 0);
    PutWord(expected, 0, 12);
    PutWord(expected, 8, 0x33333333);
    PutWord(expected, 12, 0x11111111);
    PutWord(expected, 16, 0x22222222);
    EXPECT_EQ(Bytes(blob), expected);

    dynamic_array<UInt8> nullBlob;
    BlobWriteTransfer nullWriter(nullBlob, 0, -2, 4);
    WriteRoot(nullWriter, false, 12, 4, 1, 2, 0x33333333);
    std::vector<UInt8> expectedNull(12, 0);
    PutWord(expectedNull, 8, 0x33333333);
    EXPECT_EQ(Bytes(nullBlob), expectedNull);
}

TEST(BlobWriteTransfer, ThisBuildsInMemoryRecord)
{
    // The root as the animation code lays it out in memory: the record, then c.
    struct Root
    {
        OffsetPtrRecord pointer;
        SInt32 c;
    };
    dynamic_array<UInt8> blob;
    BlobWriteTransfer writer(blob, 0, -2);
    WriteRoot(writer, true, sizeof(Root), alignof(Root), 0x11111111, 0x22222222, 0x33333333);
    const size_t target = sizeof(Root);
    std::vector<UInt8> expected(target + 8, 0);
    PutWord(expected, offsetof(Root, pointer) + offsetof(OffsetPtrRecord, m_Offset), (UInt32)target);
    PutWord(expected, offsetof(Root, c), 0x33333333);
    PutWord(expected, target, 0x11111111);
    PutWord(expected, target + 4, 0x22222222);
    EXPECT_EQ(Bytes(blob), expected);
    // The cache bytes stay zero; the record read back from the blob points at the target.
    Root root;
    std::memcpy(&root, blob.data(), sizeof(Root));
    EXPECT_EQ(root.pointer.m_Cache, nullptr);
    const UInt8* resolved = blob.data() + offsetof(Root, pointer) + root.pointer.m_Offset;
    EXPECT_EQ(resolved, blob.data() + target);
}

TEST(BlobWriteTransfer, SixtyFourBitAndSwappedOffsets)
{
    // Root: an 8-byte offset, then c.
    dynamic_array<UInt8> blob;
    BlobWriteTransfer writer(blob, 0, 19);
    EXPECT_FALSE(writer.CheckState());
    EXPECT_TRUE(writer.Uses64BitOffsets());
    WriteRoot(writer, true, 12, 4, 0x01020304, 0x05060708, 0x090A0B0C);
    std::vector<UInt8> expected(20, 0);
    PutWord(expected, 0, 12);
    PutWord(expected, 8, 0x090A0B0C);
    PutWord(expected, 12, 0x01020304);
    PutWord(expected, 16, 0x05060708);
    EXPECT_EQ(Bytes(blob), expected);

    dynamic_array<UInt8> swappedBlob;
    BlobWriteTransfer swapped(swappedBlob, 0x200, 25);
    EXPECT_TRUE(swapped.SwapsBytes());
    WriteRoot(swapped, true, 12, 4, 0x01020304, 0x05060708, 0x090A0B0C);
    std::vector<UInt8> expectedSwapped(20, 0);
    // High word (0) first, then the low word, each byte-swapped; values byte-swapped.
    PutWord(expectedSwapped, 4, 12, true);
    PutWord(expectedSwapped, 8, 0x090A0B0C, true);
    PutWord(expectedSwapped, 12, 0x01020304, true);
    PutWord(expectedSwapped, 16, 0x05060708, true);
    EXPECT_EQ(Bytes(swappedBlob), expectedSwapped);

    // Without the 64-bit flag a swapped offset is one swapped word.
    dynamic_array<UInt8> narrowBlob;
    BlobWriteTransfer narrow(narrowBlob, 0x200, 9);
    EXPECT_FALSE(narrow.Uses64BitOffsets());
    WriteRoot(narrow, true, 8, 4, 1, 2, 3);
    std::vector<UInt8> expectedNarrow(16, 0);
    PutWord(expectedNarrow, 0, 8, true);
    PutWord(expectedNarrow, 4, 3, true);
    PutWord(expectedNarrow, 8, 1, true);
    PutWord(expectedNarrow, 12, 2, true);
    EXPECT_EQ(Bytes(narrowBlob), expectedNarrow);
}

TEST(BlobWriteTransfer, StateFlagsAndBlocks)
{
    dynamic_array<UInt8> blob;
    for (SInt32 platform : {-2, -1, 0, 9, 19, 20, 21, 22, 24, 25})
    {
        BlobWriteTransfer writer(blob, 0, platform);
        EXPECT_EQ(writer.CheckState(), platform == -2) << platform;
        EXPECT_EQ(writer.Uses64BitOffsets(), platform == 19 || platform == 20 || platform == 22 || platform == 24 ||
                                                 platform == 25)
            << platform;
    }
    // Blocks start at the blob's size rounded up to their alignment, filled with zeros.
    BlobWriteTransfer writer(blob, 0, -2);
    const int source = 0;
    writer.PushBlock(3, &source, 1);
    EXPECT_FALSE(writer.HasPendingBlock());
    writer.PushBlock(5, &source, 8);
    EXPECT_EQ(writer.TopBlock().start, 8u);
    EXPECT_EQ(writer.TopBlock().source, &source);
    EXPECT_EQ(blob.size(), 13u);
    writer.PushBlock(2, &source, 4);
    EXPECT_EQ(writer.TopBlock().start, 16u);
    EXPECT_EQ(blob.size(), 18u);
    EXPECT_EQ(writer.GetBlockDepth(), 3u);
    for (UInt8 byte : blob)
        EXPECT_EQ(byte, 0);
}

TEST(BlobWriteTransfer, IdenticalTargetsShareOneBlockWhenReuseIsOn)
{
    dynamic_array<UInt8> blob;
    BlobWriteTransfer writer(blob, 0, -2, 4);
    writer.SetReuseIdenticalData(true);
    const int source = 0;
    writer.PushBlock(16, &source, 4);
    for (int i = 0; i < 2; ++i)
    {
        BlobReuseRecord reuse;
        writer.TransferOffsetPtr(true, &reuse, 4);
        writer.PushBlock(4, &source, 4);
        writer.TransferValue((SInt32)0x7777);
        writer.PopBlock();
        writer.ReuseIdenticalData(reuse, 4);
    }
    writer.PopBlock();
    // The second target was cut back and its pointer (at 8) leads to the first (at 16).
    ASSERT_EQ(blob.size(), 20u);
    SInt32 second;
    std::memcpy(&second, blob.data() + 8, 4);
    EXPECT_EQ(second, 8);
}
TEST(BlobWriteTransfer, ABackwardLinkOfTheSixtyFourBitRecordIsSignExtended)
{
    // The second of two identical targets is replaced by a link back to the first: a negative
    // distance whose padding word must read as its sign for the 8-byte offset slot.
    dynamic_array<UInt8> blob;
    BlobWriteTransfer writer(blob, 0, -2, 8);
    writer.SetReuseIdenticalData(true);
    const int source = 0;
    writer.PushBlock(16, &source, 8);
    BlobReuseRecord first;
    writer.TransferOffsetPtr(true, &first, 4);
    writer.PushBlock(4, &source, 4);
    writer.TransferValue((SInt32)0x5555);
    writer.PopBlock();
    writer.ReuseIdenticalData(first, 4);
    writer.PopBlock();
    writer.PushBlock(16, &source, 8);
    BlobReuseRecord second;
    writer.TransferOffsetPtr(true, &second, 4);
    writer.PushBlock(4, &source, 4);
    writer.TransferValue((SInt32)0x5555);
    writer.PopBlock();
    writer.ReuseIdenticalData(second, 4);
    writer.PopBlock();
    // Root 0-15 with its link to 16, the value at 16, the second root at 24 linking back.
    ASSERT_EQ(blob.size(), 40u);
    SInt64 forward, backward;
    std::memcpy(&forward, blob.data(), 8);
    std::memcpy(&backward, blob.data() + 24, 8);
    EXPECT_EQ(forward, 16);
    EXPECT_EQ(backward, -8);
}

TEST(BlobWriteTransfer, ReuseNeverPointsIntoTheBytesItCutsOff)
{
    // A 12-byte root of zeros whose pointer leads to 16 zero bytes: the bytes at 4-19 match the
    // target, but they reach past the 12 bytes that stay, so the target must stay as it is.
    dynamic_array<UInt8> blob;
    BlobWriteTransfer writer(blob, 0, -2, 4);
    writer.SetReuseIdenticalData(true);
    const int source = 0;
    writer.PushBlock(12, &source, 4);
    BlobReuseRecord reuse;
    writer.TransferOffsetPtr(true, &reuse, 4);
    writer.PushBlock(16, &source, 4);
    for (int i = 0; i < 4; ++i)
        writer.TransferValue((SInt32)0);
    writer.PopBlock();
    writer.ReuseIdenticalData(reuse, 4);
    writer.PopBlock();
    ASSERT_EQ(blob.size(), 28u);
    SInt32 offset;
    std::memcpy(&offset, blob.data(), 4);
    EXPECT_EQ(offset, 12);
}
} // namespace
