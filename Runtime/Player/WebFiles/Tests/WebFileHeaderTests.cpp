#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Player/TestSupport/WebFileWriter.h"
#include "Runtime/Player/WebFiles/WebFileHeader.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"

namespace
{
int Parse(WebFileHeader& header, const std::vector<uint8_t>& bytes, size_t length)
{
    return ParseWebFileHeader(header, bytes.data(), bytes.data() + length);
}
} // namespace

TEST(WebFileHeader, HandMadeVersion2HeaderByteByByte)
{
    // "CorvaRaw", version 2, texts "1" and "2", reserved 0x01020304, header size 45, one of one
    // level ready before streaming ending at 27, complete size 72.
    const std::vector<uint8_t> bytes = {
        'C', 'o', 'r', 'v', 'a', 'R', 'a', 'w', 0, 0, 0, 0, 2, '1', 0, '2', 0, 1, 2, 3, 4, 0, 0, 0, 45,
        0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 27, 0, 0, 0, 72};
    ASSERT_EQ(bytes.size(), 45u);
    WebFileHeader header;
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_EQ(Parse(header, bytes, length), kWebFileHeaderNeedMoreData) << length;
    ASSERT_EQ(Parse(header, bytes, bytes.size()), kWebFileHeaderComplete);
    EXPECT_TRUE(header.parsed);
    EXPECT_FALSE(header.compressed);
    EXPECT_EQ(header.version, 2u);
    EXPECT_EQ(header.firstText, "1");
    EXPECT_EQ(header.secondText, "2");
    EXPECT_EQ(header.reservedValue, 0x01020304u);
    EXPECT_EQ(header.headerSize, 45u);
    EXPECT_EQ(header.levelsBeforeStreaming, 1u);
    ASSERT_EQ(header.levels.size(), 1u);
    EXPECT_EQ(header.levels[0].first, 9u);
    EXPECT_EQ(header.levels[0].second, 27u);
    EXPECT_EQ(header.completeFileSize, 72u);

    // The test writer produces exactly these bytes for the same values.
    WebFileWriterOptions options;
    options.compressed = false;
    options.version = 2;
    options.firstText = "1";
    options.secondText = "2";
    options.reservedValue = 0x01020304;
    options.levelEnds = {27};
    std::vector<uint8_t> written = BuildWebFileHeader(options, 27, 27);
    written[36] = 9;  // the writer stores 0 as the unused first level value
    EXPECT_EQ(written, bytes);
}

TEST(WebFileHeader, Signatures)
{
    struct Case
    {
        const char* bytes;
        size_t length;
        int result;
    };
    const Case cases[] = {
        {"CorvaWeb", 0, kWebFileHeaderNeedMoreData},
        {"Corva", 5, kWebFileHeaderNeedMoreData},
        {"CorvaWeb", 8, kWebFileHeaderNeedMoreData},   // zero byte not yet there
        {"CorvaWeb", 9, kWebFileHeaderNeedMoreData},   // version not yet there
        {"CorvaWex", 9, kWebFileHeaderInvalid},        // last letter differs
        {"CorvaWex", 8, kWebFileHeaderInvalid},        // no longer a prefix of a signature
        {"CorvaWebX", 10, kWebFileHeaderInvalid},      // longer than the signature
        {"PK\3\4", 4, kWebFileHeaderInvalid},
        {"", 1, kWebFileHeaderInvalid},
    };
    for (const Case& c : cases)
    {
        WebFileHeader header;
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(c.bytes);
        EXPECT_EQ(ParseWebFileHeader(header, begin, begin + c.length), c.result) << c.bytes << " " << c.length;
    }
}

TEST(WebFileHeader, VersionsOneToThree)
{
    for (uint32_t version : {1u, 2u, 3u, 7u})
    {
        WebFileWriterOptions options;
        options.version = version;
        options.levelEnds = {10, 20};
        options.levelsBeforeStreaming = 2;
        const std::vector<uint8_t> bytes = BuildWebFileHeader(options, 20, 100);
        // Each version above 1 adds one value, from 3 on one more.
        const size_t expectedSize = 9 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 16 + (version >= 2 ? 4 : 0) + (version >= 3 ? 4 : 0);
        ASSERT_EQ(bytes.size(), expectedSize) << version;
        WebFileHeader header;
        ASSERT_EQ(Parse(header, bytes, bytes.size()), kWebFileHeaderComplete) << version;
        EXPECT_TRUE(header.compressed);
        EXPECT_EQ(header.version, version);
        EXPECT_EQ(header.headerSize, expectedSize);
        EXPECT_EQ(header.completeFileSize, version >= 2 ? expectedSize + 100 : 0u);
        ASSERT_EQ(header.levels.size(), 2u);
        EXPECT_EQ(header.levels[1].second, 20u);
        EXPECT_EQ(Parse(header, bytes, bytes.size() - 1), kWebFileHeaderNeedMoreData);
    }
}

