/*
 * Drives web streams end to end: the tests build a web file in memory, feed its bytes to a stream
 * in pieces and check what the stream's thread and the main-thread updates make of them. There are
 * two ways to wait: StopThread joins the thread once the last flag was given or the stream has
 * failed, and UpdateUntil polls while the download is still open. A test owns the stream it gets
 * from Make and has to release it, because the count of live streams is shared by the whole
 * process. Two of the tests also look for the error text in the captured log.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"

#include <chrono>
#include <cstdarg>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/TestSupport/WebFileWriter.h"
#include "Runtime/Player/WebFiles/FileStream.h"
#include "Runtime/Player/WebFiles/WebFileBlocks.h"
#include "Runtime/Player/WebFiles/WebFileChecksums.h"
#include "Runtime/Player/WebStream/WebStream.h"
#include "Runtime/Player/WebStream/WebStreamChunkPool.h"
#include "Runtime/Player/WebStream/WebStreamFileRegistry.h"

namespace
{
class WebStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The player's runtime start makes the memory manager before any engine thread runs.
        GetMemoryManager();
        m_Log.emplace();
    }
    void TearDown() override { m_Log.reset(); }

    // The null cache URL keeps the file in memory. Create hands out a stream with no reference, so
    // the one taken here is the only one and the test's Release destroys the stream.
    static WebStream* Make(uint32_t crc = 0)
    {
        WebStream* stream = WebStream::Create(nullptr, 0, crc);
        stream->Retain();
        return stream;
    }

    // Runs the frame updates until the condition holds (at most five seconds).
    static bool UpdateUntil(const std::function<bool()>& condition)
    {
        const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < stop)
        {
            UpdateAllWebStreams();
            if (condition())
                return true;
            Thread::Sleep(0.005);
        }
        // Checks once more after the time is up, so a condition that became true during the last
        // sleep still counts.
        return condition();
    }

    // Cuts the file into pieces, the last one shorter if need be: 10 bytes in pieces of 4 go in as
    // 4, 4 and 2. The end is signalled by a separate call without data, so an empty file results
    // in that call alone.
    static void FeedInPieces(WebStream& stream, const std::vector<uint8_t>& file, size_t piece, bool last = true)
    {
        for (size_t at = 0; at < file.size(); at += piece)
            stream.FeedData(file.data() + at, std::min(piece, file.size() - at), false);
        if (last)
            stream.FeedData(nullptr, 0, true);
    }

    bool ConsoleHas(const std::string& text) const { return m_Log->Contains(text); }
    // Optional so that the capture starts in SetUp, once the memory manager exists, and ends in
    // TearDown.
    std::optional<CoreTesting::LogCapture> m_Log;
};

std::vector<WebFileWriterFile> Files()
{
    std::string big;
    // The low byte of i * 13 repeats every 256 bytes; mixing in i >> 9 changes the pattern from
    // one 512-byte block to the next, so swapped neighbouring blocks do not compare equal.
    for (int i = 0; i < 400000; ++i)
        big.push_back(char((i * 13) ^ (i >> 9)));
    return {{"CAB-one", "first file"}, {"BuildPlayer-Big", big}, {"tail", std::string(777, 't')}};
}

// Start and end are offsets into the shared blocks, with end exclusive: an entry from 40 to 50
// gives 10 bytes.
std::string ReadEntry(const WebFileEntry& entry)
{
    std::string out(entry.end - entry.start, '\0');
    entry.blocks->Read(entry.start, out.data(), out.size());
    return out;
}

// Stands in for the registry that receives completed files. It copies the contents at the moment
// of opening, which shows whether a file's data was really there when its level was announced, and
// it reports opened names as loaded so that a later level does not open them again.
class RecordingRegistry : public WebStreamFileRegistry
{
public:
    void Lock() override { ++locks; }
    void Unlock() override { --locks; }
    bool IsFileLoaded(const std::string& name) override { return opened.count(name) != 0; }
    void OpenFileFromBlocks(const std::string& name, const WebFileBlocks& blocks, uint32_t start,
                            uint32_t end) override
    {
        // One means the stream took the registry lock exactly once before handing over files; the
        // test later expects zero, the sign of a matching unlock.
        EXPECT_EQ(locks, 1);
        std::string contents(end - start, '\0');
        blocks.Read(start, contents.data(), contents.size());
        opened[name] = contents;
    }
    int locks = 0;
    std::map<std::string, std::string> opened;
};
} // namespace

TEST_F(WebStreamTest, WholeFilesInPiecesOfEverySize)
{
    const std::vector<WebFileWriterFile> files = Files();
    for (bool compressed : {true, false})
    {
        WebFileWriterOptions options;
        options.compressed = compressed;
        const std::vector<uint8_t> file = BuildWebFile(files, options);
        for (size_t piece : {size_t(1), size_t(999), size_t(131072), size_t(131079), file.size()})
        {
            // Single bytes would take over 400,000 calls for the raw file, so larger files go in
            // by threes, which still gives pieces that do not line up with chunk borders.
            if (piece == 1 && file.size() > 100000)
                piece = 3;
            SCOPED_TRACE(testing::Message() << (compressed ? "compressed " : "raw ") << piece);
            WebStream* stream = Make();
            FeedInPieces(*stream, file, piece);
            // Joins the thread and then updates once; without that update the levels and the ready
            // flag would still be unset.
            stream->StopThread();
            EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
            EXPECT_TRUE(stream->IsFinished());
            EXPECT_TRUE(stream->IsDone());
            EXPECT_TRUE(stream->IsReady());
            EXPECT_EQ(stream->GetAvailableLevelCount(), 1);
            // The stream's own count includes the header, unlike the file stream's, so it matches
            // the size of the whole file.
            EXPECT_EQ(stream->GetProcessedSize(), file.size());
            FileStream* fileStream = stream->GetFileStream();
            ASSERT_NE(fileStream, nullptr);
            ASSERT_EQ(fileStream->GetDirectory().size(), files.size());
            for (size_t i = 0; i < files.size(); ++i)
            {
                EXPECT_EQ(fileStream->GetDirectory()[i].name, files[i].name);
                EXPECT_EQ(ReadEntry(fileStream->GetDirectory()[i]), files[i].contents);
            }
            stream->Release();
        }
    }
    // Released streams must be off the live list, and the chunk pool may keep only a limited
    // number of buffers for reuse.
    EXPECT_EQ(GetLiveWebStreamCount(), 0);
    EXPECT_LE(GetWebStreamChunkPoolSpareCount(), kWebStreamMaxSpareChunks);
}

TEST_F(WebStreamTest, SmallDownloadWaitsForTheLastFlag)
{
    const std::vector<uint8_t> file = BuildWebFile({{"a.txt", "123456789"}}, WebFileWriterOptions());
    // A full chunk would be processed without the last flag, so the file has to be smaller than
    // one for this test to mean anything.
    ASSERT_LT(file.size(), kWebStreamChunkSize);
    WebStream* stream = Make();
    stream->FeedData(file.data(), file.size(), false);
    // Several times the thread's pause of 0.05 seconds, which gives it repeated chances to look at
    // the partly filled chunk.
    Thread::Sleep(0.2);
    UpdateAllWebStreams();
    EXPECT_FALSE(stream->IsHeaderParsed());
    EXPECT_FALSE(stream->IsDone());
    stream->FeedData(nullptr, 0, true);
    stream->StopThread();
    EXPECT_TRUE(stream->IsDone());
    EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
    stream->Release();
}

TEST_F(WebStreamTest, DataEndingEarlyIsABadFileLength)
{
    for (bool compressed : {true, false})
    {
        WebFileWriterOptions options;
        options.compressed = compressed;
        std::vector<uint8_t> file = BuildWebFile(Files(), options);
        // Only the tail is cut off, so the header still parses and the fault shows up in the
        // length check at the end.
        file.resize(file.size() - 100);
        WebStream* stream = Make();
        // The query must be gone from the console message, which is why its text is searched for
        // below.
        stream->SetSourceURL("http://example.invalid/files/level.corva?token=secret");
        FeedInPieces(*stream, file, 50000);
        stream->StopThread();
        EXPECT_TRUE(stream->IsFailed());
        EXPECT_TRUE(stream->IsDone());
        EXPECT_EQ(stream->GetError(), "Bad file length.");
        EXPECT_TRUE(ConsoleHas("Bad file length. (web file http://example.invalid/files/level.corva)"));
        EXPECT_FALSE(ConsoleHas("secret"));
        stream->Release();
        // Empties the capture so that the second round has to produce its own message.
        m_Log->Clear();
    }
}

TEST_F(WebStreamTest, RefusedInputs)
{
    // The input is built by a function, when its case runs. The error is only the beginning of the
    // expected text, since some messages go on with details.
    struct Case
    {
        const char* name;
        std::function<std::vector<uint8_t>()> make;
        const char* error;
    };
    const Case cases[] = {
        {"not a web file", [] { return std::vector<uint8_t>(500, 'x'); },
         "Invalid Corva Web File (Can't parse header)."},
        {"nothing at all", [] { return std::vector<uint8_t>(); }, "Invalid Corva Web File (Can't parse header)."},
        {"raw version 1",
         [] {
             WebFileWriterOptions options;
             options.compressed = false;
             options.version = 1;
             return BuildWebFile({{"a", "b"}}, options);
         },
         "Invalid Corva Web File (an uncompressed web file of version 1 needs a complete file size"},
        {"bad CRC",
         [] { return BuildWebFile({{"a.txt", "123456789"}}, WebFileWriterOptions()); },
         "CRC Mismatch. Provided 1, calculated cbf43926 from downloaded data. Will not load AssetBundle"},
        {"escaping name",
         [] { return BuildWebFile({{"../../outside", "123456789"}}, WebFileWriterOptions()); },
         "Invalid Corva Web File (refused file name \"../../outside\""},
        {"corrupt LZMA",
         [] {
             std::vector<uint8_t> file = BuildWebFile(Files(), WebFileWriterOptions());
             // Damages a byte beyond the header, so parsing succeeds and the error has to come
             // from decompression.
             file[WebFileHeaderSize(WebFileWriterOptions()) + 13] = 0x80;
             return file;
         },
         "Invalid Corva Web File (Decompression Failure)."},
        {"complete size the data cannot have",
         [] {
             // Version 3: the complete size is the second-last word of the header.
             std::vector<uint8_t> file = BuildWebFile(Files(), WebFileWriterOptions());
             const size_t at = WebFileHeaderSize(WebFileWriterOptions()) - 8;
             // The word is stored high byte first, so its last byte is the lowest, and adding one
             // announces one byte more than the file has.
             file[at + 3] = uint8_t(file[at + 3] + 1);
             return file;
         },
         "Invalid Corva Web File (complete file size "},
        {"header smaller than its fields",
         [] {
             std::vector<uint8_t> file = BuildWebFile(Files(), WebFileWriterOptions());
             // Adds up the fields in front of the header size; with a first text of 5 characters
             // that is 9 + 4 + 2 * 6 + 4 = 29.
             const size_t headerSizeAt = 9 + 4 + 2 * (WebFileWriterOptions().firstText.size() + 1) + 4;
             // Eight bytes are the last two words of the header, so the shortened header ends just
             // before the complete file size.
             file[headerSizeAt + 3] = uint8_t(file[headerSizeAt + 3] - 8);
             return file;
         },
         "Invalid Corva Web File (Can't parse header)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Zero means that no CRC is expected, so only the CRC case passes another value, one that
        // its data does not have.
        WebStream* stream = Make(std::string(c.name) == "bad CRC" ? 1 : 0);
        FeedInPieces(*stream, c.make(), 4096);
        stream->StopThread();
        EXPECT_TRUE(stream->IsFailed());
        EXPECT_TRUE(stream->IsDone());
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(stream->GetError().rfind(c.error, 0), 0u) << stream->GetError();
        // Neither a source URL nor a cache URL was set, so the message falls back to its
        // placeholder.
        EXPECT_TRUE(ConsoleHas("(web file (no URL given))"));
        if (std::string(c.name) == "header smaller than its fields")
        {
            EXPECT_TRUE(ConsoleHas("Invalid Corva Web File header: the complete file size lies past the header"));
        }
        if (std::string(c.name) == "complete size the data cannot have")
        {
            const uint32_t size = uint32_t(BuildWebFile(Files(), WebFileWriterOptions()).size());
            EXPECT_EQ(stream->GetError(), "Invalid Corva Web File (complete file size " + std::to_string(size + 1) +
                                              ", but " + std::to_string(size) + " bytes arrived).");
        }
        stream->Release();
        m_Log->Clear();
    }
}

TEST_F(WebStreamTest, LevelsBecomeAvailableAsDataArrivesAndCRCWaitsForTheEnd)
{
    const std::vector<WebFileWriterFile> files = Files();
    const std::vector<uint8_t> data = BuildWebFileData(files);
    WebFileWriterOptions options;
    options.compressed = false;
    // Level 0 ends with the first file, level 1 with the data.
    const uint32_t firstEnd = uint32_t(data.size() - files[1].contents.size() - files[2].contents.size());
    // Level ends are counted from the start of the data, without the header, because they are
    // compared with the file stream's processed size.
    options.levelEnds = {firstEnd, uint32_t(data.size())};
    options.levelsBeforeStreaming = 1;
    const std::vector<uint8_t> file = BuildWebFile(files, options);
    uint32_t crc = 0xFFFFFFFFu;
    for (const WebFileWriterFile& f : files)
        crc = CRC32Update(crc, f.contents.data(), f.contents.size());

    // The checksum runs over the file contents in order, without the directory. It starts with all
    // bits set and is inverted at the end; 0 stands for no expected CRC.
    for (uint32_t expectedCRC : {0u, ~crc})
    {
        SCOPED_TRACE(expectedCRC);
        RecordingRegistry registry;
        SetWebStreamFileRegistry(&registry);
        WebStream* stream = Make(expectedCRC);
        stream->SetRegisterFiles(true);
        // Two full chunks: the first level is complete, the file is not.
        const size_t partial = 2 * kWebStreamChunkSize;
        // Both chunks are full, so the thread processes them although the download is still open.
        stream->FeedData(file.data(), partial, false);
        ASSERT_TRUE(UpdateUntil([&] { return stream->GetAvailableLevelCount() == 1; }));
        EXPECT_TRUE(stream->IsReady());
        // Without a CRC the stream is usable now; with one only after the check at the end.
        EXPECT_EQ(stream->IsDone(), expectedCRC == 0);
        EXPECT_EQ(registry.opened.size(), 1u);
        EXPECT_EQ(registry.opened["CAB-one"], "first file");

        stream->FeedData(file.data() + partial, file.size() - partial, true);
        stream->StopThread();
        EXPECT_FALSE(stream->IsFailed()) << stream->GetError();
        EXPECT_TRUE(stream->IsDone());
        EXPECT_EQ(stream->GetAvailableLevelCount(), 2);
        // The second level brings the two remaining files; the first was reported as loaded and is
        // not opened again.
        EXPECT_EQ(registry.opened.size(), 3u);
        EXPECT_EQ(registry.opened["BuildPlayer-Big"], files[1].contents);
        EXPECT_EQ(registry.locks, 0);
        stream->Release();
        // The registry is a local of this loop, so the global pointer must be cleared before it
        // goes out of scope.
        SetWebStreamFileRegistry(nullptr);
    }
}

TEST_F(WebStreamTest, ReleaseWhileDownloadingStopsTheThread)
{
    const std::vector<uint8_t> file = BuildWebFile(Files(), WebFileWriterOptions());
    WebStream* stream = Make();
    stream->FeedData(file.data(), file.size() / 2, false);
    // The last flag was never given, so the thread ends only because destruction sets the abort
    // flag before it waits.
    stream->Release();
    EXPECT_EQ(GetLiveWebStreamCount(), 0);
}

TEST_F(WebStreamTest, FailedStreamStopsTakingData)
{
    WebStream* stream = Make();
    // One full chunk makes the thread try the header without waiting for the last flag.
    const std::vector<uint8_t> garbage(kWebStreamChunkSize, 'g');
    stream->FeedData(garbage.data(), garbage.size(), false);
    ASSERT_TRUE(UpdateUntil([&] { return stream->IsFailed(); }));
    // Far more than the chunk limit: returns at once instead of waiting for a thread that has ended.
    const std::vector<uint8_t> more(20 * kWebStreamChunkSize, 'm');
    const auto start = std::chrono::steady_clock::now();
    stream->FeedData(more.data(), more.size(), true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(stream->GetError(), "Invalid Corva Web File (Can't parse header).");
    stream->Release();
}
