/*
 * Decodes the front of a web file in two stages. The first reader runs over everything received so
 * far, and running out of bytes there means more data is needed. Once the stated header size has
 * arrived, a second reader confined to the header takes over, and running out there is a refusal
 * with a reason. The result is filled in place, so its fields count as a whole only when parsed is
 * true.
 */
#include "Runtime/Player/WebFiles/WebFileHeader.h"

#include <cstring>

#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/WebFiles/WebFileReader.h"

int ParseWebFileHeader(WebFileHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header.parsed = false;
    header.refusal.clear();
    WebFileReader reader(begin, end);

    std::string signature;
    if (!reader.ReadText(signature))
    {
        // A prefix of a signature may still become one; anything else never will.
        const size_t available = size_t(end - begin);
        // The sizes include the terminating zero, so up to 8 bytes can still match: "Corva" fits
        // both signatures and asks for more, while 9 bytes without a zero are invalid.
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

    // The whole header has arrived: what follows is read from it alone.
    auto refuse = [&](std::string why) {
        header.refusal = FormatString("Invalid Corva Web File header: %s (header size %u).", why.c_str(),
                                      header.headerSize);
        return kWebFileHeaderInvalid;
    };
    const uint8_t* headerEnd = begin + header.headerSize;
    // With two empty texts the fields so far take 9 + 4 + 1 + 1 + 4 + 4 = 23 bytes, so a header
    // size of 20 stops here. Otherwise the second reader would start past its end and its
    // remaining count would wrap to a huge number.
    if (reader.Position() > headerEnd)
        return refuse("the header size is smaller than the fields before it");
    WebFileReader fields(reader.Position(), headerEnd);

    uint32_t levelCount = 0;
    if (!fields.ReadUInt32(header.levelsBeforeStreaming))
        return refuse("levels before streaming lie past the header");
    if (!fields.ReadUInt32(levelCount))
        return refuse("the level count lies past the header");
    if (levelCount < header.levelsBeforeStreaming)
        return refuse(FormatString("level count %u is below the %u levels before streaming", levelCount,
                                   header.levelsBeforeStreaming));
    // The count comes from outside: never reserve for more entries than the header holds.
    if (fields.Remaining() / 8 < levelCount)
        return refuse(FormatString("level count %u does not fit in the header", levelCount));
    header.levels.clear();
    header.levels.reserve(levelCount);
    // The reads need no check: the test above proved 8 bytes for each level. With 20 bytes left,
    // 20 / 8 allows two levels and a count of 3 is refused.
    for (uint32_t i = 0; i < levelCount; ++i)
    {
        std::pair<uint32_t, uint32_t> level;
        fields.ReadUInt32(level.first);
        fields.ReadUInt32(level.second);
        header.levels.push_back(level);
    }

    header.completeFileSize = 0;
    if (header.version >= 2)
    {
        if (!fields.ReadUInt32(header.completeFileSize))
            return refuse("the complete file size lies past the header");
        if (header.version >= 3)
        {
            // Read just to prove that it lies inside the header; the value is dropped.
            uint32_t ignored;
            if (!fields.ReadUInt32(ignored))
                return refuse("the value after the complete file size lies past the header");
        }
    }
    header.parsed = true;
    return kWebFileHeaderComplete;
}
