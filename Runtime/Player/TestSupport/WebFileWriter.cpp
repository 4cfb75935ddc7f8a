/*
 * Builds a web file in memory: a header of big-endian numbers and zero-terminated texts, then the
 * body, which is the directory with the files' contents, plain or LZMA-coded. BuildWebFile runs
 * the steps in order: the data first, then the encoding, and the header last, because it records
 * sizes known only by then. An encoder failure aborts the process instead of returning a broken
 * file.
 */
#include "Runtime/Player/TestSupport/WebFileWriter.h"

#include <lzma.h>

#include <cstdio>
#include <cstdlib>

namespace
{
void PutUInt32(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}
} // namespace

std::vector<uint8_t> BuildWebFileData(const std::vector<WebFileWriterFile>& files)
{
    // Offsets count from the start of the data, so the directory's size is needed before the first
    // offset is written. One file "a" of 3 bytes gives 4 + 1 + 1 + 8 = 14, and its contents start
    // at 14.
    uint32_t directorySize = 4;
    for (const WebFileWriterFile& file : files)
        directorySize += uint32_t(file.name.size() + 1 + 8);
    std::vector<uint8_t> out;
    PutUInt32(out, uint32_t(files.size()));
    uint32_t offset = directorySize;
    for (const WebFileWriterFile& file : files)
    {
        PutText(out, file.name);
        PutUInt32(out, offset);
        PutUInt32(out, uint32_t(file.contents.size()));
        offset += uint32_t(file.contents.size());
    }
    for (const WebFileWriterFile& file : files)
        out.insert(out.end(), file.contents.begin(), file.contents.end());
    return out;
}

std::vector<uint8_t> EncodeLzmaStream(const std::vector<uint8_t>& data, uint32_t dictionarySize, bool endMarker,
                                      int preset)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, uint32_t(preset)))
        abort();
    // The preset sets a dictionary size of its own, so this has to come after it.
    options.dict_size = dictionarySize;
    options.ext_flags = endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    lzma_filter filters[2] = {};
    // LZMA1EXT lets the encoder leave out the end marker, which the plain LZMA1 filter would
    // always write.
    filters[0].id = LZMA_FILTER_LZMA1EXT;
    filters[0].options = &options;
    filters[1].id = LZMA_VLI_UNKNOWN;

    std::vector<uint8_t> out(13);
    uint8_t properties[5];
    lzma_filter propertyFilter = {LZMA_FILTER_LZMA1, &options};
    if (lzma_properties_encode(&propertyFilter, properties) != LZMA_OK)
        abort();
    for (int i = 0; i < 5; ++i)
        out[i] = properties[i];
    // Low byte first, unlike PutUInt32: a size of 300 is stored as 2C 01 and six zero bytes.
    const uint64_t size = data.size();
    for (int i = 0; i < 8; ++i)
        out[5 + i] = uint8_t(size >> (8 * i));

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        abort();
    out.resize(13 + data.size() + data.size() / 2 + 1024);
    stream.next_in = data.data();
    stream.avail_in = data.size();
    stream.next_out = out.data() + 13;
    stream.avail_out = out.size() - 13;
    lzma_ret ret;
    while ((ret = lzma_code(&stream, LZMA_FINISH)) == LZMA_OK)
    {
        // LZMA_OK with LZMA_FINISH means that the output ran full. Growing the vector may move its
        // storage, so the position is kept as a count and next_out is set again from it.
        const size_t used = out.size() - stream.avail_out;
        out.resize(out.size() * 2);
        stream.next_out = out.data() + used;
        stream.avail_out = out.size() - used;
    }
    if (ret != LZMA_STREAM_END)
    {
        fprintf(stderr, "LZMA encoder failed: %d\n", int(ret));
        abort();
    }
    out.resize(out.size() - stream.avail_out);
    lzma_end(&stream);
    return out;
}

uint32_t WebFileHeaderSize(const WebFileWriterOptions& options)
{
    // Must stay in step with BuildWebFileHeader, which also turns an empty list into one level.
    // The 9 is the eight-letter signature and its zero byte. The default options give 9 + 4 + 8 +
    // 16 + 8 + 4 + 4 = 53.
    const size_t levels = options.levelEnds.empty() ? 1 : options.levelEnds.size();
    uint32_t size = 9 + 4 + uint32_t(options.firstText.size() + 1 + options.secondText.size() + 1) + 4 + 4 + 4 + 4 +
                    uint32_t(8 * levels);
    if (options.version >= 2)
        size += 4;
    if (options.version >= 3)
        size += 4;
    return size;
}

std::vector<uint8_t> BuildWebFileHeader(const WebFileWriterOptions& options, uint32_t dataSize, uint32_t bodySize)
{
    std::vector<uint8_t> out;
    PutText(out, options.compressed ? "CorvaWeb" : "CorvaRaw");
    PutUInt32(out, options.version);
    PutText(out, options.firstText);
    PutText(out, options.secondText);
    PutUInt32(out, options.reservedValue);
    const uint32_t headerSize = WebFileHeaderSize(options);
    PutUInt32(out, headerSize);
    PutUInt32(out, options.levelsBeforeStreaming);
    std::vector<uint32_t> ends = options.levelEnds;
    if (ends.empty())
        ends.push_back(dataSize);
    PutUInt32(out, uint32_t(ends.size()));
    for (uint32_t end : ends)
    {
        // The first number of a level's pair is always 0; only the end within the plain data is
        // filled in.
        PutUInt32(out, 0);
        PutUInt32(out, end);
    }
    // The size of the whole file as stored, so bodySize is the encoded size when the body is
    // compressed.
    if (options.version >= 2)
        PutUInt32(out, headerSize + bodySize);
    if (options.version >= 3)
        PutUInt32(out, 0);
    return out;
}

std::vector<uint8_t> BuildWebFile(const std::vector<WebFileWriterFile>& files, const WebFileWriterOptions& options)
{
    const std::vector<uint8_t> data = BuildWebFileData(files);
    const std::vector<uint8_t> body =
        options.compressed ? EncodeLzmaStream(data, options.dictionarySize, options.endMarker, options.preset) : data;
    std::vector<uint8_t> out = BuildWebFileHeader(options, uint32_t(data.size()), uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
