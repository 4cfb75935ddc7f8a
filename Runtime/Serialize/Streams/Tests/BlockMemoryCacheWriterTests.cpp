// The block writer under the stream writer, and the temporary remap table of cloning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Serialize/Streams/CacheStreamWriter.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"

namespace
{
// An object of a chosen size: a count, a byte array and a trailing value.
struct Payload
{
    SInt32 head = 0;
    std::vector<UInt8> bytes;
    SInt32 tail = 0;
    // Writing and reading both run this one template, so the order of the three calls is the
    // stored layout. The tail comes back right only if the array before it was consumed to its
    // exact length.
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(head, "head");
        transfer.Transfer(bytes, "bytes");
        transfer.Transfer(tail, "tail");
    }
};

Payload MakePayload(size_t size, int seed)
{
    Payload payload;
    payload.head = seed;
    payload.bytes.resize(size);
    // The cast wraps at 256: with seed 3 the bytes run 3, 10, 17 and so on, and byte 37 is 262 -
    // 256 = 6.
    for (size_t i = 0; i < size; ++i)
        payload.bytes[i] = (UInt8)(i * 7 + (size_t)seed);
    payload.tail = -seed;
    return payload;
}

size_t WriteThrough(CacheWriterBase& writer, Payload& payload)
{
    BinaryWriteTransfer transfer;
    transfer.GetStream().Init(writer);
    payload.Transfer(transfer);
    // The position after the last field is the written size; callers compare it with the length
    // that the writer holds once Finish has completed it.
    const size_t size = transfer.GetStream().GetPosition();
    EXPECT_TRUE(transfer.GetStream().Finish());
    return size;
}

std::vector<UInt8> ReadAll(const BlockMemoryCacheWriter& writer)
{
    // The reader borrows the writer's block pointers, so the writer must stay alive and unchanged
    // meanwhile. It takes the length rounded up to whole blocks, which leaves out a spare one: for
    // 512 bytes the writer holds 3 blocks and the reader uses 2.
    MemoryCacherReadBlocks reader(writer.GetBlocks(), writer.GetFileLength(), writer.GetCacheSize());
    std::vector<UInt8> bytes(writer.GetFileLength());
    reader.DirectRead(bytes.data(), 0, bytes.size());
    return bytes;
}

TEST(BlockMemoryCacheWriter, CompleteWritingKeepsSizeOver256PlusOneBlocks)
{
    // The expected count is size / 256 + 1, so an exact multiple has one block more than its data
    // fills: 255 gives 1, 256 gives 2, 2560 gives 11.
    const struct
    {
        size_t size;
        size_t blocks;
    } cases[] = {{0, 1}, {1, 1}, {255, 1}, {256, 2}, {257, 2}, {511, 2}, {512, 3}, {2560, 11}};
    for (const auto& c : cases)
    {
        BlockMemoryCacheWriter writer(kMemTempAlloc);
        UInt8* start;
        UInt8* end;
        // Locking block 20 grows the list to 21 blocks, so that every case, even the largest with
        // 11, has blocks to trim.
        writer.LockCacheBlock(20, &start, &end);
        writer.UnlockCacheBlock(20);
        EXPECT_TRUE(writer.CompleteWriting(c.size));
        EXPECT_EQ(writer.GetBlockCount(), c.blocks) << c.size;
        EXPECT_EQ(writer.GetFileLength(), c.size);
    }
    // Growing from nothing works the same way.
    BlockMemoryCacheWriter empty(kMemTempAlloc);
    // No block was locked here, so CompleteWriting itself allocates both.
    EXPECT_TRUE(empty.CompleteWriting(257));
    EXPECT_EQ(empty.GetBlockCount(), 2u);
}

TEST(BlockMemoryCacheWriter, LockCreatesTheBlocksUpToTheOneAskedForAndCountsLocks)
{
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    EXPECT_EQ(writer.GetBlockCount(), 0u);
    UInt8* start = nullptr;
    UInt8* end = nullptr;
    // The returned count is for the whole writer, not for one block: locking block 2 below gives
    // 2, although that block was not locked before.
    EXPECT_EQ(writer.LockCacheBlock(5, &start, &end), 1);
    EXPECT_EQ(writer.GetBlockCount(), 6u);
    EXPECT_EQ(end - start, 256);
    EXPECT_EQ(start, writer.GetBlocks()[5]);
    for (size_t i = 0; i < 6; ++i)
    {
        ASSERT_NE(writer.GetBlocks()[i], nullptr);
        // ResizeBlocks asks the allocator for 16-byte alignment for each block.
        EXPECT_EQ((uintptr_t)writer.GetBlocks()[i] % 16, 0u);
    }
    EXPECT_EQ(writer.LockCacheBlock(2, &start, &end), 2);
    EXPECT_EQ(writer.GetBlockCount(), 6u) << "locking an existing block adds none";
    writer.UnlockCacheBlock(2);
    writer.UnlockCacheBlock(5);
    EXPECT_EQ(writer.GetLockCount(), 0);
    EXPECT_EQ(writer.GetCacheSize(), 256u);
    EXPECT_EQ(writer.GetPathName(), "MemoryStream");
}

