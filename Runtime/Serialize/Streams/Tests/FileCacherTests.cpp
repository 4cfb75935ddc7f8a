/*
 * Checks block caching over a real file, and the stream reader and resource images built on top of
 * it. Each test runs in a new temporary folder and writes files whose byte i is i * 7 cut to 8
 * bits, so the expected value at an offset can be worked out without keeping a copy. Blocks are
 * locked to get their byte range and unlocked afterwards, and eviction depends on both that
 * pairing and the order of use. The last tests cover failed opens and lookups, where the captured
 * log is part of the expected result.
 */
#include <cstdlib>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Serialize/Streams/CacheStreamReader.h"
#include "Runtime/Serialize/Streams/FileCacherRead.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace
{
using namespace SerializeTesting;

class FileCacherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/corva-cacher-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override { DeleteFileOrDirectory(m_Folder); }
    std::string WriteFile(const std::string& name, size_t size)
    {
        std::vector<UInt8> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (UInt8)(i * 7);
        const std::string path = m_Folder + "/" + name;
        // EXPECT rather than ASSERT: gtest's fatal assertions need a function returning void, and
        // this one returns the path.
        EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
        return path;
    }
    std::string m_Folder;
};

TEST_F(FileCacherTest, ShortLastBlock)
{
    FileCacherRead cacher(WriteFile("f", 10000), 7168, 2);
    UInt8* start;
    UInt8* end;
    // Block 1 would cover bytes 7168 to 14335, but the file ends at 10000, so the locked range is
    // 10000 - 7168 = 2832 bytes.
    cacher.LockCacheBlock(1, &start, &end);
    EXPECT_EQ(end - start, 2832);
    EXPECT_EQ(start[0], (UInt8)(7168 * 7));
    cacher.UnlockCacheBlock(1);
    EXPECT_EQ(cacher.GetFileLength(), 10000u);
}

TEST_F(FileCacherTest, LeastRecentlyUsedBlocksAreEvicted)
{
    FileCacherRead cacher(WriteFile("f", 4096), 1024, 2);
    UInt8* start;
    UInt8* end;
    // Three of the file's four blocks pass through a cache of two, so loading block 2 has to push
    // out block 0.
    for (size_t block : {0u, 1u, 2u})
    {
        cacher.LockCacheBlock(block, &start, &end);
        cacher.UnlockCacheBlock(block);
    }
    EXPECT_EQ(cacher.GetCachedBlockCount(), 2u);
    EXPECT_FALSE(cacher.IsBlockCached(0));
    EXPECT_TRUE(cacher.IsBlockCached(1));
    EXPECT_TRUE(cacher.IsBlockCached(2));

    // Using block 1 again makes block 2 the oldest.
    cacher.LockCacheBlock(1, &start, &end);
    cacher.UnlockCacheBlock(1);
    // The cache holds 1 and 2 here; loading 3 drops 2, as 1 was used later.
    cacher.LockCacheBlock(3, &start, &end);
    cacher.UnlockCacheBlock(3);
    EXPECT_TRUE(cacher.IsBlockCached(1));
    EXPECT_FALSE(cacher.IsBlockCached(2));

    // Locked blocks are never evicted: the cache grows past its maximum instead.
    UInt8* s[3];
    UInt8* e[3];
    for (size_t block = 0; block < 3; ++block)
        cacher.LockCacheBlock(block, &s[block], &e[block]);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 3u);
    // Block 0 was evicted earlier, so this also shows it was loaded again: byte 1 is 1 * 7.
    EXPECT_EQ(s[0][1], 7);
    for (size_t block = 0; block < 3; ++block)
        cacher.UnlockCacheBlock(block);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 2u) << "back to the maximum once blocks are unlocked";
}

TEST_F(FileCacherTest, ReaderOverAFile)
{
    const std::string path = WriteFile("data", 20000);
    FileCacherRead cacher(path, 7168, 2);
    CacheStreamReader reader;
    // The range is bytes 7000 to 18999. Reading 9000 of them stops at 16000 and crosses two block
    // boundaries, at 7168 and 14336.
    reader.Init(cacher, 7000, 12000);
    std::vector<UInt8> out(9000);
    reader.ReadDirect(out.data(), out.size());
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], (UInt8)((7000 + i) * 7)) << i;
    UInt16 next;
    reader.Read(next);
    // Only the low byte is compared; on a little-endian machine it is the file's byte 16000.
    EXPECT_EQ(next & 0xFF, (UInt8)(16000 * 7));
    // End gives the position in the file, not in the range: 7000 + 9000 + 2.
    EXPECT_EQ(reader.End(), 16002u);
}

TEST_F(FileCacherTest, MissingFileFailsEveryRead)
{
    // Capturing starts before the cacher is built, since its constructor logs the failed open.
    ScopedLogCapture log;
    FileCacherRead cacher(m_Folder + "/missing", 7168, 2);
    EXPECT_EQ(log.Count("Could not open file " + m_Folder + "/missing for read"), 1);
    EXPECT_EQ(log.Count("Failed to open file"), 0) << "the file layer's own message is not added";
    EXPECT_EQ(cacher.GetFileLength(), 0u);
    CacheStreamReader reader;
    reader.Init(cacher, 0, 4);
    // Starts nonzero so that the 0 expected below must come from the failed read.
    UInt32 value = 1;
    reader.Read(value);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.IsOutOfBounds());
    reader.End();
}

TEST_F(FileCacherTest, ResourceImages)
{
    ScopedLogCapture log;
    const std::string path = WriteFile("file.resS", 100);
    ResourceImage loaded(path, false);
    ASSERT_EQ(loaded.GetSize(), 100u);
    EXPECT_EQ(loaded.GetData()[3], 21);
    ResourceImage streamed(path, true);
    EXPECT_EQ(streamed.GetData(), nullptr);
    EXPECT_EQ(streamed.GetPath(), path);


    dynamic_array<UInt8> bytes(8, 0);
    MemoryCacheReader cacher(bytes);
    CacheStreamReader reader;
    reader.Init(cacher, 0, 8);
    // No image is active until SetActiveResourceImage picks one, which is why the first lookup
    // fails and logs.
    ResourceImage* images[3] = {nullptr, &loaded, &streamed};
    reader.SetResourceImages(images);
    EXPECT_EQ(reader.ResolveResourceImageData(0, 1), nullptr);
    EXPECT_EQ(log.Count("Resource image for 'MemoryStream' couldn't be loaded!"), 1);
    reader.SetActiveResourceImage(kResourceImageDefault);
    EXPECT_EQ(reader.ResolveResourceImageData(10, 5), loaded.GetData() + 10);
    // 96 + 5 = 101, one past the 100-byte image.
    EXPECT_EQ(reader.ResolveResourceImageData(96, 5), nullptr) << "a range past the image is refused";
    reader.SetActiveResourceImage(kResourceImageStreamed);
    StreamingInfo info;
    // A streamed image has no bytes in memory, so the result is a path and an offset instead of a
    // pointer.
    reader.GetStreamingInfo(64, 32, info);
    EXPECT_EQ(info.path, path);
    EXPECT_EQ(info.offset, 64u);
    reader.End();
}
} // namespace
