/*
 * Checks stream readers and writers at the places where their cursor meets a block edge, an
 * object's bounds or the end of the data. The reader tests mostly run over a cacher with
 * predictable bytes that counts locks and direct reads, so they can check both the values and how
 * they were fetched. The rest run over the memory cachers, where buffer size, capacity and lock
 * count show what the stream did. Init takes the first lock and End or Finish gives back the last,
 * so a count of 0 afterwards means the locks were balanced.
 */
#include <algorithm>
#include <map>
#include <numeric>

#include "Runtime/Serialize/Streams/CacheStreamReader.h"
#include "Runtime/Serialize/Streams/CacheStreamWriter.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace
{
using namespace SerializeTesting;

// Bytes 0, 1, 2, ... in blocks of a chosen size, recording which blocks are locked.
class RecordingCacher final : public CacheReaderBase
{
public:
    RecordingCacher(size_t length, size_t blockSize) : m_Bytes(length), m_BlockSize(blockSize)
    {
        // The values wrap at 256, so with 256-byte blocks a byte's value equals its offset in its
        // block.
        for (size_t i = 0; i < length; ++i)
            m_Bytes[i] = (UInt8)i;
    }
    void DirectRead(void* destination, size_t position, size_t size) override
    {
        ++directReads;
        memcpy(destination, m_Bytes.data() + position, size);
    }
    int LockCacheBlock(size_t index, UInt8** start, UInt8** end) override
    {
        ++locks;
        ++lockCount[index];
        const size_t begin = index * m_BlockSize;
        // The last block may be short and a block past the end is empty: with 120 bytes and blocks
        // of 256, block 0 has 120 bytes and block 1 has 0. The start is clamped too, so it doesn't
        // point beyond the array.
        const size_t size = begin >= m_Bytes.size() ? 0 : std::min(m_BlockSize, m_Bytes.size() - begin);
        *start = m_Bytes.data() + std::min(begin, m_Bytes.size());
        *end = *start + size;
        return lockCount[index];
    }
    void UnlockCacheBlock(size_t index) override { --lockCount[index]; }
    size_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return "recording"; }
    size_t GetFileLength() const override { return m_Bytes.size(); }

    // Locks held now, per block; the locks field below counts every lock call and does not go down
    // on unlock.
    std::map<size_t, int> lockCount;
    int locks = 0;
    int directReads = 0;

private:
    std::vector<UInt8> m_Bytes;
    size_t m_BlockSize;
};

TEST(CacheStreamReader, ReadStraddlingTwoBlocks)
{
    RecordingCacher cacher(2048, 256);
    CacheStreamReader reader;
    reader.Init(cacher, 0, 2048);
    reader.Seek(4 * 256 - 2);  // the last 2 bytes of block 3
    UInt32 value = 0;
    reader.Read(value);
    // Bytes 1022, 1023, 1024, 1025 are 0xFE, 0xFF, 0x00, 0x01.
    EXPECT_EQ(value, 0x0100FFFEu);
    // Crossing the edge moves the lock: block 3 is released and block 4 stays held until End.
    EXPECT_EQ(cacher.lockCount[4], 1);
    EXPECT_EQ(cacher.lockCount[3], 0);
    EXPECT_EQ(reader.GetPosition(), 4u * 256 + 2);
    reader.End();
    EXPECT_EQ(cacher.lockCount[4], 0);
}

TEST(CacheStreamReader, ReadEndingAtTheBlockEndStaysOnTheFastPath)
{
    RecordingCacher cacher(1024, 256);
    CacheStreamReader reader;
    reader.Init(cacher, 0, 1024);
    // 252 + 4 is exactly 256, so the first read uses up block 0 without needing block 1. The lock
    // count rises only when the second read wants bytes 256 to 259, whose values are 0 to 3.
    reader.Seek(252);
    const int locksBefore = cacher.locks;
    UInt32 value;
    reader.Read(value);
    EXPECT_EQ(cacher.locks, locksBefore);
    EXPECT_EQ(reader.GetPosition(), 256u);
    reader.Read(value);  // now the next block is needed
    EXPECT_EQ(cacher.locks, locksBefore + 1);
    EXPECT_EQ(value, 0x03020100u);
    reader.End();
}

