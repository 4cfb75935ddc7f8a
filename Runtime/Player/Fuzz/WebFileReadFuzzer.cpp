// Feeds arbitrary bytes to the web-file reader: the header parser, then the matching in-memory
// file stream in pieces, with directory refreshes between them and the finish at the end. It
// must refuse what is wrong, never read outside what arrived and never reserve memory by an
// unchecked size.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Player/WebFiles/CompressedFileStreamMemory.h"
#include "Runtime/Player/WebFiles/UncompressedFileStream.h"
#include "Runtime/Player/WebFiles/WebFileBlocks.h"
#include "Runtime/Player/WebFiles/WebFileHeader.h"

namespace
{
int Silence(int, const char*, va_list)
{
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetConsoleOutputHook(Silence);
    if (size < 2)
        return 0;
    // The first byte picks the piece size, so pieces of every length meet every field.
    const size_t piece = size_t(data[0]) * 61 + 1;
    data += 1;
    size -= 1;

    WebFileHeader header;
    if (ParseWebFileHeader(header, data, data + size) != kWebFileHeaderComplete)
        return 0;
    if (header.headerSize > size)
        return 0;
    const uint8_t* body = data + header.headerSize;
    const size_t bodySize = size - header.headerSize;

    std::unique_ptr<FileStream> stream;
    if (header.compressed)
        stream = std::make_unique<CompressedFileStreamMemory>();
    else
    {
        if (header.completeFileSize < header.headerSize)
            return 0;
        auto raw = std::make_unique<UncompressedFileStream>();
        raw->SetExpectedSize(header.completeFileSize - header.headerSize);
        stream = std::move(raw);
    }
    stream->SetExpectedCRC(header.reservedValue);
    size_t at = 0;
    bool first = true;
    while (at < bodySize)
    {
        size_t take = piece;
        if (first && header.compressed && take < 13)
            take = 13;
        if (take > bodySize - at)
            take = bodySize - at;
        stream->Feed(body + at, take);
        at += take;
        first = false;
        stream->RefreshDirectory();
    }
    stream->Finish();
    // Every listed entry must lie within what was stored.
    for (const WebFileEntry& entry : stream->GetDirectory())
    {
        if (entry.start > entry.end || entry.end > stream->GetProcessedSize() ||
            entry.end > entry.blocks->GetStoredSize())
            __builtin_trap();
        uint32_t sum = 0;
        entry.blocks->Visit(entry.start, entry.end, [&sum](const uint8_t* bytes, size_t count) {
            for (size_t i = 0; i < count; ++i)
                sum += bytes[i];
        });
        (void)sum;
    }
    return 0;
}
