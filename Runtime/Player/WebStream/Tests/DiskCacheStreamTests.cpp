/*
 * Runs whole downloads through WebStream into a web cache below a temporary library folder, then
 * checks the files on disk, the cache's records and the console output. The fixture sets up the
 * cache and the log capture for each test, and Download feeds a built web file piece by piece and
 * stops the thread, so results can be checked straight away. The tests cover storing an entry,
 * replacing it, failures that must not disturb an existing entry, fallback to memory when the
 * cache is full, and a release before the download has ended.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdarg>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/TestSupport/TempLibraryFolder.h"
#include "Runtime/Player/TestSupport/WebFileWriter.h"
#include "Runtime/Player/WebCache/WebCache.h"
#include "Runtime/Player/WebCache/WebCacheManager.h"
#include "Runtime/Player/WebFiles/FileStream.h"
#include "Runtime/Player/WebFiles/WebFileChecksums.h"
#include "Runtime/Player/WebStream/WebStream.h"

namespace
{
std::string ReadText(const std::string& path)
{
    std::string text;
    ReadTextFile(text, path);
    return text;
}

// Builds four files that take different paths through the writer. The one of 600000 bytes cannot
// fit into the 262144 staged bytes, and the empty one is created only by Finish. fill changes
// nothing but tail.bin, which lets a test tell two downloads apart.
std::vector<WebFileWriterFile> Files(char fill = 'q')
{
    std::string big;
    for (int i = 0; i < 600000; ++i)
        big.push_back(char((i * 31) ^ (i >> 7)));
    return {{"CAB-main", "main contents"}, {"BuildPlayer-Level", big}, {"empty", ""},
            {"tail.bin", std::string(3000, fill)}};
}

class DiskCacheStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The player's runtime start makes the memory manager before any engine thread runs.
        GetMemoryManager();
        m_Log.emplace();
        m_Library = std::make_unique<TempLibraryFolder>();
        GetWebCacheManager().Initialize();
        // The wait comes before any test reads entries or sizes.
        Cache().WaitUntilReady();
        m_Shared = AppendPathName(AppendPathName(m_Library->GetPath(), "CorvaCache"), "Shared");
    }
    void TearDown() override
    {
        // The cache has to be ready before its folder is removed beneath it.
        Cache().WaitUntilReady();
        m_Library.reset();
        m_Log.reset();
    }

    static WebCache& Cache() { return GetWebCacheManager().GetCurrentCache(); }

    // Returns the stream with the reference taken by Retain, so the caller must Release it after
    // its checks. The last FeedData call brings no bytes and only marks the end. The default crc
    // of 0 means that no CRC is checked.
    static WebStream* Download(const std::vector<uint8_t>& file, const char* url, int version, size_t piece,
                               uint32_t crc = 0)
    {
        WebStream* stream = WebStream::Create(url, version, crc);
        stream->Retain();
        // The last piece is cut to what remains: 20000 bytes in pieces of 7777 are fed as 7777,
        // 7777 and 4446.
        for (size_t at = 0; at < file.size(); at += piece)
            stream->FeedData(file.data() + at, std::min(piece, file.size() - at), false);
        stream->FeedData(nullptr, 0, true);
        stream->StopThread();
        return stream;
    }

    // Asks the cache for the folder name, as the writer does, so the tests do not depend on how
    // the name is formed.
    std::string EntryFolder(const std::string& url, int version)
    {
        std::string name;
        Cache().GetEntryFolderName(name, url, version);
        return AppendPathName(m_Shared, name);
    }

    // An empty set means that neither a writer's folder nor an entry set aside was left behind.
    std::set<std::string> TempContents()
    {
        std::set<std::string> contents;
        GetFolderContents(AppendPathName(AppendPathName(m_Library->GetPath(), "CorvaCache"), "Temp"), contents);
        return contents;
    }

    bool ConsoleHas(const std::string& text) const { return m_Log->Contains(text); }
    std::optional<CoreTesting::LogCapture> m_Log;

    std::unique_ptr<TempLibraryFolder> m_Library;
    std::string m_Shared;
};
} // namespace

TEST_F(DiskCacheStreamTest, CachedDownloadLandsInItsEntryFolder)
{
    const std::vector<WebFileWriterFile> files = Files();
    // The query part is there to check that it stays out of the console.
    const char* url = "http://one.example/packs/level.corva?ticket=s3cret";
    for (bool compressed : {true, false})
    {
        // 7777 gives many small calls, while 4194304 is larger than the whole file, which then
        // arrives in one call.
        for (size_t piece : {size_t(7777), size_t(131072), size_t(1) << 22})
        {
            SCOPED_TRACE(testing::Message() << (compressed ? "compressed " : "raw ") << piece);
            WebFileWriterOptions options;
            options.compressed = compressed;
            const std::vector<uint8_t> file = BuildWebFile(files, options);
            m_Log->Clear();
            WebStream* stream = Download(file, url, 2, piece);
            EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
            EXPECT_TRUE(stream->IsDone());
            EXPECT_EQ(stream->GetAvailableLevelCount(), 1);
            ASSERT_NE(stream->GetFileStream(), nullptr);
            EXPECT_TRUE(stream->GetFileStream()->IsDiskCache());

            const std::string folder = EntryFolder(url, 2);
            ASSERT_TRUE(IsDirectoryCreated(folder));
            for (const WebFileWriterFile& f : files)
                EXPECT_EQ(ReadText(AppendPathName(folder, f.name)), f.contents) << f.name;
            int32_t when = 0;
            std::vector<std::string> names;
            ASSERT_TRUE(ReadEntryInfo(folder, when, &names));
            // The names keep the order of the directory, and the empty file is listed too.
            EXPECT_EQ(names, (std::vector<std::string>{"CAB-main", "BuildPlayer-Level", "empty", "tail.bin"}));
            EXPECT_FALSE(IsFileCreated(AppendPathName(folder, "__lock")));
            EXPECT_TRUE(TempContents().empty());

            EXPECT_TRUE(ConsoleHas("http://one.example/packs/level.corva cached to " + folder));
            EXPECT_FALSE(ConsoleHas("s3cret"));
            // Counted once, even after being replaced by the next round.
            const std::vector<WebCacheEntry> entries = Cache().GetEntries();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].path, folder);
            // The sizes match only if the writer counted the entry info along with the files'
            // contents.
            EXPECT_EQ(uint64_t(entries[0].size), uint64_t(GetFolderSize(folder)));
            EXPECT_EQ(Cache().GetBytesUsed(), entries[0].size);
            stream->Release();
        }
    }
}

TEST_F(DiskCacheStreamTest, SecondDownloadReplacesTheFirst)
{
    const char* url = "http://one.example/pack.corva";
    std::vector<WebFileWriterFile> first = Files('1');
    // A file that the second download lacks shows whether the old folder is replaced as a whole or
    // just written over.
    first.push_back({"only-in-first", "old"});
    WebStream* stream = Download(BuildWebFile(first, WebFileWriterOptions()), url, 5, 65536);
    ASSERT_FALSE(stream->IsFailed()) << stream->GetError();
    stream->Release();
    const std::string folder = EntryFolder(url, 5);
    ASSERT_TRUE(IsFileCreated(AppendPathName(folder, "only-in-first")));

    stream = Download(BuildWebFile(Files('2'), WebFileWriterOptions()), url, 5, 65536);
    ASSERT_FALSE(stream->IsFailed()) << stream->GetError();
    stream->Release();
    EXPECT_FALSE(IsFileCreated(AppendPathName(folder, "only-in-first")));
    EXPECT_EQ(ReadText(AppendPathName(folder, "tail.bin")), std::string(3000, '2'));
    EXPECT_EQ(Cache().GetEntries().size(), 1u);
    EXPECT_TRUE(TempContents().empty());

    // Another version is another entry.
    stream = Download(BuildWebFile(Files('3'), WebFileWriterOptions()), url, 6, 65536);
    stream->Release();
    EXPECT_TRUE(IsDirectoryCreated(EntryFolder(url, 6)));
    EXPECT_EQ(Cache().GetEntries().size(), 2u);
}

TEST_F(DiskCacheStreamTest, FailedDownloadsLeaveTheCacheAsItWas)
{
    const char* url = "http://one.example/pack.corva";
    const std::vector<WebFileWriterFile> files = Files('g');
    WebStream* good = Download(BuildWebFile(files, WebFileWriterOptions()), url, 0, 100000);
    ASSERT_FALSE(good->IsFailed()) << good->GetError();
    good->Release();
    // The state of the good entry, which must be the same after each failure below.
    const std::string folder = EntryFolder(url, 0);
    const std::string before = ReadText(AppendPathName(folder, "BuildPlayer-Level"));
    const uint64_t usedBefore = Cache().GetBytesUsed();

    // One CRC over the contents of all files in directory order, as the writer computes it, but
    // not yet inverted.
    uint32_t crc = 0xFFFFFFFFu;
    for (const WebFileWriterFile& f : Files('b'))
        crc = CRC32Update(crc, f.contents.data(), f.contents.size());

    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t crc;
        const char* error;
    };
    std::vector<uint8_t> truncated = BuildWebFile(Files('b'), WebFileWriterOptions());
    truncated.resize(truncated.size() - 500);
    std::vector<uint8_t> corrupt = BuildWebFile(Files('b'), WebFileWriterOptions());
    // Changes one byte beyond the file header, so the header stays intact and decompression is the
    // step that fails.
    corrupt[WebFileHeaderSize(WebFileWriterOptions()) + 13] = 0x80;
    WebFileWriterOptions raw;
    raw.compressed = false;
    std::vector<uint8_t> rawTruncated = BuildWebFile(Files('b'), raw);
    rawTruncated.resize(rawTruncated.size() - 1);
    // The wrong CRC is the right one, ~crc, with its lowest bit flipped, so the file itself is
    // sound and only the comparison can fail. The other cases pass 0 and must fail without a CRC
    // check.
    const Case cases[] = {
        {"truncated", truncated, 0, "Bad file length."},
        {"raw truncated", rawTruncated, 0, "Bad file length."},
        {"corrupt", corrupt, 0, "Invalid Corva Web File (Decompression Failure)."},
        {"wrong CRC", BuildWebFile(Files('b'), WebFileWriterOptions()), ~crc ^ 1u, "CRC Mismatch. Provided "},
        {"escaping name", BuildWebFile({{"../../../escaped", "x"}}, WebFileWriterOptions()), 0,
         "Invalid Corva Web File (refused file name \"../../../escaped\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WebStream* stream = Download(c.file, url, 0, 50000, c.crc);
        EXPECT_TRUE(stream->IsFailed());
        // With position 0, rfind matches only at the start, so c.error may be just the beginning
        // of a longer message.
        EXPECT_EQ(stream->GetError().rfind(c.error, 0), 0u) << stream->GetError();
        EXPECT_TRUE(ConsoleHas("(web file http://one.example/pack.corva)"));
        stream->Release();
        EXPECT_EQ(ReadText(AppendPathName(folder, "BuildPlayer-Level")), before);
        EXPECT_EQ(Cache().GetBytesUsed(), usedBefore);
        EXPECT_TRUE(TempContents().empty());
        // Cleared so that the next case cannot pass on the message of this one.
        m_Log->Clear();
    }
    // Three steps up from a folder inside CorvaCache/Temp lead to the library folder, where an
    // escaped file would have landed.
    EXPECT_FALSE(IsFileCreated(AppendPathName(m_Library->GetPath(), "escaped")));
}

TEST_F(DiskCacheStreamTest, FullCacheWithEntriesInUseFallsBackToMemory)
{
    const char* first = "http://one.example/first.corva";
    WebStream* stream = Download(BuildWebFile(Files(), WebFileWriterOptions()), first, 0, 131072);
    ASSERT_FALSE(stream->IsFailed()) << stream->GetError();
    stream->Release();
    const std::string folder = EntryFolder(first, 0);
    const int fd = open(AppendPathName(folder, "CAB-main").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The exclusive lock on one of its files marks the entry as in use, so the cache must not
    // remove it to make space.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    // Leaves room for 1000 more bytes, far fewer than the second download needs.
    Cache().SetMaximumBytes(Cache().GetBytesUsed() + 1000);

    for (bool compressed : {true, false})
    {
        WebFileWriterOptions options;
        options.compressed = compressed;
        const std::vector<WebFileWriterFile> files = Files('m');
        stream = Download(BuildWebFile(files, options), "http://one.example/second.corva", 0, 131072);
        EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
        EXPECT_TRUE(stream->IsDone());
        ASSERT_NE(stream->GetFileStream(), nullptr);
        EXPECT_FALSE(stream->GetFileStream()->IsDiskCache());
        EXPECT_EQ(stream->GetCacheURL(), "");
        // The directory must still list all files, although none of them went to disk.
        ASSERT_EQ(stream->GetFileStream()->GetDirectory().size(), files.size());
        EXPECT_FALSE(IsDirectoryCreated(EntryFolder("http://one.example/second.corva", 0)));
        EXPECT_TRUE(IsDirectoryCreated(folder));
        EXPECT_TRUE(TempContents().empty());
        stream->Release();
    }
    // Closing the descriptor releases the lock, so it stays open until both rounds are over.
    close(fd);
}

TEST_F(DiskCacheStreamTest, DownloadCutOffByReleaseIsNeverCached)
{
    const char* url = "http://one.example/cut.corva";
    for (bool compressed : {true, false})
    {
        WebFileWriterOptions options;
        options.compressed = compressed;
        // Bytes that do not compress, so that even the compressed file spans several chunks.
        std::string noise(700000, '\0');
        // The fixed seed gives the same bytes on each run.
        uint32_t seed = 7;
        for (char& c : noise)
        {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is used because the low bits of such a generator repeat after short
            // periods.
            c = char(seed >> 24);
        }
        const std::vector<uint8_t> file = BuildWebFile({{"CAB-noise", noise}}, options);
        WebStream* stream = WebStream::Create(url, 0, 0);
        stream->Retain();
        // Two thirds of the file and no closing call, so the stream has no way to finish.
        stream->FeedData(file.data(), file.size() * 2 / 3, false);
        // Let the thread write part of it into its temporary folder.
        for (int i = 0; i < 200 && stream->GetProcessedSize() == 0; ++i)
            Thread::Sleep(0.01);
        EXPECT_GT(stream->GetProcessedSize(), 0u);
        // Released while the download is still open. The checks that follow expect the temporary
        // folder to be gone by the time Release returns.
        stream->Release();
        EXPECT_FALSE(IsDirectoryCreated(EntryFolder(url, 0)));
        EXPECT_TRUE(TempContents().empty());
        EXPECT_TRUE(Cache().GetEntries().empty());
    }
}