TEST(BlockMemoryCacheWriter, BytesMatchTheContiguousWriterAndReadBack)
{
    Payload payload = MakePayload(10000, 3);
    dynamic_array<UInt8> contiguous(kMemTempAlloc);
    MemoryCacheWriter reference(contiguous);
    // The same payload goes through the contiguous writer first, so any difference in the bytes
    // comes from how the blocks are stored or read.
    const size_t referenceSize = WriteThrough(reference, payload);

    BlockMemoryCacheWriter writer(kMemTempAlloc);
    const size_t size = WriteThrough(writer, payload);
    ASSERT_EQ(size, referenceSize);
    EXPECT_EQ(writer.GetFileLength(), size);
    EXPECT_EQ(writer.GetBlockCount(), size / 256 + 1);
    EXPECT_EQ(ReadAll(writer), std::vector<UInt8>(contiguous.begin(), contiguous.end()));

    // Read back through the transfer from the blocks.
    MemoryCacherReadBlocks reader(writer.GetBlocks(), writer.GetFileLength(), 256);
    BinaryReadTransfer read;
    read.GetStream().Init(reader, 0, writer.GetFileLength());
    Payload copy;
    copy.Transfer(read);
    EXPECT_FALSE(read.HasFailed());
    EXPECT_EQ(copy.head, payload.head);
    EXPECT_EQ(copy.bytes, payload.bytes);
    EXPECT_EQ(copy.tail, payload.tail);

    // A shorter second write reuses the blocks from 0 on and trims the rest.
    UInt8* const firstBlock = writer.GetBlocks()[0];
    Payload shorter = MakePayload(300, 9);
    dynamic_array<UInt8> shorterReference(kMemTempAlloc);
    MemoryCacheWriter shorterWriter(shorterReference);
    WriteThrough(shorterWriter, shorter);
    const size_t shorterSize = WriteThrough(writer, shorter);
    // ResizeBlocks frees from the back of the list, so block 0 keeps its address through the trim.
    EXPECT_EQ(writer.GetBlocks()[0], firstBlock);
    EXPECT_EQ(writer.GetBlockCount(), shorterSize / 256 + 1);
    EXPECT_EQ(ReadAll(writer), std::vector<UInt8>(shorterReference.begin(), shorterReference.end()));
}

TEST(BlockMemoryCacheWriter, HasNoContiguousAddress)
{
    CoreTesting::LogCapture log;
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    // The block writer doesn't override GetAddressOfMemory, so the call reaches the base version,
    // which gives null and one message.
    CacheWriterBase& base = writer;
    EXPECT_EQ(base.GetAddressOfMemory(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("GetAddressOfMemory called on CacheWriterBase which does not support it"),
              std::string::npos);
}

TEST(TempRemapTable, StaysSortedAndKeepsTheFirstCloneOfASource)
{
    TempRemapTable table;
    table.Reserve(64);
    // Unsorted on purpose and partly negative, so the order checked below must come from the
    // table. Each clone ID is source * 10 + 1: 12 becomes 121 and -50 becomes -499.
    const SInt32 sources[] = {40, -6, 12, 3, 100, -50};
    for (SInt32 source : sources)
        EXPECT_TRUE(table.Insert(source, source * 10 + 1).second);
    auto again = table.Insert(12, 999);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second, 121) << "the clone ID first stored stays";
    ASSERT_EQ(table.size(), 6u);
    // Strictly rising neighbours prove both the order and that no source occurs twice.
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table.begin()[i - 1].first, table.begin()[i].first);
    EXPECT_EQ(table.Find(3)->second, 31);
    // 4 would lie between 3 and 12, so a search that returned the nearest entry would fail here.
    EXPECT_EQ(table.Find(4), table.end());

    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(0, 0), 0) << "0 stays 0 while it is not in the table";
    EXPECT_EQ(functor.GenerateInstanceID(77, 0), 77) << "an object outside the cloned set is unchanged";
    EXPECT_EQ(functor.GenerateInstanceID(-50, 0xFFFFFFFFu), -499);
    // The functor was made before this insert and still has to see it, so it must read the live
    // table and not a snapshot. An ID of 0 is looked up like the others and gives 5.
    table.Insert(0, 5);
    EXPECT_EQ(functor.GenerateInstanceID(0, 0), 5);
}
} // namespace