TEST(CacheStreamReader, AlignIsOnTheAbsolutePosition)
{
    RecordingCacher cacher(64, 8);
    CacheStreamReader reader;
    reader.Init(cacher, 0, 64);
    // Rounding up to 4 takes 13 and 15 to 16 and 1 to 4, while 16 and 0 stay. With 8-byte blocks,
    // 13 and 15 also land on a block edge.
    for (size_t position : {13u, 16u, 15u, 0u, 1u})
    {
        reader.Seek(position);
        reader.Align();
        EXPECT_EQ(reader.GetPosition(), (position + 3) / 4 * 4) << position;
    }
    reader.End();
}

TEST(CacheStreamReader, ReadPastTheObjectIsReportedOnceAndGivesZeros)
{
    {
        ScopedLogCapture log;
        RecordingCacher cacher(1024, 256);
        CacheStreamReader reader;
        // The object covers bytes 100 to 119 and block 0 goes on to 255, so the object's end, not
        // the block's, must stop the read. Byte 120 exists and holds 120, yet the reader has to
        // give 0.
        reader.Init(cacher, 100, 20);  // an object that does not end at the end of its file
        reader.Seek(119);
        UInt8 last = reader.Read8();
        EXPECT_EQ(last, 119);
        EXPECT_EQ(reader.Read8(), 0) << "one byte past the object";
        // 121 is where the one-byte read would end, and 120 is the object's end.
        EXPECT_EQ(log.Count("[Position out of bounds! 121 > 120]"), 1);
        EXPECT_EQ(log.Count("The file 'recording' is corrupted! Remove it and launch corva again!"), 1);
        UInt32 more = 0xFFFFFFFF;
        reader.Read(more);
        EXPECT_EQ(more, 0u);
        reader.Seek(500);
        reader.End();
        EXPECT_EQ(log.Lines().size(), 1u) << "no further message once the stream is out of bounds";
    }
    {
        ScopedLogCapture log;
        // Block 0 holds just 120 bytes here, so the block runs out where the object does, and two
        // messages are expected instead of one.
        RecordingCacher cacher(120, 256);
        CacheStreamReader reader;
        reader.Init(cacher, 100, 20);  // the object ends at the end of the file
        reader.Seek(120);
        EXPECT_EQ(reader.Read8(), 0);
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_NE(log.Lines()[0].find("121 > 120"), std::string::npos);
        EXPECT_NE(log.Lines()[1].find("121 > 120"), std::string::npos);
    }
    {
        ScopedLogCapture log;
        RecordingCacher cacher(1024, 256);
        CacheStreamReader reader;
        reader.Init(cacher, 100, 20);
        // The lower bound is checked as well: 50 lies before the object's start at 100.
        reader.Seek(50);
        EXPECT_EQ(log.Count("50 < 100"), 1);
        reader.End();
    }
}

TEST(CacheStreamReader, LargeReadsCopyWholeBlocksDirectly)
{
    RecordingCacher cacher(4000, 256);
    // The starts cover a block's first byte (0 and 256), a small offset (3) and a point deep
    // inside block 3 (1000 is 768 + 232).
    for (size_t start : {0u, 3u, 256u, 1000u})
    {
        CacheStreamReader reader;
        reader.Init(cacher, 0, 4000);
        reader.Seek(start);
        std::vector<UInt8> out(2500);
        // The cacher is shared by all rounds, so the count starts again for each.
        cacher.directReads = 0;
        reader.ReadDirect(out.data(), out.size());
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], (UInt8)(start + i)) << "start " << start << " byte " << i;
        // One call must cover the whole run of blocks, not one call per block.
        EXPECT_EQ(cacher.directReads, 1) << start;
        EXPECT_EQ(reader.GetPosition(), start + 2500);
        UInt8 next = reader.Read8();
        EXPECT_EQ(next, (UInt8)(start + 2500)) << "the cursor stays in step after a direct read";
        reader.End();
    }
}

TEST(CacheStreamReader, SkipAcrossBlocks)
{
    RecordingCacher cacher(1024, 256);
    CacheStreamReader reader;
    reader.Init(cacher, 0, 1024);
    reader.Skip(10);
    EXPECT_EQ(reader.Read8(), 10);
    // Position 11 plus 500 is 511, the last byte of block 1, so the cursor must pass the edge at
    // 256 and stop just short of the next; the byte there is 255.
    reader.Skip(500);
    EXPECT_EQ(reader.GetPosition(), 511u);
    EXPECT_EQ(reader.Read8(), (UInt8)511);
    reader.End();
}

