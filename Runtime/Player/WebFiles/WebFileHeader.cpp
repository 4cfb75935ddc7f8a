#include "Runtime/Player/WebFiles/WebFileHeader.h"

#include <cstring>

#include "Runtime/Player/WebFiles/WebFileReader.h"

int ParseWebFileHeader(WebFileHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header.parsed = false;
    WebFileReader reader(begin, end);

    std::string signature;
    if (!reader.ReadText(signature))
    {
        // A prefix of a signature may still become one; anything else never will.
        const size_t available = size_t(end - begin);
        const bool prefixOfSignature =
            (available < sizeof(kWebFileSignatureCompressed) &&
             memcmp(begin, kWebFileSignatureCompressed, available) == 0) ||
            (available < sizeof(kWebFileSignatureRaw) && memcmp(begin, kWebFileSignatureRaw, available) == 0);
        return prefixOfSignature ? kWebFileHeaderNeedMoreData : kWebFileHeaderInvalid;
    }
    if (signature == kWebFileSignatureCompressed)
        header.compressed = true;
    else if (signature == kWebFileSignatureRaw)
        header.compressed = false;
    else
        return kWebFileHeaderInvalid;

    if (!reader.ReadUInt32(header.version) || !reader.ReadText(header.firstText) ||
        !reader.ReadText(header.secondText) || !reader.ReadUInt32(header.reservedValue) ||
        !reader.ReadUInt32(header.headerSize))
        return kWebFileHeaderNeedMoreData;
    if (size_t(end - begin) < header.headerSize)
        return kWebFileHeaderNeedMoreData;

    uint32_t levelCount = 0;
    if (!reader.ReadUInt32(header.levelsBeforeStreaming) || !reader.ReadUInt32(levelCount))
        return kWebFileHeaderNeedMoreData;
    if (levelCount < header.levelsBeforeStreaming)
        return kWebFileHeaderInvalid;
    // The count comes from outside: never reserve for more entries than the bytes could hold.
    if (reader.Remaining() / 8 < levelCount)
        return kWebFileHeaderNeedMoreData;
    header.levels.clear();
    header.levels.reserve(levelCount);
    for (uint32_t i = 0; i < levelCount; ++i)
    {
        std::pair<uint32_t, uint32_t> level;
        reader.ReadUInt32(level.first);
        reader.ReadUInt32(level.second);
        header.levels.push_back(level);
    }

    header.completeFileSize = 0;
    if (header.version >= 2)
    {
        if (!reader.ReadUInt32(header.completeFileSize))
            return kWebFileHeaderNeedMoreData;
        if (header.version >= 3)
        {
            uint32_t ignored;
            if (!reader.ReadUInt32(ignored))
                return kWebFileHeaderNeedMoreData;
        }
    }
    header.parsed = true;
    return kWebFileHeaderComplete;
}
