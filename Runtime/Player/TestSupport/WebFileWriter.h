#pragma once
// Builds web files for tests, fuzz seeds and benchmarks: the header, the directory and the
// files' bytes, stored plain or LZMA-coded with liblzma's encoder.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WebFileWriterFile
{
    std::string name;
    std::string contents;
};

struct WebFileWriterOptions
{
    bool compressed = true;
    uint32_t version = 3;
    std::string firstText = "web";
    std::string secondText = "1.0";
    uint32_t reservedValue = 0;
    // End offsets of the levels within the data after the header; empty gives one level that
    // ends with the data.
    std::vector<uint32_t> levelEnds;
    uint32_t levelsBeforeStreaming = 1;
    uint32_t dictionarySize = 1u << 20;
    // Writes the LZMA end marker after the data as well.
    bool endMarker = false;
    int preset = 6;
};

// The directory followed by the files' bytes, in the given order.
std::vector<uint8_t> BuildWebFileData(const std::vector<WebFileWriterFile>& files);
// Raw LZMA1 with the 13-byte header (5 property bytes, 8-byte little-endian size).
std::vector<uint8_t> EncodeLzmaStream(const std::vector<uint8_t>& data, uint32_t dictionarySize, bool endMarker,
                                      int preset = 6);
std::vector<uint8_t> BuildWebFileHeader(const WebFileWriterOptions& options, uint32_t dataSize, uint32_t bodySize);
std::vector<uint8_t> BuildWebFile(const std::vector<WebFileWriterFile>& files, const WebFileWriterOptions& options);
// Returns the header's size as BuildWebFileHeader writes it.
uint32_t WebFileHeaderSize(const WebFileWriterOptions& options);