TEST(MemoryCacheReader, EmptyArrayLocksANullBlock)
{
    dynamic_array<UInt8> empty;
    MemoryCacheReader cacher(empty);
    // Non-null starting values show that the lock really writes both pointers.
    UInt8* start = (UInt8*)1;
    UInt8* end = (UInt8*)1;
    cacher.LockCacheBlock(0, &start, &end);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(end, nullptr);
    cacher.UnlockCacheBlock(0);

    ScopedLogCapture log;
    CacheStreamReader reader;
    reader.Init(cacher, 0, 0);
    EXPECT_EQ(reader.Read8(), 0);
    EXPECT_TRUE(reader.IsOutOfBounds());
    reader.End();
    // MemoryCacheReader counts a lock even when the block is null, so the reader must unlock such
    // a block too.
    EXPECT_EQ(cacher.GetLockCount(), 0);
}

TEST(MemoryCacherReadBlocks, BlocksAndDirectReads)
{
    UInt8 a[4] = {0, 1, 2, 3}, b[4] = {4, 5, 6, 7}, c[2] = {8, 9};
    UInt8* blocks[] = {a, b, c};
    MemoryCacherReadBlocks cacher(blocks, 10, 4);
    UInt8* start;
    UInt8* end;
    cacher.LockCacheBlock(2, &start, &end);
    EXPECT_EQ(end - start, 2);
    UInt8 out[7];
    // The seven bytes come in three pieces: 1 from a, 4 from b and 2 from c.
    cacher.DirectRead(out, 3, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(out[i], 3 + i);
    EXPECT_EQ(cacher.GetPathName(), "none");

    CacheStreamReader reader;
    reader.Init(cacher, 0, 10);
    // The word takes bytes 2 and 3 from a and 4 and 5 from b, two separate arrays, so it can't be
    // read through one pointer.
    reader.Seek(2);
    UInt32 value;
    reader.Read(value);
    EXPECT_EQ(value, 0x05040302u);
    reader.End();
}

TEST(CacheStreamWriter, WriteEndingAtTheBlockEndLocksTheNextBlock)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    CacheStreamWriter writer;
    writer.Init(sink);
    EXPECT_EQ(buffer.size(), 256u);
    for (int i = 0; i < 63; ++i)
        writer.Write32((UInt32)i);
    EXPECT_EQ(buffer.size(), 256u) << "fast path up to the last word";
    writer.Write32(63u);  // ends exactly at the block end: slow path
    EXPECT_EQ(buffer.size(), 512u);
    // The lock on block 0 was given up when block 1 was taken, so one is held, not two.
    EXPECT_EQ(sink.GetLockCount(), 1);
    EXPECT_EQ(writer.GetPosition(), 256u);
    writer.Write8(0xAB);
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(sink.GetLockCount(), 0);
    ASSERT_EQ(buffer.size(), 257u);
    // The first lock reserved 64 KB; completing 257 bytes rounds up to two blocks of 256 and
    // shrinks the array to 512.
    EXPECT_EQ(buffer.capacity(), 512u) << "unused capacity is given back down to the last block's end";
    EXPECT_EQ(buffer[252], 63);
    EXPECT_EQ(buffer[256], 0xAB);
}

TEST(CacheStreamWriter, LargeWritesAndSeeks)
{
    std::vector<UInt8> source(5000);
    std::iota(source.begin(), source.end(), 0);
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    CacheStreamWriter writer;
    writer.Init(sink);
    writer.Write8(0xEE);
    // The single byte before this shifts the source off the block edges: source[i] lands at 1 + i,
    // and the write ends at 5001.
    writer.WriteDirect(source.data(), source.size());
    EXPECT_EQ(writer.GetPosition(), 5001u);
    // Going back to 1 overwrites source[0], which is why the comparison below starts at i = 1.
    writer.Seek(1);
    writer.Write8(0x11);
    // The cursor returns to the end before aligning, so 5001 is padded to 5004 and the padding
    // reads as 0.
    writer.Seek(5001);
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 5004u);
    EXPECT_TRUE(writer.Finish());
    ASSERT_EQ(buffer.size(), 5004u);
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_EQ(buffer[1], 0x11);
    for (size_t i = 1; i < source.size(); ++i)
        ASSERT_EQ(buffer[1 + i], source[i]) << i;
    EXPECT_EQ(buffer[5001], 0);
}
} // namespace
