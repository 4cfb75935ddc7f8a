#pragma once
// The header at the front of every web file, parsed from the first received bytes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WebFileHeader
{
    uint32_t version = 0;
    std::string firstText;
    std::string secondText;
    uint32_t reservedValue = 0;
    uint32_t headerSize = 0;
    // 0 for version 1 files, which do not carry it.
    uint32_t completeFileSize = 0;
    uint32_t levelsBeforeStreaming = 0;
    // Per level: a stored value and the end offset (within the data after the header) up to
    // which that level's data is complete.
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    bool compressed = false;
    bool parsed = false;
    // Why a header that fully arrived was refused (result 2), naming the field; empty otherwise.
    std::string refusal;
};

enum WebFileHeaderResult
{
    kWebFileHeaderComplete = 0,
    kWebFileHeaderNeedMoreData = 1,
    kWebFileHeaderInvalid = 2,
};

constexpr const char kWebFileSignatureCompressed[] = "CorvaWeb";
constexpr const char kWebFileSignatureRaw[] = "CorvaRaw";

// Parses [begin, end). Answers 1 while the header has not fully arrived, 2 for bytes that are
// not a web file or a header that contradicts itself. Once the header size has arrived, every
// later field must lie inside it: a header smaller than its own fields, or a level table longer
// than the header holds, is refused rather than read from the data that follows.
int ParseWebFileHeader(WebFileHeader& header, const uint8_t* begin, const uint8_t* end);
