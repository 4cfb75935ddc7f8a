/*
 * Tests the in-memory web-file streams from the bytes after the web-file header up to the
 * directory and its entries' contents. Bodies are either made by hand or built by the test writer,
 * fed whole or in pieces, and then finished; some tests refresh the directory between pieces. The
 * raw and the LZMA stream must give the same files, and damaged, cut or refused input must leave
 * the expected error, an empty directory or a short count. The last test also watches the shared
 * dictionary buffer, which is global state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Player/TestSupport/WebFileWriter.h"
#include "Runtime/Player/WebFiles/CompressedFileStreamMemory.h"
#include "Runtime/Player/WebFiles/LzmaDecoder.h"
#include "Runtime/Player/WebFiles/UncompressedFileStream.h"
#include "Runtime/Player/WebFiles/WebFileChecksums.h"
#include "Runtime/Player/WebFiles/WebFileHeader.h"

namespace
{
// The data part of a one-file web file made by hand: one entry "a.txt" at offset 18 with the
// 9 bytes "123456789", whose CRC-32 is the published check value 0xCBF43926.
const std::vector<uint8_t> kHandMadeData = {0, 0, 0, 1, 'a', '.', 't', 'x', 't', 0, 0, 0, 0, 18, 0, 0, 0, 9,
                                            '1', '2', '3', '4', '5', '6', '7', '8', '9'};

// Copies an entry's bytes out of the stream's blocks; end is exclusive, so 18 to 27 gives 9 bytes.
// The entry needs blocks, and its stream must still exist.
std::string ReadEntry(const WebFileEntry& entry)
{
    std::string out(entry.end - entry.start, '\0');
    entry.blocks->Read(entry.start, out.data(), out.size());
    return out;
}

// Feeds the stream in pieces of the given size; the first piece of a compressed stream must
// carry the LZMA header, as the web stream's first chunk always does.
void FeedInPieces(FileStream& stream, const std::vector<uint8_t>& body, size_t piece, size_t firstPiece = 0)
{
    size_t at = 0;
    if (firstPiece)
    {
        // With a first piece of 13 and pieces of 1 the first Feed gets 13 bytes; with pieces of
        // 4097 it gets 4097.
        const size_t take = std::min(std::max(firstPiece, piece), body.size());
        stream.Feed(body.data(), take);
        at = take;
    }
    while (at < body.size())
    {
        const size_t take = std::min(piece, body.size() - at);
        stream.Feed(body.data() + at, take);
        at += take;
    }
}

std::vector<WebFileWriterFile> SampleFiles()
{
    std::vector<WebFileWriterFile> files;
    std::string big;
    // The i / 1000 term shifts the pattern every 1000 bytes, so swapped or misplaced data can
    // show: byte 1000 is 7001 & 0xFF = 89 instead of 88.
    for (int i = 0; i < 300000; ++i)
        big.push_back(char((i * 7 + i / 1000) & 0xFF));
    files.push_back({"CAB-first", "small file"});
    files.push_back({"BuildPlayer-Level", big});  // crosses several blocks
    // An empty file in the middle gives an entry whose start and end are equal, which must still
    // be listed.
    files.push_back({"empty", ""});
    files.push_back({"BuildPlayer-Level.sharedAssets", std::string(5000, 'x')});
    return files;
}

// Cuts off the web-file header, whose length depends on the options; pass the ones the file was
// built with.
std::vector<uint8_t> Body(const std::vector<uint8_t>& file, const WebFileWriterOptions& options)
{
    return std::vector<uint8_t>(file.begin() + WebFileHeaderSize(options), file.end());
}

void ExpectSampleDirectory(FileStream& stream, const std::vector<WebFileWriterFile>& files)
{
    ASSERT_FALSE(stream.HasError()) << stream.GetError();
    const std::vector<WebFileEntry>& directory = stream.GetDirectory();
    ASSERT_EQ(directory.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(directory[i].name, files[i].name);
        EXPECT_EQ(ReadEntry(directory[i]), files[i].contents) << files[i].name;
    }
}
} // namespace

TEST(FileStream, HandMadeRawDataGivesDirectoryAndContents)
{
    // Pieces of 1 split each field of the directory; pieces of 5 cut through the name and the
    // size.
    for (size_t piece : {size_t(1), size_t(5), kHandMadeData.size()})
    {
        UncompressedFileStream stream;
        stream.SetExpectedSize(uint32_t(kHandMadeData.size()));
        stream.SetExpectedCRC(0xCBF43926u);
        FeedInPieces(stream, kHandMadeData, piece);
        stream.Finish();
        ASSERT_FALSE(stream.HasError()) << stream.GetError();
        ASSERT_EQ(stream.GetDirectory().size(), 1u);
        const WebFileEntry& entry = stream.GetDirectory()[0];
        EXPECT_EQ(entry.name, "a.txt");
        // The range counts from the start of the data, directory included: 4 bytes of count, 6 of
        // name with its zero and 8 of numbers make 18, and 18 + 9 = 27.
        EXPECT_EQ(entry.start, 18u);
        EXPECT_EQ(entry.end, 27u);
        EXPECT_EQ(ReadEntry(entry), "123456789");
    }
    // The writer lays out the same data byte for byte.
    EXPECT_EQ(BuildWebFileData({{"a.txt", "123456789"}}), kHandMadeData);
}

TEST(FileStream, RawAndCompressedGiveTheSameFilesForEveryPieceSize)
{
    const std::vector<WebFileWriterFile> files = SampleFiles();
    for (bool compressed : {false, true})
    {
        WebFileWriterOptions options;
        options.compressed = compressed;
        const std::vector<uint8_t> body = Body(BuildWebFile(files, options), options);
        const std::vector<uint8_t> data = BuildWebFileData(files);
        for (size_t piece : {size_t(1), size_t(13), size_t(4097), size_t(131072), body.size()})
        {
            // The files alone hold 10 + 300000 + 0 + 5000 = 305010 bytes, so the raw body is above
            // this limit and runs with pieces of 3.
            if (piece == 1 && body.size() > 200000)
                piece = 3;  // one byte at a time through the decoder takes long; 3 still splits every field
            SCOPED_TRACE(testing::Message() << (compressed ? "compressed" : "raw") << " piece " << piece);
            std::unique_ptr<FileStream> stream;
            if (compressed)
                stream = std::make_unique<CompressedFileStreamMemory>();
            else
            {
                auto raw = std::make_unique<UncompressedFileStream>();
                // Raw data carries no size of its own, so the test supplies it; the compressed
                // stream takes it from the LZMA header.
                raw->SetExpectedSize(uint32_t(data.size()));
                stream = std::move(raw);
            }
            stream->SetExpectedCRC(0);
            FeedInPieces(*stream, body, piece, compressed ? kLzmaHeaderSize : 0);
            EXPECT_EQ(stream->GetExpectedSize(), data.size());
            // Counts decoded bytes, not received ones, so both kinds must reach the size of the
            // raw data.
            EXPECT_EQ(stream->GetProcessedSize(), data.size());
            stream->Finish();
            ExpectSampleDirectory(*stream, files);
        }
    }
}

TEST(FileStream, CompressedWithEndMarkerAndSharedDictionary)
{
    const std::vector<WebFileWriterFile> files = SampleFiles();
    WebFileWriterOptions options;
    // The decoder is given a size and must still accept the marker that follows the data.
    options.endMarker = true;
    options.dictionarySize = 8u * 1024 * 1024;
    const std::vector<uint8_t> body = Body(BuildWebFile(files, options), options);
    // The data is smaller than the dictionary, so the decoder needs only as much as the data.
    CompressedFileStreamMemory stream;
    // One Feed has to run the decode loop more than once: the data is over 305010 bytes and the
    // decode buffer holds 262144.
    stream.Feed(body.data(), body.size());
    stream.Finish();
    ExpectSampleDirectory(stream, files);
}

TEST(FileStream, CRCCheck)
{
    const std::string text = "123456789";
    struct Case
    {
        uint32_t expected;
        const char* error;
    };
    // No check for 0, then the matching value, then a wrong one; the message shows both numbers in
    // hex without leading zeros.
    const Case cases[] = {
        {0, ""},
        {0xCBF43926u, ""},
        {0x1234u, "CRC Mismatch. Provided 1234, calculated cbf43926 from downloaded data. Will not load AssetBundle"},
    };
    for (const Case& c : cases)
    {
        UncompressedFileStream raw;
        raw.SetExpectedSize(uint32_t(kHandMadeData.size()));
        raw.SetExpectedCRC(c.expected);
        raw.Feed(kHandMadeData.data(), kHandMadeData.size());
        raw.Finish();
        EXPECT_EQ(raw.GetError(), c.error);

        WebFileWriterOptions options;
        // The CRC is taken over the file contents after decoding, so the same expected value
        // serves both streams.
        const std::vector<uint8_t> body = Body(BuildWebFile({{"a.txt", text}}, options), options);
        CompressedFileStreamMemory compressed;
        compressed.SetExpectedCRC(c.expected);
        compressed.Feed(body.data(), body.size());
        compressed.Finish();
        EXPECT_EQ(compressed.GetError(), c.error);
    }
}

TEST(FileStream, CRCCoversEveryFileInDirectoryOrder)
{
    const std::vector<WebFileWriterFile> files = SampleFiles();
    uint32_t crc = 0xFFFFFFFFu;
    // Runs one CRC through all files in order; names, offsets and the count stay out of it, and
    // the empty file changes nothing.
    for (const WebFileWriterFile& file : files)
        crc = CRC32Update(crc, file.contents.data(), file.contents.size());
    const std::vector<uint8_t> data = BuildWebFileData(files);
    UncompressedFileStream stream;
    stream.SetExpectedSize(uint32_t(data.size()));
    stream.SetExpectedCRC(~crc);
    stream.Feed(data.data(), data.size());
    stream.Finish();
    EXPECT_FALSE(stream.HasError()) << stream.GetError();
}

TEST(FileStream, EntryListedOnlyOnceItsLastByteArrived)
{
    UncompressedFileStream stream;
    stream.SetExpectedSize(uint32_t(kHandMadeData.size()));
    // Ten bytes hold the count and the name with its zero, so reading the offset fails.
    stream.Feed(kHandMadeData.data(), 10);  // inside the directory
    EXPECT_FALSE(stream.RefreshDirectory());
    EXPECT_FALSE(stream.HasError()) << "an incomplete directory is no failure while streaming";
    // 26 bytes are stored now and the entry ends at 27: the directory reads in full but the entry
    // is held back.
    stream.Feed(kHandMadeData.data() + 10, 16);  // all but the entry's last byte
    EXPECT_TRUE(stream.RefreshDirectory());
    EXPECT_TRUE(stream.GetDirectory().empty());
    stream.Feed(kHandMadeData.data() + 26, 1);
    EXPECT_TRUE(stream.RefreshDirectory());
    ASSERT_EQ(stream.GetDirectory().size(), 1u);
    EXPECT_EQ(ReadEntry(stream.GetDirectory()[0]), "123456789");
}

TEST(FileStream, TruncatedDirectoryAtFinishIsReported)
{
    UncompressedFileStream stream;
    stream.SetExpectedSize(uint32_t(kHandMadeData.size()));
    // The cut falls halfway through the offset at bytes 10 to 13. Unlike RefreshDirectory, Finish
    // keeps the error, as no more data will come.
    stream.Feed(kHandMadeData.data(), 12);
    stream.Finish();
    EXPECT_EQ(stream.GetError(), "Invalid Corva Web File (Can't read Directory).");
    EXPECT_TRUE(stream.GetDirectory().empty());
}

TEST(FileStream, EmptyDirectoryIsValid)
{
    const std::vector<uint8_t> data = {0, 0, 0, 0};
    UncompressedFileStream stream;
    stream.SetExpectedSize(4);
    stream.Feed(data.data(), data.size());
    stream.Finish();
    EXPECT_FALSE(stream.HasError());
    EXPECT_TRUE(stream.GetDirectory().empty());
}

TEST(FileStream, EntriesOutsideTheDataAreRefused)
{
    struct Case
    {
        uint32_t offset;
        uint32_t size;
    };
    // Wrapping past 2^32, ending one byte past the data, starting past the data.
    const Case cases[] = {{18, 0xFFFFFFF0u}, {0xFFFFFFFFu, 2}, {18, 10}, {28, 0}};
    // The sums are 4294967298, 4294967297, 28 and 28 against 27 bytes of data; in 32 bits the
    // first two would wrap to 2 and 1 and pass. The last case shows that an empty entry is checked
    // too.
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data = kHandMadeData;
        for (int i = 0; i < 4; ++i)
        {
            // Big-endian, as in the hand-made data: the offset sits at bytes 10 to 13 and the size
            // at 14 to 17.
            data[10 + i] = uint8_t(c.offset >> (24 - 8 * i));
            data[14 + i] = uint8_t(c.size >> (24 - 8 * i));
        }
        UncompressedFileStream stream;
        stream.SetExpectedSize(uint32_t(data.size()));
        stream.Feed(data.data(), data.size());
        // Refused while streaming already: such an entry never becomes valid.
        EXPECT_FALSE(stream.RefreshDirectory());
        EXPECT_NE(stream.GetError().find("lies outside the 27 bytes of data"), std::string::npos) << stream.GetError();
        stream.Finish();
        EXPECT_TRUE(stream.GetDirectory().empty());
    }
}

TEST(FileStream, RefusedEntryNames)
{
    const char* refused[] = {"",         "..",           ".",         "../escape", "/etc/passwd", "dir/file",
                             "a\\b",     "line\nbreak",  "mainData",  "MAINDATA",  "level0",      "level12",
                             "sharedassets0.assets", "SharedAssets3.assets", "__info", "__lock"};
    for (const char* name : refused)
    {
        // The good entry comes first, so the empty directory below shows that entries read before
        // the refused one are dropped too.
        const std::vector<uint8_t> data = BuildWebFileData({{"fine", "x"}, {name, "abc"}});
        UncompressedFileStream stream;
        stream.SetExpectedSize(uint32_t(data.size()));
        stream.Feed(data.data(), data.size());
        stream.Finish();
        EXPECT_NE(stream.GetError().find("refused file name"), std::string::npos) << name;
        EXPECT_TRUE(stream.GetDirectory().empty()) << name;
    }
    // Near misses: no digits after "level" or between "sharedassets" and ".assets", a letter after
    // the digits, and leading dots that are more than a folder reference.
    const char* accepted[] = {"levels", "level", "level1x", "sharedassets.assets", "BuildPlayer-Main", "a.txt",
                              "CAB-0123abcd", "...hidden"};
    for (const char* name : accepted)
    {
        const std::vector<uint8_t> data = BuildWebFileData({{name, "abc"}});
        UncompressedFileStream stream;
        stream.SetExpectedSize(uint32_t(data.size()));
        stream.Feed(data.data(), data.size());
        stream.Finish();
        EXPECT_FALSE(stream.HasError()) << name << ": " << stream.GetError();
    }
}

TEST(FileStream, MoreThanExpectedIsDroppedButCounted)
{
    UncompressedFileStream stream;
    // One byte too few: 26 are expected and 20 + 7 = 27 arrive.
    stream.SetExpectedSize(uint32_t(kHandMadeData.size()) - 1);
    CoreTesting::LogCapture log;
    stream.Feed(kHandMadeData.data(), 20);
    stream.Feed(kHandMadeData.data() + 20, 7);
    // Counted, so that the final length check fails ...
    EXPECT_EQ(stream.GetProcessedSize(), kHandMadeData.size());
    EXPECT_NE(stream.GetProcessedSize(), stream.GetExpectedSize());
    // ... but the piece that overflows is not stored, and the drop is logged.
    EXPECT_EQ(stream.GetBlocks().GetStoredSize(), 20u);
    EXPECT_EQ(log.Count("Processing more than expected, 27 < 26"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(FileStream, LzmaHeaderErrors)
{
    WebFileWriterOptions options;
    const std::vector<uint8_t> body = Body(BuildWebFile({{"a.txt", "123456789"}}, options), options);
    for (size_t length : {size_t(12), size_t(1)})
    {
        CompressedFileStreamMemory stream;
        stream.Feed(body.data(), length);
        EXPECT_EQ(stream.GetError(), "Invalid Corva Web File (LZMA header to short, got " + std::to_string(length) +
                                         ", needed 13).");
        // Later pieces do nothing.
        stream.Feed(body.data(), body.size());
        // The second Feed starts with a complete header, but Feed returns at once when the stream
        // has an error.
        EXPECT_EQ(stream.GetProcessedSize(), 0u);
    }
    {
        std::vector<uint8_t> bad = body;
        bad[0] = 225;  // lc/lp/pb byte past 9 * 5 * 5
        CompressedFileStreamMemory stream;
        stream.Feed(bad.data(), bad.size());
        EXPECT_EQ(stream.GetError().rfind("Invalid Corva Web File (Couldn't Decode LZMA Header, Error ", 0), 0u)
            << stream.GetError();
        EXPECT_NE(stream.GetError().find("props: e1"), std::string::npos) << stream.GetError();
    }
    {
        // A dictionary of 4 GiB for a stream that claims 4 GiB: refused before anything is reserved.
        std::vector<uint8_t> bad = body;
        bad[1] = bad[2] = bad[3] = bad[4] = 0xFF;
        // The size must be raised as well: with the true, small size Init would cut the dictionary
        // down to fit and accept the header.
        bad[5] = bad[6] = bad[7] = bad[8] = 0xFF;
        CompressedFileStreamMemory stream;
        stream.Feed(bad.data(), bad.size());
        EXPECT_NE(stream.GetError().find("Couldn't Decode LZMA Header"), std::string::npos) << stream.GetError();
        EXPECT_NE(stream.GetError().find("props: 5dffffffff"), std::string::npos) << stream.GetError();
    }
}

TEST(FileStream, CorruptLzmaDataIsADecompressionFailure)
{
    const std::vector<WebFileWriterFile> files = SampleFiles();
    WebFileWriterOptions options;
    const std::vector<uint8_t> good = Body(BuildWebFile(files, options), options);
    int failures = 0;
    // The first byte after the 13-byte header, one soon after it, the middle and close to the end,
    // with room for the second changed byte.
    for (size_t at : {size_t(13), size_t(40), good.size() / 2, good.size() - 8})
    {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0xFF;
        bad[at + 1] ^= 0x55;
        CompressedFileStreamMemory stream;
        stream.Feed(bad.data(), bad.size());
        stream.Finish();
        // A flipped byte either breaks the range coder or gives different data; both must show.
        if (stream.GetError() == "Invalid Corva Web File (Decompression Failure).")
            ++failures;
        else
            EXPECT_TRUE(stream.HasError() || stream.GetProcessedSize() != stream.GetExpectedSize() ||
                        stream.GetDirectory().size() != files.size() ||
                        ReadEntry(stream.GetDirectory()[1]) != files[1].contents)
                << at;
    }
    // Position 13 alone ensures this: the leading 0 becomes 0xFF, which the decoder refuses.
    EXPECT_GT(failures, 0);
    // The first byte of LZMA data must be 0: anything else is refused at once.
    std::vector<uint8_t> bad = good;
    bad[13] = 0x80;
    CompressedFileStreamMemory stream;
    stream.Feed(bad.data(), bad.size());
    EXPECT_EQ(stream.GetError(), "Invalid Corva Web File (Decompression Failure).");
}

TEST(FileStream, TruncatedLzmaStreamStopsShort)
{
    const std::vector<WebFileWriterFile> files = SampleFiles();
    WebFileWriterOptions options;
    const std::vector<uint8_t> body = Body(BuildWebFile(files, options), options);
    CompressedFileStreamMemory stream;
    // Half a stream is no decoding error; it shows in the decoded count staying below the expected
    // size.
    stream.Feed(body.data(), body.size() / 2);
    stream.Finish();
    EXPECT_LT(stream.GetProcessedSize(), stream.GetExpectedSize());
    // Whatever is listed is complete.
    for (const WebFileEntry& entry : stream.GetDirectory())
        EXPECT_LE(entry.end, stream.GetProcessedSize());
}

TEST(FileStream, EightMegabyteDictionaryUsesTheSharedBuffer)
{
    // Data larger than the dictionary keeps the full 8 MiB dictionary.
    // A repeated block codes fast, so the test stays quick.
    std::string block(65536, '\0');
    uint32_t seed = 1;
    for (char& c : block)
    {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    std::string contents;
    // 128 blocks make exactly 8388608 bytes, still below the bound, so the loop stops at 129
    // blocks or 8454144 bytes.
    while (contents.size() < 8u * 1024 * 1024 + 1000)
        contents += block;
    const std::vector<WebFileWriterFile> files = {{"big", contents}};
    WebFileWriterOptions options;
    options.dictionarySize = uint32_t(kLzmaSharedBufferSize);
    options.preset = 0;
    const std::vector<uint8_t> body = Body(BuildWebFile(files, options), options);

    // The second round shows that the buffer can be taken again after the first gave it back.
    for (int round = 0; round < 2; ++round)
    {
        CompressedFileStreamMemory stream;
        stream.Feed(body.data(), body.size() / 2);
        EXPECT_TRUE(IsLzmaSharedBufferInUse());
        {
            // A second decoder at the same time gets a dictionary of its own.
            CompressedFileStreamMemory other;
            other.Feed(body.data(), body.size() / 4);
            EXPECT_FALSE(other.HasError()) << other.GetError();
            EXPECT_GT(other.GetProcessedSize(), 0u);
        }
        // Freeing the other decoder's own block must not clear the flag of the shared one.
        EXPECT_TRUE(IsLzmaSharedBufferInUse());
        stream.Feed(body.data() + body.size() / 2, body.size() - body.size() / 2);
        stream.Finish();
        // Finish frees the decoder while the stream itself still exists.
        EXPECT_FALSE(IsLzmaSharedBufferInUse());
        ASSERT_EQ(stream.GetDirectory().size(), 1u);
        EXPECT_TRUE(ReadEntry(stream.GetDirectory()[0]) == contents);
    }
    // Has an effect because no decoder holds the buffer any more; otherwise the call would leave
    // it alone.
    ReleaseLzmaSharedBuffer();
}