TEST(WebFileHeader, FirstChunkEndingInsideSecondTextNeedsMore)
{
    WebFileWriterOptions options;
    options.secondText = "a longer second text";
    const std::vector<uint8_t> bytes = BuildWebFileHeader(options, 10, 10);
    const size_t insideSecondText = 9 + 4 + options.firstText.size() + 1 + 5;
    WebFileHeader header;
    EXPECT_EQ(Parse(header, bytes, insideSecondText), kWebFileHeaderNeedMoreData);
}

TEST(WebFileHeader, LevelCountBelowLevelsBeforeStreamingIsInvalid)
{
    WebFileWriterOptions options;
    options.levelEnds = {10};
    options.levelsBeforeStreaming = 2;
    const std::vector<uint8_t> bytes = BuildWebFileHeader(options, 10, 10);
    WebFileHeader header;
    EXPECT_EQ(Parse(header, bytes, bytes.size()), kWebFileHeaderInvalid);
}

TEST(WebFileHeader, HugeLevelCountWithinClaimedHeaderDoesNotAllocate)
{
    // A header that claims a small size but a level table of four billion entries: the table
    // cannot lie inside the header, so it is refused, and nothing is reserved for it.
    WebFileWriterOptions options;
    options.levelsBeforeStreaming = 0;
    std::vector<uint8_t> bytes = BuildWebFileHeader(options, 10, 10);
    const size_t levelCountAt = 9 + 4 + options.firstText.size() + 1 + options.secondText.size() + 1 + 4 + 4 + 4;
    bytes[levelCountAt] = bytes[levelCountAt + 1] = bytes[levelCountAt + 2] = bytes[levelCountAt + 3] = 0xFF;
    WebFileHeader header;
    EXPECT_EQ(Parse(header, bytes, bytes.size()), kWebFileHeaderInvalid);
    EXPECT_TRUE(header.levels.empty());
    EXPECT_NE(header.refusal.find("level count 4294967295 does not fit in the header"), std::string::npos)
        << header.refusal;
    // The table's claim is 32 GiB: under a cap far below it the header is refused the same way.
    EXPECT_EQ(BoundedMemory::Run(16u << 20, [&]() -> std::string {
                  WebFileHeader capped;
                  return Parse(capped, bytes, bytes.size()) == kWebFileHeaderInvalid ? "" : "not refused";
              }),
              "");
}

TEST(WebFileHeader, FieldsOutsideTheClaimedHeaderAreRefused)
{
    // The body that follows a header must never be read as header fields: with the whole file
    // available, a header size that leaves a field outside it is refused, naming the field.
    WebFileWriterOptions options;
    options.levelEnds = {10, 20};
    options.levelsBeforeStreaming = 1;
    const std::vector<uint8_t> good = BuildWebFileHeader(options, 20, 20);
    const size_t headerSizeAt = 9 + 4 + options.firstText.size() + 1 + options.secondText.size() + 1 + 4;
    const uint32_t size = uint32_t(good.size());
    struct Case
    {
        uint32_t headerSize;
        const char* refusal;
    } cases[] = {
        {uint32_t(headerSizeAt), "the header size is smaller than the fields before it"},
        {uint32_t(headerSizeAt + 4), "levels before streaming lie past the header"},
        {uint32_t(headerSizeAt + 8), "the level count lies past the header"},
        {uint32_t(headerSizeAt + 12 + 8), "level count 2 does not fit in the header"},
        {size - 8, "the complete file size lies past the header"},
        {size - 4, "the value after the complete file size lies past the header"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        // As much body as a whole header, so that only the size decides.
        bytes.resize(bytes.size() + 64, 0xAB);
        bytes[headerSizeAt] = uint8_t(c.headerSize >> 24);
        bytes[headerSizeAt + 1] = uint8_t(c.headerSize >> 16);
        bytes[headerSizeAt + 2] = uint8_t(c.headerSize >> 8);
        bytes[headerSizeAt + 3] = uint8_t(c.headerSize);
        WebFileHeader header;
        EXPECT_EQ(Parse(header, bytes, bytes.size()), kWebFileHeaderInvalid) << c.refusal;
        EXPECT_NE(header.refusal.find(c.refusal), std::string::npos) << header.refusal;
        EXPECT_NE(header.refusal.find("(header size " + std::to_string(c.headerSize) + ")"), std::string::npos)
            << header.refusal;
        EXPECT_FALSE(header.parsed);
    }
    WebFileHeader header;
    EXPECT_EQ(Parse(header, good, good.size()), kWebFileHeaderComplete);
    EXPECT_TRUE(header.refusal.empty());
}
